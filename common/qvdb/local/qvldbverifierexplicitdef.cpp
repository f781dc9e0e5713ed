// Check E: for terms, rotation days, periods, bins and time frames, which
// visible records an import file defined explicitly and which exist only
// because another record named them (a warning each).
#include "qvldbverifier.h"

#include <memory>

#include "qvdbbin.h"
#include "qvdbperiod.h"
#include "qvdbrotday.h"
#include "qvdbschedparam.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvldbschooldatabase.h"
#include "xtextfile.h"

// Runs the same check over five tables, each with a report of its own. The tables share the base
// QVDBSchedParamTable, which lets one method serve them all.
void QVLDBVerifier::CheckExplicitDef(XFileSpec const& verifyFolder)
{
    XFileSpec const folder = SubFolder(verifyFolder, "ExplicitDef");
    QVLDBSchoolDatabase* db = m_SchoolDB;
    struct Kind {
        QVDBSchedParamTable* table;
        char const* name;
    };
    // The name is both the file name of the report and the first word of each of its lines.
    for (Kind const& kind : {Kind{db->m_TERM, "Term"}, Kind{db->m_ROTD, "Day"}, Kind{db->m_PERD, "Period"},
                             Kind{db->m_BINS, "Bin"}, Kind{db->m_TIMF, "TimeFrame"}})
        CheckSchedParamTableExplicitDef(folder, kind.table, kind.name);
}

void QVLDBVerifier::CheckSchedParamTableExplicitDef(XFileSpec const& folder, QVDBSchedParamTable* table,
                                                    XString const& name)
{
    StartFile(folder, name);
    table->OpenRead();
    // Goes over the table's full count, so the record limit has no effect here.
    for (uint32_t i = 0; i < table->Count(); ++i) {
        std::unique_ptr<XDBRecord> record(table->Get(i));
        if (!record || !record->IsVisible())
            continue;
        XString const key(static_cast<QVDBSchedParam const*>(record.get())->GetAdminKey());
        if (record->IsDefinedExplicit()) {
            m_ReportFile->WriteString(name + " " + key + " defined explicitly.");
            // WriteString adds no line end, so it is written by hand. LogWarning below is told
            // with true to use a line of its own.
            m_ReportFile->WriteString("\r\n");
        } else {
            LogWarning(name + " " + key + " was not explicitly defined.", true);
        }
    }
    table->Close();
    EndFile();
    // One step per table, not per record.
    IncJob();
}
