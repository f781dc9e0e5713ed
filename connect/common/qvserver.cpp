#include "qvserver.h"

#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>

#include "ilog.h"
#include "qvconnectappinfo.h"
#include "qvdbschoolfolder.h"
#include "qvuser.h"
#include "xappinfo.h"
#include "xdatetime.h"
#include "xexception.h"
#include "xposixspawn.h"
#include "xsystem.h"
#include "xvector.h"

namespace {

char const kRootFolderName[] = "qvserver";
char const kLogFileName[] = "Quorvel Update Service.exe.log.noindex";

// How long Run gives a freshly started service to fail at once (for
// example on a port in use) before the flow looks for its process, and how
// long Stop waits for stopped copies to go.
int const kStartGraceMs = 400;
int const kStopWaitMs = 5000;
int const kPollMs = 20;

void Sleep(int ms)
{
    timespec const pause = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Owns the XString entries of an argument list.
struct ArgumentList {
    XVector list{5};
    ~ArgumentList() { XString::DeleteArray(list); }
    void Add(char const* name, XString const& value)
    {
        list.Append(new XString(name));
        list.Append(new XString(value));
    }
};

}  // namespace

QVServer::QVServer(QVUser const* user, XFileSpec const& outputFolder, XString const& tag, XString const& ports)
    : m_user(user), m_userID(user != nullptr ? user->ID : XString()), m_root(outputFolder), m_tag(tag),
      m_ports(ports), m_pid(0)
{
    if (!m_root.IsNull())
        m_root.AppendFolder(kRootFolderName);
}

QVServer::~QVServer() = default;

void QVServer::Init(XFileSpec& folder)
{
    // The user's folder is emptied below: its name must name nothing else.
    if (!QVDBSchoolFolder::IsValidID(m_userID))
        XException::ThrowFHelper(0, "Invalid user account id: %s", m_userID.Get());
    if (!m_root.Exists())
        m_root.Create();
    Stop();
    folder = m_root;
    folder.AppendFolder(m_userID);
    if (!folder.Exists())
        folder.Create();
    else
        folder.DeleteFolderContents();
}

XFileSpec QVServer::LogFile()
{
    XFileSpec file(XAppInfo::s_appDataFolder);
    file.FileName(kLogFileName);
    return file;
}

void QVServer::Run(ILog* log)
{
    if (log != nullptr)
        log->Write(ILog::kProgress, "Starting server...");
    XString root(m_root.Path());
    if (root.Length() != 0 && root.Get()[root.Length() - 1] == '/')
        root = root.UpToPos(root.Length() - 1);

    ArgumentList arguments;
    if (root.Length() != 0)
        arguments.Add("-root", QuoteParam(root));
    if (m_userID.Length() != 0)
        arguments.Add("-directory", QuoteParam(m_userID));
    if (m_tag.Length() != 0)
        arguments.Add("-tag", QuoteParam(m_tag));
    XString const name = m_user != nullptr ? m_user->Name : XString();
    if (name.Length() != 0)
        arguments.Add("-user", QuoteParam(name));
    arguments.Add("-date", QuoteParam(XDateTime::Now().ToSqlite()));
    arguments.Add("-logfile", QuoteParam(XString(LogFile().Path())));
    if (m_ports.Length() != 0)
        arguments.Add("-ports", QuoteParam(m_ports));

    if (log != nullptr)
        log->WriteF(ILog::kDebug, "Server parameters: %s", ParamStr(arguments.list).Get());
    Execute(QVConnectAppInfo::GetQVServerSpec(), arguments.list);
    if (log != nullptr)
        log->Write(ILog::kProgress, "Server started...");
}

void QVServer::Execute(XFileSpec const& program, XVector const& arguments)
{
    std::vector<std::string> argv;
    argv.emplace_back(program.Path());
    for (uint32_t i = 0; i < arguments.Count(); ++i) {
        XString const& entry = *static_cast<XString const*>(arguments.Get(i));
        char const* text = entry.Get();
        uint32_t length = entry.Length();
        if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
            ++text;
            length -= 2;
        }
        argv.emplace_back(text, length);
    }
    pid_t pid = 0;
    int const error = XPosixSpawn::Spawn(program.Path(), argv, std::vector<std::string>(), &pid);
    if (error != 0)
        XException::ThrowFHelper(error, "Error launching application. %s", program.Path());
    m_pid = pid;
    // A service that can't serve (a port in use, a folder it can't open)
    // ends at once; it is collected here so that no process of it is left
    // for the flow's check to find.
    for (int waited = 0; waited < kStartGraceMs; waited += kPollMs) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            break;
        Sleep(kPollMs);
    }
}

void QVServer::Stop()
{
    XFileSpec const program = QVConnectAppInfo::GetQVServerSpec();
    XSystem::KillProcess(program);
    // The next copy needs the ports the stopped one still holds.
    for (int waited = 0; waited < kStopWaitMs && XSystem::PID(program) != 0; waited += kPollMs)
        Sleep(kPollMs);
}

XString QVServer::QuoteParam(XString const& text) const
{
    XString quoted("\"");
    quoted += text;
    quoted += "\"";
    return quoted;
}

bool QVServer::CheckForBonjour(XString& message)
{
    switch (XSystem::ServiceStatus("Bonjour Service")) {
    case 0:
        message = "Bonjour service does not exist.  Please install Bonjour.";
        return false;
    case 1:
        message = "Bonjour service is not started.  Please start Bonjour from Services in the Control Panel.";
        return false;
    case 2:
        message = "Bonjour service is starting.";
        return true;
    case 3:
        message = "Bonjour service is running.";
        return true;
    default:
        message = "Bonjour Service not running in known configuration.";
        return false;
    }
}

XString QVServer::ParamStr(XVector const& arguments)
{
    XString text;
    for (uint32_t i = 0; i < arguments.Count(); ++i) {
        if (text.Length() != 0)
            text += " ";
        text += *static_cast<XString const*>(arguments.Get(i));
    }
    return text;
}
