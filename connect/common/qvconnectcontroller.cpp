#include "qvconnectcontroller.h"

#include "iprogress.h"
#include "qprocesslog.h"
#include "qvconnectappinfo.h"
#include "qvldbdatabase.h"
#include "qvsis.h"
#include "qvvendor.h"
#include "xappinfo.h"

#if __has_include("qvschoolconf.h")
#include "qvschoolconf.h"
#define QV_HAS_SCHOOLCONF 1
#endif

QVConnectController* QVConnectController::Instance = nullptr;
QProcessLog* QVConnectController::AppLog = nullptr;
IProgress* QVConnectController::Progress = nullptr;
QVLDBDatabase* QVConnectController::LocalDB = nullptr;
bool QVConnectController::s_qtUI = false;
XVector QVConnectController::Users(5);
XVector QVConnectController::Vendors(5);
XVector QVConnectController::SISes(5);
XVector QVConnectController::Schools(5);
XVector QVConnectController::Products(5);
XFileSpec QVConnectController::TestPhoto;

namespace {

uint32_t const kLocalDBBudget = 200000000;

}  // namespace

QVConnectController::QVConnectController() {
    Instance = this;
    QVConnectAppInfo::Initialize();
    AppLog = new QProcessLog();
    XAppInfo::InitDataFolder(XString("SOFTWARE\\Halvern Software\\Quorvel Daruvaz"), XString());
    AppLog->Write(ILog::kProgress, "Loading local database.");
    LocalDB = new QVLDBDatabase(QVConnectAppInfo::GetLocalDBFolder(), kLocalDBBudget, nullptr);
    AppLog->Write(ILog::kProgress, "Loaded local database.");
}

QVConnectController::~QVConnectController() {
    delete LocalDB;
    LocalDB = nullptr;
    QVSIS::DeleteAll(SISes);
    QVVendor::DeleteAll(Vendors);
    delete AppLog;
    AppLog = nullptr;
    Instance = nullptr;
}

void QVConnectController::sigint(int) {
    IProgress* progress = Progress;
    if (progress != nullptr) progress->Cancel();
}

#ifdef QV_HAS_SCHOOLCONF
void QVConnectController::BroadcastSchoolChange(QVSchoolConf const* school, char const* message) {
    if (school == nullptr) return;
    QProcessLog::SchoolLine(s_qtUI, school->Serial.Get(), message);
}
#endif
