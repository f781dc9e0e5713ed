// The card SCHL record of an exchanged school: found or made by the school's
// ID in the card district database, filled from the school's desktop record
// and written once the school's tables are on the card. What the card record
// takes:
//   flags word, Name, VendorID     the desktop record's (ID is the school's ID)
//   LastRebuildDate, ...Time       none: the card knows no rebuild
//   the seven Imported*Fields      the desktop record's, less the bits of the
//                                  fields that a switch withholds (the masks)
//   the six StudPhoto* words       the photo groups of the card STUD table
// CustomFieldDefOrdinal and OwnerIdx keep what the card record holds (a new
// record's values).
//
// Photo groups: the card's PHSX index orders the students visible first,
// then those with a photo first, then by Sex descending, so the visible
// students with a photo of one Sex sit at consecutive positions. A group is
// the position of the first of them (StartNth; none when there is none) and
// their number (Count), found with two bisections of the index per group,
// whatever the number of students. With student photos withheld every word
// is 0.
//
// The school's vendor, when the vendor catalogue knows its ID, is copied
// into "QVVendor.xml" beside the card district database: the file gains the
// vendor or has its entry replaced, so that it holds each vendor once.
#include <memory>

#include "qvcarddataexchange.h"
#include "qvcardtableopen.h"
#include "qvcdbdatabase.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "qvvendor.h"
#include "xdbindex.h"
#include "xexception.h"
#include "xfilespec.h"

// The imported-fields words, copied word for word.
#define QV_SCHOOL_IMPORTED_WORDS(X)                                                                \
    X(ImportedStudFields)                                                                          \
    X(ImportedStaffFields)                                                                         \
    X(ImportedSectionFields)                                                                       \
    X(ImportedCndInFields)                                                                         \
    X(ImportedCndOutFields)                                                                        \
    X(ImportedMedFields)                                                                           \
    X(ImportedNoteFields)

namespace {

char const kVendorFileName[] = "QVVendor.xml";

// The bits of an imported-fields word that a switch clears while off.
struct ImportedMask {
    QVCardDataExchange::Switch include;
    uint32_t word;
    uint32_t mask;
};

#define QV_MASK(sw, word, mask) {&QVCardUpdatePrefs::sw, QVDBSchool::k##word, mask}

ImportedMask const kImportedMasks[] = {
    QV_MASK(IncludeStudAttendance, ImportedStudFields, 0x6000),
    QV_MASK(IncludeStudBus, ImportedStudFields, 0x600),
    QV_MASK(IncludeStudParking, ImportedStudFields, 0x60),
    QV_MASK(IncludeStudDemogs, ImportedStudFields, 0x908),
    QV_MASK(IncludeStudLockerNum, ImportedStudFields, 0x1000),
    QV_MASK(IncludeStudFees, ImportedStudFields, 0x8000),
    QV_MASK(IncludeStaffParking, ImportedStaffFields, 0x60),
    QV_MASK(IncludeStaffDemogs, ImportedStaffFields, 0x988),
};

#undef QV_MASK

// One photo group: the Sex and the record's two words.
struct PhotoGroup {
    uint32_t sex;
    uint32_t startWord;
    uint32_t countWord;
};

PhotoGroup const kPhotoGroups[] = {
    {1, QVDBSchool::kStudPhotoMaleStartNth, QVDBSchool::kStudPhotoMaleCount},
    {2, QVDBSchool::kStudPhotoFemaleStartNth, QVDBSchool::kStudPhotoFemaleCount},
    {0, QVDBSchool::kStudPhotoUnknownStartNth, QVDBSchool::kStudPhotoUnknownCount},
};

// A vendor list that frees its vendors on every way out.
class VendorList {
public:
    VendorList() {}
    ~VendorList() { QVVendor::DeleteAll(m_list); }
    XVector& Get() { return m_list; }
    VendorList(VendorList const&) = delete;
    VendorList& operator=(VendorList const&) = delete;

private:
    XVector m_list;
};

} // namespace

void QVCardDataExchange::TransferSchoolToCard(XString const& schoolID)
{
    QVDBSchoolTable* schools = m_cardDB->GetSchoolTable();
    QVCardTableOpen open(schools, QVCardTableOpen::kReadWrite);
    std::unique_ptr<QVDBSchool> card(schools->FindOrNewByID(schoolID));

    std::unique_ptr<QVDBSchool> desktop(m_localDB->GetSchoolRecord(schoolID));
    if (!desktop)
        XException::ThrowFHelper(0, "Could not find school with ID: %s", schoolID.Get());

    card->PutUInt32(0, desktop->GetFlags());
    card->PutName(desktop->GetName());
    card->PutVendorID(desktop->GetVendorID());
    card->PutLastRebuildDate(XDate());
    card->PutLastRebuildTime(XTime());
#define QV_COPY_IMPORTED_WORD_(word) card->Put##word(desktop->Get##word());
    QV_SCHOOL_IMPORTED_WORDS(QV_COPY_IMPORTED_WORD_)
#undef QV_COPY_IMPORTED_WORD_
    PutPhotoGroups(*card);
    desktop.reset();

    PutVendor(XString(card->GetVendorID()));
    for (ImportedMask const& row : kImportedMasks)
        if (!(m_exchangePrefs.*row.include))
            card->PutUInt32(row.word, card->GetUInt32(row.word) & ~row.mask);

    schools->Put(card.get());
    open.Close();
}

void QVCardDataExchange::PutPhotoGroups(QVDBSchool& card)
{
    if (!m_exchangePrefs.IncludeStudPhoto) {
        for (PhotoGroup const& group : kPhotoGroups) {
            card.PutUInt32(group.startWord, 0);
            card.PutUInt32(group.countWord, 0);
        }
        return;
    }

    QVDBStudentTable* students = m_cardSchoolDB->m_STUD;
    XDBIndex* photoSex = students->Index(QVDBMainPersonTable::Idx::PHSX);
    if (photoSex == nullptr)
        XException::ThrowFHelper(0, "The card table %s has no index PHSX.", students->GetTag());
    QVCardTableOpen open(students, QVCardTableOpen::kRead, photoSex);
    XDBIndexSearch search(photoSex);
    // The key: visible, with a photo (any PhotoIdx but none), of the group's Sex.
    QVDBStudent key(m_cardSchoolDB);
    key.SetVisible();
    key.PutPhotoIdx(0);
    for (PhotoGroup const& group : kPhotoGroups) {
        key.PutSex(group.sex);
        uint32_t start = QVDB_NONE;
        uint32_t count = 0;
        std::unique_ptr<XDBRecord> first(search.FindFirstCustom(&key, &QVDBMainPerson::CompareHasPhotoSex));
        if (first) {
            start = search.GetCurrent();
            std::unique_ptr<XDBRecord> last(search.FindLastCustom(&key, &QVDBMainPerson::CompareHasPhotoSex));
            count = search.GetCurrent() - start + 1;
        }
        card.PutUInt32(group.startWord, start);
        card.PutUInt32(group.countWord, count);
    }
    open.Close();
}

void QVCardDataExchange::PutVendor(XString const& vendorID)
{
    QVVendor const* vendor = nullptr;
    if (m_vendors != nullptr && vendorID.Length() != 0)
        vendor = QVVendor::FindByID(*m_vendors, vendorID);
    if (vendor == nullptr)
        return;

    XFileSpec file(m_cardDB->GetFolder());
    file.FileName(kVendorFileName);
    VendorList list;
    if (file.Exists())
        QVVendor::LoadFromFile(list.Get(), file);
    QVVendor* entry = QVVendor::FindByID(list.Get(), vendorID);
    if (entry == nullptr) {
        std::unique_ptr<QVVendor> fresh(new QVVendor);
        list.Get().Append(fresh.get());
        entry = fresh.release();
    }
    *entry = *vendor;
    QVVendor::SaveToFile(list.Get(), file);
}
