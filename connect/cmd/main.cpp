// Tarsel: the connector's command-line program. A front end starts it with
// single-letter switches and reads its standard output (see qprocesslog.h);
// QVConnectController::RunCommandLine reads the switches and runs one flow.
// The exit status follows QVConnectRun (qvconnectrun.h).
#include <csignal>
#include <cstdio>
#include <memory>

#include "ilog.h"
#include "qprocesslog.h"
#include "qvconnectcontroller.h"
#include "qvconnectrun.h"
#include "xcommandline.h"
#include "xexception.h"

namespace {

void InstallInterruptHandler()
{
    struct sigaction action = {};
    action.sa_handler = QVConnectRun::Interrupt;
    sigemptyset(&action.sa_mask);
    // Reads and writes that SIGINT interrupts go on: the cancel is seen at
    // the next progress report.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    InstallInterruptHandler();

    std::unique_ptr<QVConnectController> controller;
    try {
        controller.reset(new QVConnectController);
    } catch (XException const& e) {
        // Without its folders and local database the connector can't run.
        if (QVConnectController::AppLog != nullptr)
            QVConnectController::AppLog->Write(ILog::kError, e.what());
        else
            fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    int status = 0;
    try {
        XCommandLine commandLine(argc, argv);
        // The command line keeps its own copies of the passwords.
        QVConnectRun::WipePasswordArguments(argc, argv);
        controller->RunCommandLine(commandLine);
        status = QVConnectRun::ExitStatus(QVConnectController::s_qtUI);
    } catch (XException const& e) {
        QVConnectController::AppLog->Write(ILog::kError, e.what());
        status = QVConnectRun::ExitStatus(e, QVConnectController::s_qtUI);
    }
    controller.reset();
    return status;
}
