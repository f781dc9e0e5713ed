/*
 * Declares custom fields by directives or by columns, then checks the header dictionary, the
 * definition and value records and the log. ReadCustom writes a text to disk and hands it to an
 * importer whose student and section lines end in StoreOwnerLine, which offers every column to
 * StoreCustomField. OwnerLines puts that routine in place for the length of a test. The importer
 * lives as long as the test, so declarations carry over from one read to the next until
 * ResetCustomFields is called.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfielddef.h"
#include "qvimportlinetestsupport.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"

namespace {

// An importer whose student and section lines store every column as a
// custom column of the line's owner, the way the person importers do. The
// owner is found or made and left for StoreCustomField to put when new.
class CustomFieldImporter : public QVUniversalImport {
public:
    CustomFieldImporter(XVector const* schools, ILog* log) : QVUniversalImport(nullptr, schools, nullptr, log) {}

    // Sets the same context as the real store routines: person table, value table and definition
    // table first, then the columns in header order.
    void StoreOwnerLine()
    {
        XString key = KeyField->GetFullValue();
        std::unique_ptr<XDBRecord> owner;
        // 24 is the student key. The other branch can assume a section, because OwnerLines
        // installs this routine for 24 and 230 only.
        if (KeyField->FieldDef->ID == 24) {
            owner.reset(SchoolDB->m_STUD->FindOrNewByAdminKey(key));
            PersonTable = SchoolDB->m_STUD;
            CustomTable = SchoolDB->m_STUD_CUST;
        } else {
            owner.reset(SchoolDB->m_SECT->FindOrNewByAdminKey(key.Get()));
            PersonTable = SchoolDB->m_SECT;
            CustomTable = SchoolDB->m_SECT_CUST;
        }
        CustomDefTable = SchoolDB->m_CDEF;
        // A kind left pending by the previous line must not take up a value of this one.
        ClearPendingCustomField();
        for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field))
            StoreCustomField(owner.get(), field);
        // The owner may have been put already for the sake of its values; this put also covers a
        // line that stored none.
        PutRecord(PersonTable, owner.get());
    }
};

// Gives the student and section kinds the owner routine while it lives.
class OwnerLines {
public:
    // Each swap returns the routine it replaced, which is kept for the destructor.
    OwnerLines() : m_students(Swap(24)), m_sections(Swap(230)) {}
    ~OwnerLines()
    {
        // The routines are not held by one importer, so they have to be put back or later tests
        // would store their lines through StoreOwnerLine.
        QVSwapStoreRoutine(24, m_students);
        QVSwapStoreRoutine(230, m_sections);
    }
    // A copy would restore the routines a second time from its own destructor.
    OwnerLines(OwnerLines const&) = delete;
    OwnerLines& operator=(OwnerLines const&) = delete;

private:
    static QVUniversalImport::StoreRoutineFunc Swap(int32_t key)
    {
        // The cast turns a member of the derived class into one of the base class. Calling it is
        // valid only on a CustomFieldImporter, so no plain importer may read student or section
        // lines while an OwnerLines exists.
        return QVSwapStoreRoutine(
            key, static_cast<QVUniversalImport::StoreRoutineFunc>(&CustomFieldImporter::StoreOwnerLine));
    }
    QVUniversalImport::StoreRoutineFunc m_students;
    QVUniversalImport::StoreRoutineFunc m_sections;
};

class ImportCustomFieldTest : public QVImportLineTest {
protected:
    ImportCustomFieldTest() : custom(&schools, &log)
    {
        custom.ResetPragmas();
        // The school is borrowed from the fixture, which goes on owning it.
        custom.SchoolDB = school.get();
        custom.WriteDB = true;
        custom.OpenBasicTables();
    }
    ~ImportCustomFieldTest() override
    {
        // This runs before the members and the base class are destroyed, so the importer lets go
        // of the school and its retained records while the school still exists.
        custom.SchoolDB = nullptr;
        custom.ResetRetainedRecords();
    }

    // Reads the bytes as a file of the custom importer (pragmas as they are).
    void ReadCustom(std::string const& bytes)
    {
        Write("c.QDE", bytes);
        XTextFile* file = new XTextFile(0, custom.OpenQuotes, custom.CloseQuotes, custom.StartQuotes,
                                        XTextFile::kPlatformWindows);
        custom.FileStack->Push(file);
        custom.TextFile = file;
        // Without this a second read would depend on the state the first one left, and could take
        // its header for data.
        custom.ExpectHeader = true;
        custom.ProcessImportFile(XFileSpec(Path("c.QDE").c_str()));
        // The file was allocated above and has to be deleted here; the cast restores the type the
        // stack does not keep. TextFile is then cleared so that it does not point to a deleted
        // object.
        delete static_cast<XTextFile*>(custom.FileStack->Pop());
        custom.TextFile = nullptr;
    }

    QVUniversalImport::QVImportFieldDef* Entry(char const* name)
    {
        return custom.FieldDefs->FindByName(XString(name));
    }
    std::unique_ptr<XDBCustomFieldDef> Definition(XDBCustomFieldDefTable* table, char const* key)
    {
        return std::unique_ptr<XDBCustomFieldDef>(table->FindByImportKey(key));
    }
    // The value record of a student for the CDEF definition of the key.
    std::unique_ptr<XDBCustomField> Value(char const* student, char const* key)
    {
        auto def = Definition(school->m_CDEF, key);
        // Null can mean a missing definition, a missing student or a missing value, so tests that
        // expect null check separately that the student exists where it matters.
        if (def == nullptr || StudentIdx(student) == kNone)
            return nullptr;
        return std::unique_ptr<XDBCustomField>(
            school->m_STUD_CUST->FindByOwnerFieldDef(StudentIdx(student), def->GetRecordIdx()));
    }

    // Declared before the importer, so the routines are in place before it is built and are
    // restored only after it is gone.
    OwnerLines owners;
    CustomFieldImporter custom;
};

TEST_F(ImportCustomFieldTest, ValueTypeWordsAndGradeTypes)
{
    // The table mixes upper and lower case to show that case does not count. Its last two entries
    // are unknown: a grade word and a plural that only begins like a known word.
    struct Case {
        char const* word;
        uint32_t type;
    } const cases[] = {
        {"", kNone},          {"noformat", 0}, {"PhoneNumber", 1}, {"phone", 1},    {"TELEPHONE", 1},
        {"email", 2},         {"E-Mail", 2},   {"student", 5},     {"Staff", 6},    {"teacher", 6},
        {"SECTION", 7},       {"incident", 8}, {"outcome", 9},     {"currency", 10}, {"Money", 10},
        {"lettergrade", kNone}, {"phones", kNone},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.type, custom.CustomFieldValueTypeFromValue(XString(c.word))) << c.word;
    EXPECT_EQ(3u, custom.TranslateGradeFieldValueType(XString("Numeric")));
    EXPECT_EQ(4u, custom.TranslateGradeFieldValueType(XString("LetterGrade")));
    EXPECT_EQ(kNone, custom.TranslateGradeFieldValueType(XString("letter")));
    EXPECT_EQ(kNone, custom.TranslateGradeFieldValueType(XString("")));
}

TEST_F(ImportCustomFieldTest, DirectivesDeclareHeaderNamesAndDefinitionsForOneFile)
{
    // A start other than 0 shows that the ordinals come from the counter: Allergy gets 7 and Pager
    // 8.
    custom.CustomFieldDefOrdinal = 7;
    uint32_t definitions = school->m_CDEF->Count();
    ReadCustom("#custombasicfield Allergy \"ALLERGIES\"\n"
               "#customcomfield\tPager\tPAGER\tphone\n"
               "#custommedfield Asthma\n");  // no title: ignored
    struct Case {
        char const* name;
        int32_t id;
    } const cases[] = {
        {"STDALLERGY", 81}, {"TCHALLERGY", 149}, {"STAFFALLERGY", 149}, {"CONALLERGY", 215}, {"SECALLERGY", 253},
        {"StdPager", 82},   {"TchPager", 150},   {"StaffPager", 150},   {"ConPager", 216},   {"SecPager", 254},
    };
    for (auto const& c : cases) {
        auto* entry = Entry(c.name);
        ASSERT_NE(nullptr, entry) << c.name;
        EXPECT_EQ(c.id, entry->ID) << c.name;
        // Neither field has a linked type, so the entries keep the setting they were created with;
        // the staff-linked Advisor field further down loses it.
        EXPECT_TRUE(entry->Scramble);
    }
    EXPECT_STREQ("Allergies", Entry("StdAllergy")->Label.Get());
    EXPECT_STREQ("Allergy", Entry("StdAllergy")->ImportKey.Get());
    EXPECT_EQ(nullptr, Entry("StdAsthma"));

    // Found although the directive wrote Allergy, so the import key is matched regardless of case.
    auto allergy = Definition(school->m_CDEF, "allergy");
    ASSERT_NE(nullptr, allergy);
    EXPECT_STREQ("Allergies", allergy->GetTitle());
    EXPECT_EQ(0u, allergy->GetFieldType());
    EXPECT_EQ(kNone, allergy->GetValueType());
    EXPECT_EQ(7u, allergy->GetOrdinal());
    EXPECT_TRUE(allergy->IsImportedNow());
    auto pager = Definition(school->m_CDEF, "Pager");
    EXPECT_EQ(1u, pager->GetFieldType());
    EXPECT_EQ(1u, pager->GetValueType());
    EXPECT_EQ(8u, pager->GetOrdinal());
    EXPECT_EQ(9u, custom.CustomFieldDefOrdinal);
    EXPECT_TRUE(log.lines.empty());

    // The next top-level file starts without them; the definitions stay.
    custom.ResetCustomFields();
    EXPECT_EQ(nullptr, Entry("STDALLERGY"));
    EXPECT_EQ(nullptr, Entry("SecPager"));
    // A standard entry has no label and therefore survives the reset.
    EXPECT_NE(nullptr, Entry("StdKey"));
    // Two definitions for ten header names, and the reset of the dictionary leaves both in the
    // school.
    EXPECT_EQ(definitions + 2, school->m_CDEF->Count());
}

TEST_F(ImportCustomFieldTest, StandardHeaderNamesCannotBeRedeclared)
{
    ReadCustom("#custombasicfield GoesByName Called\n"
               "#custombasicfield NickName Nick\n");
    // Each directive clashes under three of its five prefixes. The leading 7 marks a warning and 4
    // a mere note, which is all a nickname gets.
    EXPECT_EQ(Lines({"7 c.QDE, 1: Tried to redefine standard field \"STDGOESBYNAME\".",
                     "7 c.QDE, 1: Tried to redefine standard field \"TCHGOESBYNAME\".",
                     "7 c.QDE, 1: Tried to redefine standard field \"STAFFGOESBYNAME\".",
                     "4 c.QDE, 2: Tried to redefine standard field \"STDNICKNAME\".",
                     "4 c.QDE, 2: Tried to redefine standard field \"TCHNICKNAME\".",
                     "4 c.QDE, 2: Tried to redefine standard field \"STAFFNICKNAME\"."}),
              log.lines);
    EXPECT_EQ(97, Entry("STDGOESBYNAME")->ID);
    EXPECT_STREQ("", Entry("STDGOESBYNAME")->Label.Get());
    // Contacts and sections have no standard field of this name, so the same directive still
    // declares it for them.
    EXPECT_EQ(215, Entry("CONGOESBYNAME")->ID);
    EXPECT_EQ(253, Entry("SECGOESBYNAME")->ID);
}

TEST_F(ImportCustomFieldTest, TableFieldsTakeTheirPrefixOnce)
{
    // Three tables with different type words: money is a general type and lettergrade a grade
    // type. The last directive has no title and declares nothing.
    ReadCustom("#customcndinfield Weapon \"Weapon Used\" money\n"
               "#customgradefield Effort Effort lettergrade\n"
               "#customcndoutfield Plan\n");
    EXPECT_EQ(455, Entry("CNDINWEAPON")->ID);
    EXPECT_STREQ("Weapon Used", Entry("CNDINWEAPON")->Label.Get());
    auto weapon = Definition(school->m_CIDF, "Weapon");
    ASSERT_NE(nullptr, weapon);
    EXPECT_EQ(10u, weapon->GetValueType());
    EXPECT_EQ(0u, weapon->GetFieldType());
    auto effort = Definition(school->m_GDEF, "Effort");
    ASSERT_NE(nullptr, effort);
    EXPECT_EQ(283, Entry("GRDEFFORT")->ID);
    EXPECT_EQ(4u, effort->GetFieldType());
    EXPECT_EQ(4u, effort->GetValueType());
    EXPECT_EQ(nullptr, Entry("CNDOUTPLAN"));
    EXPECT_EQ(0u, school->m_CODF->Count());

    custom.ResetCustomFields();
    // The name already carries its prefix, which must not be added again.
    ReadCustom("#customcndinfield CNDINWeapon Weapon\n");
    EXPECT_EQ(455, Entry("CNDINWEAPON")->ID);
    EXPECT_EQ(nullptr, Entry("CNDINCNDINWEAPON"));

    // A standard name is refused: no entry, no definition.
    uint32_t before = school->m_CIDF->Count();
    // Called directly, outside any file, which is why the message below carries no file name or
    // line.
    EXPECT_EQ(nullptr, custom.AddCustomTableField(XString("Key"), XString("Key"), 455, 0, kNone, school->m_CIDF,
                                                  XString("CNDIN")));
    EXPECT_EQ(Lines({"7 Tried to redefine standard field \"CNDINKEY\"."}), log.lines);
    EXPECT_EQ(before, school->m_CIDF->Count());
}

TEST_F(ImportCustomFieldTest, KindAndValueColumnsMakeDefinitionsOnTheFly)
{
    // The line with the asterisk ends the first table, so the next one is read as a new header.
    // The lines for 1003 first store a number and then send an empty value for the same kind.
    ReadCustom("StdKey,StdComKind,StdComValue\n"
               "1001,cell phone,555 123 4567\n"
               "1002,cell phone,\n"
               "1003,Cell Phone,555 000 1111\n"
               "1003,cell phone,\n"
               "*\n"
               "StdKey,StdComKind,StdComValue,StdComValType\n"
               "1001,home mail,Ann@Example.COM,email\n");
    auto def = Definition(school->m_CDEF, "Cell Phone");
    ASSERT_NE(nullptr, def);
    EXPECT_STREQ("Cell Phone", def->GetTitle());
    EXPECT_EQ(1u, def->GetFieldType());
    // Definitions made from a column start at ordinal 0 and leave the directive counter alone.
    EXPECT_EQ(0u, def->GetOrdinal());

    auto value = Value("1001", "cell phone");
    ASSERT_NE(nullptr, value);
    // No column gives a type and the definition has none, so the phone type 1 comes from the look
    // of the value itself.
    EXPECT_STREQ("(555) 123-4567", value->GetValue());
    EXPECT_EQ(1u, value->GetValueType());
    EXPECT_EQ(kNone, value->GetLinkedIdx());
    EXPECT_NE(kNone, StudentIdx("1002"));
    EXPECT_EQ(nullptr, Value("1002", "cell phone"));  // an empty value makes no record
    ASSERT_NE(nullptr, Value("1003", "cell phone"));
    EXPECT_STREQ("", Value("1003", "cell phone")->GetValue());  // and empties one

    auto mail = Value("1001", "Home Mail");
    ASSERT_NE(nullptr, mail);
    EXPECT_STREQ("Ann@Example.COM", mail->GetValue());
    // The type column stands after the value, so this 2 was found by looking ahead.
    EXPECT_EQ(2u, mail->GetValueType());
    // Number and mail for 1001 and the emptied number for 1003 make three; 1002 has none.
    EXPECT_EQ(3u, school->m_STUD_CUST->Count());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportCustomFieldTest, CustomColumnsOfAnotherKindWarnOncePerHeader)
{
    // Without a value column the header leaves the students' value table closed.
    ReadCustom("StdKey,StdComKind\n"
               "1001,cell phone\n"
               "1002,pager\n"
               "*\n"
               "StdKey,StdComKind\n"
               "1003,pager\n");
    EXPECT_EQ(Lines({"7 c.QDE, 2: Tried to import non-matching custom field header.",
                     "7 c.QDE, 6: Tried to import non-matching custom field header."}),
              log.lines);
    // The column is refused before its kind is looked at, so not even a definition is made.
    EXPECT_EQ(nullptr, Definition(school->m_CDEF, "Cell Phone"));
}

TEST_F(ImportCustomFieldTest, DeclaredColumnsStoreTheirValuesByDefinition)
{
    // Three kinds of value in one header: plain text, a link to staff and an amount. The last line
    // comes back to student 1001 to update all three.
    ReadCustom("#custombasicfield Allergy \"ALLERGIES\"\n"
               "#custombasicfield Advisor Advisor STAFF\n"
               "#custombasicfield Dues Dues currency\n"
               "StdKey,StdAllergy,StdAdvisor,StdDues\n"
               "1001,PEANUTS,T9,12.5\n"
               "1002,EPI PEN,,\n"
               "1001,Tree Nuts,t9,\n");
    EXPECT_FALSE(Entry("STDADVISOR")->Scramble);
    auto allergy = Value("1001", "Allergy");
    ASSERT_NE(nullptr, allergy);
    // The second line for 1001 replaced Peanuts in the same record.
    EXPECT_STREQ("Tree Nuts", allergy->GetValue());
    EXPECT_EQ(kNone, allergy->GetValueType());
    EXPECT_STREQ("EPI PEN", Value("1002", "Allergy")->GetValue());

    std::unique_ptr<QVDBStaff> staff(school->m_STAF->FindByAdminKey(XString("T9")));
    ASSERT_NE(nullptr, staff);
    // T9 and t9 are the same key, so the two lines made one staff member between them.
    EXPECT_EQ(1u, school->m_STAF->Count());
    auto advisor = Value("1001", "Advisor");
    EXPECT_EQ(staff->GetRecordIdx(), advisor->GetLinkedIdx());
    EXPECT_EQ(6u, advisor->GetValueType());
    // The text is stored as the last line wrote it, although the link leads to the record made for
    // T9.
    EXPECT_STREQ("t9", advisor->GetValue());
    EXPECT_EQ(nullptr, Value("1002", "Advisor"));  // empty: no record, nobody made

    auto dues = Value("1001", "Dues");
    ASSERT_NE(nullptr, dues);
    // The record made from 12.5 is kept with an empty value and still has its currency type.
    EXPECT_STREQ("", dues->GetValue());  // emptied by the last line
    EXPECT_EQ(10u, dues->GetValueType());

    // The first word's proper casing, then a section's basic field cleaned
    // like a communication value.
    log.lines.clear();
    ReadCustom("#custombasicfield Allergy \"ALLERGIES\"\n"
               "StdKey,StdAllergy\n1003,PEANUTS\n");
    ASSERT_NE(nullptr, Value("1003", "Allergy"));
    EXPECT_STREQ("Peanuts", Value("1003", "Allergy")->GetValue());
    // Column 253 is a section's basic field and one of those CleansLikeCommunication names. The
    // ten digits are therefore formatted and typed as a phone number, where a student's basic
    // field would only have been cased.
    ReadCustom("#custombasicfield Allergy \"ALLERGIES\"\n"
               "SecKey,SecAllergy\nS1,5551234567\n");
    std::unique_ptr<QVDBSection> section(school->m_SECT->FindByAdminKey("S1"));
    ASSERT_NE(nullptr, section);
    auto def = Definition(school->m_CDEF, "Allergy");
    std::unique_ptr<XDBCustomField> sectionValue(
        school->m_SECT_CUST->FindByOwnerFieldDef(section->GetRecordIdx(), def->GetRecordIdx()));
    ASSERT_NE(nullptr, sectionValue);
    EXPECT_STREQ("(555) 123-4567", sectionValue->GetValue());
    EXPECT_EQ(1u, sectionValue->GetValueType());
}

TEST_F(ImportCustomFieldTest, ALinkedValueWhoseTableTheHeaderLeftClosedStaysUnlinked)
{
    // A student header does not open the incidents: the value is kept, unlinked.
    ReadCustom("#custombasicfield Case Case INCIDENT\n"
               "StdKey,StdCase\n1001,C7\n");
    // LinkedCustomValueIdx finds the incident table not open for writing and returns no link,
    // while the text C7 and the declared type 8 are stored all the same.
    auto value = Value("1001", "Case");
    ASSERT_NE(nullptr, value);
    EXPECT_STREQ("C7", value->GetValue());
    EXPECT_EQ(8u, value->GetValueType());
    EXPECT_EQ(kNone, value->GetLinkedIdx());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ImportCustomFieldTest, DiagnosticFileGetsTheDirectivesAndEmptyTitlesDeclareNothing)
{
    XFile diag;
    diag.Open(XFileSpec(Path("diag.txt").c_str()), XFile::kWrite);
    custom.DiagFile = &diag;
    // The directives differ in delimiter and quoting, so the echo shows which parts are copied and
    // which are made uniform.
    ReadCustom("#custombasicfield Allergy \"ALLERGIES\"\r\n"
               "#custommedfield Asthma\r\n"
               "#customcndinfield\tWeapon\t\"\"\tmoney\r\n");
    // The file is local to the test and the importer outlives it, so the pointer is dropped before
    // the file is closed.
    custom.DiagFile = nullptr;
    diag.Close();
    // Binary mode keeps the carriage returns, which are part of the comparison.
    std::ifstream in(Path("diag.txt"), std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("#custombasicfield \"Allergy\" \"ALLERGIES\"\r\n"
              "#custommedfield \"Asthma\"\r\n"
              "#customcndinfield\t\"Weapon\"\t\"\"\t\"money\"\r\n",
              written);
    EXPECT_EQ(nullptr, Entry("CNDINWEAPON"));
    EXPECT_EQ(nullptr, Definition(school->m_CIDF, "Weapon"));
}

}  // namespace
