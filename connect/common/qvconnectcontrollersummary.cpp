// The controller's database summary (switch -s): support staff compare such
// files between runs or machines, so every line ends with LF alone on every
// platform and each table line reads "<TAG>: <count> MD5: <digest>".
#include <memory>

#include "qvconnectcontroller.h"
#include "qvldbdatabase.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xfile.h"

namespace {

uint32_t const kSchoolDBBudget = 200000000;

}  // namespace

void QVConnectController::SummarizeDB(XFileSpec const& file)
{
    XFile out;
    out.Open(file, XFile::kWrite);
    for (uint32_t i = 0; i < Schools.Count(); ++i) {
        QVSchoolConf const* school = static_cast<QVSchoolConf const*>(Schools.Get(i));
        out.WriteString(XString("Begin Summary for ") + school->SiteName + XString("\n"));
        XFileSpec folder;
        LocalDB->GetSchoolDBFolder(folder, school->Serial);
        std::unique_ptr<QVLDBSchoolDatabase> database(new QVLDBSchoolDatabase(folder, kSchoolDBBudget, LocalDB));
        XVector& tables = database->GetTables();
        for (uint32_t t = 0; t < tables.Count(); ++t) {
            XDBTable* table = static_cast<XDBTable*>(tables.Get(t));
            out.WriteString(XString(table->GetTag()) + XString(": ") +
                            XString(static_cast<long long>(table->GetCountEvenClosed())) + XString(" MD5: "));
            PrintMD5(out, table->GetFileSpec());
            out.WriteString("\n");
        }
        out.WriteString(XString("End Summary for ") + school->SiteName + XString("\n"));
    }
    out.Close();
}

void QVConnectController::PrintMD5(XFile& out, XFileSpec const& file)
{
    try {
        out.WriteString(MD5File(file));
    } catch (XException const&) {
        out.WriteString("ERROR");
    }
}
