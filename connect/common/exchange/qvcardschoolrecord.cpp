// The card SCHL record of an exchanged school: found or made by the school's
// ID in the card district database, filled from the school's desktop record
// and written once the school's tables are on the card. What the card record
// takes from the desktop record:
//   flags word, Name, VendorID     as they are (ID is the school's ID)
//   LastRebuildDate, ...Time       none: the card knows no rebuild
//   the seven Imported*Fields      as they are
// CustomFieldDefOrdinal, OwnerIdx and the photo-group words keep what the
// card record holds (a new record's values).
#include <memory>

#include "qvcarddataexchange.h"
#include "qvcdbdatabase.h"
#include "qvdbschool.h"
#include "qvldbdatabase.h"
#include "xexception.h"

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

// Closes SCHL on every way out; an error while closing on the way out of
// another error is dropped, so that the first one is reported.
class SchoolTableOpen {
public:
    explicit SchoolTableOpen(QVDBSchoolTable* table) : m_table(table) { m_table->OpenReadWrite(); }
    ~SchoolTableOpen()
    {
        if (m_table == nullptr)
            return;
        try {
            m_table->Close();
        } catch (...) {
        }
    }
    void Close()
    {
        QVDBSchoolTable* table = m_table;
        m_table = nullptr;
        table->Close();
    }
    SchoolTableOpen(SchoolTableOpen const&) = delete;
    SchoolTableOpen& operator=(SchoolTableOpen const&) = delete;

private:
    QVDBSchoolTable* m_table;
};

} // namespace

void QVCardDataExchange::TransferSchoolToCard(XString const& schoolID)
{
    QVDBSchoolTable* schools = m_cardDB->GetSchoolTable();
    SchoolTableOpen open(schools);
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
    desktop.reset();

    schools->Put(card.get());
    open.Close();
}
