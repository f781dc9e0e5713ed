/*
 * Builds small districts in a scratch folder, runs the index over them and checks what was
 * written. The fixture's helpers put schools, students and plates straight into the tables; Create
 * then reads the district and writes qvdistrictindex into the same folder. MakeDistrict has to
 * come first, since the other writers work through the district it makes. Results are judged by
 * the bytes of the file and the lines of the capturing log.
 */
#include "qvdbdistrictindex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "iprogress.h"
#include "qvdbdatabase.h"
#include "qvdbdatabasetestsupport.h"
#include "qvdblocker.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbtestsupport.h"
#include "xcapturelog.h"
#include "xdbownedstring.h"
#include "xdbtestsupport.h"
#include "xrijndaelengine.h"

namespace {

namespace fs = std::filesystem;

class SilentProgress : public IProgress {
public:
    SilentProgress() : IProgress(nullptr) {}

protected:
    void DoText(char const*) override {}
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t) override {}
};

// Joins four bytes with the highest first, so 00 00 01 02 gives 258. There is no bounds check: at
// + 3 must lie inside the vector.
uint32_t Word(std::vector<uint8_t> const& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

class QVDBDistrictIndexTest : public ::testing::Test {
protected:
    void SetUp() override { progress.SetLog(&log); }

    void MakeDistrict(XEncryptionEngine* engine)
    {
        district.reset(new QVDBPlainDistrict(scratch.Spec(), engine));
        if (engine)
            district->SetPassword(XString("pw"));
        district->Reset(nullptr);
    }

    // A school record and its database, reset.
    std::unique_ptr<QVDBSchoolDatabase> AddSchool(char const* id, bool visible)
    {
        QVDBSchoolTable* schools = district->GetSchoolTable();
        schools->OpenReadWrite();
        std::unique_ptr<QVDBSchool> record(schools->FindOrNewByID(XString(id)));
        if (!visible)
            record->ClearVisible();
        schools->Put(record.get());
        schools->Close();
        std::unique_ptr<QVDBSchoolDatabase> school(district->LoadSchoolDB(XString(id)));
        school->Reset(nullptr);
        return school;
    }

    void AddStudent(QVDBSchoolDatabase& school, char const* key, char const* grade, bool listed)
    {
        school.m_STUD->OpenReadWrite();
        std::unique_ptr<QVDBStudent> s(school.m_STUD->FindOrNewByAdminKey(XString(key)));
        s->PutFirstName(key);
        s->PutLastName(key);
        s->PutGradeLevel(grade);
        if (listed)
            s->SetDefinedExplicit();
        school.m_STUD->Put(s.get());
        school.m_STUD->Close();
    }

    // The owner is the student's record index, which counts from 0 in the order the students were
    // added to the fresh table.
    void AddPlate(QVDBSchoolDatabase& school, uint32_t owner, char const* text, bool visible)
    {
        school.m_STUD_LICP->OpenReadWrite();
        XDBOwnedString plate(&school);
        plate.PutOwnerIdx(owner);
        plate.PutString(0, text);
        if (!visible)
            plate.ClearVisible();
        school.m_STUD_LICP->Put(&plate);
        school.m_STUD_LICP->Close();
    }

    std::vector<uint8_t> ReadIndex() const
    {
        return xdbtest::ReadBytes(scratch.Path() + "/qvdistrictindex");
    }

    bool Logged(std::string const& line) const
    {
        for (auto const& l : log.lines)
            if (l == line)
                return true;
        return false;
    }

    QVDBScratchFolder scratch;
    XCaptureLog log;
    SilentProgress progress;
    std::unique_ptr<QVDBPlainDistrict> district;
};

TEST_F(QVDBDistrictIndexTest, NoVisiblePeopleWritesNoFile)
{
    MakeDistrict(nullptr);
    {
        // The inner block ends the school databases before the index is made. Each school drops
        // out for its own reason: S1 is hidden although its student is listed, S2 is visible but
        // its student is not listed.
        auto hidden = AddSchool("S1", false);
        AddStudent(*hidden, "A", "K", true);
        auto shown = AddSchool("S2", true);
        AddStudent(*shown, "B", "K", false); // not defined explicitly
    }
    QVDBDistrictIndex(district.get(), &progress).Create(scratch.Spec());
    EXPECT_FALSE(fs::exists(scratch.Path() + "/qvdistrictindex"));
    EXPECT_TRUE(Logged("2 No people found in buildIndex"));
}

TEST_F(QVDBDistrictIndexTest, ListsVisiblePeopleAndOnlyTheirPlates)
{
    MakeDistrict(nullptr);
    {
        auto school = AddSchool("S1", true);
        AddStudent(*school, "A", "10", true); // 0
        AddStudent(*school, "B", "K", true);  // 1
        AddStudent(*school, "C", "9", false); // 2: not listed
        AddStudent(*school, "D", "9", true);  // 3
        AddPlate(*school, 0, "P1", true);
        AddPlate(*school, 0, "P0", false);
        AddPlate(*school, 2, "HIDDEN", true);
    }
    QVDBDistrictIndex(district.get(), &progress).Create(scratch.Spec());
    std::vector<uint8_t> const b = ReadIndex();
    ASSERT_GT(b.size(), 256u);
    EXPECT_EQ(0u, b.size() % 16);
    EXPECT_EQ(0, std::memcmp(b.data(), "qvdistrictindex\0", 16));
    EXPECT_EQ(7u, Word(b, 16));

    EXPECT_EQ(6u, Word(b, 32));          // names: 3 people
    // P0 is hidden itself and HIDDEN belongs to student 2, who is not listed, so one of three
    // plates is left.
    EXPECT_EQ(1u, Word(b, 32 + 32 * 2)); // plates: P1 only
    for (auto const& line : log.lines)
        EXPECT_EQ(std::string::npos, line.find("count error")) << line;

    // Grades within the school: K, 9, 10.
    ASSERT_EQ(3u, Word(b, 32 + 32 * 4));
    // The entry at byte 160 (32 + 32 * 4) holds the count, and the word after it, at 164, the
    // place of the list from the start of the file.
    uint32_t const offset = Word(b, 32 + 32 * 4 + 4);
    std::vector<std::string> grades;
    for (uint32_t i = 0; i < 3; ++i) {
        // The low 25 bits of a list word are a record's offset counted from byte 256; the upper
        // seven are masked off.
        uint32_t const o = Word(b, offset + 4 * i) & 0x1FFFFFF;
        char const* t = reinterpret_cast<char const*>(b.data() + 256 + o + 13);
        // The grade stands behind four strings plus as many as bytes 9 and 10 add up to: with 1
        // and 0, five strings are skipped and the sixth is the grade.
        for (int k = 0; k < 4 + b[256 + o + 9] + b[256 + o + 10]; ++k)
            t += std::strlen(t) + 1;
        grades.push_back(t);
    }
    // The students were added as 10, K, 9, and plain text order would give 10, 9, K, so neither
    // explains this result.
    EXPECT_EQ((std::vector<std::string>{"K", "9", "10"}), grades);
}

TEST_F(QVDBDistrictIndexTest, TheWholeFileIsEncipheredWithTheDistrictsKey)
{
    XRijndaelEngine engine;
    MakeDistrict(&engine);
    {
        auto school = AddSchool("S1", true);
        AddStudent(*school, "A", "1", true);
    }
    QVDBDistrictIndex(district.get(), &progress).Create(scratch.Spec());
    std::vector<uint8_t> b = ReadIndex();
    ASSERT_GE(b.size(), 16u);
    uint8_t magic[16];
    std::memcpy(magic, "qvdistrictindex", 16);
    // The same engine object was keyed through the district's password, so enciphering the bare 16
    // bytes must give the file's first block.
    engine.EncryptInPlace(magic, 16);
    EXPECT_EQ(0, std::memcmp(b.data(), magic, 16));
    engine.DecryptInPlace(b.data(), static_cast<uint32_t>(b.size()));
    EXPECT_EQ(0, std::memcmp(b.data(), "qvdistrictindex\0", 16));
}

} // namespace
