// The declaration pattern itself, on a two-level record kind made for the
// test: word and slot numbering across levels, defaults, every codec, flag
// rows (inverted, plain, renamed accessors, no Put), the modified mark,
// compare steps and index declarations.
#include "qvdbkind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "qvdbtestsupport.h"
#include "xdbvariablerectable.h"

namespace {

// Builds a two-level record kind from row lists and checks the words, slots, accessors,
// comparisons and indexes those rows produce. QVDB_LEVEL expands one list for one class, and the
// derived level numbers on from where its base stops. One test opens a table, puts a record, reads
// it back and compares the schema file with the rows; the others work on objects in memory. The
// fixture supplies a scratch folder and a database for each test.
#define TEST_BASE_FIELDS(X)                                                                        \
    X(WORD, Count, QVDBUInt32, 0)                                                                  \
    X(FLAGWORD, TestFlags)                                                                         \
    X(FLAG, Known, Inverted, Known, NoPut)                                                         \
    X(FLAG, Allowed, Plain, Allowed, NoPut)                                                        \
    X(FLAG, Sick, Inverted, Health, WithPut)                                                       \
    X(WORD, Balance, QVDBInt32, QVDB_NONE)                                                         \
    X(STR, Key)

// The three flag rows share the TestFlags word and take bits 0, 1 and 2 in row order. An inverted
// flag is true when its bit is clear, so on an all-ones word Known and Sick read false while the
// plain Allowed reads true. The last flag is read through GetSick but changed through SetHealth
// and PutHealth.
class TestBase : public XDBVariableRec {
    QVDB_LEVEL(XDBVariableRec, TEST_BASE_FIELDS)

public:
    QVDB_LEVEL_CONSTRUCTORS(TestBase, XDBVariableRec)
};

#define TEST_DERIVED_FIELDS(X)                                                                     \
    X(WORD, Absent, QVDBFixedInt<2>, QVDB_NONE)                                                    \
    X(WORD, Amount, QVDBMoney, QVDB_NONE)                                                          \
    X(WORD, When, QVDBDateWord, QVDB_NONE)                                                         \
    X(STR, Extra)                                                                                  \
    X(STR_UNLISTED, Hidden)

// These rows take words 5 to 7 and slots 1 and 2. Adding a word or string row to the base list
// shifts them, and the stored layout with them.
class TestDerived : public TestBase {
    QVDB_LEVEL(TestBase, TEST_DERIVED_FIELDS)

public:
    QVDB_RECORD_CONSTRUCTORS(TestDerived, TestBase)
    static int CompareCountDescThenNumber(void const* a, void const* b);
};

using namespace QVDBOrder;

// The first step that finds a difference decides: counts matter between records of equal
// visibility, and the record number breaks a tie in both.
int TestDerived::CompareCountDescThenNumber(void const* a, void const* b)
{
    return QVDBChain<Visible, WordDesc<kCount>, RecordNumber>(a, b);
}

class QVDBKindTest : public ::testing::Test {
protected:
    // Must stay declared before m_Database, whose initializer calls Spec() on it. Destruction runs
    // in reverse, so the database goes before its folder.
    QVDBScratchFolder m_Folder;
    QVDBTestDatabase m_Database{m_Folder.Spec()};
};

TEST_F(QVDBKindTest, LevelsNumberWordsAndSlotsInRowOrder)
{
    // Numbering starts at 2 because the common record header fills words 0 and 1. A shift in
    // numbering stops the build here.
    static_assert(TestBase::kCount == 2 && TestBase::kTestFlags == 3 && TestBase::kBalance == 4, "base words");
    static_assert(TestDerived::kAbsent == 5 && TestDerived::kAmount == 6 && TestDerived::kWhen == 7, "words");
    static_assert(TestDerived::kFixedSize == 32 && TestDerived::kSlotCount == 3, "sizes");
    static_assert(TestBase::kKey == 0 && TestDerived::kExtra == 1 && TestDerived::kHidden == 2, "slots");

    TestDerived r(&m_Database);
    ASSERT_EQ(32u, r.GetFixedSize());
    EXPECT_EQ(3u, r.GetStrings().GetSlotCount());
    uint32_t const blank[] = {0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (uint32_t w = 0; w < 8; ++w)
        EXPECT_EQ(blank[w], r.GetUInt32(w)) << "word " << w;
    EXPECT_TRUE(r.IsModified());
    EXPECT_STREQ("", r.GetKey());
    EXPECT_STREQ("", r.GetHidden());
    // The all-ones word read as signed is -1, so a blank balance and a stored -1 look the same.
    EXPECT_EQ(-1, r.GetBalance());
    EXPECT_FALSE(r.GetKnown());
    EXPECT_TRUE(r.GetAllowed()); // the plain flag reads true on a blank record
    EXPECT_FALSE(r.GetSick());
}

TEST_F(QVDBKindTest, SettersMarkOnlyRealChanges)
{
    TestDerived r(&m_Database);
    r.ClearModified(); // as a record just read
    r.PutCount(0);
    r.SetAllowed();
    r.ClearKnown();
    r.PutHealth(false);
    r.PutKey("");
    // 1e30 does not fit, so it is stored as 0xFFFFFFFF, the word a blank record already holds;
    // hence no change is marked.
    r.PutAbsent(1e30f);
    EXPECT_FALSE(r.IsModified());
    r.PutCount(4);
    EXPECT_TRUE(r.IsModified());
    r.PutCount(0); // setting it back does not clear the mark
    EXPECT_TRUE(r.IsModified());
}

TEST_F(QVDBKindTest, FlagRowsAndCodecsStoreTheWords)
{
    TestDerived r(&m_Database);
    r.SetKnown();
    r.SetHealth();
    EXPECT_TRUE(r.GetSick());
    r.ClearAllowed();
    EXPECT_EQ(0xFFFFFFFFu & ~0x7u, r.GetUInt32(TestBase::kTestFlags)); // bits 0 to 2 clear
    r.PutHealth(false);
    r.SetAllowed();
    EXPECT_FALSE(r.GetSick());
    // Bit 0 stays clear because Known is still set. Clearing an inverted flag and setting a plain
    // one both put a 1 back.
    EXPECT_EQ(0xFFFFFFFFu & ~0x1u, r.GetUInt32(TestBase::kTestFlags));

    // Two decimals are kept by cutting off, not rounding: 1.239 gives 123. Negative values and NaN
    // store 0, and a value too large stores all ones.
    struct Absent {
        float v;
        uint32_t word;
    } const absents[] = {{-1.5f, 0}, {1.239f, 123}, {0.999f, 99}, {std::nanf(""), 0}, {1e30f, 0xFFFFFFFF}};
    for (Absent const& a : absents) {
        r.PutAbsent(a.v);
        EXPECT_EQ(a.word, r.GetUInt32(TestDerived::kAbsent)) << a.v;
    }

    r.PutAmount(XCurrency("12.50"));
    EXPECT_EQ(125000u, r.GetUInt32(TestDerived::kAmount));
    // The integer constructor takes ten-thousandths, so this is -12.50. Its word is 4294967296 -
    // 125000 = 0xFFFE17B8, and the getter restores the sign.
    r.PutAmount(XCurrency(static_cast<int64_t>(-125000)));
    EXPECT_EQ(0xFFFE17B8u, r.GetUInt32(TestDerived::kAmount));
    EXPECT_EQ(-125000, r.GetAmount().Raw());

    r.PutWhen(XDate(135140));
    EXPECT_EQ(135140u, r.GetUInt32(TestDerived::kWhen));
    r.PutBalance(-2);
    EXPECT_EQ(0xFFFFFFFEu, r.GetUInt32(TestBase::kBalance));
}

// Changes to a and b stay in force from one check to the next, so the order of the steps matters.
TEST_F(QVDBKindTest, CompareStepsChainInOrder)
{
    TestDerived a(&m_Database), b(&m_Database);
    a.SetRecordIdx(1);
    b.SetRecordIdx(2);
    struct Case {
        char const* what;
        XDBCompareFunc compare;
        int before; // sign of compare(a, b)
    };
    auto check = [&](Case const& c) {
        int const r = c.compare(&a, &b);
        EXPECT_EQ(c.before, (r > 0) - (r < 0)) << c.what;
    };

    check({"equal keys: record number decides", TestDerived::CompareCountDescThenNumber, -1});
    a.PutCount(1);
    b.PutCount(7);
    check({"count descending", TestDerived::CompareCountDescThenNumber, 1});
    b.ClearVisible();
    check({"visible first", TestDerived::CompareCountDescThenNumber, -1});

    a.PutBalance(-1);
    b.PutBalance(3);
    // The stored -1 is 0xFFFFFFFF, which is above 3 when compared unsigned.
    check({"unsigned word", QVDBChain<Word<TestBase::kBalance>>, 1});
    check({"signed word", QVDBChain<WordSigned<TestBase::kBalance>>, -1});

    b.SetHealth();
    check({"computed key: false first", QVDBChain<By<&TestBase::GetSick>>, -1});
    check({"computed key descending", QVDBChain<ByDesc<&TestBase::GetSick>>, 1});
    check({"true first", QVDBChain<TrueFirst<&TestBase::GetSick>>, 1});

    a.PutKey("adams");
    b.PutKey("Baker");
    check({"case-insensitive", QVDBChain<StrCI<TestBase::kKey>>, -1});
    // By character code 'a' (97) comes after 'B' (66), so the result flips.
    check({"case-sensitive", QVDBChain<Str<TestBase::kKey>>, 1});
    check({"slot compare on a slot", QVDBChain<ThenAt<&XDBVariableRec::CompareStr, TestBase::kKey>>, 1});
    a.PutKey("");
    check({"blank first", QVDBChain<StrCI<TestBase::kKey>>, -1});
    check({"blank last", QVDBChain<StrCIBlankLast<TestBase::kKey>>, 1});
    a.PutKey("BA");
    // "BA" equals the first two letters of "Baker" when case is ignored, which counts as a tie.
    check({"prefix", QVDBChain<PartialStrCI<TestBase::kKey>>, 0});
}

// The third column says who registers the index: Table rows are registered by the table's
// constructor, a Card row waits for an explicit RegisterIndex call. The Key entries supply the
// schema's field names and marks, independently of the compare function.
#define TEST_INDEXES(X)                                                                            \
    X(OWNK, TestDerived::CompareCountDescThenNumber, Table, Key("OwnerIdx"), KeyDesc("Visible"))  \
    X(CRDX, TestDerived::CompareCountDescThenNumber, Card, KeyBlankLow("Key"), Key("PrimaryKey"))

class TestTable : public XDBVariableRecTable {
    QVDB_INDEXES(TEST_INDEXES)

public:
    explicit TestTable(XDBDatabase* database) : XDBVariableRecTable(database, "TEST") { RegisterIndexes(); }
    TestDerived* Get(uint32_t idx) override { return XDBGetVariable<TestDerived>(this, idx); }
    void SchemaRecord(XXMLFile& f) override
    {
        TestDerived::SchemaFixed(f);
        TestDerived::SchemaVariable(f);
    }
    void SchemaIndexes(XXMLFile& f) override { SchemaIndexesOwn(f); }
};

TEST_F(QVDBKindTest, EveryLevelReadsBackFromItsTable)
{
    TestTable* table = m_Database.Own(new TestTable(&m_Database));
    table->OpenReadWrite();
    TestDerived r(&m_Database);
    r.PutCount(3);
    r.SetHealth();
    r.PutKey("key");
    // Raw -1 is stored as 0xFFFFFFFF, the same word as a blank amount, and must still read back as
    // -1.
    r.PutAmount(XCurrency(static_cast<int64_t>(-1)));
    r.PutExtra("extra");
    r.PutHidden("hidden");
    table->Put(&r);

    std::unique_ptr<TestDerived> back(table->Get(0));
    ASSERT_NE(nullptr, back);
    EXPECT_FALSE(back->IsModified());
    EXPECT_EQ(3u, back->GetCount());
    EXPECT_TRUE(back->GetSick());
    EXPECT_TRUE(back->GetAllowed());
    EXPECT_EQ(-1, back->GetAmount().Raw());
    EXPECT_STREQ("key", back->GetKey());
    EXPECT_STREQ("extra", back->GetExtra());
    EXPECT_STREQ("hidden", back->GetHidden());
    EXPECT_EQ(0, r.CompareData(back.get()));

    // The schema lists the level rows in order; the unlisted slot is left out.
    std::vector<std::string> const lines = QVDBSchemaLines(m_Folder.Path() + "/TEST.XML", "TEST");
    std::vector<std::string> const own = {
        "<field type=\"uint32\">Count</field>",
        "<field type=\"flag\" inverted=\"1\">Known</field>",
        "<field type=\"flag\" inverted=\"0\">Allowed</field>",
        "<field type=\"flag\" inverted=\"1\">Sick</field>",
        "<field type=\"int32\">Balance</field>",
        "<field type=\"fixedint\" decimals=\"2\">Absent</field>",
        "<field type=\"fixedint\" decimals=\"4\">Amount</field>",
        "<field type=\"date\">When</field>",
        "<field type=\"string\">Key</field>",
        "<field type=\"string\">Extra</field>",
        "<index name=\"OWNK\">",
        "<field descending=\"0\" blank-sort-low=\"0\">OwnerIdx</field>",
        "<field descending=\"1\" blank-sort-low=\"0\">Visible</field>",
        "</index>"};
    // The first 8 lines are the common header. Asserting the size first keeps begin() + 8 inside
    // the vector.
    ASSERT_EQ(8 + own.size(), lines.size());
    EXPECT_EQ(own, std::vector<std::string>(lines.begin() + 8, lines.end()));
}

TEST_F(QVDBKindTest, IndexesRegisterInMemberOrderByTheirOwner)
{
    TestTable table(&m_Database);
    ASSERT_EQ(1u, table.GetIndexCount());
    EXPECT_EQ(table.GetIndex(0), table.Index(TestTable::Idx::OWNK));
    EXPECT_EQ(nullptr, table.Index(TestTable::Idx::CRDX));
    // Registering by hand makes the lookup return the index; until then it gives null although the
    // definition is already in kIndexDefs.
    XDBIndex* card = table.RegisterIndex(TestTable::Idx::CRDX);
    EXPECT_EQ(card, table.Index(TestTable::Idx::CRDX));
    EXPECT_EQ(2u, table.GetIndexCount());
    EXPECT_STREQ("CRDX", TestTable::kIndexDefs[1].name);
    EXPECT_TRUE(TestTable::kIndexDefs[1].keys[0].blankLow);
    EXPECT_EQ(nullptr, TestTable::kIndexDefs[1].keys[2].name);
}

} // namespace
