// Header lines: the columns of a table, its key column and record kind, the
// checks of the kind, the field groups the header brings for the handheld,
// the voiding of columns of other kinds and the tables the kind writes.
//
// The header's line end is never read as part of the header: the first
// entry is cut at the header delimiters other than CR and LF, and a line
// end that ends it still latches as the column delimiter. Every message of
// the header therefore names the header's own line.
#include <cstring>
#include <string>

#include "ilog.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvimportrecordkinds.h"
#include "qvldboptimtablebuilder.h"
#include "qvldbschooldatabase.h"
#include "qvlut.h"
#include "xprogress.h"
#include "xtextfile.h"

namespace {

using Importer = QVUniversalImport;

// Peeks without reading, so the CR or LF stays in the file for whoever reads the next line. The
// end of the file counts as a line end, which also stops the loops that wait for one.
bool AtLineEnd(XTextFile* file)
{
    if (file->IsEOF())
        return true;
    char c = file->PeekChar();
    return c == '\r' || c == '\n';
}

// Reads up to the line end without passing it.
void DropRestOfLine(XTextFile* file)
{
    while (!AtLineEnd(file))
        file->ReadChar();
}

// ---- Field groups ------------------------------------------------------------

// Header kinds a field-group row applies to.
int32_t const kAnyHeader = -100;
// Fills the unused slots of Keys and Columns. RowApplies compares the key with these fillers too,
// so no field may have the ID -99.
int32_t const kNone = -99;

// A bit OR-ed into a mask when the header's key is one of Keys (kAnyHeader:
// any key) and it has a column of one of Columns (kNone alone: the key is
// enough).
struct FieldGroupRow {
    // A pointer to member lets one table serve all the masks; OrFieldGroups applies it to the
    // importer at hand.
    uint32_t Importer::*Mask;
    uint32_t Bit;
    int32_t Keys[5];
    int32_t Columns[2];
};

// Slots left out of an initializer would become 0, which is not kNone and would be searched for as
// a column ID. The macros therefore spell out every slot.
#define ANY {kAnyHeader, kNone, kNone, kNone, kNone}
#define KEYS1(a) {a, kNone, kNone, kNone, kNone}
#define KEYS2(a, b) {a, b, kNone, kNone, kNone}
#define KEYS3(a, b, c) {a, b, c, kNone, kNone}
#define NOTES {498, 499, 500, 501, 502}
#define COLS1(a) {a, kNone}
#define COLS2(a, b) {a, b}
#define HEADER {kNone, kNone}

// Rows with the same mask and bit are alternatives: one that applies is enough. A header can also
// match rows of several masks. Key 24 with column 95, for example, sets 0x1 in ImportedStudFields
// and 0x4 in ImportedNoteFields, while key 498 sets that 0x1 without needing a column.
FieldGroupRow const kFieldGroups[] = {
    {&Importer::ImportedStudFields, 0x1, KEYS1(24), COLS2(95, 99)},
    {&Importer::ImportedStudFields, 0x1, KEYS1(498), HEADER},
    {&Importer::ImportedStudFields, 0x2, KEYS1(24), COLS1(93)},
    {&Importer::ImportedStudFields, 0x2, KEYS2(353, 363), HEADER},
    {&Importer::ImportedStudFields, 0x4, KEYS1(393), COLS1(412)},
    {&Importer::ImportedStudFields, 0x4, KEYS1(456), COLS1(461)},
    {&Importer::ImportedStudFields, 0x8, ANY, COLS1(33)},
    {&Importer::ImportedStudFields, 0x10, ANY, COLS1(65)},
    {&Importer::ImportedStudFields, 0x20, ANY, COLS1(63)},
    {&Importer::ImportedStudFields, 0x40, ANY, COLS1(64)},
    {&Importer::ImportedStudFields, 0x80, ANY, COLS1(97)},
    {&Importer::ImportedStudFields, 0x100, ANY, COLS1(98)},
    {&Importer::ImportedStudFields, 0x200, ANY, COLS1(61)},
    {&Importer::ImportedStudFields, 0x400, ANY, COLS1(62)},
    {&Importer::ImportedStudFields, 0x800, ANY, COLS1(54)},
    {&Importer::ImportedStudFields, 0x1000, ANY, COLS1(59)},
    // 0x8000: a fee header that passed its checks (below).
    {&Importer::ImportedStaffFields, 0x1, KEYS1(104), COLS2(166, 170)},
    {&Importer::ImportedStaffFields, 0x1, KEYS1(499), HEADER},
    {&Importer::ImportedStaffFields, 0x2, KEYS1(104), COLS1(164)},
    {&Importer::ImportedStaffFields, 0x2, KEYS2(354, 364), HEADER},
    {&Importer::ImportedStaffFields, 0x8, ANY, COLS1(147)},
    {&Importer::ImportedStaffFields, 0x10, ANY, COLS1(133)},
    {&Importer::ImportedStaffFields, 0x20, ANY, COLS1(131)},
    {&Importer::ImportedStaffFields, 0x40, ANY, COLS1(132)},
    {&Importer::ImportedStaffFields, 0x80, ANY, COLS1(168)},
    {&Importer::ImportedStaffFields, 0x100, ANY, COLS1(169)},
    {&Importer::ImportedSectionFields, 0x1, KEYS1(230), COLS1(265)},
    {&Importer::ImportedSectionFields, 0x1, KEYS1(500), HEADER},
    {&Importer::ImportedCndInFields, 0x1, KEYS2(393, 456), COLS1(404)},
    {&Importer::ImportedCndInFields, 0x1, KEYS1(501), HEADER},
    {&Importer::ImportedCndInFields, 0x8, KEYS2(393, 456), COLS2(395, 397)},
    {&Importer::ImportedCndOutFields, 0x1, KEYS1(456), COLS1(484)},
    {&Importer::ImportedCndOutFields, 0x1, KEYS1(502), HEADER},
    {&Importer::ImportedCndOutFields, 0x8, KEYS1(456), HEADER},
    {&Importer::ImportedCndOutFields, 0x10, KEYS1(456), COLS2(461, 412)},
    {&Importer::ImportedCndOutFields, 0x20, ANY, COLS2(467, 469)},
    {&Importer::ImportedCndOutFields, 0x40, ANY, COLS2(470, 472)},
    {&Importer::ImportedCndOutFields, 0x80, ANY, COLS1(473)},
    {&Importer::ImportedCndOutFields, 0x100, ANY, COLS1(485)},
    {&Importer::ImportedCndOutFields, 0x200, KEYS1(384), COLS1(388)},
    {&Importer::ImportedCndOutFields, 0x400, KEYS1(456), COLS2(465, 466)},
    {&Importer::ImportedCndOutFields, 0x400, KEYS1(384), COLS2(391, 390)},
    {&Importer::ImportedCndOutFields, 0x800, ANY, COLS1(481)},
    {&Importer::ImportedMedFields, 0x1, KEYS2(24, 104), COLS2(93, 164)},
    {&Importer::ImportedMedFields, 0x1, KEYS2(353, 354), COLS1(357)},
    {&Importer::ImportedMedFields, 0x2, KEYS2(363, 364), COLS1(370)},
    {&Importer::ImportedMedFields, 0x4, KEYS3(358, 363, 364), COLS1(360)},
    {&Importer::ImportedNoteFields, 0x1, NOTES, COLS2(507, 505)},
    {&Importer::ImportedNoteFields, 0x2, NOTES, COLS1(508)},
    {&Importer::ImportedNoteFields, 0x4, KEYS2(24, 104), COLS2(95, 166)},
    {&Importer::ImportedNoteFields, 0x4, NOTES, COLS1(510)},
};

#undef ANY
#undef KEYS1
#undef KEYS2
#undef KEYS3
#undef NOTES
#undef COLS1
#undef COLS2
#undef HEADER

bool RowApplies(Importer& im, FieldGroupRow const& row, int32_t key)
{
    bool keyMatches = false;
    for (int32_t k : row.Keys)
        if (k == kAnyHeader || k == key)
            keyMatches = true;
    if (!keyMatches)
        return false;
    // Only the first slot is tested, so a row that needs a column must have it there; kNone in
    // front makes the key alone enough.
    if (row.Columns[0] == kNone)
        return true;
    // Either column will do; a row cannot ask for both.
    for (int32_t id : row.Columns)
        if (id != kNone && im.Fields->FindByID(id) != nullptr)
            return true;
    return false;
}

// Needs a key field. Bits are only added, and the start of a header does not clear the masks, so
// they gather the groups of all headers read so far.
void OrFieldGroups(Importer& im)
{
    int32_t key = im.KeyField->FieldDef->ID;
    for (FieldGroupRow const& row : kFieldGroups)
        if (RowApplies(im, row, key))
            im.*row.Mask |= row.Bit;
    // This bit also depends on HeaderUsable, so the call has to come after the record kind's
    // LocateColumns step, the one that can still turn a header with a key down.
    if (key == 515 && im.HeaderUsable)
        im.ImportedStudFields |= 0x8000;
}

// ---- Tables ------------------------------------------------------------------

// When a table row adds its tables.
enum TableCondition {
    kAlways,
    kStudentContactKey,  // the key column is ConStdRef
    kStaffContactKey,    // the key column is not ConStdRef
    kTermsAreBins,       // the pragma termsarebins is on
    kNoSlotColumn,       // no period, slot or section column, or periodatthasdaily on
    kIncidentIsKey,      // CndInField is the key column
};

// Columns of ids From .. To add the tables (tags, blank-separated) when the
// condition holds.
struct TableRow {
    // Both ends belong to the range; a single column has From equal to To.
    int32_t From;
    int32_t To;
    TableCondition When;
    char const* Tags;
};

// A column adds the tables of every row that covers its ID and whose condition holds. Column 182
// adds STUD_CONT_ADDR under key 172 and STAF_CONT_ADDR under another key. Column 325 has two rows:
// the first always counts, the second adds STUD_ATFR only when kNoSlotColumn holds.
TableRow const kTableRows[] = {
    {21, 21, kAlways, "ROOM"},
    {398, 398, kAlways, "ROOM"},
    {24, 24, kAlways, "STUD"},
    {34, 52, kAlways, "STUD_ADDR"},
    {55, 57, kAlways, "SECT STUD_SECT STAF STAF_SECT ROOM IMP_MEET"},
    {88, 88, kAlways, "SECT STUD_SECT STAF STAF_SECT ROOM IMP_MEET"},
    {58, 58, kAlways, "STAF"},
    {104, 104, kAlways, "STAF"},
    {508, 508, kAlways, "STAF"},
    {59, 60, kAlways, "STUD_LOCK"},
    {65, 65, kAlways, "STUD_LICP"},
    {70, 70, kAlways, "STUD_CUST STAF SECT"},
    {81, 84, kAlways, "STUD_CUST STAF SECT"},
    {78, 79, kAlways, "SECT STUD_SECT"},
    {93, 93, kAlways, "STUD_MEDC STAF_MEDC"},
    {164, 164, kAlways, "STUD_MEDC STAF_MEDC"},
    {95, 95, kAlways, "STUD_NOTE STAF_NOTE"},
    {166, 166, kAlways, "STUD_NOTE STAF_NOTE"},
    {99, 99, kAlways, "STUD STUD_NOTE"},
    {498, 498, kAlways, "STUD STUD_NOTE"},
    {100, 100, kAlways, "LUNC"},
    {550, 550, kAlways, "LUNC"},
    {112, 130, kAlways, "STAF_ADDR"},
    {133, 133, kAlways, "STAF_LICP"},
    {138, 138, kAlways, "STAF_CUST STUD SECT"},
    {149, 152, kAlways, "STAF_CUST STUD SECT"},
    {170, 170, kAlways, "STAF STAF_NOTE"},
    {499, 499, kAlways, "STAF STAF_NOTE"},
    {172, 172, kAlways, "STUD_CONT STUD"},
    {173, 173, kAlways, "STAF_CONT STAF"},
    {181, 181, kAlways, "CON_TYPE"},
    {219, 219, kAlways, "CON_TYPE"},
    {182, 200, kStudentContactKey, "STUD_CONT_ADDR"},
    {182, 200, kStaffContactKey, "STAF_CONT_ADDR"},
    {205, 205, kStudentContactKey, "STUD_CONT_CUST STUD STAF SECT"},
    {215, 218, kStudentContactKey, "STUD_CONT_CUST STUD STAF SECT"},
    {205, 205, kStaffContactKey, "STAF_CONT_CUST STUD STAF SECT"},
    {215, 218, kStaffContactKey, "STAF_CONT_CUST STUD STAF SECT"},
    {226, 226, kAlways, "CORS"},
    {230, 230, kAlways, "CORS SECT"},
    {234, 234, kAlways, "IMP_MEET"},
    {238, 238, kAlways, "IMP_MEET"},
    {241, 246, kAlways, "IMP_MEET"},
    {248, 248, kAlways, "IMP_MEET"},
    {234, 234, kTermsAreBins, "SECT_BINS"},
    {238, 238, kTermsAreBins, "SECT_BINS"},
    {241, 246, kTermsAreBins, "SECT_BINS"},
    {248, 248, kTermsAreBins, "SECT_BINS"},
    {235, 235, kAlways, "ROOM IMP_MEET"},
    {236, 236, kAlways, "STAF STAF_SECT"},
    {253, 256, kAlways, "SECT_CUST STUD STAF SECT"},
    {261, 261, kAlways, "SECT_CUST STUD STAF SECT"},
    {264, 264, kAlways, "SECT_BINS"},
    {265, 265, kAlways, "SECT SECT_NOTE"},
    {500, 500, kAlways, "SECT SECT_NOTE"},
    {273, 273, kAlways, "SECT_BINI STUD_BSCR GSCR STUD SECT STUD_SECT"},
    {284, 284, kAlways, "GSCR"},
    {287, 287, kAlways, "CDAT"},
    {298, 298, kAlways, "ATTC ATTR"},
    {312, 312, kAlways, "ATTR"},
    {325, 325, kAlways, "ATTC ATTR STUD CDAT"},
    {325, 325, kNoSlotColumn, "STUD_ATFR"},
    {327, 327, kAlways, "STUD_APER"},
    {342, 342, kAlways, "STUD_APER"},
    {328, 328, kAlways, "STUD_ATFR"},
    {344, 344, kAlways, "STUD_ATFR"},
    {329, 329, kAlways, "STUD_ADTM"},
    {346, 346, kAlways, "STUD_ADTM"},
    {330, 330, kAlways, "SECT STUD_ASEC"},
    {349, 349, kAlways, "MECT"},
    {353, 353, kAlways, "STUD STUD_MEDC MECT"},
    {354, 354, kAlways, "STAF STAF_MEDC MECT"},
    {358, 358, kAlways, "MEHT"},
    {363, 363, kAlways, "STUD STUD_MEDH MEHT"},
    {364, 364, kAlways, "STAF STAF_MEDH MEHT"},
    {371, 371, kAlways, "CDIN_TYPE"},
    {384, 384, kAlways, "CDOU_TYPE"},
    {393, 393, kAlways, "STUD STAF CDIN CDIN_TYPE CDIN_TYLK CDOU CDOU_TYPE"},
    {456, 456, kAlways, "STUD STAF CDIN CDIN_TYPE CDIN_TYLK CDOU CDOU_TYPE"},
    {404, 404, kAlways, "CDIN CDIN_NOTE"},
    {501, 501, kAlways, "CDIN CDIN_NOTE"},
    {412, 412, kAlways, "CDIN_PERP"},
    {415, 415, kAlways, "CDIN_VICT"},
    {418, 418, kAlways, "CDIN_WITN"},
    {452, 452, kAlways, "CDIN_CUST"},
    {455, 455, kAlways, "CDIN_CUST"},
    {459, 459, kAlways, "CDOU_REAS"},
    {490, 490, kAlways, "CDOU_REAS"},
    {460, 460, kAlways, "CDOU_STAT"},
    {494, 494, kAlways, "CDOU_STAT"},
    {461, 461, kIncidentIsKey, "CDIN_PERP"},
    {484, 484, kAlways, "CDIN CDOU CDOU_NOTE"},
    {502, 502, kAlways, "CDIN CDOU CDOU_NOTE"},
    {486, 486, kAlways, "CDOU_CUST"},
    {489, 489, kAlways, "CDOU_CUST"},
    {512, 512, kAlways, "FEAC"},
    {517, 517, kAlways, "STUD FEAC STUD_FEES"},
};

// Reads KeyField without a null check, so it may be called only for a header that has a key.
// OpenTablesByHeader runs only when HeaderUsable is set, which ensures that.
bool Holds(Importer& im, TableCondition when)
{
    switch (when) {
    case kAlways:
        return true;
    case kStudentContactKey:
        return im.KeyField->FieldDef->ID == 172;
    case kStaffContactKey:
        return im.KeyField->FieldDef->ID != 172;
    case kTermsAreBins:
        return im.TermsAreBins;
    case kNoSlotColumn:
        for (int32_t id : {329, 346, 327, 342, 330})
            if (im.Fields->FindByID(id) != nullptr)
                return im.PeriodAttHasDaily;
        return true;
    case kIncidentIsKey:
        // Compares the field objects, not their IDs. KeyField is set here, so a header without an
        // incident column, where CndInField is null, gives false.
        return im.CndInField == im.KeyField;
    }
    return false;
}

void AddTables(Importer& im, XVector& tables, char const* tags)
{
    std::string tag;
    // The closing null ends a tag just as a blank does, so the last tag is looked up before the
    // loop stops. "STUD STUD_NOTE" gives STUD at the blank and STUD_NOTE at the end. Tags must be
    // parted by exactly one blank, since a second one would look up an empty tag.
    for (char const* p = tags;; ++p) {
        if (*p != ' ' && *p != '\0') {
            tag += *p;
            continue;
        }
        // A tag the database does not know is a mistake in kTableRows, not in the import file. The
        // exception is thrown outside the try block of ProcessHeaderLine and so leaves that method
        // at once.
        XDBTable* table = im.SchoolDB->GetTableByTag(tag.c_str());
        if (table == nullptr)
            throw EQVImpFatalError(XString("Error: no table ") + tag.c_str());
        bool listed = false;
        // Many rows name the same table, such as STUD, and the basic tables are in the list from
        // the start, so each table is looked for before it is appended.
        for (uint32_t i = 0; i < tables.Count() && !listed; ++i)
            listed = tables.Get(i) == table;
        if (!listed)
            tables.Append(table);
        tag.clear();
        if (*p == '\0')
            break;
    }
}

}  // namespace

// ---- The header line -----------------------------------------------------------

void QVUniversalImport::ProcessHeaderLine()
{
    // Everything that belongs to the previous header is cleared first. The column pointers refer
    // to fields that Fields->DeleteAll destroys below, so a pointer left out here would dangle. A
    // new column pointer in the importer has to join this list.
    HasLineFilters = false;
    for (bool& warned : WarnedOnce)
        warned = false;
    CustomFieldsAssigned = false;
    KeyField = nullptr;
    // Must be null before FindKeyField runs, because IsKeyField fills it only while it is null.
    KeyPrefixes = nullptr;
    SchoolKeyField = nullptr;
    RecordKind = nullptr;
    HeaderUsable = false;
    CalDateField = ContactField = ContactTypeField = GrdSecField = GrdBinField = nullptr;
    AttStartField = AttEndField = AttDurationField = CndInField = CndOutField = CrsField = nullptr;
    SecEndTermField = SecEndDayField = SecEndPerField = AttDateField = AttCodeField = AttReasonField = nullptr;
    for (QVImportField*& field : AttValueFields)
        field = nullptr;
    MedConditTypeField = MedHistField = MedHistTypeField = NoteField = BellTimeField = TumPerField = nullptr;
    FeeKeyField = FeeAccountField = FeeCreditField = FeeDebitField = nullptr;
    AttByPeriod = AttByTimeSlot = AttBySection = AttHasValues = MedConditMultiType = false;
    Fields->DeleteAll();
    StoreRoutine = nullptr;
    ResetRetainedRecords();

    try {
        // The first entry latches the column delimiter; a line end ends it
        // without being read.
        std::string delimiters;
        // Leaving CR and LF out keeps the read from treating a line end as an ordinary delimiter
        // and passing it, so a header of one column does not run into the first data line.
        for (char const* d = HeaderDelims.Get(); *d != '\0'; ++d)
            if (*d != '\r' && *d != '\n')
                delimiters += *d;
        XString entry;
        char endedBy = 0;
        // Leaves when nothing could be read, when the entry ran to the end without a delimiter, or
        // when it was ended by something that is no header delimiter. KeyField and StoreRoutine
        // are still null then and no table has been opened.
        if (!TextFile->ReadTextChunk(delimiters.c_str(), entry, endedBy, XTextFile::kKeepQuotes) ||
            endedBy == '\0' || HeaderDelims.StrChr(endedBy) == nullptr)
            return;  // no columns: the next table line is a header again

        // A warning about one column is logged and the header goes on with the next. Any other
        // import exception passes through to the catch below and ends the header.
        auto add = [&](XString& text) {
            try {
                AddField(text);
            } catch (EQVImpWarning const& e) {
                Log->WarningF("%s%s", FileLocation(), e.what());
            }
        };
        add(entry);
        // The line end is tested before each read, because GetNextColumnValue must not be called
        // once the header's text is used up.
        while (!AtLineEnd(TextFile) && TextFile->GetNextColumnValue(entry, XTextFile::kKeepQuotes))
            add(entry);
        // Keys waiting in Columns are added behind the header's own columns, so they take the last
        // positions. The list is emptied afterwards and does not carry over to the next header.
        for (uint32_t i = 0; i < Columns->Count(); ++i) {
            entry = Columns->Get(i)->Key;
            add(entry);
        }
        Columns->DeleteAll();
    } catch (EQVImpException const&) {
        // The header ends here; the rest of its line is no data line.
        ExpectHeader = Fields->Count() == 0;
        // Leaves the file at the line end, so reading can resume with the next line although the
        // exception goes on to the caller. No key has been chosen at this point, so HeaderUsable
        // stays false.
        DropRestOfLine(TextFile);
        DiagnosticWriteHeader();
        throw;
    }

    // Also true when no field was added at all. The diagnostic is written before the fields are
    // deleted, while there is still something to show, and the next line is then tried as a
    // header.
    if (AllHeadersBlank()) {
        DiagnosticWriteHeader();
        Fields->DeleteAll();
        ExpectHeader = true;
        return;
    }

    KeyField = FindKeyField();
    SchoolKeyField = FindSchoolKeyField();
    HeaderUsable = KeyField != nullptr;
    if (KeyField != nullptr) {
        // The result is used without a null check, so every ID in kKeyFields needs a record kind.
        RecordKind = QVFindRecordKind(KeyField->FieldDef->ID);
        StoreRoutine = RecordKind->StoreRoutine;
        // Optional per kind. It runs before OrFieldGroups, which tests the HeaderUsable flag for
        // fee headers.
        if (RecordKind->LocateColumns != nullptr)
            RecordKind->LocateColumns(*this);
        OrFieldGroups(*this);
        if (Progress != nullptr) {
            // Key 24 serves two jobs: with column 78 in the header the progress text speaks of
            // schedules instead of the kind's own name.
            bool schedules = KeyField->FieldDef->ID == 24 && Fields->FindByID(78) != nullptr;
            Progress->JobTextF("%s %s", IsUpdateFile ? "Updating" : "Importing",
                               schedules ? "Student Schedules" : RecordKind->Name);
        }
    }
    // Written before mismatched columns are voided, so the diagnostic shows the columns as the
    // header named them.
    DiagnosticWriteHeader();

    // Having columns is enough, even without a key: the lines that follow are then taken as data
    // of an unusable header and not tried as headers themselves.
    ExpectHeader = Fields->Count() == 0;
    FirstDataLine = true;
    ExtraValuesNoted = false;
    if (HeaderUsable) {
        // Voiding comes first, so that OpenTablesByHeader no longer sees the IDs of mismatched
        // columns and opens no tables on their account.
        IgnoreMismatchedPrefixes();
        ConcatenateHeader();
        OpenTablesByHeader();
    }
}

// The first key column from the left wins. Later ones are only logged and stay ordinary columns of
// the header. Returns null, with a warning, when there is none.
QVUniversalImport::QVImportField* QVUniversalImport::FindKeyField()
{
    QVImportField* key = nullptr;
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        if (!IsKeyField(field))
            continue;
        if (key == nullptr)
            key = field;
        else
            Log->InfoF("%sFound key field %s but already had key field %s", FileLocation(),
                       field->FieldDef->Name.Get(), key->FieldDef->Name.Get());
    }
    if (key == nullptr)
        Log->WarningF("%sHeader does not contain a key field.", FileLocation());
    return key;
}

// Not a pure test: the first match also sets KeyPrefixes. FindKeyField asks from left to right and
// keeps the first match as the key, so the prefixes belong to the key it returns. Later key
// columns leave them unchanged.
bool QVUniversalImport::IsKeyField(QVImportField const* field)
{
    for (uint32_t i = 0; i < kKeyFieldCount; ++i) {
        if (kKeyFields[i].FieldID == field->FieldDef->ID) {
            if (KeyPrefixes == nullptr)
                KeyPrefixes = &kKeyFields[i];
            return true;
        }
    }
    return false;
}

QVUniversalImport::QVImportField* QVUniversalImport::FindSchoolKeyField() { return Fields->FindByID(549); }

// A blank header entry has the field ID -1, and one column with another ID makes the header count.
// An empty list gives true.
bool QVUniversalImport::AllHeadersBlank()
{
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field))
        if (field->FieldDef->ID != -1)
            return false;
    return true;
}

// Needs KeyPrefixes, so it may run only after FindKeyField has found a key. The two school key
// names are let through because they may stand beside a key of any kind.
void QVUniversalImport::IgnoreMismatchedPrefixes()
{
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        XString const& name = field->FieldDef->Name;
        if (field->FieldDef == VoidFieldDef || KeyPrefixes->has_prefix(name) || name == "SchlKey" ||
            name == "SchoolKey")
            continue;
        Log->WarningF("%sHeader field %s does not match key field %s", FileLocation(), field->HeaderName.Get(),
                      KeyField->HeaderName.Get());
        // Only the definition is swapped. The field keeps its place in Fields, so the columns
        // after it still line up with the values of the data lines.
        field->FieldDef = VoidFieldDef;
    }
}

// Without WriteDB no table is opened or closed. Otherwise the tables needed are the basic ones
// plus those of each column, collected before the database is asked once for the whole set.
void QVUniversalImport::OpenTablesByHeader()
{
    if (!WriteDB)
        return;
    XVector tables(32);
    for (uint32_t i = 0; i < BasicTables->Count(); ++i)
        tables.Append(BasicTables->Get(i));
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        for (TableRow const& row : kTableRows)
            if (id >= row.From && id <= row.To && Holds(*this, row.When))
                AddTables(*this, tables, row.Tags);
    }
    // Tables not in the list are closed, so a column whose data goes to another table needs a row
    // in kTableRows, or that table is shut when the lines are stored.
    SchoolDB->OpenTablesReadWriteCloseOthers(&tables);
}
