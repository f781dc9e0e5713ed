// Test support for the update service launcher: a program folder holding a
// stand-in "Quorvel Update Service", a shell script that writes its
// arguments one per line to a file and then waits until it is stopped (or,
// made with exitAtOnce, fails at once). Header-only; used by *_test.cpp only.
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "qvconnectappinfo.h"
#include "xsystem.h"
#include "xtestfolder.h"

class QVFakeUpdateService {
public:
    explicit QVFakeUpdateService(bool exitAtOnce = false) : m_folder("qvprog")
    {
        std::ofstream script(Program());
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << ArgumentsFile() << ".part'\n"
               << "/bin/mv '" << ArgumentsFile() << ".part' '" << ArgumentsFile() << "'\n";
        if (exitAtOnce)
            script << "exit 1\n";
        else
            script << "while :; do /bin/sleep 0.1; done\n";
        script.close();
        chmod(Program().c_str(), 0700);
        QVConnectAppInfo::ProgramFolder(m_folder.Spec());
    }
    ~QVFakeUpdateService()
    {
        XSystem::KillProcess(XFileSpec(Program().c_str()));
        QVConnectAppInfo::ProgramFolder(XFileSpec());
    }
    QVFakeUpdateService(QVFakeUpdateService const&) = delete;
    QVFakeUpdateService& operator=(QVFakeUpdateService const&) = delete;

    std::string Program() const { return m_folder.File("Quorvel Update Service"); }
    std::string ArgumentsFile() const { return m_folder.File("arguments.txt"); }
    bool Running() const { return XSystem::PID(XFileSpec(Program().c_str())) != 0; }

    // The arguments of the last start, waiting up to two seconds for them;
    // the file is taken away, so the next start writes a new one.
    std::vector<std::string> TakeArguments() const
    {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(ArgumentsFile());
            if (in) {
                std::vector<std::string> lines;
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
                std::remove(ArgumentsFile().c_str());
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    XTestFolder m_folder;
};
