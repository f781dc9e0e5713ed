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
#include "qvdblayouttestsupport.h"
#include "qvdblocker.h"
#include "qvdbnote.h"
#include "qvdbpersonsection.h"
#include "qvdbschool.h"
#include "qvdbstudentbinscore.h"
#include "qvdbtestsupport.h"

namespace {

using QVDBLayout::ExpectLayouts;
using QVDBLayout::F;
using QVDBLayout::FixedInt;
using QVDBLayout::Kind;
using QVDBLayout::Lines;

// Gives only the opening line of an index; the key lines and kIndexEnd must follow it in the
// expected list.
std::string Index(char const* name) { return std::string("<index name=\"") + name + "\">"; }
// Builds one key line of an index. IndexKey("Visible", true) gives descending 1 and blank-sort-low
// 0, while IndexKey("LockerNum", false, true) gives 0 and 1. With both defaults the key is plain
// ascending.
std::string IndexKey(char const* name, bool descending = false, bool blankLow = false)
{
    return std::string("<field descending=\"") + (descending ? "1" : "0") + "\" blank-sort-low=\"" +
           (blankLow ? "1" : "0") + "\">" + name + "</field>";
}
// Closes what Index opened; a list with two indexes, such as STUD_LOCK, needs it after each of
// them.
std::string const kIndexEnd = "</index>";

// Wraps the construction of a table type in a function of one common signature, so that tables of
// different classes fit in one list. The table comes back as a raw pointer from new, so whoever
// calls the function has to take ownership.
template <class Table>
std::function<XDBTable*(XDBDatabase*, char const*)> TableOf()
{
    return [](XDBDatabase* db, char const* tag) { return new Table(db, tag); };
}
// Does the same for records, using the constructor that takes only the database. No index or
// stored data is passed, so the record shows the values a new one starts with. The caller owns the
// result.
template <class Record>
std::function<XDBRecord*(XDBDatabase*)> BlankOf()
{
    return [](XDBDatabase* db) { return new Record(db); };
}

// Holds the expected layouts as literal numbers and lines instead of deriving them from the record
// classes, so a changed field list shows up as a mismatch. A deliberate layout change has to be
// made here too.
std::vector<Kind> const& Kinds()
{
    // Each entry gives the table tag, the two factories, the fixed size in bytes, the string
    // slots, the word and value pairs of a blank record, and the schema lines in file order. The
    // sizes come to 8 bytes plus 4 for each field that is neither a string nor inside an array.
    // STUD_FEES has ten such fields, so 8 + 40 = 48, and its six strings make the six slots. SCHL
    // has seventeen, so 8 + 68 = 76, with ReservedBlock left out. The pair {5, 1} of STUD_NOTE
    // expects word 5 of a blank note to be 1.
    static std::vector<Kind> const kinds = {
        {"SCHL",
         TableOf<QVDBSchoolTable>(),
         BlankOf<QVDBSchool>(),
         76,
         3,
         {{5, 1}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}},
         {F("date", "LastRebuildDate"), F("time", "LastRebuildTime"), F("uint32", "ReservedWord"),
          F("uint32", "CustomFieldDefOrdinal"), F("uint32", "ImportedStudFields"),
          F("uint32", "ImportedStaffFields"), F("uint32", "ImportedSectionFields"),
          F("uint32", "ImportedCndInFields"), F("uint32", "ImportedCndOutFields"),
          F("uint32", "ImportedMedFields"), F("uint32", "ImportedNoteFields"),
          F("uint32", "StudPhotoMaleStartNth"), F("uint32", "StudPhotoMaleCount"),
          F("uint32", "StudPhotoFemaleStartNth"), F("uint32", "StudPhotoFemaleCount"),
          F("uint32", "StudPhotoUnknownStartNth"), F("uint32", "StudPhotoUnknownCount"),
          F("string", "Name"), F("string", "ID"), F("string", "VendorID"),
          "<array name=\"ReservedBlock\" type=\"uint32array\">", F("uint32", "Value"), "</array>",
          Index("SCID"), IndexKey("ID"), kIndexEnd, Index("NAME"), IndexKey("Name"), kIndexEnd}},
        {"STUD_NOTE",
         TableOf<QVDBNoteTable>(),
         BlankOf<QVDBNote>(),
         24,
         3,
         {{5, 1}},
         {F("date", "Date"), F("time", "Time"), F("uint32", "AuthorStaffIdx"), F("uint32", "Severity"),
          F("string", "AdminKey"), F("string", "Title"), F("string", "Content"), Index("OADM"),
          IndexKey("OwnerIdx"), IndexKey("AdminKey"), kIndexEnd}},
        {"STUD_MEDH",
         TableOf<QVDBHistoryTable>(),
         BlankOf<QVDBHistory>(),
         20,
         2,
         {},
         {F("date", "Date"), F("time", "Time"), F("uint32", "HistTypeIdx"), F("string", "AdminKey"),
          F("string", "Desc"), Index("OADM"), IndexKey("OwnerIdx"), IndexKey("AdminKey"), kIndexEnd}},
        {"STUD_LOCK",
         TableOf<QVDBLockerTable>(),
         BlankOf<QVDBLocker>(),
         8,
         2,
         {},
         {F("string", "LockerNum"), F("string", "Combo"), Index("OWLK"), IndexKey("OwnerIdx"),
          IndexKey("Visible", true), IndexKey("LockerNum", false, true), kIndexEnd, Index("LCKR"),
          IndexKey("Visible", true), IndexKey("LockerNum", false, true), IndexKey("PrimaryKey"), kIndexEnd}},
        {"STUD_FEES",
         TableOf<QVDBFeeTable>(),
         BlankOf<QVDBFee>(),
         48,
         6,
         {},
         {F("uint32", "FeeTypeIdx"), F("uint32", "Category"), FixedInt("Credit", 4), FixedInt("Debit", 4),
          F("date", "Date"), F("time", "Time"), F("date", "DueDate"), F("time", "DueTime"),
          F("uint32", "TargetFeeIdx"), F("uint32", "EnteredByStaffIdx"), F("string", "AdminKey"),
          F("string", "Name"), F("string", "Method"), F("string", "MethodNumber"),
          F("string", "Receipt"), F("string", "Note"), Index("OAAD"), IndexKey("OwnerAccountAdminKey"),
          kIndexEnd}},
        {"FEAC",
         TableOf<QVDBFeeAccountTable>(),
         BlankOf<QVDBFeeAccount>(),
         12,
         3,
         {},
         {F("uint32", "Category"), F("string", "AdminKey"), F("string", "Code"),
          F("string", "Name")}},
        {"STUD_BSCR",
         TableOf<QVDBStudentBinScoreTable>(),
         BlankOf<QVDBStudentBinScore>(),
         24,
         0,
         {},
         {F("uint32", "SectionIdx"), F("uint32", "BinIdx"), F("uint32", "GradeDefIdx"),
          F("uint32", "Score"), Index("SSBG"), IndexKey("OwnerIdx"), IndexKey("SectionIdx"),
          IndexKey("BinIdx"), IndexKey("GradeDefIdx"), kIndexEnd}},
        {"STUD_SECT",
         TableOf<QVDBPersonSectionTable>(),
         BlankOf<QVDBPersonSection>(),
         12,
         0,
         {},
         {F("uint32", "RecordIdx"), Index("OREC"), IndexKey("OwnerIdx"), IndexKey("RecordIdx"), kIndexEnd,
          Index("RECO"), IndexKey("RecordIdx"), IndexKey("OwnerIdx"), kIndexEnd}},
    };
    // The list is a local static, so it is built once and the returned reference stays valid after
    // the call.
    return kinds;
}

TEST(QVDBRecordKinds, LayoutBlankWordsAndSchemaOfEveryKind)
{
    // The whole list goes through one call, so a new kind needs only an entry in Kinds and no test
    // of its own.
    ExpectLayouts(Kinds());
}

} // namespace
