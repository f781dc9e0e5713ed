// QVConnectController::RunCommandLine: the debug commands may end the run
// with an XException that reaches main; after them every XException is
// written to the run's log and ends the run (QVConnectRun).
#include "ilog.h"
#include "qprocesslog.h"
#include "qvconnectcontroller.h"
#include "qvconnectrun.h"
#include "xexception.h"

void QVConnectController::RunCommandLine(XCommandLine& commandLine)
{
    QVConnectRun::ResetOutcome();
    QVConnectRun run(*this, commandLine);
    if (!run.FirstStage())
        return;
    try {
        run.SecondStage();
    } catch (XException const& e) {
        AppLog->Write(ILog::kError, e.what());
        QVConnectRun::Failed();
    }
}
