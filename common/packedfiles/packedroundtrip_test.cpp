// A database folder packed and read back in place: an encrypted variable
// table and a fixed table, opened through XFile while the reader is
// installed, read back exactly as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packeddb.h"
#include "packedpacker.h"
#include "packedreader.h"
#include "packedtestsupport.h"
#include "xdbindex.h"
#include "xdbkindutil.h"
#include "xdbvariablerec.h"
#include "xdbvariablerectable.h"
#include "xrijndaelengine.h"

using packedtest::TempFolder;

namespace {

// Flags, owner, a value; two strings.
class NoteRec : public XDBVariableRec {
public:
    // Three 4-byte words make up the 12 fixed bytes, so the value is word 2, after flags and
    // owner. String 0 is the title, string 1 the body.
    enum : uint32_t { kFixed = 12, kStrings = 2 };
    explicit NoteRec(XDBDatabase* db) : XDBVariableRec(db, kStrings, kFixed) {}
    NoteRec(XDBDatabase* db, uint32_t n, void* data, uint32_t size)
        : XDBVariableRec(db, kStrings, kFixed, n, data, size)
    {
    }
    static int CompareTitle(void const* a, void const* b) { return CompareStrCI(a, b, 0); }
};

class NoteTable : public XDBVariableRecTable {
public:
    explicit NoteTable(XDBDatabase* db) : XDBVariableRecTable(db, "NOTE")
    {
        title = AddIndex(NoteRec::CompareTitle, "TITL");
    }
    NoteRec* Get(uint32_t n) override { return XDBGetVariable<NoteRec>(this, n); }
    void SchemaRecord(XXMLFile& file) override
    {
        XDBRecord::SchemaFixed(file);
        XDBRecord::SchemaUInt32(file, "Value");
        XDBRecord::SchemaString(file, "Title");
        XDBRecord::SchemaString(file, "Body");
    }
    XDBIndex* title;
};

// Swapped on a little-endian host, like the card's databases.
class CardDB : public XDBTestDatabase {
public:
    CardDB(std::string const& folder, uint32_t budget, XEncryptionEngine* engine)
        : XDBTestDatabase(folder, budget, engine, PackedDB::HostIsLittleEndian())
    {
        notes = new NoteTable(this);
        AddTable(notes);
        counts = new xdbtest::ValueTable(this, "CNTS", false);
        AddTable(counts);
    }
    // The notes table alone stands for the database; the counts table isn't checked.
    bool Exists() override { return notes->Exists(); }
    NoteTable* notes;
    xdbtest::ValueTable* counts;
};

std::string Title(uint32_t i)
{
    // 37 and 101 share no factor, so records 0 to 100 get distinct titles out of order, and 101 to
    // 119 repeat those of 0 to 18. Record 3 gives 111 % 101, which is "Title 10".
    return "Title " + std::to_string(i * 37 % 101);
}

std::string Body(uint32_t i)
{
    // Lengths run from 0 to 52, so records 0, 53 and 106 store an empty body, and record 27 gets
    // 27 times 'b'.
    return std::string(i % 53, static_cast<char>('a' + i % 26));
}

TEST(PackedRoundTrip, TablesReadBackThroughTheReader)
{
    uint32_t const n = 120;
    TempFolder tmp;
    std::filesystem::create_directories(tmp.File("card/1234"));
    // This file lies one level above the database, so the tables' packed paths carry the folder
    // 1234/ in front while this one has none.
    packedtest::WriteText(tmp.File("card/INFO.TBL"), "district file");
    {
        XRijndaelEngine engine;
        engine.PutPassword(XString("secret"));
        CardDB db(tmp.File("card/1234/"), 100000000, &engine);
        db.notes->OpenReadWrite();
        db.counts->OpenReadWrite();
        for (uint32_t i = 0; i < n; ++i) {
            NoteRec note(&db);
            note.PutUInt32(2, i * 1000);
            note.PutString(0, Title(i).c_str());
            note.PutString(1, Body(i).c_str());
            db.notes->Put(&note);
            xdbtest::ValueRec count(&db);
            // No value reads the same with its bytes reversed, so a wrong byte order shows:
            // 0xA0000001 would come back as 0x010000A0.
            count.SetValue(0xA0000000u + i);
            db.counts->Put(&count);
        }
        // Closing comes before Pack, so that the packer reads finished table files.
        db.CloseAllTables();
    }
    PackedPacker packer;
    packer.Pack(tmp.Spec("packed/"), tmp.Spec("card/"), nullptr);

    PackedReader::Start(tmp.Spec("packed/"));
    {
        XRijndaelEngine engine;
        engine.PutPassword(XString("secret"));
        // A budget of 1 keeps the lists and the index on file: every read goes
        // through the reader at some position.
        CardDB db(tmp.File("packed/1234/"), 1, &engine);
        ASSERT_TRUE(db.Exists());
        // The search below runs on the title index, so the table is opened with it.
        db.notes->OpenRead(db.notes->title);
        db.counts->OpenRead();
        ASSERT_EQ(n, db.notes->Count());
        ASSERT_EQ(n, db.counts->Count());
        for (uint32_t i = 0; i < n; ++i) {
            std::unique_ptr<NoteRec> note(db.notes->Get(i));
            ASSERT_TRUE(note);
            EXPECT_EQ(i * 1000, note->GetUInt32(2));
            EXPECT_EQ(Title(i), note->GetString(0));
            EXPECT_EQ(Body(i), note->GetString(1));
            std::unique_ptr<xdbtest::ValueRec> count(db.counts->GetValue(i));
            ASSERT_TRUE(count);
            EXPECT_EQ(0xA0000000u + i, count->Value());
        }
        // Only string 0 is set, as the title compare looks at nothing else. Record 103 has the
        // same title, since 103 * 37 % 101 is also 74, so the check below also expects the search
        // to give the lower of two equal records.
        NoteRec probe(&db);
        probe.PutString(0, "TITLE 74");  // record 2: 2 * 37 % 101
        XDBIndexSearch search(db.notes->title);
        std::unique_ptr<XDBRecord> found(search.Find(&probe));
        ASSERT_TRUE(found);
        EXPECT_EQ(2u, found->GetRecordIdx());
        // The open table files are handles of the reader, so they are closed, and the database
        // goes out of scope, before Stop deletes the reader.
        db.CloseAllTables();
    }
    PackedReader::Stop();
}

}  // namespace
