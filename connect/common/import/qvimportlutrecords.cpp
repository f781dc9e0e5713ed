// The store routine of "Lookup Tables" lines: each line adds entries to the
// lookup table its LutKey column names; the tables serve the "@" modifier of
// later headers of the file and of the files it includes.
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvlut.h"
#include "qvuniversalimport.h"

namespace {

// The field ids of the columns of a "Lookup Tables" line.
constexpr int32_t kLutKeyID = 534;
constexpr int32_t kLutCodeID = 535;
constexpr int32_t kLutDescID = 536;

}  // namespace

void QVUniversalImport::StoreLutFields()
{
    QVLut* lut = Luts->FindOrAddLut(Fields->GetFullValueByID(kLutKeyID));
    // A code opens an entry, the description that follows gives its text;
    // one line may hold several pairs, a description before any code is
    // passed over.
    QVLutItem* entry = nullptr;
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == kLutCodeID)
            entry = lut->FindOrAddItem(field->GetFullValue());
        else if (id == kLutDescID && entry != nullptr)
            entry->Value = CaseAsProperName(field->GetFullValue());
    }
}
