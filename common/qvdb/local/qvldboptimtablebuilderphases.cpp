// The phases of a builder run that are not built yet. Each is a seam that
// changes nothing: the run calls them in order so that the job texts and
// the run's structure stay as they will be.
#include "qvldboptimtablebuilder.h"

void QVLDBOptimTableBuilder::ProcessPersonConduct(QVDBMainPersonTable*) {}
void QVLDBOptimTableBuilder::BuildConductTables() {}
