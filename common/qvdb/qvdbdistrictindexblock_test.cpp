/*
 * Checks the block by its raw bytes. Most tests describe people with Student or Staff, run both
 * passes through Build and decode the result with Word and ArrayOf, which do not use the class's
 * own readers. The tests for missing people, mismatched passes and a bad sort kind drive the block
 * directly, because Build feeds both passes the same list.
 */
#include "qvdbdistrictindexblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xcapturelog.h"
#include "xexception.h"

namespace {

using Block = QVDBDistrictIndexBlock;
using Person = QVDBDistrictIndexPerson;

// Fields not set here keep their defaults: inactive, no birth date, and empty IDs, bus texts,
// plates and lockers.
Person Student(uint32_t school, uint32_t record, char const* first, char const* last, char const* grade = "")
{
    Person p;
    p.student = true;
    p.school = school;
    p.record = record;
    p.firstName = first;
    p.lastName = last;
    p.gradeLevel = grade;
    return p;
}

Person Staff(uint32_t school, uint32_t record, char const* first, char const* last)
{
    // The grade stays empty through the default argument, so clearing the flag is enough.
    Person p = Student(school, record, first, last);
    p.student = false;
    return p;
}

uint32_t Word(std::vector<uint8_t> const& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Builds a block from the people with both passes over the same list.
std::vector<uint8_t> Build(std::vector<Person> const& people, XCaptureLog* log = nullptr)
{
    Block block(log);
    for (auto const& p : people) {
        // CountPerson leaves out plates and lockers, so they are counted one by one to match what
        // newIndexEntry writes.
        block.CountPerson(p);
        for (auto const& t : p.plates)
            block.CountPlate(t);
        for (auto const& t : p.lockers)
            block.CountLocker(t);
    }
    if (!block.Allocate())
        return {};
    for (auto const& p : people)
        block.newIndexEntry(p);
    block.Finish();
    // Returns a copy, as the block and its buffer end with this function.
    return block.Bytes();
}

// The array of descriptor d as (offset in the people area, t) pairs.
std::vector<std::pair<uint32_t, uint32_t>> ArrayOf(std::vector<uint8_t> const& b, int d)
{
    // Descriptor d starts at 32 + 32 * d, with the entry count first and the array offset after
    // it.
    uint32_t const count = Word(b, 32 + 32 * d);
    uint32_t const offset = Word(b, 32 + 32 * d + 4);
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t const e = Word(b, offset + 4 * i);
        // The low 25 bits are the offset and the top 7 the text number: 0x02000019 gives offset 25
        // and text 1.
        out.push_back({e & 0x1FFFFFF, e >> 25});
    }
    return out;
}

// The first name of the person entry at o (the first text).
std::string FirstNameAt(std::vector<uint8_t> const& b, uint32_t o)
{
    return reinterpret_cast<char const*>(b.data() + 256 + o + 13);
}

std::string GradeAt(std::vector<uint8_t> const& b, uint32_t o)
{
    char const* t = reinterpret_cast<char const*>(b.data() + 256 + o + 13);
    // Skips two names, two IDs, the plates and the bus texts, which is 6 texts for a student
    // without plates. The entry must have a grade, or the text found here is something else.
    for (int i = 0; i < 4 + b[256 + o + 9] + b[256 + o + 10]; ++i)
        t += std::strlen(t) + 1;
    return t;
}

TEST(QVDBDistrictIndexBlock, NoPeopleMeansNoBlock)
{
    XCaptureLog log;
    Block block(&log);
    block.CountPlate("ABC 123"); // plates alone make no index
    EXPECT_FALSE(block.Allocate());
    EXPECT_TRUE(block.Bytes().empty());
    // In the captured log, the debug messages expected here start with 2 and the error messages
    // with 8.
    EXPECT_TRUE(log.Has("2 No people found in buildIndex"));
}

TEST(QVDBDistrictIndexBlock, HeaderDescriptorsAndPersonEntriesAreExact)
{
    Person staff = Staff(3, 0x12345, "Al", "Bo");
    staff.active = true;
    staff.medSeverity = 2;
    staff.cndSeverity = 5;
    staff.noteSeverity = 0xFFFFFFFF; // none: all bits
    staff.birthDate.FromYMD(1980, 7, 4);
    staff.idNumber = "7";
    staff.plates = {"P1"};

    Person student = Student(1, 2, "C", "D");
    // Empty bus texts still occupy one NUL each in a student's entry.
    student.busIn = "";
    student.busOut = "";

    XCaptureLog log;
    std::vector<uint8_t> const b = Build({staff, student}, &log);

    // Sizes: staff 13 + 3 + 3 + 2 + 1 + 3 (plate) = 25; student 13 + 2 + 2 +
    // 1 + 1 + 1 + 1 = 21; P = 46 rounded to 48.
    ASSERT_EQ(0u, b.size() % 16);
    EXPECT_EQ(0, std::memcmp(b.data(), "qvdistrictindex\0", 16));
    EXPECT_EQ(7u, Word(b, 16));
    EXPECT_EQ(48u, Word(b, 20));
    EXPECT_EQ(0x01010001u, Word(b, 24));
    EXPECT_EQ(0x01010001u, Word(b, 28));
    EXPECT_TRUE(log.Has("2 48 bytes of people field data."));
    EXPECT_TRUE(log.Has("2 4 name entries, 16 bytes."));

    // Descriptors: counts, offsets one after the other, kinds and codes.
    uint32_t const expectCounts[7] = {4, 1, 1, 0, 0, 0, 1};
    uint32_t const keyKinds[7] = {0, 0, 0, 0, 1, 0, 2};
    uint32_t const wide[7] = {1, 1, 1, 1, 0, 0, 0};
    uint32_t const codes[7] = {0, 2, 4, 5, 7, 8, 0};
    // The first array starts right after the people area, at 304.
    uint32_t offset = 256 + 48;
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        size_t const at = 32 + 32 * d;
        EXPECT_EQ(expectCounts[d], Word(b, at));
        EXPECT_EQ(offset, Word(b, at + 4));
        EXPECT_EQ(uint32_t(d), Word(b, at + 8));
        EXPECT_EQ(keyKinds[d], Word(b, at + 12));
        EXPECT_EQ(0u, Word(b, at + 16));
        EXPECT_EQ(0u, Word(b, at + 20));
        EXPECT_EQ(wide[d], Word(b, at + 24));
        EXPECT_EQ(codes[d], Word(b, at + 28));
        // Names take 4 entries of 4 bytes, or 16. A single entry rounds up from 4 to 16 bytes, and
        // an empty array leaves the offset where it is.
        uint32_t const size = (d == 0 ? 8 * 2 : 4 * expectCounts[d]);
        offset += (size + 15) / 16 * 16;
    }
    // Four arrays of 16 bytes after 304 end the block at 368.
    EXPECT_EQ(offset, b.size());

    // Staff entry at 0: no bus, grade or locker texts, ends with its plate.
    uint8_t const staffEntry[] = {0x00, 0x31, 0x23, 0x45, (2 << 6) | (5 << 2) | 3, 0x17, 4, 2, 2, 1, 0, 0, 0,
                                  'A',  'l',  0,    'B',  'o',                    0,    '7', 0, 0, 'P', '1', 0};
    // Byte 5 is 0x17, the active bit 0x10 with month 7, and byte 6 is the day. The final "P1" is
    // the plate, which directly follows the empty state ID.
    EXPECT_EQ(0, std::memcmp(b.data() + 256, staffEntry, sizeof staffEntry));
    // Student entry at 25: inactive, no birth date, two empty bus texts.
    uint8_t const studentEntry[] = {0x80, 0x10, 0x00, 0x02, 0, 0x0F, 31, 2, 2, 0, 2, 0, 0,
                                    'C',  0,    'D',  0,    0, 0,    0,  0};
    EXPECT_EQ(0, std::memcmp(b.data() + 256 + 25, studentEntry, sizeof studentEntry));
    // The two entries use 25 + 21 = 46 bytes, so the last two bytes of the 48 are padding.
    EXPECT_EQ(0, b[256 + 46]);
    EXPECT_EQ(0, b[256 + 47]);

    // The IDs array has the one non-empty ID; the birthdays array o alone.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}), ArrayOf(b, 1));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}), ArrayOf(b, 2));
    // Birthdays are the last array and take 16 bytes, so they start at 368 - 16 = 352.
    EXPECT_EQ(Word(b, 32 + 32 * 6 + 4), offset - 16);
    // The staff entry lies at offset 0, so its birthday entry is a zero word, just like the
    // padding after it.
    EXPECT_EQ(0u, Word(b, offset - 16));
}

TEST(QVDBDistrictIndexBlock, NamesInterleaveFirstAndLastNames)
{
    // "adams" (a last name) sorts before "Bob" (a first name); equal keys
    // are ordered by the other name.
    std::vector<uint8_t> const b = Build({Student(0, 0, "Zed", "adams"), Student(0, 1, "Bob", "Young"),
                                          Student(0, 2, "bob", "Abel")});
    auto const names = ArrayOf(b, 0);
    // Three people give two name entries each.
    ASSERT_EQ(6u, names.size());
    std::vector<std::string> keys;
    for (auto const& e : names) {
        char const* t = reinterpret_cast<char const*>(b.data() + 256 + e.first + 13);
        // Text 1 is the last name, one step past the first name.
        if (e.second == 1)
            t += std::strlen(t) + 1;
        keys.push_back(t);
    }
    // "bob" and "Bob" are equal without regard to case, so the other names decide: Abel comes
    // before Young.
    EXPECT_EQ((std::vector<std::string>{"Abel", "adams", "bob", "Bob", "Young", "Zed"}), keys);
}

TEST(QVDBDistrictIndexBlock, GradeLevelsSortWithinEachSchool)
{
    std::vector<uint8_t> const b =
        Build({Student(1, 0, "a", "a", "10"), Student(1, 1, "b", "b", "K"), Student(1, 2, "c", "c", "9"),
               Student(1, 3, "d", "d", ""), Student(0, 0, "e", "e", "12")});
    auto const grades = ArrayOf(b, 4);
    std::vector<std::string> got;
    for (auto const& e : grades)
        got.push_back(GradeAt(b, e.first));
    // "12" leads because school 0 precedes school 1. Within school 1 the ranks are 0 for "K", 1
    // for "9" and 2 for "10". The student without a grade has no entry, so four remain of five.
    EXPECT_EQ((std::vector<std::string>{"12", "K", "9", "10"}), got);
}

TEST(QVDBDistrictIndexBlock, ClassifiesGradeLevels)
{
    struct {
        char const* text;
        int kind;
    } const cases[] = {{"", 3}, {nullptr, 3}, {"K", 0}, {"PK", 0}, {"1", 1}, {"9A", 1}, {"10", 2}, {"123", 2}};
    for (auto const& c : cases)
        EXPECT_EQ(c.kind, Block::classifyGradeLevel(c.text)) << (c.text ? c.text : "null");
}

TEST(QVDBDistrictIndexBlock, BirthdaysSortInactiveFirstThenMonthAndDay)
{
    Person a = Student(0, 0, "a", "a");
    a.active = true;
    a.birthDate.FromYMD(2001, 1, 5);
    Person b = Student(0, 1, "b", "b");
    b.active = false;
    b.birthDate.FromYMD(2001, 12, 31);
    Person c = Student(0, 2, "c", "c");
    c.active = true;
    c.birthDate.FromYMD(1999, 1, 2);
    std::vector<uint8_t> const block = Build({a, b, c});
    std::vector<std::string> got;
    for (auto const& e : ArrayOf(block, 6))
        got.push_back(FirstNameAt(block, e.first));
    // The month bytes are 0x0C for b and 0x11 for both c and a. That puts b first despite its
    // December date, and the days 2 and 5 then order c before a.
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), got);
}

TEST(QVDBDistrictIndexBlock, CountMismatchIsLoggedAndTooMuchDataFails)
{
    // A plate counted in the sizing pass that no listed person brings.
    {
        XCaptureLog log;
        Block block(&log);
        block.CountPerson(Student(0, 0, "a", "b"));
        block.CountPlate("XYZ");
        ASSERT_TRUE(block.Allocate());
        block.newIndexEntry(Student(0, 0, "a", "b"));
        block.Finish();
        EXPECT_TRUE(log.Has("8 License plate entry count error (is 0, should be 1)"));
        // The stored count is 0, although the sizing pass reserved space for one plate.
        EXPECT_EQ(0u, Word(block.Bytes(), 32 + 32 * 2));
    }
    // A person that only the filling pass sees does not fit the area.
    {
        XCaptureLog log;
        Block block(&log);
        block.CountPerson(Student(0, 0, "a", "b"));
        ASSERT_TRUE(block.Allocate());
        block.newIndexEntry(Student(0, 0, "a", "b"));
        // The first person needs 21 bytes, for which 32 are allocated. This one needs 13 + 18 + 2
        // + 4 = 37, so the end reaches 58, which is 26 past the area.
        block.newIndexEntry(Student(0, 1, "a long first name", "b"));
        try {
            block.Finish();
            FAIL() << "expected XException";
        } catch (XException const& e) {
            EXPECT_STREQ("Error creating district index.", e.what());
        }
        EXPECT_TRUE(log.Has("8 Too much variable data in district index (by 26)"));
    }
}

TEST(QVDBDistrictIndexBlock, UnknownSortKindThrows)
{
    Block block(nullptr);
    // The kind is checked before either entry is read, so a block that was never allocated is
    // enough here.
    EXPECT_THROW(block.districtIndexEntryCompare(7, 0, 0), XException);
}

} // namespace
