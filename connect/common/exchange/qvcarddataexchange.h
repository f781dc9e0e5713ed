// QVCardDataExchange: fills the temporary card database folder of one card
// update. It creates the card district database there (enciphered with the
// card password, or in the clear), writes the card ID and the bad-login
// lockout settings into INFO.TBL, copies every school whose Import switch is
// set from the desktop database into a card school database through the 76
// table links under the user's privacy switches, writes each school's card
// SCHL record and its vendor's entry in "QVVendor.xml", and ends with the
// district person index "qvdistrictindex".
//
// Every 32-bit word of every card file is written most significant byte
// first on any host (the card district database's swap flag is set from the
// host's byte order before any table is touched; school databases inherit
// it).
//
// Copying keeps record numbers: the records of a desktop table are read one
// at a time by position 0 .. count - 1 and written into the freshly emptied
// card table with CopyFromMaster, so every reference by record number stays
// valid on the card. A record that a switch keeps private is copied blanked
// or hidden, never dropped; a table that a switch withholds stays empty.
//
// Ownership: the application preferences, the card preferences, the school
// list (QVSchoolConf pointers), the vendor list (QVVendor pointers), the
// desktop district database and the progress are the caller's and must
// outlive the calls that use them. The exchange never writes into the
// caller's card preferences: it works on its own copy, in which fees are
// always on. The engine, the card district database and the school
// databases live only inside ExchangeSchools (at most one desktop and one
// card school database open at a time) and are destroyed on every way out,
// an exception or a cancel included, after the tables are closed and the
// links freed.
#pragma once

#include <cstdint>
#include <vector>

#include "qvcardupdateprefs.h"
#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class QVCDBDatabase;
class QVConnectPrefs;
class QVLDBDatabase;
class QVSchoolConf;
class QVDBSchool;
class QVDBSchoolDatabase;
class XDBRecord;
class XDBTable;
class XEncryptionEngine;
class XProgress;

class QVCardDataExchange {
public:
    // A link's copy routine: (desktop table open read-only in record order,
    // card table open read-write and empty).
    typedef void (QVCardDataExchange::*TransferRoutine)(XDBTable* local, XDBTable* card);

    // The switches that must all be on for a link's table to reach the card;
    // an empty slot asks for nothing, so {nullptr, nullptr} copies always.
    struct Gate {
        bool QVCardUpdatePrefs::*first;
        bool QVCardUpdatePrefs::*second;

        bool Open(QVCardUpdatePrefs const& prefs) const
        {
            return (first == nullptr || prefs.*first) && (second == nullptr || prefs.*second);
        }
    };

    // One row of the link list: the progress title, the table's tag, the
    // routine and its gate.
    struct LinkRow {
        char const* title;
        char const* tag;
        TransferRoutine routine;
        Gate gate;
    };

    // One table to copy: the desktop and the card table of one tag of the
    // current school (neither owned; they belong to the school databases and
    // the link is stale once those are destroyed).
    class TableLink {
    public:
        TableLink(XDBTable* local, XDBTable* card, char const* title, TransferRoutine routine, Gate gate);

        // Opens the desktop table read-only in record order, sizes the job
        // by its record count, opens the card table read-write, runs the
        // routine when the gate is open, then closes the desktop table and
        // the card table (both also when the routine throws).
        void Transfer(QVCardDataExchange& exchange, XProgress* progress);

        XDBTable* GetLocalTable() const { return m_local; }
        XDBTable* GetCardTable() const { return m_card; }
        XString const& GetTitle() const { return m_title; }
        TransferRoutine GetRoutine() const { return m_routine; }
        Gate const& GetGate() const { return m_gate; }

    private:
        XDBTable* m_local;
        XDBTable* m_card;
        XString m_title;
        TransferRoutine m_routine;
        Gate m_gate;
    };

    // The links of the current school, in copy order. It owns its links only
    // through DeleteAll; its destructor frees none (the exchange's destructor
    // calls DeleteAll first).
    class TableLinkArray : public XVector {
    public:
        TableLinkArray() : XVector(5) {}
        ~TableLinkArray() override {}

        void AddLink(XDBTable* local, XDBTable* card, char const* title, TransferRoutine routine, Gate gate);
        TableLink* GetLink(uint32_t i) const { return static_cast<TableLink*>(Get(i)); }
        // Frees every link and empties the list.
        void DeleteAll();
    };

    // A privacy switch of the card preferences.
    typedef bool QVCardUpdatePrefs::*Switch;
    // The custom-field categories (a definition's FieldType): 0
    // demographics, 1 communication, 2 school information, 3 medical.
    enum : uint32_t { kFieldCategoryCount = 4 };
    // The switch that withholds each category of one custom-field table
    // while off; null: always kept. Categories above 3 are always kept.
    typedef Switch FieldCategorySwitches[kFieldCategoryCount];

    // The number of table links of one school.
    enum : uint32_t { kLinkCount = 76 };
    // The memory budget of every database object the exchange creates.
    enum : uint32_t { kMemoryBudget = 100000000 };

    // Binds the four (none owned); the link list starts empty.
    QVCardDataExchange(QVConnectPrefs const* appPrefs, QVCardUpdatePrefs const* cardPrefs, XVector const* schools,
                       XVector const* vendors);
    // Frees the links.
    ~QVCardDataExchange();

    // The progress unit of one school: the number of table links, 76. Opens
    // and creates no file.
    uint32_t GetSingleSchoolProgressTotal() const { return kLinkCount; }
    // The number of schools of the list whose Import switch is set.
    uint32_t GetSchoolExchangeCount() const;

    // The whole exchange into the folder (the emptied temporary card
    // database folder, which must exist). With encrypt the card database is
    // enciphered with a key derived from the password; without, the password
    // is not used. The card ID and the merged lockout settings go into
    // INFO.TBL. The progress must not be null: its total bar gets
    // "Updating card: <SiteName>" per school and one step per plain copy,
    // its job bar "Updating <title>" per link and one step per record read
    // and one after each link. Errors of the record database engine, a
    // cancel request and a school missing from the desktop SCHL table
    // ("Could not find school with ID: %s", code 0) raise XException; the
    // folder keeps what was written until then.
    void ExchangeSchools(XProgress* progress, QVLDBDatabase* localDB, XFileSpec const& folder,
                         XString const& password, bool encrypt, uint32_t cardID);

    // The engine to encipher the card database with, in place of the fresh
    // XRijndaelEngine each exchange makes (not owned; null restores the
    // fresh one). A measuring tool passes an engine that counts what it
    // enciphers; it must derive its key from the password like the card's.
    void UseEngine(XEncryptionEngine* engine) { m_engine = engine; }

    // The link rows in copy order; row i for i below kLinkCount, else null.
    static LinkRow const* GetLinkRow(uint32_t i);

    TableLinkArray const& GetLinks() const { return m_links; }
    // The switches the routines read: during ExchangeSchools, a copy of the
    // caller's card preferences with IncludeStudFees on.
    QVCardUpdatePrefs const& GetExchangePrefs() const { return m_exchangePrefs; }

private:
    QVCardDataExchange(QVCardDataExchange const&) = delete;
    QVCardDataExchange& operator=(QVCardDataExchange const&) = delete;

    class SchoolScope;

    // --- the steps of one school (the current school and its databases) ---
    // Empties the card school database, builds the links and copies them.
    void ExchangeSchool();
    // Empties the link list and adds the 76 links of the current school.
    void BuildPutLocalDataTableLinks();
    // Runs every link in list order under its job text.
    void PutLocalData();
    // Writes the school's record into the card district database's SCHL
    // (qvcardschoolrecord.cpp).
    void TransferSchoolToCard(XString const& schoolID);
    // The six photo-group words of the card record, from the card STUD
    // table's PHSX index (opened read-only and closed again).
    void PutPhotoGroups(QVDBSchool& card);
    // Copies the catalogue's vendor of that ID into the card's vendor file;
    // an empty ID or one the catalogue lacks leaves the file as it is.
    void PutVendor(XString const& vendorID);

    // --- copy routines (qvcardtablelinks.cpp) ---
    // A change made to each record on its way to the card.
    typedef void (QVCardDataExchange::*RecordFilter)(XDBRecord& record);
    // The common loop: each desktop record by position, handed to the
    // filter (when given), written with CopyFromMaster at its own number,
    // freed; one job step per record.
    void CopyRecords(XDBTable* local, XDBTable* card, RecordFilter filter);
    // Plain copy: every record unchanged, then one step of the total.
    void TransferTableToCard(XDBTable* local, XDBTable* card);
    // Note copy: every record unchanged, the job only.
    void TransferNoteTableToCard(XDBTable* local, XDBTable* card);

    // --- the filtering routines (qvcardfilters.cpp); the job only ---
    // The record filters they hand to CopyRecords.
    void FilterStudent(XDBRecord& record);
    void FilterStaff(XDBRecord& record);
    void FilterGrade(XDBRecord& record);
    void FilterLocker(XDBRecord& record);
    void FilterAggregate(XDBRecord& record);
    // Hides a custom field whose category the table of ReadFieldCategories
    // withholds.
    void FilterCustomField(XDBRecord& record);
    // Whether the category's switch in categories is off.
    bool CategoryWithheld(FieldCategorySwitches const& categories, uint32_t category) const;
    // Reads the desktop CDEF table once (opened read-only and closed again)
    // into m_fieldDefHidden and sets m_undefinedFieldHidden.
    void ReadFieldCategories(FieldCategorySwitches const& categories);
    // The custom-field copy of one table under its category switches.
    void TransferCustomFields(XDBTable* local, XDBTable* card, FieldCategorySwitches const& categories);
    void TransferStaffCustomFieldTableToCard(XDBTable* local, XDBTable* card);
    void TransferStaffTableToCard(XDBTable* local, XDBTable* card);
    void TransferGradesTableToCard(XDBTable* local, XDBTable* card);
    void TransferStudCustomFieldTableToCard(XDBTable* local, XDBTable* card);
    void TransferStudentLockerTableToCard(XDBTable* local, XDBTable* card);
    void TransferStudentTableToCard(XDBTable* local, XDBTable* card);
    void TransferStudAggrTableToCard(XDBTable* local, XDBTable* card);

    static LinkRow const s_links[kLinkCount];

    QVConnectPrefs const* m_appPrefs;
    QVCardUpdatePrefs const* m_cardPrefs;
    QVCardUpdatePrefs m_exchangePrefs;
    QVLDBDatabase* m_localDB;
    XVector const* m_schools;
    XVector const* m_vendors;
    QVSchoolConf const* m_school;
    QVCDBDatabase* m_cardDB;
    QVDBSchoolDatabase* m_localSchoolDB;
    QVDBSchoolDatabase* m_cardSchoolDB;
    XProgress* m_progress;
    XEncryptionEngine* m_engine;
    TableLinkArray m_links;
    // While a custom-field table is copied: per CDEF record number, whether
    // a field of that definition is hidden; and whether a field whose
    // definition does not exist is.
    std::vector<bool> m_fieldDefHidden;
    bool m_undefinedFieldHidden;
};
