/*
 * Writes small index files byte by byte, reads them through the real file reader and checks the
 * resulting entries, then tests the sorted list without a file. Entries walks the chain and FileOf
 * searches the array, so together they show that the list's two views agree. The reader adds to
 * whatever m_list holds, so a test that reads several files has to empty it in between.
 */
#include "qvpicimportdatalink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "xexception.h"
#include "xtestfolder.h"

namespace {

using EntryList = std::vector<std::pair<std::string, std::string>>;

class PhotoIndexFileTest : public ::testing::Test {
protected:
    // Reads the bytes as an index file into m_list.
    void Read(std::string const& bytes)
    {
        std::string const path = m_folder.File("index.txt");
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the reader opens it. Binary mode keeps CR and LF as given.
        std::ofstream(path, std::ios::binary) << bytes;
        QVPicImporterDataLinkFile reader;
        reader.ReadFile(XFileSpec(path.c_str()), m_list);
    }
    // The (key, file name) pairs in list order.
    EntryList Entries() const
    {
        EntryList entries;
        for (XListItem* item = m_list.First(); item != nullptr; item = m_list.Next(item)) {
            auto* link = static_cast<QVPicImportDataLink*>(item);
            entries.emplace_back(link->Key().Get(), link->FileName().Get());
        }
        return entries;
    }
    std::string FileOf(char const* key) const
    {
        QVPicImportDataLink const* link = m_list.Find(XString(key));
        return link != nullptr ? link->FileName().Get() : "<none>";
    }

    XTestFolder m_folder{"qvpicindex"};
    QVPicImportDataLinkList m_list;
};

TEST_F(PhotoIndexFileTest, LinesGiveOrderedEntriesWithSwapsQuotesAndFirstKeyWinning)
{
    // Seven lines give four entries: "abc" loses to "ABC", and the last two lines have an empty
    // first column. The literals are split after \x93 because the A that follows would otherwise
    // be read as another hex digit.
    Read("1234,jones.jpg\r\n"
         "smith.JPG\t5678\r\n"
         "\x93" "A,1" "\x94" ",a1.jpg\r\n"
         "ABC,first.jpg\r\n"
         "abc,second.jpg\r\n"
         "\t\r\n"
         ",x.jpg\r\n");
    EXPECT_EQ((EntryList{{"1234", "jones.jpg"}, {"5678", "smith.JPG"}, {"A,1", "a1.jpg"}, {"ABC", "first.jpg"}}),
              Entries());
    EXPECT_EQ("first.jpg", FileOf("Abc"));
    EXPECT_EQ("a1.jpg", FileOf("a,1"));
    // The search for "123" lands on "1234", which must not pass as a match.
    EXPECT_EQ("<none>", FileOf("123"));
}

TEST_F(PhotoIndexFileTest, ColumnsAreTrimmedUnquotedAndCutAtFive)
{
    // The first case has seven columns, of which f and g are dropped. The second shows a quoted
    // tab kept in the value and quotes removed from the middle of a column.
    struct Case {
        char const* bytes;
        char const* texts[5];
    } const cases[] = {
        {"  7 ,  \"b c\" ,c,d,e,f,g\n", {"7", "b c", "c", "d", "e"}},
        {"\"7\t8\",x\"y\"z.jpg\n", {"7\t8", "xyz.jpg", "", "", ""}},
        {"\x94" "9" "\x94" ",\x01p\x02.jpg\n", {"9", "p.jpg", "", "", ""}},
        {"a.jpg,b.jpg\n", {"a.jpg", "b.jpg", "", "", ""}},  // both names: no swap
        {"k,v", {"k", "v", "", "", ""}},                    // no line end at the end of the file
    };
    for (auto const& c : cases) {
        // Without this the previous case's entry would remain and the count below would not be 1.
        m_list.DeleteAll();
        Read(c.bytes);
        ASSERT_EQ(1u, m_list.Count()) << c.bytes;
        auto* link = static_cast<QVPicImportDataLink*>(m_list.First());
        for (int i = 0; i < QVPicImportDataLink::kTextCount; ++i)
            EXPECT_STREQ(c.texts[i], link->Texts[i].Get()) << c.bytes << " column " << i;
    }
}

TEST_F(PhotoIndexFileTest, LineEndsOfEveryKindSeparateEntries)
{
    // The empty lines after "3,c" add nothing, and the last line counts although no line end
    // follows it.
    Read("1,a\r2,b\n3,c\r\n\r\n\n4,d");
    EXPECT_EQ((EntryList{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}}), Entries());
}

TEST_F(PhotoIndexFileTest, AMissingFileThrowsAndLeavesTheListAlone)
{
    // An entry put in beforehand shows that the failed open neither empties the list nor adds to
    // it.
    m_list.AddNew(XString("kept"));
    QVPicImporterDataLinkFile reader;
    EXPECT_THROW(reader.ReadFile(XFileSpec(m_folder.File("missing.txt").c_str()), m_list), XException);
    EXPECT_EQ(1u, m_list.Count());
}

TEST(PhotoIndexListTest, KeepsKeyOrderWithEqualKeysInAddOrderAndFindsTheFirst)
{
    QVPicImportDataLinkList list;
    // The keys differ in case only for a/A and B/b, and "a" and "B" are added first, so they come
    // first among their equals: aABbmz.
    for (char const* key : {"m", "B", "a", "b", "z", "A"})
        list.AddNew(XString(key))->Texts[1] = XString(key) + XString("!");
    std::string order;
    for (XListItem* item = list.First(); item != nullptr; item = list.Next(item))
        order += static_cast<QVPicImportDataLink*>(item)->Key().Get();
    EXPECT_EQ("aABbmz", order);
    EXPECT_STREQ("B!", list.Find(XString("b"))->FileName().Get());
    EXPECT_STREQ("a!", list.Find(XString("A"))->FileName().Get());
    EXPECT_EQ(nullptr, list.Find(XString("c")));

    // Adding an entry again moves it behind its equals.
    list.Add(list.Find(XString("a")));
    // The order is now A, a, B, b, m, z, so a search for "a" finds "A" first. The count stays at 6
    // because the entry was moved, not added twice.
    EXPECT_STREQ("A!", list.Find(XString("a"))->FileName().Get());
    EXPECT_EQ(6u, list.Count());

    // The copy has its own texts and belongs to no list, so DeleteAll below doesn't touch it.
    QVPicImportDataLink copy;
    copy = *list.Find(XString("z"));
    EXPECT_STREQ("z!", copy.FileName().Get());
    list.DeleteAll();
    EXPECT_EQ(0u, list.Count());
    EXPECT_EQ(nullptr, list.Find(XString("z")));
}

}  // namespace
