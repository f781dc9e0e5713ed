/*
 * Carries out a card update as a fixed chain of stages over the controller's shared school list
 * and local database. Execute clears old verify requests, records the school identities, sizes the
 * total bar from what each stage reports, then imports, verifies, adds photos, exchanges the data
 * into TempDB and delivers it to a card or a server folder. The stages pass work on through shared
 * state: the import sets verify requests on the school configurations and RunVerify reads them,
 * with m_progress linking it to the running Execute. Small guard objects undo registrations, close
 * tables and free device records when a stage throws.
 */
#include "qvcarddbupdater.h"

#include <memory>

#include "ilog.h"
#include "qprocessprogress.h"
#include "qvcardbuilder.h"
#include "qvcarddataexchange.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvdbschool.h"
#include "qvdeviceinfo.h"
#include "qvldbdatabase.h"
#include "qvldbschooldatabase.h"
#include "qvldbverifier.h"
#include "qvpicimporter.h"
#include "qvschoolconf.h"
#include "qvuniversalimport.h"
#include "qvvendor.h"
#include "xexception.h"
#include "xvector.h"
#include "xvolume.h"

namespace {

char const kCancelMessage[] = "Card Update has been cancelled.";
char const kCardLocked[] = "Can't update card: card locked.";

// The run's job bar as the controller's current progress, which the SIGINT
// handler cancels, and the run's progress in the updater: both for as long
// as the object lives.
class RunRegistration {
public:
    RunRegistration(XProgress*& slot, QProcessDualProgress& progress) : m_slot(slot)
    {
        QVConnectController::Progress = progress.JobBar();
        m_slot = &progress;
    }
    ~RunRegistration()
    {
        // Both pointers refer into an object on Execute's stack, so they must be null before that
        // object is gone.
        QVConnectController::Progress = nullptr;
        m_slot = nullptr;
    }
    RunRegistration(RunRegistration const&) = delete;
    RunRegistration& operator=(RunRegistration const&) = delete;

private:
    XProgress*& m_slot;
};

// The device records that the card write reads from the card; freed on the
// way out (the writer has saved them already).
class DeviceList {
public:
    DeviceList() : m_list(5) {}
    ~DeviceList() { QVDeviceInfo::DeleteAll(m_list); }
    DeviceList(DeviceList const&) = delete;
    DeviceList& operator=(DeviceList const&) = delete;

    XVector& List() { return m_list; }

private:
    XVector m_list;
};

// Closes a table that was opened for writing; an error while closing after
// another one is dropped, so the first stays the one reported.
class TableOpenForWriting {
public:
    // If opening throws, the destructor doesn't run, so a table that never opened is not closed.
    explicit TableOpenForWriting(XDBTable* table) : m_table(table) { m_table->OpenReadWrite(); }
    ~TableOpenForWriting()
    {
        if (m_table == nullptr)
            return;
        try {
            m_table->Close();
        } catch (XException const&) {
            // Leaving by an exception already.
        }
    }
    void Close()
    {
        // The member is cleared before the call, so when Close throws, the destructor doesn't
        // close the table a second time and the error reaches the caller.
        XDBTable* table = m_table;
        m_table = nullptr;
        table->Close();
    }
    TableOpenForWriting(TableOpenForWriting const&) = delete;
    TableOpenForWriting& operator=(TableOpenForWriting const&) = delete;

private:
    XDBTable* m_table;
};

// The cast is unchecked: the list must hold nothing but QVSchoolConf pointers.
QVSchoolConf* SchoolAt(XVector const* schools, uint32_t i) { return static_cast<QVSchoolConf*>(schools->Get(i)); }

}  // namespace

// The local database pointer is copied at this moment, so the controller must have set it up
// before an updater is made.
QVCardDBUpdater::QVCardDBUpdater(QVCardUpdatePrefs* cardPrefs)
    : m_prefs(&QVConnectController::Prefs),
      m_cardPrefs(cardPrefs),
      m_localDB(QVConnectController::LocalDB),
      m_schools(&QVConnectController::Schools),
      m_vendors(&QVConnectController::Vendors),
      m_progress(nullptr)
{
}

QVCardDBUpdater::~QVCardDBUpdater() = default;

void QVCardDBUpdater::Execute(XString const& password, XFileSpec const& destination, ILog* log, bool writeCard,
                              bool qtUI, bool encrypt, bool toServer, uint32_t cardID)
{
    QProcessDualProgress progress;
    // Declared after the progress object and so destroyed before it, which keeps the published
    // pointers from outliving their target.
    RunRegistration registration(m_progress, progress);
    progress.QtUI(qtUI);
    progress.SetLog(log);

    // Done before any stage, so a run that ends early leaves no card database of a previous run
    // behind.
    QVConnectAppInfo::GetTempDBFolder().Delete();

    std::unique_ptr<QVCardBuilder> writer(new QVCardBuilder);
    std::unique_ptr<QVUniversalImport> importer(new QVUniversalImport(m_cardPrefs, m_schools, m_localDB, log));
    std::unique_ptr<QVPicImporter> photos(new QVPicImporter(m_localDB, *m_schools, *m_cardPrefs, log));
    std::unique_ptr<QVCardDataExchange> exchange(new QVCardDataExchange(m_prefs, m_cardPrefs, m_schools, m_vendors));

    // Must come before the import, which sets the requests of this run; clearing them later would
    // drop those.
    ResetVerify();

    progress.Start("Update Card");
    // The cancel request lands on the job bar, which throws its own message.
    progress.CancelMsg(kCancelMessage);
    progress.JobBar()->CancelMsg(kCancelMessage);
    progress.TotalText("Preparing update...");

    // Runs for the whole school list, including schools that are not checked for import, and also
    // when no card is written.
    PutSchoolIdentities();

    uint32_t const unit = exchange->GetSingleSchoolProgressTotal();
    uint32_t const imports = importer->GetImportUpdateCount(&progress);
    uint32_t const photoSchools = photos->GetImportCount();
    // The total is a number of units times the unit size. Two schools with no import or photo work
    // give 0 + 0 + 2 + 1 = 3 units when the card is written, so with a unit of 76 the bar's size
    // is 228.
    uint32_t total = imports + photoSchools;
    if (writeCard)
        total += exchange->GetSchoolExchangeCount() + 1;
    progress.TotalSize(total * unit);

    if (imports > 0)
        importer->ImportUpdateSchools(&progress, unit);
    // Placed after the import because it is the import that asks for verification.
    RunVerify();
    if (photoSchools > 0)
        photos->Execute(&progress, unit);
    // The import and the photo step swallow a cancel; it ends the run here.
    progress.JobBar()->ThrowIfCancelled();

    DeviceList devices;
    if (!writeCard)
        return;

    exchange->ExchangeSchools(&progress, m_localDB, QVConnectAppInfo::GetTempDBFolder(), password, encrypt, cardID);
    if (toServer) {
        writer->CopyDBToServer(&progress, unit, destination);
    } else {
        // Tested after the exchange and before the writer touches the destination. A server folder
        // skips this test.
        if (!XVolume(destination).IsWriteable(false))
            throw XException(kCardLocked, 0);
        writer->Build(&progress, unit, destination, devices.List());
    }
    progress.Finish(true);
}

void QVCardDBUpdater::ResetVerify()
{
    for (uint32_t i = 0; i < m_schools->Count(); ++i)
        SchoolAt(m_schools, i)->VerifyRequested = false;
}

// Outside a running Execute m_progress is null: the verifier then runs without a progress object
// and findings bring no warning in the log.
void QVCardDBUpdater::RunVerify()
{
    for (uint32_t i = 0; i < m_schools->Count(); ++i) {
        QVSchoolConf const* school = SchoolAt(m_schools, i);
        if (!school->VerifyRequested)
            continue;
        XFileSpec folder;
        m_localDB->GetSchoolDBFolder(folder, school->Serial);
        // Opened anew for each requested school and closed at the end of the pass, so the memory
        // budget is held for one school at a time.
        QVLDBSchoolDatabase db(folder, kVerifyMemoryBudget, m_localDB);
        QVLDBVerifier verifier(&db);
        verifier.PutDoCommandString(school->VerifyChecks, school->VerifyLimit);
        if (verifier.VerifyAll(m_progress, school->SISImportFolder)) {
            ILog* log = m_progress != nullptr ? m_progress->Log() : nullptr;
            if (log != nullptr)
                log->WarningF("Verifier found some issues with %s, check your Verify folder.", school->SiteName.Get());
        }
    }
}

// Records are looked up by serial, so an existing one is rewritten in place with the current name
// and vendor rather than added again.
void QVCardDBUpdater::PutSchoolIdentities()
{
    QVDBSchoolTable* table = m_localDB->GetSchoolTable();
    TableOpenForWriting open(table);
    for (uint32_t i = 0; i < m_schools->Count(); ++i) {
        QVSchoolConf* school = SchoolAt(m_schools, i);
        // The link stays in the configuration after the run. When the vendor list yields no
        // default either, the record gets an empty vendor ID.
        if (school->Vendor == nullptr)
            school->Vendor = QVVendor::GetDefaultVendor(*m_vendors);
        std::unique_ptr<QVDBSchool> record(table->FindOrNewByID(school->Serial));
        record->PutName(school->SiteName);
        record->PutVendorID(school->Vendor != nullptr ? school->Vendor->ID : XString());
        table->Put(record.get());
    }
    // Closed explicitly so that an error while closing fails the run; the destructor would drop
    // it.
    open.Close();
}
