#include "qvdiagnosticimport.h"

#include "xexception.h"

void QVWriteDiagnosticImportFile(QVCardUpdatePrefs const*, XVector const*, QVLDBDatabase*, XProgress*,
                                 XFileSpec const&, QVSchoolConf const*)
{
    throw XException("Diagnostic import files are not available in this build.", 0);
}
