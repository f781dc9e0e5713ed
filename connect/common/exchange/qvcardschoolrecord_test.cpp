// The card SCHL record's photo groups and imported-field masks, and the
// card's vendor file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvcardexchangetestsupport.h"
#include "qvdbschool.h"
#include "qvdbstudent.h"
#include "qvvendor.h"
#include "xfilespec.h"

namespace {

namespace fs = std::filesystem;

// The tests edit the desktop SCHL record or add students, run the exchange, and then read the
// card's SCHL record or the vendor file beside the card database. Photo words are compared as
// positions and counts in the student photo index, imported-field words as bit patterns after
// masking. The vendor file is compared byte for byte with one written from the same catalogue.
// Desktop edits must be stored and closed before the exchange runs, and several tests exchange
// again to see that earlier results are replaced.
uint32_t const kNone = 0xFFFFFFFFu;

// A student of the photo-group tests.
struct Pupil {
    uint32_t sex;
    // Whether the student gets a photo index; without one the student sorts after those with
    // photos and belongs to no group.
    bool photo;
    // An inactive student is hidden on the card, so it must not be counted even when it has a
    // photo.
    bool active;
};

class QVCardSchoolRecordTest : public QVCardExchangeFixture {
protected:
    // Changes the desktop SCHL record of the school.
    void EditDesktopSchool(char const* id, std::function<void(QVDBSchool&)> const& edit)
    {
        QVDBSchoolTable* table = local->GetSchoolTable();
        table->OpenReadWrite();
        std::unique_ptr<QVDBSchool> record(table->FindByID(XString(id)));
        // ASSERT leaves the function on failure, which is allowed because the helper returns void.
        // It keeps edit from being called on a null record.
        ASSERT_TRUE(record);
        edit(*record);
        // The callback changes the record in memory; Put stores it in the table, which is why the
        // table was opened for writing.
        table->Put(record.get());
        table->Close();
    }

    void AddPupils(char const* id, std::vector<Pupil> const& pupils)
    {
        auto db = Desktop(id, id);
        PutRecords<QVDBStudent>(*db, "STUD", static_cast<uint32_t>(pupils.size()),
                                [&](QVDBStudent& s, uint32_t i) {
                                    s.PutSex(pupils[i].sex);
                                    // The student's own number serves as the photo index, so
                                    // student 0 with a photo gets 0. That counts as a photo; kNone
                                    // alone means there is none.
                                    s.PutPhotoIdx(pupils[i].photo ? i : kNone);
                                    s.PutActive(pupils[i].active);
                                });
    }

    // Female, male and unknown groups: StartNth and Count each.
    std::vector<uint32_t> PhotoWords(char const* id) const
    {
        auto record = CardSchool(id);
        if (!record)
            return {};
        // Female, male, unknown is the order in which the groups lie in the index, as Sex descends
        // 2, 1, 0. A missing school record gives an empty vector instead, which cannot equal six
        // expected words.
        return {record->GetStudPhotoFemaleStartNth(),  record->GetStudPhotoFemaleCount(),
                record->GetStudPhotoMaleStartNth(),    record->GetStudPhotoMaleCount(),
                record->GetStudPhotoUnknownStartNth(), record->GetStudPhotoUnknownCount()};
    }

    std::string VendorFile() const { return CardPath("QVVendor.xml"); }
    // The bytes of a vendor file holding the catalogue's vendors of the IDs.
    std::string CatalogueFile(std::vector<char const*> const& ids)
    {
        XVector list;
        // The list borrows the catalogue's vendors, so it is not passed to DeleteAll: that would
        // free entries the catalogue still holds.
        for (char const* id : ids)
            list.Append(QVVendor::FindByID(vendors, XString(id)));
        std::string const path = root.File("expected.xml");
        // Uses the same writer as the exchange, so the bytes can be compared without spelling out
        // the format here.
        QVVendor::SaveToFile(list, XFileSpec(path.c_str()));
        return XTestReadFile(path);
    }
};

TEST_F(QVCardSchoolRecordTest, PhotoGroupsArePositionsInThePhotoIndex)
{
    Configure("S1", "North High");
    Configure("S2", "South High");
    // S1, in record order mixed: 10 visible males and 5 visible females with
    // photos, 2 inactive (hidden) males with photos, 3 visible without.
    std::vector<Pupil> north;
    // The numbers 1, 4, 7, 10 and 13 leave a remainder of 1, which makes 5 females and 10 males,
    // interleaved so that record order cannot pass for index order.
    for (uint32_t i = 0; i < 15; i++)
        north.push_back({i % 3 == 1 ? 2u : 1u, true, true});
    north.insert(north.begin() + 4, {1, true, false});
    north.insert(north.begin() + 9, {1, true, false});
    north.push_back({0, false, true});
    north.insert(north.begin() + 2, {1, false, true});
    north.insert(north.begin(), {2, false, true});
    AddPupils("S1", north);
    // S2: 2 of unknown sex and 1 female with photos.
    AddPupils("S2", {{0, true, true}, {2, true, true}, {0, true, true}});
    Run();

    // In S1 the 5 females fill positions 0 to 4 and the 10 males 5 to 14, and the unknown group is
    // empty: start none, count 0. In S2 the female is at 0 and the two of unknown sex follow at 1
    // and 2.
    EXPECT_EQ((std::vector<uint32_t>{0, 5, 5, 10, kNone, 0}), PhotoWords("S1"));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, kNone, 0, 1, 2}), PhotoWords("S2"));

    cardPrefs.IncludeStudPhoto = false;
    Rerun();
    // With photos withheld the start words are 0 as well, unlike an empty group, whose start is
    // none.
    EXPECT_EQ((std::vector<uint32_t>(6, 0)), PhotoWords("S1"));
    EXPECT_EQ((std::vector<uint32_t>(6, 0)), PhotoWords("S2"));
}

TEST_F(QVCardSchoolRecordTest, WithheldFieldsLeaveTheImportedFieldWords)
{
    Configure("S1", "North High");
    Desktop("S1", "North High", 0x10);
    EditDesktopSchool("S1", [](QVDBSchool& r) {
        // All 16 low bits are set so that each bit a mask clears shows up in the result.
        r.PutImportedStudFields(0xFFFF);
        r.PutImportedStaffFields(0xFFFF);
    });

    using P = QVCardUpdatePrefs;
    struct {
        char const* what;
        std::vector<bool P::*> off;
        // The desktop word less the masks of the switches that are off. Demographics clears 0x908,
        // so 0xFFFF becomes 0xF6F7. With all student switches off the masks cleared add up to
        // 0x7F68, which leaves 0x8097; bit 0x8000 survives because it belongs to fees.
        uint32_t stud;
        uint32_t staff;
    } const cases[] = {
        {"defaults", {}, 0xFFFF, 0xFFFF}, // fees are on in every exchange
        {"student demographics off", {&P::IncludeStudDemogs}, 0xF6F7, 0xFFFF},
        {"staff demographics off", {&P::IncludeStaffDemogs}, 0xFFFF, 0xF677},
        {"staff parking off", {&P::IncludeStaffParking}, 0xFFFF, 0xFF9F},
        {"every student switch off",
         {&P::IncludeStudAttendance, &P::IncludeStudBus, &P::IncludeStudClasses, &P::IncludeStudCom,
          &P::IncludeStudConduct, &P::IncludeStudContacts, &P::IncludeStudDemogs, &P::IncludeStudFees,
          &P::IncludeStudGrades, &P::IncludeStudInactive, &P::IncludeStudLockerNum, &P::IncludeStudLockerCombo,
          &P::IncludeStudLunch, &P::IncludeStudMedical, &P::IncludeStudMedHist, &P::IncludeStudNotes,
          &P::IncludeStudParking, &P::IncludeStudPhoto, &P::IncludeStudSchoolInfo, &P::IncludeStudSSN},
         0x8097,
         0xFFFF},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the default switches, not from all on, and drops what the case
        // before turned off.
        cardPrefs = QVCardUpdatePrefs();
        for (auto include : c.off)
            cardPrefs.*include = false;
        Rerun();

        auto record = CardSchool("S1");
        ASSERT_TRUE(record);
        EXPECT_EQ(c.stud, record->GetImportedStudFields());
        EXPECT_EQ(c.staff, record->GetImportedStaffFields());
        // This word and the four after it have no row in the mask table, so they must arrive as
        // the desktop holds them in every case.
        EXPECT_EQ(0x13u, record->GetImportedSectionFields());
        EXPECT_EQ(0x14u, record->GetImportedCndInFields());
        EXPECT_EQ(0x15u, record->GetImportedCndOutFields());
        EXPECT_EQ(0x16u, record->GetImportedMedFields());
        EXPECT_EQ(0x17u, record->GetImportedNoteFields());
    }
}

TEST_F(QVCardSchoolRecordTest, VendorFileHoldsEachCatalogueVendorOnce)
{
    QVVendor::LoadDefaults(vendors);
    Configure("S1", "North High");
    Configure("S2", "South High");
    Desktop("S1", "North High");
    Desktop("S2", "South High");
    Run();
    // Both schools have the same vendor, so the file is expected to hold one entry, not one per
    // school.
    std::string const expected = CatalogueFile({"HSL"});
    // Makes sure the expected file has real content; two empty files would also compare equal.
    ASSERT_NE(std::string::npos, expected.find("<QVVendorFile"));
    EXPECT_EQ(expected, XTestReadFile(VendorFile()));
    XVector read;
    QVVendor::LoadFromFile(read, XFileSpec(VendorFile().c_str()));
    ASSERT_EQ(1u, read.Count());
    EXPECT_STREQ("Halvern Software", static_cast<QVVendor*>(read.Get(0))->Name.Get());
    // The loaded vendors belong to this list and must be freed here, unlike those borrowed in
    // CatalogueFile.
    QVVendor::DeleteAll(read);

    // A later school of another vendor adds it; one of a vendor already in
    // the file replaces that entry.
    Configure("S3", "East High");
    Desktop("S3", "East High");
    EditDesktopSchool("S2", [](QVDBSchool& r) { r.PutVendorID("EDULINK"); });
    Rerun();
    // HSL stays first because its entry is overwritten in place, and EDULINK is appended after it.
    EXPECT_EQ(CatalogueFile({"HSL", "EDULINK"}), XTestReadFile(VendorFile()));
}

TEST_F(QVCardSchoolRecordTest, VendorMissingFromTheCatalogueWritesNoFile)
{
    QVVendor::LoadDefaults(vendors);
    Configure("S1", "North High");
    Configure("S2", "South High");
    Desktop("S1", "North High");
    Desktop("S2", "South High");
    EditDesktopSchool("S1", [](QVDBSchool& r) { r.PutVendorID("ZZZ"); });
    EditDesktopSchool("S2", [](QVDBSchool& r) { r.PutVendorID(""); });
    Run();
    EXPECT_FALSE(fs::exists(VendorFile()));
    auto record = CardSchool("S1");
    ASSERT_TRUE(record);
    // The school record keeps its vendor ID even though no vendor was found for it; the lookup
    // decides just whether the file is written.
    EXPECT_STREQ("ZZZ", record->GetVendorID());
}

} // namespace
