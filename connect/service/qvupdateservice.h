// QVUpdateService: the "Quorvel Update Service" program's logic. The
// service serves one folder, read-only, over HTTP to the devices that fetch
// their card database from it; the connector starts it with its argument
// list and stops it with SIGTERM.
//
//   Quorvel Update Service -root <folder> [-directory <user folder>]
//       [-tag <tag>] [-user <name>] [-date <YYYY-MM-DDTHH:NN:SS>]
//       [-logfile <file>] [-ports <list>]
//
// Every option is one argument followed by its value as one argument. The
// port list holds entries separated by commas or blanks, each a port number
// or an IPv4 address, a colon and a port ("127.0.0.1:8080"); a bare port
// listens on every interface. Without -ports the service listens on 8080.
//
// With -logfile the service writes its log there and lets go of its standard
// streams (they become /dev/null), since it outlives the connector whose
// output a front end reads to its end; a log file it can't open ends it.
//
// Only GET and HEAD are answered, only for regular files below the root:
// every component of the request path is opened below the one before it
// without following a symbolic link, and "." and ".." are refused, so no
// request reaches a file outside the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct QVUpdateServiceListen {
    std::string address;  // IPv4 dotted form; empty for every interface
    uint16_t port = 0;
};

struct QVUpdateServiceOptions {
    std::string root;
    std::string directory;
    std::string tag;
    std::string user;
    std::string date;
    std::string logFile;
    std::vector<QVUpdateServiceListen> listen;
};

class QVUpdateService {
public:
    enum : uint16_t { kDefaultPort = 8080 };

    // Reads the arguments (without the program name). False with a message
    // for a missing value, a missing -root or a port list that can't be read.
    static bool ParseArguments(std::vector<std::string> const& args, QVUpdateServiceOptions& options,
                               std::string& error);
    // Reads a port list; an empty list gives the default port.
    static bool ParsePorts(std::string const& text, std::vector<QVUpdateServiceListen>& listen,
                           std::string& error);

    // Opens the regular file that the request path names below the folder
    // open as rootFd; -1 with errno set when there is none or the path
    // leaves the folder (EACCES) or names something else than a file.
    static int OpenBelow(int rootFd, char const* requestPath);

    // The content type sent for a file name.
    static char const* ContentType(char const* name);
};
