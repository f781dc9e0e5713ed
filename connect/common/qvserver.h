// QVServer: prepares the update service's folders below the output folder
// and starts the service program "Quorvel Update Service" (beside the
// connector) that serves them to devices:
//
//   <output>/qvserver/          the service's root
//   <output>/qvserver/<user ID>/ the packed card database of that user
//
// The user ID names a folder that is emptied, so an ID that could name
// anything else (empty, "." or "..", holding '/' or NUL) is refused before a
// path is made from it. The service is started from an argument vector with
// an empty environment, never through a shell, so every value reaches it as
// exactly one argument. Its log goes to the application-data folder.
#pragma once

#include <sys/types.h>

#include "xfilespec.h"
#include "xstring.h"

class ILog;
class QVUser;
class XVector;

class QVServer {
public:
    // root := the output folder + "qvserver". The user is not owned.
    QVServer(QVUser const* user, XFileSpec const& outputFolder, XString const& tag, XString const& ports);
    virtual ~QVServer();

    // Creates the root, stops a running service and sets the folder to the
    // user's folder below the root, created or emptied.
    void Init(XFileSpec& folder);
    // Starts the service with its arguments; the log may be null.
    void Run(ILog* log);

    // Starts the program with the list as its arguments, each entry one
    // argument, values without the quotes QuoteParam put round them.
    virtual void Execute(XFileSpec const& program, XVector const& arguments);
    // Ends every running copy of the service program and waits for them.
    virtual void Stop();
    // The text between two double quotes.
    virtual XString QuoteParam(XString const& text) const;

    // The state of the "Bonjour Service"; no flow asks. On this platform
    // the system knows no such service.
    bool CheckForBonjour(XString& message);

    // The entries joined by single blanks: what the log shows.
    static XString ParamStr(XVector const& arguments);
    // "Quorvel Update Service.exe.log.noindex" in the application-data folder.
    static XFileSpec LogFile();

    XFileSpec const& Root() const { return m_root; }

private:
    QVServer(QVServer const&) = delete;
    QVServer& operator=(QVServer const&) = delete;

    QVUser const* m_user;
    XString m_userID;
    XFileSpec m_root;
    XString m_tag;
    XString m_ports;
    pid_t m_pid;  // the service started by Execute, 0 before
};
