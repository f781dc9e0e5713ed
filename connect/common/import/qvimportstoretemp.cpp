// TEMPORARY: stand-ins for the custom-field and note stages.
#include "qvuniversalimport.h"

bool QVUniversalImport::StoreCustomField(XDBRecord*, QVImportField*) { return false; }

void QVUniversalImport::StoreNote(uint32_t, XString const&, XString const&, QVDBNoteTable*) {}
