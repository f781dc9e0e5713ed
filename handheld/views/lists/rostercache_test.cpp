// The roster cache: section display names and first teachers on a small
// card written for the test, and the cache's order, finds and emptying on
// the sample card.

#include "rostercache.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "qvdbcourse.h"
#include "qvdbpersonsection.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "samplecardschooltest.h"
#include "tarselcardtest.h"
#include "xdbindex.h"
#include "xpersonnameparser.h"

namespace {

class RosterCacheTest : public SampleCardSchoolTest {
protected:
    // Replaces the sample card by a card that card_writer makes from a
    // school folder holding main.QDE.
    void OpenSmallCard(std::string const& extract)
    {
        std::string const host = HostFolder("small");
        std::string const folder = host + "/school";
        std::system(("mkdir -p '" + folder + "'").c_str());
        std::ofstream(folder + "/main.QDE") << extract;
        ASSERT_TRUE(WriteTarselCard(folder, host + "/card", host + "/writer.log")) << host << "/writer.log";
        ReopenCard(host + "/card");
    }
};

// Staff 2 and 4 both teach the first section; course NN has no name. (An
// import gives every section a key, so "[No Name]" never shows on a card.)
char const* const kSmallSchool =
    "#pragma exportsource \"Sample SIS\"\n"
    "#pragma exportdate 20250905\n"
    "SchlKey,TchKey,TchFirstName,TchLastName\n"
    "0042,T0,Otto,Zero\n0042,T1,Una,One\n0042,T2,Ann,Smith\n0042,T3,Tom,Three\n0042,T4,Kim,Jones\n*\n"
    "CrsKey,CrsCode,CrsName\nALG,ALG,Algebra Course\nM2,M2,Math 2\nNN,NN,\n*\n"
    "SecKey,SecName,SecCrsRef,SecTchRef\n"
    "S-1,Algebra,ALG,T4\nS-1,Algebra,ALG,T2\nS-2,,M2,T0\nS-7,,NN,\nS-8,,,\n*\n"
    "StdKey,StdNum,StdFirstName,StdLastName\n1,0001,Ada,Able\n*\n"
    "StdKey,StdSecRef\n1,S-1\n1,S-2\n1,S-7\n*\n";

TEST_F(RosterCacheTest, SectionsShowTheirNameCourseOrKeyAndTheirFirstTeacher)
{
    OpenSmallCard(kSmallSchool);
    RosterLockSet locks(school.get());
    RosterCache cache;
    XPersonNameParser shortNames("L, F1");
    std::vector<std::string> names;
    for (uint32_t section = 0; section < 4; ++section) {
        RosterEntry* entry = cache.GetOrAddSection(locks, section);
        ASSERT_NE(entry, nullptr) << section;
        names.push_back(entry->DisplayName().Get());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Algebra", "Math 2", "S-7", "S-8"}));

    RosterEntry* algebra = cache.FindSection(0);
    ASSERT_NE(algebra->FirstTeacher(), nullptr);
    EXPECT_EQ(algebra->TeacherCount(), 1u);
    EXPECT_EQ(algebra->FirstTeacher()->GetRecordIdx(), 2u);
    EXPECT_STREQ(RosterCache::TeacherName(*algebra->FirstTeacher(), shortNames).Get(), "Smith, A");
    EXPECT_EQ(cache.FindSection(2)->FirstTeacher(), nullptr);
    // Nothing stays open once the entries are built.
    for (XDBTable* table : {static_cast<XDBTable*>(school->m_SECT), static_cast<XDBTable*>(school->m_CORS),
                            static_cast<XDBTable*>(school->m_STAF), static_cast<XDBTable*>(school->m_STAF_SECT)})
        EXPECT_FALSE(table->IsOpen()) << table->GetTag();
}

TEST_F(RosterCacheTest, EntriesLieByNumberAndAreBuiltOnce)
{
    RosterLockSet locks(school.get());
    RosterCache cache;
    locks.Lock();
    for (uint32_t section : {9u, 3u, 5u})
        ASSERT_NE(cache.GetOrAddSection(locks, section), nullptr);
    RosterEntry* five = cache.FindSection(5);
    EXPECT_EQ(cache.GetOrAddSection(locks, 5), five);
    // A number the table does not hold gives no entry.
    EXPECT_EQ(cache.GetOrAddSection(locks, 100000), nullptr);
    locks.Unlock();
    EXPECT_FALSE(school->m_STAF_SECT->IsOpen());
    ASSERT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.At(0)->Number(), 3u);
    EXPECT_EQ(cache.At(1)->Number(), 5u);
    EXPECT_EQ(cache.At(2)->Number(), 9u);
    EXPECT_EQ(cache.FindSection(4), nullptr);
    EXPECT_NE(five->Section(), nullptr);
    EXPECT_EQ(five->Student(), nullptr);
    EXPECT_LT(RosterEntry::CompareByNumber(cache.At(0), cache.At(1)), 0);
    cache.EmptySections();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.FindSection(5), nullptr);
}

TEST_F(RosterCacheTest, StudentsAreReadOnceAndOnlyWhenTheTableHoldsThem)
{
    RosterCache students;
    RosterEntry* first = students.GetOrAddStudent(school.get(), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Student(), nullptr);
    EXPECT_EQ(students.GetOrAddStudent(school.get(), 0), first);
    EXPECT_EQ(students.FindStudent(0), first);
    EXPECT_EQ(students.GetOrAddStudent(school.get(), 300), nullptr);
    EXPECT_EQ(students.FindStudent(300), nullptr);
    EXPECT_FALSE(school->m_STUD->IsOpen());

    // A table a list holds open keeps its read index.
    XDBTableSafeOpenInfo open{};
    XDBIndex* index = school->m_STUD->GetIndexCount() > 0 ? school->m_STUD->GetIndex(0) : nullptr;
    school->m_STUD->SafeOpenRead(open, index);
    ASSERT_NE(students.GetOrAddStudent(school.get(), 7), nullptr);
    EXPECT_TRUE(school->m_STUD->IsOpen());
    EXPECT_EQ(school->m_STUD->GetReadIndex(), index);
    school->m_STUD->SafeClose(open);
    students.EmptyStudents();
    EXPECT_EQ(students.Count(), 0u);
}

}  // namespace
