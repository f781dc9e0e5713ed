// Test support of the card data exchange: a progress that records its texts,
// helpers that seed a desktop school, and the fixture: a desktop district
// database and an emptied card folder below a temporary folder, with the
// application, card and school settings to run the exchange with and read
// the card back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "iprogress.h"
#include "qvcarddataexchange.h"
#include "qvcardupdateprefs.h"
#include "qvcdbdatabase.h"
#include "qvconnectprefs.h"
#include "qvdbaddress.h"
#include "qvdbattcode.h"
#include "qvdbattreason.h"
#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcaldate.h"
#include "qvdbcalendar.h"
#include "qvdbclass.h"
#include "qvdbcndin.h"
#include "qvdbcndout.h"
#include "qvdbcndtype.h"
#include "qvdbcontact.h"
#include "qvdbcourse.h"
#include "qvdbfee.h"
#include "qvdbhistory.h"
#include "qvdblocker.h"
#include "qvdbnote.h"
#include "qvdbperiod.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbrotday.h"
#include "qvdbschedule.h"
#include "qvdbschool.h"
#include "qvdbschooltables.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbstudentaggr.h"
#include "qvdbstudentatt.h"
#include "qvdbstudentbinscore.h"
#include "qvdbstudentsched.h"
#include "qvdbterm.h"
#include "qvdbtimeframe.h"
#include "qvdbtumble.h"
#include "qvldbdatabase.h"
#include "qvschoolconf.h"
#include "qvtesthome.h"
#include "qvvendor.h"
#include "xcapturelog.h"
#include "xdbblob.h"
#include "xdbcustomfield.h"
#include "xdbcustomfielddef.h"
#include "xdblookuprec.h"
#include "xdbownedrecord.h"
#include "xdbownedstring.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xprogress.h"
#include "xrijndaelengine.h"
#include "xsystem.h"
#include "xtestfolder.h"

// A progress bar that remembers its texts, with the size given after each
// and, for the job bar, the total bar's position when the text came.
class RecordingBar : public IProgress {
public:
    RecordingBar(IProgress* parent, IProgress const* total) : IProgress(parent), m_total(total) {}

    struct Entry {
        std::string text;
        uint32_t size;
        uint32_t totalAt;
    };
    std::vector<Entry> entries;
    // Cancels the root when this text arrives.
    std::string cancelAt;

    // The entries whose text begins with "Updating ".
    std::vector<Entry> Links() const
    {
        std::vector<Entry> links;
        for (auto const& e : entries)
            if (e.text.compare(0, 9, "Updating ") == 0)
                links.push_back(e);
        return links;
    }
    Entry const* Find(std::string const& text) const
    {
        for (auto const& e : entries)
            if (e.text == text)
                return &e;
        return nullptr;
    }

protected:
    void DoText(char const* text) override
    {
        entries.push_back({text, 0xFFFFFFFFu, m_total ? m_total->CurrentPosition() : 0});
        if (!cancelAt.empty() && cancelAt == text) {
            IProgress* root = this;
            while (root->Parent() != nullptr)
                root = root->Parent();
            root->Cancel();
        }
    }
    void DoPosition(uint32_t) override {}
    void DoSize(uint32_t size) override
    {
        if (!entries.empty())
            entries.back().size = size;
    }

private:
    IProgress const* m_total;
};

class RecordingProgress : public XProgress {
public:
    RecordingProgress() : XProgress(0), total(this, nullptr), job(&total, &total)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }
    RecordingBar total;
    RecordingBar job;
};

// Every table of the school gets n blank records more.
inline void Fill(QVDBSchoolDatabase& db, uint32_t n)
{
#define QV_TEST_FILL(tag, table, record, layout, strings, bytes)                                   \
    db.m_##tag->OpenReadWrite();                                                                   \
    for (uint32_t i = 0; i < n; i++) {                                                             \
        record blank(&db);                                                                         \
        db.m_##tag->Put(&blank);                                                                   \
    }                                                                                              \
    db.m_##tag->Close();
    QVDB_SCHOOL_TABLES(QV_TEST_FILL)
#undef QV_TEST_FILL
}

// A visible student defined explicitly (the district index lists those).
inline void AddStudent(QVDBSchoolDatabase& db, char const* key, char const* first, bool visible = true)
{
    db.m_STUD->OpenReadWrite();
    QVDBStudent student(&db);
    student.PutAdminKey(key);
    student.PutFirstName(first);
    student.PutLastName("Lane");
    student.SetDefinedExplicit();
    student.PutVisible(visible);
    db.m_STUD->Put(&student);
    db.m_STUD->Close();
}

// Appends count records of the table that make(record, i) fills.
template <class Rec, class Make>
void PutRecords(QVDBSchoolDatabase& db, char const* tag, uint32_t count, Make const& make)
{
    XDBTable* table = db.GetTableByTag(tag);
    table->OpenReadWrite();
    for (uint32_t i = 0; i < count; i++) {
        Rec record(&db);
        make(record, i);
        table->Put(&record);
    }
    table->Close();
}

inline std::string Hex(std::string const& bytes)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The files below the folder, as paths relative to it.
inline std::set<std::string> FilesBelow(std::string const& folder)
{
    std::set<std::string> files;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

inline bool AnyFileHolds(std::string const& folder, std::string const& text)
{
    for (auto const& file : FilesBelow(folder))
        if (XTestReadFile(folder + "/" + file).find(text) != std::string::npos)
            return true;
    return false;
}

class QVCardExchangeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root.Path().empty());
        std::filesystem::create_directories(root.File("local"));
        std::filesystem::create_directories(CardPath());
        local.reset(new QVLDBDatabase(Spec("local/"), 100000000, nullptr));
        local->Reset(nullptr);
        progress.SetLog(&log);
        progress.CancelMsg("Cancelled.");
    }
    void TearDown() override
    {
        QVSchoolConf::DeleteAll(schools);
        QVVendor::DeleteAll(vendors);
    }

    XFileSpec Spec(std::string const& relative) const { return XFileSpec((root.Path() + "/" + relative).c_str()); }
    std::string CardPath(std::string const& relative = "") const { return root.File("TempDB/" + relative); }

    QVSchoolConf* Configure(char const* id, char const* site, bool import = true)
    {
        auto* school = new QVSchoolConf;
        school->SetSerial(XString(id));
        school->SetSiteName(XString(site));
        school->Import = import;
        schools.Append(school);
        return school;
    }

    // The desktop's SCHL record (its flags word and imported-fields words
    // made from base) and its school database, emptied and seeded.
    std::unique_ptr<QVDBSchoolDatabase> Desktop(char const* id, char const* name, uint32_t base = 0x10)
    {
        QVDBSchoolTable* table = local->GetSchoolTable();
        table->OpenReadWrite();
        std::unique_ptr<QVDBSchool> record(table->FindOrNewByID(XString(id)));
        record->PutName(name);
        record->PutVendorID("HSL");
        record->PutUInt32(0, 0xFFFFFF0Fu | base);
        record->PutLastRebuildDate(XDate(150000));
        record->PutLastRebuildTime(XTime(3600000));
        record->PutCustomFieldDefOrdinal(9);
        record->PutImportedStudFields(base + 1);
        record->PutImportedStaffFields(base + 2);
        record->PutImportedSectionFields(base + 3);
        record->PutImportedCndInFields(base + 4);
        record->PutImportedCndOutFields(base + 5);
        record->PutImportedMedFields(base + 6);
        record->PutImportedNoteFields(base + 7);
        table->Put(record.get());
        table->Close();
        return DesktopDatabaseOnly(id);
    }
    std::unique_ptr<QVDBSchoolDatabase> DesktopDatabaseOnly(char const* id)
    {
        std::unique_ptr<QVDBSchoolDatabase> db(local->LoadSchoolDB(XString(id)));
        db->Reset(nullptr);
        return db;
    }

    // Empties the card folder and runs the exchange again, in the clear.
    void Rerun()
    {
        std::filesystem::remove_all(CardPath());
        std::filesystem::create_directories(CardPath());
        Run();
    }
    void Run(XString const& password = XString(), bool encrypt = false, uint32_t cardID = 0)
    {
        QVCardDataExchange exchange(&appPrefs, &cardPrefs, &schools, &vendors);
        exchange.ExchangeSchools(&progress, local.get(), Spec("TempDB/"), password, encrypt, cardID);
    }

    // The card district database, read in card byte order (no engine: the
    // counts and the SCHL words are never enciphered).
    std::unique_ptr<QVCDBDatabase> OpenCard(XEncryptionEngine* engine = nullptr) const
    {
        std::unique_ptr<QVCDBDatabase> card(new QVCDBDatabase(Spec("TempDB/"), 1, engine));
        card->PutSwapWords(XSystem::IsLittleEndian());
        return card;
    }
    // Every record of a card school table (read in the clear) in record
    // order; null where a number holds none. The records are read with the
    // card closed again: only their getters may be used.
    template <class Rec>
    std::vector<std::unique_ptr<Rec>> CardRecords(char const* id, char const* tag) const
    {
        auto card = OpenCard();
        std::unique_ptr<QVDBSchoolDatabase> school(card->LoadSchoolDB(XString(id)));
        XDBTable* table = school->GetTableByTag(tag);
        table->OpenRead();
        std::vector<std::unique_ptr<Rec>> records;
        for (uint32_t i = 0; i < table->Count(); i++)
            records.emplace_back(static_cast<Rec*>(table->Get(i)));
        table->Close();
        return records;
    }
    // The card SCHL record of the school, or null.
    std::unique_ptr<QVDBSchool> CardSchool(char const* id) const
    {
        auto card = OpenCard();
        QVDBSchoolTable* table = card->GetSchoolTable();
        table->OpenRead();
        for (uint32_t i = 0; i < table->Count(); i++) {
            std::unique_ptr<QVDBSchool> record(table->Get(i));
            if (record && std::string(record->GetID()) == id) {
                table->Close();
                return record;
            }
        }
        table->Close();
        return nullptr;
    }
    // Every switch of the card preferences set to on.
    void AllSwitchesOn()
    {
#define QV_TEST_SWITCH_ON_(name, initial) cardPrefs.name = true;
        QV_CARD_UPDATE_SWITCHES(QV_TEST_SWITCH_ON_)
#undef QV_TEST_SWITCH_ON_
    }

    uint32_t CardCount(char const* id, char const* tag) const
    {
        auto card = OpenCard();
        std::unique_ptr<QVDBSchoolDatabase> school(card->LoadSchoolDB(XString(id)));
        return school->GetTableByTag(tag)->GetCountEvenClosed();
    }

    QVTestHome home;
    XTestFolder root{"qvexchange."};
    std::unique_ptr<QVLDBDatabase> local;
    QVConnectPrefs appPrefs;
    QVCardUpdatePrefs cardPrefs;
    XVector schools;
    XVector vendors;
    XCaptureLog log;
    RecordingProgress progress;
};
