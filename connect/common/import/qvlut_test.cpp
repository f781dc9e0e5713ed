/*
 * Checks the lookup tables and their array: finds that ignore case, one entry per key or name,
 * sorted order, and reuse after DeleteAll. The tests keep returned pointers across later
 * additions, which shows that adding does not move an entry or table.
 */
#include "qvlut.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lists the keys in stored order, so a test can check the sorting.
std::vector<std::string> Keys(QVUniversalImport::QVLut const& lut)
{
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < lut.Count(); ++i)
        keys.push_back(lut.Get(i)->Key.Get());
    return keys;
}

}  // namespace

TEST(QVLut, LooksUpKeysWithoutRegardToCase)
{
    QVUniversalImport::QVLut sex("Sex");
    sex.FindOrAddItem("M")->Value = "Male";
    sex.FindOrAddItem("F")->Value = "Female";
    EXPECT_EQ(sex.Lookup("m"), "Male");
    EXPECT_EQ(sex.Lookup("F"), "Female");
    EXPECT_EQ(sex.Lookup("U"), "U");
    EXPECT_EQ(sex.Lookup(""), "");

    // One entry per key: a later item of the same key is the same entry.
    QVUniversalImport::QVLutItem* m = sex.FindOrAddItem("m");
    // The entry keeps the spelling it was created with.
    EXPECT_EQ(m->Key, "M");
    m->Value = "Man";
    EXPECT_EQ(sex.Lookup("M"), "Man");
    EXPECT_EQ(sex.FindOrAddItem("X")->Value, "");

    sex.FindOrAddItem("b");
    sex.FindOrAddItem("A");
    // Added as M, F, X, b, A; a case-sensitive order would put "b" last.
    EXPECT_EQ(Keys(sex), (std::vector<std::string>{"A", "b", "F", "M", "X"}));
    EXPECT_EQ(sex.Name, "Sex");
    sex.DeleteAll();
    EXPECT_EQ(sex.Count(), 0u);
    EXPECT_EQ(sex.Lookup("m"), "m");
}

TEST(QVLutArray, OneTablePerNameWithoutRegardToCase)
{
    QVUniversalImport::QVLutArray luts;
    EXPECT_EQ(luts.FindLut("Grades"), nullptr);
    QVUniversalImport::QVLut* grades = luts.FindOrAddLut("grades");
    grades->FindOrAddItem("9")->Value = "Ninth";
    EXPECT_EQ(luts.FindOrAddLut("GRADES"), grades);
    EXPECT_EQ(luts.FindLut("Grades"), grades);
    // An empty name is a name like any other and sorts before the rest.
    QVUniversalImport::QVLut* blank = luts.FindOrAddLut("");
    QVUniversalImport::QVLut* colors = luts.FindOrAddLut("Colors");
    ASSERT_EQ(luts.Count(), 3u);
    EXPECT_EQ(luts.Get(0), blank);
    EXPECT_EQ(luts.Get(1), colors);
    EXPECT_EQ(luts.Get(2), grades);
    EXPECT_EQ(luts.FindLut(""), blank);
    luts.DeleteAll();
    EXPECT_EQ(luts.FindLut("grades"), nullptr);
    // The array can be filled again after DeleteAll.
    luts.FindOrAddLut("kept")->FindOrAddItem("a");  // freed by the destructor
}
