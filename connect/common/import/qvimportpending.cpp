// Stages of the import whose full form is not built yet: sizing counts
// nothing (the job bar then stays empty).
#include "qvuniversalimport.h"

uint32_t QVUniversalImport::CalcImportSchoolProgressSize(QVSchoolConf const*) { return 0; }

uint32_t QVUniversalImport::CalcUpdateSchoolProgressSize(QVSchoolConf const*) { return 0; }
