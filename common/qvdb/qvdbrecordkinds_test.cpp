// Every record kind of the school model against its declared layout: fixed
// size, string slots, the words of a blank record, and the schema file its
// table writes (fields after the common header, then the indexes the table
// registers itself).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvdbfee.h"
#include "qvdbhistory.h"
#include "qvdblocker.h"
#include "qvdbnote.h"
#include "qvdbpersonsection.h"
#include "qvdbschool.h"
#include "qvdbstudentbinscore.h"
#include "qvdbtestsupport.h"

namespace {

using Lines = std::vector<std::string>;

std::string Field(char const* type, char const* name)
{
    return std::string("<field type=\"") + type + "\">" + name + "</field>";
}
std::string Money(char const* name) { return std::string("<field type=\"fixedint\" decimals=\"4\">") + name + "</field>"; }
std::string Index(char const* name) { return std::string("<index name=\"") + name + "\">"; }
std::string IndexKey(char const* name, bool descending = false, bool blankLow = false)
{
    return std::string("<field descending=\"") + (descending ? "1" : "0") + "\" blank-sort-low=\"" +
           (blankLow ? "1" : "0") + "\">" + name + "</field>";
}
std::string const kIndexEnd = "</index>";

struct Kind {
    char const* tag;
    std::function<XDBTable*(XDBDatabase*, char const*)> makeTable;
    std::function<XDBRecord*(XDBDatabase*)> makeBlank;
    uint32_t fixedSize;
    uint32_t slotCount;
    std::map<uint32_t, uint32_t> defaults; // word -> value; every other word 0xFFFFFFFF
    Lines schema;                           // the lines after the header's eight fields
};

template <class Table>
std::function<XDBTable*(XDBDatabase*, char const*)> TableOf()
{
    return [](XDBDatabase* db, char const* tag) { return new Table(db, tag); };
}
template <class Record>
std::function<XDBRecord*(XDBDatabase*)> BlankOf()
{
    return [](XDBDatabase* db) { return new Record(db); };
}

std::vector<Kind> const& Kinds()
{
    static std::vector<Kind> const kinds = {
        {"SCHL",
         TableOf<QVDBSchoolTable>(),
         BlankOf<QVDBSchool>(),
         76,
         3,
         {{5, 1}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}},
         {Field("date", "LastRebuildDate"), Field("time", "LastRebuildTime"), Field("uint32", "ReservedWord"),
          Field("uint32", "CustomFieldDefOrdinal"), Field("uint32", "ImportedStudFields"),
          Field("uint32", "ImportedStaffFields"), Field("uint32", "ImportedSectionFields"),
          Field("uint32", "ImportedCndInFields"), Field("uint32", "ImportedCndOutFields"),
          Field("uint32", "ImportedMedFields"), Field("uint32", "ImportedNoteFields"),
          Field("uint32", "StudPhotoMaleStartNth"), Field("uint32", "StudPhotoMaleCount"),
          Field("uint32", "StudPhotoFemaleStartNth"), Field("uint32", "StudPhotoFemaleCount"),
          Field("uint32", "StudPhotoUnknownStartNth"), Field("uint32", "StudPhotoUnknownCount"),
          Field("string", "Name"), Field("string", "ID"), Field("string", "VendorID"),
          "<array name=\"ReservedBlock\" type=\"uint32array\">", Field("uint32", "Value"), "</array>",
          Index("SCID"), IndexKey("ID"), kIndexEnd, Index("NAME"), IndexKey("Name"), kIndexEnd}},
        {"STUD_NOTE",
         TableOf<QVDBNoteTable>(),
         BlankOf<QVDBNote>(),
         24,
         3,
         {{5, 1}},
         {Field("date", "Date"), Field("time", "Time"), Field("uint32", "AuthorStaffIdx"), Field("uint32", "Severity"),
          Field("string", "AdminKey"), Field("string", "Title"), Field("string", "Content"), Index("OADM"),
          IndexKey("OwnerIdx"), IndexKey("AdminKey"), kIndexEnd}},
        {"STUD_MEDH",
         TableOf<QVDBHistoryTable>(),
         BlankOf<QVDBHistory>(),
         20,
         2,
         {},
         {Field("date", "Date"), Field("time", "Time"), Field("uint32", "HistTypeIdx"), Field("string", "AdminKey"),
          Field("string", "Desc"), Index("OADM"), IndexKey("OwnerIdx"), IndexKey("AdminKey"), kIndexEnd}},
        {"STUD_LOCK",
         TableOf<QVDBLockerTable>(),
         BlankOf<QVDBLocker>(),
         8,
         2,
         {},
         {Field("string", "LockerNum"), Field("string", "Combo"), Index("OWLK"), IndexKey("OwnerIdx"),
          IndexKey("Visible", true), IndexKey("LockerNum", false, true), kIndexEnd, Index("LCKR"),
          IndexKey("Visible", true), IndexKey("LockerNum", false, true), IndexKey("PrimaryKey"), kIndexEnd}},
        {"STUD_FEES",
         TableOf<QVDBFeeTable>(),
         BlankOf<QVDBFee>(),
         48,
         6,
         {},
         {Field("uint32", "FeeTypeIdx"), Field("uint32", "Category"), Money("Credit"), Money("Debit"),
          Field("date", "Date"), Field("time", "Time"), Field("date", "DueDate"), Field("time", "DueTime"),
          Field("uint32", "TargetFeeIdx"), Field("uint32", "EnteredByStaffIdx"), Field("string", "AdminKey"),
          Field("string", "Name"), Field("string", "Method"), Field("string", "MethodNumber"),
          Field("string", "Receipt"), Field("string", "Note"), Index("OAAD"), IndexKey("OwnerAccountAdminKey"),
          kIndexEnd}},
        {"FEAC",
         TableOf<QVDBFeeAccountTable>(),
         BlankOf<QVDBFeeAccount>(),
         12,
         3,
         {},
         {Field("uint32", "Category"), Field("string", "AdminKey"), Field("string", "Code"),
          Field("string", "Name")}},
        {"STUD_BSCR",
         TableOf<QVDBStudentBinScoreTable>(),
         BlankOf<QVDBStudentBinScore>(),
         24,
         0,
         {},
         {Field("uint32", "SectionIdx"), Field("uint32", "BinIdx"), Field("uint32", "GradeDefIdx"),
          Field("uint32", "Score"), Index("SSBG"), IndexKey("OwnerIdx"), IndexKey("SectionIdx"),
          IndexKey("BinIdx"), IndexKey("GradeDefIdx"), kIndexEnd}},
        {"STUD_SECT",
         TableOf<QVDBPersonSectionTable>(),
         BlankOf<QVDBPersonSection>(),
         12,
         0,
         {},
         {Field("uint32", "RecordIdx"), Index("OREC"), IndexKey("OwnerIdx"), IndexKey("RecordIdx"), kIndexEnd,
          Index("RECO"), IndexKey("RecordIdx"), IndexKey("OwnerIdx"), kIndexEnd}},
    };
    return kinds;
}

TEST(QVDBRecordKinds, LayoutBlankWordsAndSchemaOfEveryKind)
{
    Lines const header = {"<field type=\"flag\" inverted=\"0\">Visible</field>",
                          "<field type=\"flag\" inverted=\"1\">ImportedEver</field>",
                          "<field type=\"flag\" inverted=\"1\">ImportedNow</field>",
                          "",
                          "<field type=\"flag\" inverted=\"0\">Active</field>",
                          "<field type=\"flag\" inverted=\"1\">Updated</field>",
                          "<field type=\"flag\" inverted=\"1\">DefinedExplicit</field>",
                          "<field type=\"uint32\">OwnerIdx</field>"};
    for (Kind const& kind : Kinds()) {
        SCOPED_TRACE(kind.tag);
        QVDBScratchFolder folder;
        QVDBTestDatabase database(folder.Spec());

        std::unique_ptr<XDBRecord> blank(kind.makeBlank(&database));
        ASSERT_EQ(kind.fixedSize, blank->GetFixedSize());
        auto const* variable = dynamic_cast<XDBVariableRec const*>(blank.get());
        EXPECT_EQ(kind.slotCount, variable ? variable->GetStrings().GetSlotCount() : 0u);
        EXPECT_EQ(XDBRecord::kNoIdx, blank->GetRecordIdx());
        EXPECT_TRUE(blank->IsModified());
        EXPECT_TRUE(blank->IsVisible());
        for (uint32_t w = 0; w < kind.fixedSize / 4; ++w) {
            auto const d = kind.defaults.find(w);
            EXPECT_EQ(d == kind.defaults.end() ? 0xFFFFFFFF : d->second, blank->GetUInt32(w)) << "word " << w;
        }
        for (uint32_t s = 0; variable && s < kind.slotCount; ++s)
            EXPECT_TRUE(variable->GetString(s) == nullptr || *variable->GetString(s) == 0) << "slot " << s;

        XDBTable* table = kind.makeTable(&database, kind.tag);
        database.Own(table);
        table->OpenReadWrite();
        table->Close();
        Lines const lines = QVDBSchemaLines(folder.Path() + "/" + kind.tag + ".XML", kind.tag);
        ASSERT_GE(lines.size(), header.size());
        for (size_t i = 0; i < header.size(); ++i) {
            if (!header[i].empty()) { // the reserved bit's name is the engine's
                EXPECT_EQ(header[i], lines[i]);
            }
        }
        EXPECT_EQ(kind.schema, Lines(lines.begin() + static_cast<std::ptrdiff_t>(header.size()), lines.end()));
    }
}

} // namespace
