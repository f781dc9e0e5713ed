#include "qvcarddataexchange.h"

#include <memory>

#include "ilog.h"
#include "qvcdbdatabase.h"
#include "qvconnectprefs.h"
#include "qvdbdistrictindex.h"
#include "qvldbdatabase.h"
#include "qvldbschooldatabase.h"
#include "qvschoolconf.h"
#include "xdbtable.h"
#include "xexception.h"
#include "xprogress.h"
#include "xrijndaelengine.h"
#include "xsystem.h"

// The current school and its two databases for the time of one school's
// exchange. Leaving the scope, normally or by an exception, frees the links
// (which point into the databases) and forgets the school; the databases,
// declared before the scope, are destroyed after it.
class QVCardDataExchange::SchoolScope {
public:
    SchoolScope(QVCardDataExchange& exchange, QVSchoolConf const* school, QVDBSchoolDatabase* local,
                QVDBSchoolDatabase* card)
        : m_exchange(exchange)
    {
        m_exchange.m_school = school;
        m_exchange.m_localSchoolDB = local;
        m_exchange.m_cardSchoolDB = card;
    }
    ~SchoolScope()
    {
        m_exchange.m_links.DeleteAll();
        m_exchange.m_school = nullptr;
        m_exchange.m_localSchoolDB = nullptr;
        m_exchange.m_cardSchoolDB = nullptr;
    }
    SchoolScope(SchoolScope const&) = delete;
    SchoolScope& operator=(SchoolScope const&) = delete;

private:
    QVCardDataExchange& m_exchange;
};

namespace {

// Forgets the card district database and the progress when ExchangeSchools
// ends, before the database and the engine go.
class DistrictScope {
public:
    DistrictScope(QVCDBDatabase*& cardDB, XProgress*& progress) : m_cardDB(cardDB), m_progress(progress) {}
    ~DistrictScope()
    {
        m_cardDB = nullptr;
        m_progress = nullptr;
    }
    DistrictScope(DistrictScope const&) = delete;
    DistrictScope& operator=(DistrictScope const&) = delete;

private:
    QVCDBDatabase*& m_cardDB;
    XProgress*& m_progress;
};

QVSchoolConf const* SchoolAt(XVector const* schools, uint32_t i)
{
    return static_cast<QVSchoolConf const*>(schools->Get(i));
}

} // namespace

// ---------------------------------------------------------------------------
// Links

QVCardDataExchange::TableLink::TableLink(XDBTable* local, XDBTable* card, char const* title,
                                         TransferRoutine routine, Gate gate)
    : m_local(local), m_card(card), m_title(title), m_routine(routine), m_gate(gate)
{
}

void QVCardDataExchange::TableLink::Transfer(QVCardDataExchange& exchange, XProgress* progress)
{
    m_local->OpenRead(nullptr);
    try {
        progress->JobSize(m_local->Count());
        m_card->OpenReadWrite();
        if (m_gate.Open(exchange.m_exchangePrefs))
            (exchange.*m_routine)(m_local, m_card);
    } catch (...) {
        // The first error is the one to report: closing errors on this way
        // out are dropped.
        try {
            m_local->Close();
        } catch (...) {
        }
        try {
            m_card->Close();
        } catch (...) {
        }
        throw;
    }
    m_local->Close();
    m_card->Close();
}

void QVCardDataExchange::TableLinkArray::AddLink(XDBTable* local, XDBTable* card, char const* title,
                                                 TransferRoutine routine, Gate gate)
{
    std::unique_ptr<TableLink> link(new TableLink(local, card, title, routine, gate));
    Append(link.get());
    link.release();
}

void QVCardDataExchange::TableLinkArray::DeleteAll()
{
    for (uint32_t i = 0; i < Count(); i++)
        delete GetLink(i);
    RemoveAll();
}

// ---------------------------------------------------------------------------
// The exchange

QVCardDataExchange::QVCardDataExchange(QVConnectPrefs const* appPrefs, QVCardUpdatePrefs const* cardPrefs,
                                       XVector const* schools, XVector const* vendors)
    : m_appPrefs(appPrefs),
      m_cardPrefs(cardPrefs),
      m_localDB(nullptr),
      m_schools(schools),
      m_vendors(vendors),
      m_school(nullptr),
      m_cardDB(nullptr),
      m_localSchoolDB(nullptr),
      m_cardSchoolDB(nullptr),
      m_progress(nullptr),
      m_engine(nullptr),
      m_undefinedFieldHidden(false)
{
}

QVCardDataExchange::~QVCardDataExchange()
{
    m_links.DeleteAll();
}

uint32_t QVCardDataExchange::GetSchoolExchangeCount() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_schools->Count(); i++) {
        QVSchoolConf const* school = SchoolAt(m_schools, i);
        if (school != nullptr && school->Import)
            count++;
    }
    return count;
}

void QVCardDataExchange::ExchangeSchools(XProgress* progress, QVLDBDatabase* localDB, XFileSpec const& folder,
                                         XString const& password, bool encrypt, uint32_t cardID)
{
    m_progress = progress;
    m_localDB = localDB;

    // Declared in the order of creation, so that they go in reverse: the
    // school databases (inside the loop), the card district database, then
    // the engine.
    XRijndaelEngine freshEngine;
    XEncryptionEngine* engine = m_engine != nullptr ? m_engine : &freshEngine;
    std::unique_ptr<QVCDBDatabase> cardDB(new QVCDBDatabase(folder, kMemoryBudget, encrypt ? engine : nullptr));
    m_cardDB = cardDB.get();
    DistrictScope district(m_cardDB, m_progress);

    // The card is big-endian: a little-endian host swaps every word.
    bool const littleEndian = XSystem::IsLittleEndian();
    progress->Log(ILog::kDebug, littleEndian ? "Detected little endian" : "Detected big endian");
    cardDB->PutSwapWords(littleEndian);

    cardDB->SetPassword(password);
    cardDB->Reset(progress);
    cardDB->PutCardIDAndLockoutState(cardID, m_appPrefs->GetEffectiveLockoutAttempts(m_schools),
                                     m_appPrefs->GetEffectiveLockoutMinutes(m_schools));

    // The routines read the switches from a copy, in which fees always reach
    // the card; the caller's object is left as the user stored it. The
    // password and the destination are not copied: no routine needs them.
#define QV_EXCHANGE_COPY_SWITCH_(name, initial) m_exchangePrefs.name = m_cardPrefs->name;
    QV_CARD_UPDATE_SWITCHES(QV_EXCHANGE_COPY_SWITCH_)
#undef QV_EXCHANGE_COPY_SWITCH_
    m_exchangePrefs.CardID = m_cardPrefs->CardID;
    m_exchangePrefs.IncludeStudFees = true;

    for (uint32_t i = 0; i < m_schools->Count(); i++) {
        QVSchoolConf const* school = SchoolAt(m_schools, i);
        if (school == nullptr || !school->Import)
            continue;

        XFileSpec cardFolder;
        cardDB->GetSchoolDBFolder(cardFolder, school->Serial);
        std::unique_ptr<QVCDBSchoolDatabase> cardSchool(
            new QVCDBSchoolDatabase(cardFolder, kMemoryBudget, cardDB.get()));
        XFileSpec localFolder;
        localDB->GetSchoolDBFolder(localFolder, school->Serial);
        std::unique_ptr<QVLDBSchoolDatabase> localSchool(
            new QVLDBSchoolDatabase(localFolder, kMemoryBudget, localDB));
        SchoolScope scope(*this, school, localSchool.get(), cardSchool.get());

        progress->TotalTextF("Updating card: %s", school->SiteName.Get());
        ExchangeSchool();
        TransferSchoolToCard(school->Serial);
    }

    QVDBDistrictIndex(cardDB.get(), progress).Create(folder);
}

void QVCardDataExchange::ExchangeSchool()
{
    m_cardSchoolDB->Reset(m_progress);
    BuildPutLocalDataTableLinks();
    PutLocalData();
}

void QVCardDataExchange::BuildPutLocalDataTableLinks()
{
    m_links.DeleteAll();
    for (uint32_t i = 0; i < kLinkCount; i++) {
        LinkRow const& row = s_links[i];
        if (row.tag == nullptr || row.routine == nullptr)
            XException::ThrowFHelper(0, "Table link %u is not defined.", i + 1);
        XDBTable* local = m_localSchoolDB->GetTableByTag(row.tag);
        XDBTable* card = m_cardSchoolDB->GetTableByTag(row.tag);
        if (local == nullptr || card == nullptr)
            XException::ThrowFHelper(0, "No table %s in the school database.", row.tag);
        m_links.AddLink(local, card, row.title, row.routine, row.gate);
    }
}

void QVCardDataExchange::PutLocalData()
{
    for (uint32_t i = 0; i < m_links.Count(); i++) {
        TableLink* link = m_links.GetLink(i);
        m_progress->JobTextF("Updating %s", link->GetTitle().Get());
        link->Transfer(*this, m_progress);
        m_progress->IncJob(1);
    }
}
