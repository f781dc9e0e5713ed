#include "xdbfixedrectable.h"

#include <gtest/gtest.h>

#include <memory>

#include "xdbtestsupport.h"
#include "xexception.h"
#include "xfile.h"
#include "xmemory.h"

using namespace xdbtest;

namespace {

class FixedTableTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string tbl = folder.File("FIXT.TBL");
    std::string xml = folder.File("FIXT.XML");
};

TEST_F(FixedTableTest, AMissingTableComesIntoExistenceOnARead)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenRead();
    EXPECT_EQ(0u, table.Count());
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ReadBytes(tbl));
    EXPECT_TRUE(FileExists(xml));
    table.Close();
}

TEST_F(FixedTableTest, SchemaFileListsTheRecordThenTheIndexes)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT");
    table.OpenRead();
    table.Close();
    std::string expected =
        std::string("<?xml version=\"1.0\"?>\r\n"
        "\r\n"
        "<schema xmlns=\"urn:xdb:table-schema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:xdb:table-schema schema.xsd\">\r\n"
        "<table name=\"FIXT\">\r\n")
        + xdbtest::kHeaderSchemaLines +
        "<field type=\"uint32\">Value</field>\r\n"
        "<index name=\"OWIX\">\r\n"
        "<field descending=\"0\" blank-sort-low=\"0\">OwnerIdx</field>\r\n"
        "</index>\r\n"
        "<index name=\"VALU\">\r\n"
        "<field descending=\"0\" blank-sort-low=\"0\">Value</field>\r\n"
        "</index>\r\n"
        "</table>\r\n"
        "</schema>\r\n";
    EXPECT_EQ(expected, ReadText(xml));

    XFileSpec spec = table.GetFileSpec();
    spec.FileExt("XML");
    XXMLFile file;
    file.WriteFile(spec, XString("x"), false);
    XDBTable::SchemaIndexStart(file, "LAST");
    XDBTable::SchemaIndexField(file, "Visible", true, false);
    XDBTable::SchemaIndexField(file, "Name", false, true);
    XDBTable::SchemaIndexEnd(file);
    file.EndFileWrite(XString("x"));
    EXPECT_EQ("<x>\r\n<index name=\"LAST\">\r\n"
              "<field descending=\"1\" blank-sort-low=\"0\">Visible</field>\r\n"
              "<field descending=\"0\" blank-sort-low=\"1\">Name</field>\r\n"
              "</index>\r\n</x>\r\n",
              ReadText(xml));
}

TEST_F(FixedTableTest, SwappedFileLayout)
{
    TestDatabase db(folder.Path(), 1000);
    db.PutSwapWords(true);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    ValueRec a(&db);
    a.SetFlags(1);
    a.SetOwner(0x0A0B0C0D);
    a.SetValue(7);
    table.Put(&a);
    EXPECT_EQ(0u, a.GetRecordIdx());
    EXPECT_EQ(1u, static_cast<uint32_t const*>(a.GetFixedData())[0]);  // unchanged by the write
    ValueRec b(&db);
    table.Put(&b);
    EXPECT_EQ(1u, b.GetRecordIdx());
    EXPECT_EQ(2u, table.Count());
    std::unique_ptr<XDBRecord> none(table.Get(2));
    EXPECT_EQ(nullptr, none);
    table.Close();

    std::vector<uint8_t> expected{0, 0, 0, 2, 0, 0, 0, 1, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 7};
    expected.insert(expected.end(), 12, 0xFF);
    EXPECT_EQ(expected, ReadBytes(tbl));

    table.OpenRead();
    std::unique_ptr<ValueRec> back(table.GetValue(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(0x0A0B0C0Du, back->Owner());
    EXPECT_EQ(7u, back->Value());
    table.Close();
}

TEST_F(FixedTableTest, RewriteInPlaceAndReadOnlyCloseLeavesTheCount)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    for (uint32_t v : {1u, 2u}) {
        ValueRec r(&db);
        r.SetValue(v);
        table.Put(&r);
    }
    std::unique_ptr<ValueRec> first(table.GetValue(0));
    first->SetValue(9);
    EXPECT_EQ(0u, table.PutIdx(0, first.get()));
    EXPECT_EQ(2u, table.Count());
    table.Close();
    std::vector<uint8_t> bytes = ReadBytes(tbl);
    ASSERT_EQ(28u, bytes.size());
    EXPECT_EQ(WordBytes({2, 0xFFFFFFFF, 0xFFFFFFFF, 9}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16));

    table.OpenRead();
    EXPECT_EQ(2u, table.Count());
    // Whatever the count on disk says now stays: a read-only close writes nothing.
    std::vector<uint8_t> changed = bytes;
    changed[0] = 5;
    WriteBytes(tbl, changed);
    table.Close();
    EXPECT_EQ(5, ReadBytes(tbl)[0]);
}

TEST_F(FixedTableTest, AShortRecordReadsAsBlank)
{
    // The count claims 3 records; the file ends 6 bytes into the third.
    std::vector<uint8_t> bytes = WordBytes({3, 1, 2, 3, 4, 5, 6, 7});
    bytes.insert(bytes.end(), {0x11, 0x22});
    WriteBytes(tbl, bytes);
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenRead();
    EXPECT_EQ(3u, table.Count());
    uint32_t size = 0;
    void* data = table.GetIdx(2, size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(6u, size);
    uint32_t const* words = static_cast<uint32_t const*>(data);
    EXPECT_EQ(7u, words[0]);
    uint8_t const* raw = static_cast<uint8_t const*>(data);
    EXPECT_EQ(0x11, raw[4]);
    EXPECT_EQ(0x22, raw[5]);
    EXPECT_EQ(0xFF, raw[6]);
    EXPECT_EQ(0xFFFFFFFFu, words[2]);
    XFree(data);
    table.Close();
}

TEST_F(FixedTableTest, ResetEmptiesTheDataAndRewritesTheSchema)
{
    TestDatabase db(folder.Path(), 1000);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    ValueRec r(&db);
    table.Put(&r);
    table.Close();
    std::remove(xml.c_str());
    table.OpenRead();  // opening an existing table writes no schema
    table.Close();
    EXPECT_FALSE(FileExists(xml));
    table.Reset();
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), ReadBytes(tbl));
    EXPECT_TRUE(FileExists(xml));
}

TEST_F(FixedTableTest, APartIsReadAndWrittenInTheFileOrder)
{
    TestDatabase db(folder.Path(), 1000);
    db.PutSwapWords(true);
    ValueTable table(&db, "FIXT", false);
    table.OpenReadWrite();
    ValueRec r(&db);
    r.SetValue(3);
    table.Put(&r);
    uint32_t header[2] = {0x11223344, 5};
    table.PutIdxPart(0, header, 8);
    EXPECT_EQ(0x11223344u, header[0]);
    void* part = table.GetIdxPart(0, 8);
    EXPECT_EQ(0x11223344u, static_cast<uint32_t*>(part)[0]);
    EXPECT_EQ(5u, static_cast<uint32_t*>(part)[1]);
    XFree(part);
    table.Close();
    std::vector<uint8_t> bytes = ReadBytes(tbl);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 5, 0, 0, 0, 3}), bytes);
}

TEST_F(FixedTableTest, AFailedWriteNeverCountsARecordThatWasNotWritten)
{
    struct Off {
        ~Off() { XFile::FailWrite(0); }
    } off;
    // The writes of one append: the record, then the count.
    for (uint32_t n : {1u, 2u}) {
        SCOPED_TRACE(n);
        TestDatabase db(folder.Path(), 1000);
        ValueTable table(&db, "FIXT");
        table.Reset();
        table.OpenReadWrite();
        ValueRec first(&db);
        first.SetValue(1);
        table.Put(&first);
        ValueRec second(&db);
        second.SetValue(2);
        XFile::FailWrite(n);
        EXPECT_THROW(table.Put(&second), XException);
        XFile::FailWrite(0);
        EXPECT_EQ(1u, table.Count());
        table.Close();
        table.OpenRead(table.valu);
        EXPECT_EQ(1u, table.Count());
        EXPECT_EQ((std::vector<uint32_t>{0}), Entries(*table.valu));
        table.Close();
    }
}

}  // namespace
