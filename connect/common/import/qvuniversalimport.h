// QVUniversalImport: the SIS importer. One object, made for one card update
// (or one diagnostics run), reads every configured school's extract files in
// the universal import format (*.QDE, *.QDI, update files *.QDU) into that
// school's desktop database and then hands the school to the derived-table
// builder. Everything runs on the caller's thread.
//
// Calling order: constructor -> GetImportUpdateCount -> ImportUpdateSchools
// -> destructor (or constructor -> GenerateDiagnosticFile -> destructor).
//
// Ownership: the importer owns the objects its members mark "owned" and
// deletes them in its destructor; everything else (the preferences, the
// school list, the district database, the log, the progress object) is the
// caller's and must outlive the call that uses it. Files pushed on FileStack
// belong to whoever pushed them; after an exception the run deletes those
// still on it once the error is logged.
//
// The importer's state is shared by every stage of the import (line reader,
// header, data lines, store routines, builder hand-over), each in its own
// source file; the members are therefore public.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qvimpexception.h"
#include "xdatetime.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class ILog;
class QVDBAttCode;
class QVDBAttReason;
class QVDBBell;
class QVDBBin;
class QVDBCalendar;
class QVDBCndIn;
class QVDBCndOut;
class QVDBCndType;
class QVDBCourse;
class QVDBMainPerson;
class QVDBPerson;
class QVDBFeeAccount;
class QVDBNoteTable;
class QVDBPeriod;
class QVDBRoom;
class QVDBRotDay;
class QVDBSchedParam;
class QVDBSection;
class QVDBTerm;
class QVDBTimeFrame;
class QVDBTumble;
class XCurrency;
class XDBLookupRec;
class QVCardUpdatePrefs;
class QVDBSchool;
class QVDBStaff;
class QVDBStudent;
class QVLDBDatabase;
class QVLDBImportFileTable;
class QVLDBOptimTableBuilder;
class QVLDBSchoolDatabase;
class QVSchoolConf;
class XDBCustomFieldDef;
class XDBCustomFieldDefTable;
class XDBRecord;
class XDBTable;
class XFile;
class XPersonNameParser;
class XProgress;
class XStringList;
class XStack;
class XTextFile;

class QVUniversalImport {
public:
    class QVImportFieldDef;
    class QVImportFieldDefList;
    class QVImportField;
    class QVImportFieldList;
    class QVKeyFieldPrefixes;
    class QVLut;
    class QVLutArray;
    class QVImportProgressCalcedFileList;

    // One update file to apply: the stamp of its pragma update and the file.
    class QVUpdateFile {
    public:
        QVUpdateFile(XDateTime const& stamp, XFileSpec const& spec);
        virtual ~QVUpdateFile();

        XDateTime Stamp;
        XFileSpec Spec;
    };

    // The update files of one school, ordered by stamp (earlier first; equal
    // stamps in the order they were added). Owns its elements only through
    // DeleteAll: the destructor frees the vector alone.
    class QVUpdateFileArray : public XVector {
    public:
        QVUpdateFileArray();
        ~QVUpdateFileArray() override;

        QVUpdateFile* Get(uint32_t index) const { return static_cast<QVUpdateFile*>(XVector::Get(index)); }
        void DeleteAll();
        static int Compare(void const* a, void const* b);
    };

    // A store routine of a record kind: a member without arguments.
    typedef void (QVUniversalImport::*StoreRoutineFunc)();

    // Header delimiters by default: space, comma, semicolon, TAB, CR, LF.
    static char const* const kDefaultDelims;
    // The quote sets by default (byte for byte, paired by position).
    static char const* const kOpenQuoteCharacters;
    static char const* const kCloseQuoteCharacters;
    static char const* const kOnlyStartOpenQuoteCharacters;

    QVUniversalImport(QVCardUpdatePrefs const* cardPrefs, XVector const* schools, QVLDBDatabase* localDB,
                      ILog* log);
    virtual ~QVUniversalImport();
    QVUniversalImport(QVUniversalImport const&) = delete;
    QVUniversalImport& operator=(QVUniversalImport const&) = delete;

    // ---- Import run ------------------------------------------------------
    uint32_t GetImportUpdateCount(XProgress* progress);
    void ImportUpdateSchools(XProgress* progress, uint32_t progressIncrement);
    bool ShouldImportSchool(QVSchoolConf const* conf);
    bool ShouldUpdateSchool(QVSchoolConf const* conf);
    void ImportSchool(QVSchoolConf* conf);
    void UpdateSchool(QVSchoolConf* conf);
    void OpenBasicTables();
    void PreProcessSchoolRecords();
    void PostProcessSchoolRecords();
    void ResetRetainedRecords();
    void ResetPerTableDefinitions();
    // Steps of the run: one top-level file read with fresh pragma state, the
    // end-of-school notices of a full import, and the release of a school
    // whose work ended with an exception.
    void ReadTopLevelFile(XFileSpec const& spec);
    void EndOfSchoolMessages(QVSchoolConf const* conf);
    void AbandonSchool(std::unique_ptr<QVLDBSchoolDatabase>& school);
    // Empties Luts (before every top-level file).
    void EmptyLuts();

    // ---- Imported-file records and update files --------------------------
    void AddFileToImportList(XFileSpec const& spec, QVLDBImportFileTable* table);
    // True as soon as one recorded file has changed.
    bool IsFileUnchangedInImportList(XFileSpec const& folder, QVLDBImportFileTable* table);
    bool AreAdditionalFilesOfType(XString const& ext, XString const& mask, XFileSpec const& folder,
                                  QVLDBImportFileTable* table);
    void BuildUpdateFileArray();
    void OrderUpdateFile(XFileSpec const& spec);

    // ---- Line reader, directives and include files -----------------------
    void ProcessImportFile(XFileSpec const& spec);
    bool ProcessNextLine();
    void ProcessDirective();
    void ProcessInclude(char delimiter, bool isInclude);
    void FormatIncludeFileName(XString& name);
    bool FileStackContainsSpec(XFileSpec const& spec) const;
    // The location prefix "name, line: " of the file being read ("" outside
    // a file); the text stays valid until the next call.
    char const* FileLocation();
    // The rest of a comment line: skipped, or copied to DiagFile after lead.
    void SkipCommentLine(char const* lead);

    // ---- Pragmas, headers, data lines, custom fields, sizing ---------------
    // Pragmas, #alias and #column are in qvimportpragmas.cpp and
    // qvimportaliases.cpp; custom-field directives in qvimportcustomfields.cpp,
    // sizing in qvimportsizing.cpp.
    void ProcessPragma(char delimiter);
    void ResetPragmas();
    void ProcessAlias(char delimiter);
    void ProcessColumn(char delimiter);
    void ProcessCustomField(char delimiter, uint32_t kind);
    void ProcessCustomTableField(char delimiter, int32_t fieldID, uint32_t kind, XDBCustomFieldDefTable* table,
                                 char const* prefix);
    void ResetCustomFields();
    void ProcessHeaderLine();
    void ProcessDataLine();
    uint32_t CalcImportSchoolProgressSize(QVSchoolConf const* conf);
    uint32_t CalcUpdateSchoolProgressSize(QVSchoolConf const* conf);

    // Pragmas, value conversion, record lookups, aliases and columns
    // (qvimportpragmas.cpp, qvimportvalues.cpp, qvimportlookups.cpp,
    // qvimportaliases.cpp)
    // Value-type codes of communication and custom values.
    static constexpr uint32_t kValueTypeNone = 0xFFFFFFFF;
    static constexpr uint32_t kValueTypePlain = 0;
    static constexpr uint32_t kValueTypePhone = 1;
    static constexpr uint32_t kValueTypeEMail = 2;
    static constexpr uint32_t kValueTypeCurrency = 10;
    // The format nameformat last set on NameParser ("" once the pragmas are
    // reset): a rejected format puts it back.
    XString NameFormat;
    // Reads the next pragma argument up to the delimiter byte, upper-cased
    // ("" when the line has none).
    XString ReadPragmaArgument(char delimiter);
    // The quotes pragma: three quote sets read with the file's quote sets
    // cleared; the file's sets then follow the members.
    void ProcessQuotesPragma(char delimiter);
    // Conversions of column values; they never throw. The located messages
    // go to Log at Info.
    bool ReadDate(XDate& date, XString const& value);
    bool ReadTime(XTime& time, XString const& value);
    bool ReadDateTime(XDateTime& dateTime, XString const& value);
    bool ReadCurrency(XCurrency& amount, XString const& value);
    // All decimal digits: their number (saturating at 4294967295); else the default.
    uint32_t ReadUInt32(XString const& value, uint32_t defaultValue) const;
    // Decimal digits with at most one full stop: their value; else the default.
    float ReadFloat(XString const& value, float defaultValue) const;
    // The first character tested (the terminating NUL of "" passes both).
    bool ValueIsTrue(XString const& value) const;
    bool ValueIsFalse(XString const& value) const;
    XString CaseAsProperName(XString const& value) const;
    XString CaseAsProperNameRoman(XString const& value) const;
    XString CaseAsSuffix(XString const& value) const;
    XString CaseAsProperNameMinLen(XString const& value, int32_t minLen) const;
    XString CaseAsProperNameMinLenRoman(XString const& value, int32_t minLen) const;
    // Normalises a phone number in place; false leaves it upper-cased and
    // partly stripped, so callers pass a copy.
    bool InterpretPhoneNumber(XString& value) const;
    XString CleanUpAndIdentifyComValue(XString const& value, uint32_t& valueType) const;
    // Marks a record read by this file: Updated under the pragma update,
    // else ImportedEver and ImportedNow. A stored record's flags word is
    // written only when a flag changes.
    void MarkRecordRead(XDBTable* table, XDBRecord* record);
    // The flags words MarkRecordRead has written (a figure for the benchmark).
    uint32_t FlagWrites{};
    // Find or create by SIS key, marked read; the caller owns the record. A
    // new record is not put unless noted.
    QVDBTerm* GetTerm(XString const& key);
    QVDBBin* GetBin(XString const& key);
    QVDBRotDay* GetRotDay(XString const& key);
    QVDBPeriod* GetPeriod(XString const& key);
    QVDBBell* GetBell(XString const& key);
    QVDBTumble* GetTumble(XString const& key);  // null for ""
    QVDBRoom* GetRoom(XString const& key);
    QVDBCalendar* GetCalendar(XString const& key);  // "" the default calendar
    QVDBAttCode* GetAttCode(XString const& key);
    QVDBAttReason* GetAttReason(XString const& key);
    XDBLookupRec* GetScore(XString const& key);
    XDBLookupRec* GetConType(XString const& key);
    XDBLookupRec* GetMedHistType(XString const& key);
    QVDBCndIn* GetCndIn(XString const& key);
    QVDBCndOut* GetCndOut(uint32_t incidentIdx, XString const& key);
    QVDBFeeAccount* GetFeeAccount(XString const& key);  // "" the account "school"
    XDBLookupRec* GetLunch(XString const& key);         // null for ""
    QVDBCourse* GetCourse(XString const& key);
    QVDBSection* GetSection(XString const& key);
    QVDBStaff* GetStaff(XString const& key);      // a new record is put
    QVDBStudent* GetStudent(XString const& key);  // a new record is put
    QVDBTimeFrame* GetTimeFrame(XString const& key);  // "" the daily time frame "Day"
    // The record index of the find or create (a new record put); 0xFFFFFFFF
    // for the keys noted.
    uint32_t GetTermIdx(XString const& key);     // ""
    uint32_t GetBinIdx(XString const& key);
    uint32_t GetRotDayIdx(XString const& key);   // ""
    uint32_t GetPeriodIdx(XString const& key);   // "" and "BEFORE"
    uint32_t GetBellIdx(XString const& key);
    uint32_t GetTumbleIdx(XString const& key);   // ""
    uint32_t GetRoomIdx(XString const& key);     // ""
    uint32_t GetCalendarIdx(XString const& key);
    uint32_t GetScoreIdx(XString const& key);    // ""
    uint32_t GetConTypeIdx(XString const& key);  // ""
    uint32_t GetCndInIdx(XString const& key);
    uint32_t GetCndOutIdx(uint32_t incidentIdx, XString const& key);
    uint32_t GetFeeAccountIdx(XString const& key);
    uint32_t GetLunchIdx(XString const& key);    // ""
    uint32_t GetSectionIdx(XString const& key);
    uint32_t GetTimeFrameIdx(XString const& key);
    uint32_t GetStaffIdx(XString const& key);
    uint32_t GetStudentIdx(XString const& key);
    // RetainedStudent (RetainedStaff) becomes the record of the key unless
    // it already is (keys compared exactly); a replaced object is deleted
    // without being put.
    void GetRetainedStudent(XString const& key);
    void GetRetainedStaff(XString const& key);
    // sectionKey + "--" + courseKey (under the pragma crskeyinseckey).
    void BuildSecCrsKey(XString& sectionKey, XString const& courseKey) const;
    // Code and name defaults of schedule parameters and conduct types: each
    // fills the other while that still equals the key.
    void StoreSchedParamName(QVDBSchedParam* record, XString const& value) const;
    void StoreSchedParamCode(QVDBSchedParam* record, XString const& value) const;
    void StoreCndTypeName(QVDBCndType* record, XString const& value) const;
    void StoreCndTypeCode(QVDBCndType* record, XString const& value) const;
    // The store routine of "Lookup Tables" lines (key column LutKey).
    void StoreLutFields();
    // End of pragmas, value conversion, record lookups, aliases and columns

    // Field dictionary and header entries
    // (members of the field dictionary, header entries and lookup tables go
    // in this block)
    // The classes: qvimportfielddef.h (dictionary), qvimportfield.h
    // (columns and concatenation pieces), qvlut.h (lookup tables).
    class QVImportConcatField;
    class QVImportConcatFieldList;
    class QVLutItem;
    // Empties the field dictionary and registers every standard name
    // (qvimportfieldnames.cpp); sets VoidFieldDef and ConcatFieldDef.
    void ResetFieldDefs();
    // Registers up to five names (null: none) for the id.
    void RegisterFieldNames(int32_t id, char const* name1, char const* name2, char const* name3, char const* name4,
                            char const* name5);
    // An empty name does nothing; a name ending in "#" also registers the
    // name with "N" in place of the "#" and the name without it.
    void RegisterComplexFieldName(int32_t id, XString const& name);
    // Parses one header entry (trimmed in place; rewritten when aliased) and
    // appends its column to Fields. Throws EQVImpError for a width over 255.
    QVImportField* AddField(XString& entry);
    // Cuts the next part of an entry at the cursor (advanced): its modifier
    // character or 0, its text without quote characters, and whether it was
    // quoted. False when the entry is used up.
    bool GetFieldDescPart(char const*& cursor, char& modifier, XString& part, bool& quoted);
    // Once the whole header is read: points every concatenation piece and
    // companion at the column it names (by HeaderName, case-sensitively).
    void ConcatenateHeader();
    // End of field dictionary and header entries

    // Header lines, record kinds and data lines
    // (qvimportheader.cpp: the header line, its key column and record kind,
    // its checks, field groups and tables; qvimportrecordkinds.cpp: the key
    // fields and the kind table; qvimportdataline.cpp: data lines and column
    // values)
    class QVRecordKind;
    // The first column whose id is a key field's (later ones are reported
    // and passed over), or null with a warning.
    QVImportField* FindKeyField();
    // Whether the column's id is a key field's; the first match of a header
    // sets KeyPrefixes.
    bool IsKeyField(QVImportField const* field);
    // The first column of SchlKey, or null.
    QVImportField* FindSchoolKeyField();
    // True when every column is void (an empty header too).
    bool AllHeadersBlank();
    // Voids, with a warning, every column whose name is not of the key's kind.
    void IgnoreMismatchedPrefixes();
    // Opens the basic tables and those the header's columns write; closes
    // every other table.
    void OpenTablesByHeader();
    // Warns when the header also has a column of the id besides the chosen
    // attendance slot column.
    void CheckAttendanceKeyCollision(QVImportField const* chosen, int32_t id);
    // Reads the line's next value into the column; false when the line has
    // no further value.
    bool GetNextFieldValue(QVImportField* field);
    // The value filters: true when the line is to be skipped.
    bool ShouldIgnoreLine();
    // The school-key filter, then the store routine.
    void StoreDataLine();
    // The header's columns that read data lines, in order, with their raw
    // values' strings; rebuilt when Fields has changed since.
    void UpdateReadingColumns();
    // Reads the line's values into the reading columns in one pass when the
    // text file can; returns how many it read, or -1 when the line must be
    // read value by value (nothing was read then).
    int32_t ReadWholeLine();
    QVRecordKind const* RecordKind{};  // the kind of the current header, or null
    bool DataLineEnded{};  // the data line being read has no further value
    std::vector<QVImportField*> ReadingColumns;
    std::vector<XString*> ReadingValues;  // each reading column's RawValue
    // Each reading column's Value where it is its raw value as read (no
    // lookup table, no removals), else null: the column computes it.
    std::vector<XString*> ReadingCopies;
    bool ReadingColumnsDelimited{};  // no reading column has a fixed width
    uint32_t ReadingColumnsVersion{};  // Fields->Version() they were taken at; 0 never
    // End of header lines, record kinds and data lines

    // ---- State --------------------------------------------------------------
    QVCardUpdatePrefs const* CardPrefs{};
    XVector const* Schools{};  // of QVSchoolConf*
    QVLDBDatabase* LocalDB{};
    QVLDBSchoolDatabase* SchoolDB{};
    XVector* BasicTables{};  // owned (the vector, not the tables)
    QVLDBOptimTableBuilder* Builder{};  // owned
    QVSchoolConf* SchoolConf{};
    QVDBSchool* SchoolRec{};  // owned while set
    bool UpdateRun{};
    XProgress* Progress{};
    ILog* Log{};
    XStack* FileStack{};  // owned (not the files on it)
    XTextFile* TextFile{};
    XFile* DiagFile{};
    QVLutArray* Luts{};  // owned
    QVLut* Aliases{};    // owned
    QVLut* Columns{};    // owned
    XPersonNameParser* NameParser{};  // owned
    QVImportFieldDef* VoidFieldDef{};
    QVImportFieldDef* ConcatFieldDef{};
    QVImportField* KeyField{};
    QVKeyFieldPrefixes const* KeyPrefixes{};
    QVImportField* SchoolKeyField{};
    QVImportField* CalDateField{};
    QVImportField* ContactField{};
    QVImportField* ContactTypeField{};
    QVImportField* GrdSecField{};
    QVImportField* GrdBinField{};
    QVImportField* AttStartField{};
    QVImportField* AttEndField{};
    QVImportField* AttDurationField{};
    QVImportField* CndInField{};
    QVImportField* CndOutField{};
    QVImportField* CrsField{};
    QVImportField* SecEndTermField{};
    QVImportField* SecEndDayField{};
    QVImportField* SecEndPerField{};
    QVImportField* AttDateField{};
    QVImportField* AttCodeField{};
    QVImportField* AttReasonField{};
    QVImportField* AttValueFields[9]{};
    QVImportField* MedConditTypeField{};
    QVImportField* MedHistField{};
    QVImportField* MedHistTypeField{};
    QVImportField* NoteField{};
    QVImportField* BellTimeField{};
    QVImportField* TumPerField{};
    QVImportField* FeeKeyField{};
    QVImportField* FeeAccountField{};
    QVImportField* FeeCreditField{};
    QVImportField* FeeDebitField{};
    uint32_t CustomFieldDefOrdinal{};
    StoreRoutineFunc StoreRoutine{};
    XDBTable* PersonTable{};
    bool CustomFieldsAssigned{};
    XDBRecord* CustomFieldDef{};
    XDBTable* CustomTable{};
    XDBCustomFieldDefTable* CustomDefTable{};
    XDBTable* LicPlateTable{};
    XDBTable* MedConditTable{};
    XDBRecord* PendingAddresses[3]{};
    XDBTable* AddressTable{};
    XDBTable* MedHistTable{};
    XDBTable* NoteTable{};
    uint32_t CustomValueType{};  // 0xFFFFFFFF = none
    bool FullNameStored{};
    bool AttByPeriod{};
    bool AttByTimeSlot{};
    bool AttBySection{};
    bool AttHasValues{};
    bool MedConditMultiType{};
    bool HeaderUsable{};
    bool FirstDataLine{};
    bool ExtraValuesNoted{};
    QVImportFieldDefList* FieldDefs{};  // owned
    QVImportFieldList* Fields{};        // owned
    QVImportProgressCalcedFileList* SizeCache{};  // owned
    QVUpdateFileArray* UpdateFiles{};  // owned
    uint32_t LastSizeMessageTick{};
    bool HadData{};
    bool HadStudentSections{};
    bool AttUnlistedDateNoticed{};  // attendance on a date the calendar does not list
    bool AttSkippedDateNoticed{};   // such a line skipped under attendancedoesntcreatedates
    bool TumbleNoticed{};
    bool HadStdCalRef{};
    bool HadStaffCalRef{};
    bool HadSecCalRef{};
    bool HadNonDefaultCalendar{};
    bool HadCndIn{};
    bool HadCndInPerp{};
    bool HadCndOut{};
    bool HadCndOutTarget{};
    bool CrsKeyInSecKey{};
    bool TermsAreBins{};
    bool GradesDontCreateSections{};
    bool AttendanceDoesntCreateDates{};
    bool PeriodAttHasDaily{};
    XString DailyPeriodKey;
    bool IsUpdateFile{};
    XString DateFormat;
    XString TimeFormat;
    XString DateTimeFormat;
    XString StartQuotes;
    XString OpenQuotes;
    XString CloseQuotes;
    XString HeaderDelims;
    XString SchoolKey;
    bool ExpectHeader{};
    bool HasLineFilters{};
    bool WriteDB{};
    bool HadStudPhotoId{};
    bool HadStaffPhotoId{};
    bool WarnedOnce[8]{};  // the once-per-header warnings, cleared with each header
    uint32_t ImportedStudFields{};
    uint32_t ImportedStaffFields{};
    uint32_t ImportedSectionFields{};
    uint32_t ImportedCndInFields{};
    uint32_t ImportedCndOutFields{};
    uint32_t ImportedMedFields{};
    uint32_t ImportedNoteFields{};
    QVDBStudent* RetainedStudent{};  // owned while set
    QVDBStaff* RetainedStaff{};      // owned while set

    // Custom fields, notes and calendar importers
    // (qvimportcustomfields.cpp, qvimportnotes.cpp, qvimportcalendar.cpp)
    // Value types of grade definitions, and the FieldType of grade definitions.
    static constexpr uint32_t kValueTypeNumericGrade = 3;
    static constexpr uint32_t kValueTypeLetterGrade = 4;
    static constexpr uint32_t kFieldTypeGrade = 4;
    // The slots of WarnedOnce these stages use: the custom-field header
    // warning (given inside other kinds' routines) and the notes' severity.
    static constexpr uint32_t kWarnedNoteSeverity = 6;
    static constexpr uint32_t kWarnedNonMatchingCustomField = 7;
    // The AdminKey of the one note a note column of another kind stores.
    static char const* const kInternalNoteKey;
    // Puts the record; a new one is stored even when its fields kept their defaults.
    static void PutRecord(XDBTable* table, XDBRecord* record);

    // The value-type word of a directive or value-type column (none for an
    // unknown word), and the type word of a grade kind ("numeric" 3,
    // "lettergrade" 4, else none).
    uint32_t CustomFieldValueTypeFromValue(XString const& value) const;
    uint32_t TranslateGradeFieldValueType(XString const& text) const;
    // Reads up to three words of a custom-field directive (name, title, type
    // word) into words, echoing them to DiagFile (empty ones only when
    // echoEmpty); returns the number read.
    uint32_t ReadCustomFieldWords(char delimiter, XString words[3], bool echoEmpty);
    // A declared field of the person and section kinds: its header names
    // (STD..., TCH... and STAFF..., CON..., SEC...) and its CDEF definition.
    void AddCustomField(uint32_t kind, XString const& name, XString const& title, uint32_t valueType);
    void AddStdCustomField(uint32_t kind, XString const& name, XString const& title, uint32_t valueType);
    void AddTchCustomField(uint32_t kind, XString const& name, XString const& title, uint32_t valueType);
    void AddConCustomField(uint32_t kind, XString const& name, XString const& title, uint32_t valueType);
    void AddSecCustomField(uint32_t kind, XString const& name, XString const& title, uint32_t valueType);
    // One header name (prefix + name, upper-cased); a standard name is refused.
    void AddCustomFieldPrefixed(uint32_t kind, char const* prefix, int32_t targetID, XString const& name,
                                XString const& title, uint32_t valueType);
    // A declared field of a table kind (grades, incidents, outcomes): the
    // header name and the definition in table, returned to the caller, who
    // owns it; null without a school database or for a standard name.
    XDBCustomFieldDef* AddCustomTableField(XString const& name, XString const& title, int32_t targetID,
                                           uint32_t fieldType, uint32_t valueType, XDBCustomFieldDefTable* table,
                                           XString const& prefix);
    // Points every column of the header at the definition it fills.
    void AssignCustomFields();
    // True, with one warning per header, when the kind's value table is not
    // open (the header has custom columns of another kind).
    bool HasNonMatchingCustomFieldTag();
    // Stores the column when it is a custom column of the current kind (the
    // caller set PersonTable, CustomTable and CustomDefTable); false for any
    // other column and for a header of non-matching custom columns. A new
    // owner is put first.
    bool StoreCustomField(XDBRecord* owner, QVImportField* column);
    // Deletes the pending definition and forgets the line's value type; the
    // importers call it at the start of each line.
    void ClearPendingCustomField();
    void StoreCustomKind(QVImportField* column);
    void StoreCustomValue(XDBRecord* owner, QVImportField* column);
    void StoreDeclaredCustomField(XDBRecord* owner, QVImportField* column);
    void PutCustomOwner(XDBRecord* owner);
    // The record a linked declared value names (none for an empty key).
    uint32_t LinkedCustomValueIdx(uint32_t valueType, XString const& key);

    // The store routine of the five notes kinds, and the internal note of
    // an owner (nothing for empty content without a note).
    void StoreNoteFields();
    void StoreNote(uint32_t owner, XString const& key, XString const& content, QVDBNoteTable* table);
    // The owner and table of the line's note; false (with a note) for an
    // empty student or staff reference.
    bool FindNoteOwner(uint32_t& owner, QVDBNoteTable*& table);
    uint32_t NoteSeverityFromValue(XString const& value);

    // The store routines of the calendar kinds.
    void StoreCalendarFields();
    void StoreTermFields();
    void StoreBinFields();
    void StoreRotDayFields();
    void StorePeriodFields();
    void StoreTimeFrameFields();
    void StoreBellFields();
    void StoreTumbleFields();

    // Deletes a pending definition left when the importer goes.
    class PendingCustomFieldGuard {
    public:
        explicit PendingCustomFieldGuard(QVUniversalImport& importer) : m_importer(importer) {}
        ~PendingCustomFieldGuard() { m_importer.ClearPendingCustomField(); }
        PendingCustomFieldGuard(PendingCustomFieldGuard const&) = delete;
        PendingCustomFieldGuard& operator=(PendingCustomFieldGuard const&) = delete;

    private:
        QVUniversalImport& m_importer;
    };
    PendingCustomFieldGuard PendingCustomFieldCleanup{*this};
    // End of custom fields, notes and calendar importers

    // Students, staff, contacts, ranges, rooms, courses, sections, lunch
    // (qvimportpersons.cpp: students and staff and the fields every person
    // shares; qvimportcontacts.cpp: contacts; qvimportranges.cpp: start/end
    // ranges of section keys; qvimportsections.cpp: rooms, courses,
    // sections with their meetings, and lunch codes)
    // A range yields at most this many keys, whatever the builder's limits.
    static constexpr uint32_t kMaxRangeKeys = 1000;
    // A section line naming more meetings than this stores none of them.
    static constexpr uint32_t kMaxSectionMeetings = 100000;
    // The WarnedOnce slot of the non-matching licence-plate warning.
    static constexpr uint32_t kWarnedLicPlate = 5;
    void StoreStudentFields();
    void StoreStaffFields();
    void StoreCustTblFields();
    void StoreContactFields();
    // One column of a student or staff line, and one column of any person;
    // false for a column that is none of theirs.
    bool StoreMainPersonField(QVDBMainPerson* person, QVImportField* field);
    bool StorePersonField(QVDBPerson* person, QVImportField* field);
    void TranslatePersonFullName(QVDBPerson* person, XString const& fullName);
    // The pending addresses (PendingAddresses[i]): GetAddress sets an unset
    // one to the person's address of the type ("Home" when empty), found or
    // new in AddressTable; PutAddress puts a set one, deletes it and clears
    // it; PutAddresses does so for home, mail and work.
    void GetAddress(XDBRecord*& address, QVDBPerson* person, XString const& type);
    void PutAddress(XDBRecord*& address);
    void PutAddresses();
    // Appends the keys the start column (and the optional end column) name,
    // at most maxRange of them (and never more than kMaxRangeKeys).
    void ReadStartEndParams(XStringList& keys, QVImportField* startField, QVImportField* endField, char const* label,
                            uint32_t maxRange);
    void StoreRoomFields();
    void StoreCourseFields();
    void StoreSectionFields();
    void StoreLunchFields();
    // The imported meeting (section, term, day, period) in IMP_MEET, marked
    // read, with the room; the section is put first when new.
    void StoreSectionMeeting(QVDBSection* section, uint32_t termIdx, uint32_t dayIdx, uint32_t periodIdx,
                             uint32_t roomIdx);
    // End of students, staff, contacts, ranges, rooms, courses, sections, lunch

private:
    XString m_location;  // the text FileLocation returns

    // Medical and fee importers
    // (qvimportmedical.cpp: condition types, conditions, history types and
    // history entries of students and staff; qvimportfees.cpp: fee accounts
    // and students' fees)
public:
    void StoreMedConditTypeFields();
    void StoreMedConditFields();
    void StoreMedHistTypeFields();
    void StoreMedHistFields();
    void StoreFeeAccountFields();
    void StoreFeeFields();
    // Medical severities (0 normal, 1 alert, 2 life-threatening), history
    // categories (0 none, 1 examination, 2 immunisation, 3 treatment) and fee
    // categories (0 default, 1 activity, 2 athletic, 3 class, 4 enrollment,
    // 5 lunch, 7 transit) from the words of the import format, compared
    // without regard to case. An unknown word gives the kind's fallback and
    // its warning, once per header.
    uint32_t SeverityFromString(XString const& value);
    uint32_t MedHistTypeCategoryFromName(XString const& value);
    uint32_t FeeCategoryFromString(XString const& value);
    // The WarnedOnce latches of those three warnings (each kind gives only
    // one of them).
    static constexpr uint32_t kWarnedMedSeverity = 1;
    static constexpr uint32_t kWarnedMedHistCategory = 2;
    static constexpr uint32_t kWarnedFeeCategory = 3;
    // One word of a word table and its number.
    struct QVWordValue {
        char const* Word;
        uint32_t Value;
    };
    // The number of the first word equal to the value (without regard to
    // case); emptyValue for an empty value; otherwise otherValue, and the
    // warning (arguments: the location prefix and the value) unless the latch
    // is already set.
    uint32_t WordTableValue(XString const& value, QVWordValue const* words, uint32_t count, uint32_t emptyValue,
                            uint32_t otherValue, uint32_t latch, char const* warning);
    // A person reference left empty would make a person with an empty key:
    // true, with the info "<prefix>Blank student key used, line not stored."
    // ("staff" when staff is set), when the key is empty.
    bool IsBlankPersonKey(XString const& key, bool staff);
    // End of medical and fee importers

public:
    // Grade and attendance importers
    // (qvimportgrades.cpp, qvimportattendance.cpp)
    // Store routines of the kinds Grades, Grading Scores, Attendance Codes,
    // Attendance Reasons and Attendance.
    void StoreGradeFields();
    void StoreGradeScoreFields();
    void StoreAttCodeFields();
    void StoreAttReasonFields();
    void StoreAttendanceFields();
    // The amounts of the line's value columns (AttValueFields): the largest
    // absence and tardy amounts and whether the line counts as excused. The
    // reason is not used (callers pass none).
    void TranslateAttendanceValues(QVDBAttReason* reason, bool& excused, float& absent, uint32_t& tardy,
                                   bool& hasAbsence, bool& hasTardy);
    // The calendar of an attendance line, kept while consecutive lines share
    // it (dropped with the retained student); throws EQVImpWarning when the
    // record cannot be read.
    QVDBCalendar* AttendanceCalendar(uint32_t calendarIdx);
    // Writes the kept calendar when a line changed it.
    void PutAttendanceCalendar();
    // Finds or creates the line's calendar date, with its notices; false
    // when the line is to be dropped (the pragma attendancedoesntcreatedates).
    bool StoreAttendanceDate(QVDBCalendar* calendar, XDate const& date);
    // The distance between two ordinals: 0 when either is missing or the
    // end lies before the start (with a note naming the label and values).
    uint32_t AttOrdinalDuration(uint32_t startOrdinal, uint32_t endOrdinal, char const* label,
                                XString const& startValue, XString const& endValue);
    struct AttCalendarDeleter {
        void operator()(QVDBCalendar* calendar) const;
    };
    std::unique_ptr<QVDBCalendar, AttCalendarDeleter> AttCalendar;  // owned
    // The once-per-header flag of the numeric GrdScoreKey warning (only
    // Grading Scores headers use it).
    static constexpr uint32_t kWarnedNumericScoreKey = 0;
    // A grade line: the student, section and bin it names and its pending
    // grade kind and score.
    struct GradeLine;
    // Retains the student, links it to the section and the section to the
    // bin; false when the line is dropped (a blank student key, or under
    // gradesdontcreatesections a section or link this import has not read).
    bool StartGradeLine(GradeLine& line);
    // A column of a fixed grade definition (absences, tardies, a declared
    // grade column): its score, stored at once.
    void StoreFixedGrade(GradeLine& line, QVImportField* field);
    // GrdKind: the definition of the kind (made, with its import column, when
    // new) and its pending score.
    void StartGradeKind(GradeLine& line, XString const& value);
    // End of grade and attendance importers

public:
    // Conduct importers, sizing and diagnostic file
    // (qvimportconduct.cpp: incidents and outcomes; qvimportconducttypes.cpp:
    // incident and outcome types, reasons and statuses; qvimportsizing.cpp:
    // the job size of a school's import; qvimportdiagnostic.cpp: the
    // diagnostic file)
    class QVImportProgressCalcedFile;
    // The store routines of the kinds Conduct, Conduct Types, Conduct
    // Reasons and Conduct Status.
    void StoreConductFields();
    void StoreCndInTypeFields();
    void StoreCndOutTypeFields();
    void StoreCndOutReasonFields();
    void StoreCndOutStatusFields();
    // COMMEND 0, MINOR 4, MAJOR 5, "" 2 (without regard to case); any other
    // word 4, with a warning once per header.
    uint32_t CndSeverityFromString(XString const& value);
    // The WarnedOnce slot of the unrecognised conduct severity.
    static constexpr uint32_t kWarnedCndSeverity = 5;
    // Delimiters of the first chunk of a line the count reads.
    static char const* const kProgressDelims;
    // The lines of one file and its includes (linesBefore: the lines counted
    // before it, for the message). A file being counted already (an include
    // cycle) counts 0 where it recurs.
    uint32_t CalcQDESize(XFileSpec const& spec, uint32_t linesBefore);
    // The counting message, at most once a second; notices a cancel.
    void UpdateCalcSizeMessage(uint32_t lines);
    // One school's whole import re-emitted into the file, personal values
    // scrambled, no database written; true when the import and the update
    // part ran to the end. Throws EQVImpException for a locked file; every
    // other error ends the file with a comment line.
    bool GenerateDiagnosticFile(XProgress* progress, XFileSpec const& spec, QVSchoolConf const* conf);
    // The writers of the diagnostic file; each does nothing while DiagFile
    // is null.
    void DiagnosticWrite(XString const& text, bool quoted);
    void DiagnosticWriteComment(XString const& text);
    void DiagnosticWriteSchoolConf(QVSchoolConf const& conf);
    void DiagnosticWriteCardPrefs();
    void DiagnosticWriteHeader();
    void DiagnosticWriteData();
    // The text a data-line column with a non-empty raw value writes.
    XString DiagnosticValue(QVImportField* field);
    // End of conduct importers, sizing and diagnostic file
};
