/*
 * Builds an importer for a single call and lets it write one school's diagnostic file, with a log
 * that discards messages standing in when there is none.
 */
#include "qvdiagnosticimport.h"

#include "ilog.h"
#include "qvuniversalimport.h"
#include "xprogress.h"

namespace {

// Where the importer's messages go when the progress object has no log.
class SilentLog : public ILog {
public:
    void Start() override {}
    void End() override {}
    bool Started() override { return true; }
    void Write(int, char const*) override {}
    char const* WriteF(int, char const*, ...) override { return ""; }
    char const* WriteVA(int, char const*, va_list) override { return ""; }
};

}  // namespace

void QVWriteDiagnosticImportFile(QVCardUpdatePrefs const* cardPrefs, XVector const* schools, QVLDBDatabase* localDB,
                                 XProgress* progress, XFileSpec const& file, QVSchoolConf const* school)
{
    SilentLog silent;
    ILog* log = progress != nullptr && progress->Log() != nullptr ? progress->Log() : &silent;
    QVUniversalImport importer(cardPrefs, schools, localDB, log);
    importer.GenerateDiagnosticFile(progress, file, school);
}
