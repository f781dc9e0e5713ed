// "Quorvel Update Service": serves a folder read-only over HTTP until it
// gets SIGTERM or SIGINT. See qvupdateservice.h for its arguments.
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qvupdateservice.h"

namespace {

// The service's log: the -logfile file, else standard error.
FILE* g_log = stderr;
// Set once in main before the first daemon starts and closed after the last has stopped, so the
// daemons' threads only read it.
int g_rootFd = -1;

void Log(char const* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes after every line, so a line is not left in the buffer if the process is killed later.
void Log(char const* format, ...)
{
    time_t const now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    fprintf(g_log, "%s ", stamp);
    va_list args;
    va_start(args, format);
    vfprintf(g_log, format, args);
    va_end(args);
    fputs("\r\n", g_log);
    fflush(g_log);
}

// The request path as the log shows it: control characters become '?', so
// a request can't forge a log line.
std::string Printable(char const* url)
{
    // libmicrohttpd passes the path already percent-decoded, so "/a%0Ab" arrives with a real line
    // feed and is logged as "/a?b". The unsigned cast keeps bytes from 0x80 up, such as UTF-8
    // letters, which a signed char would put below 0x20.
    std::string text(url);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

// The text is neither copied nor freed (MHD_RESPMEM_PERSISTENT), so it must outlive the response;
// the callers pass string literals.
MHD_Result Answer(MHD_Connection* connection, unsigned int status, char const* text)
{
    MHD_Response* response =
        MHD_create_response_from_buffer(strlen(text), const_cast<char*>(text), MHD_RESPMEM_PERSISTENT);
    if (response == nullptr)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain");
    MHD_Result const result = MHD_queue_response(connection, status, response);
    // Drops only this function's reference; a queued response is kept by libmicrohttpd until it
    // has been sent.
    MHD_destroy_response(response);
    return result;
}

// Called at least twice for a request that gets an answer, on the threads of the daemons that
// Listen starts. The state pointer carries the phase between calls, and returning MHD_NO closes
// the connection without a reply.
MHD_Result HandleRequest(void*, MHD_Connection* connection, char const* url, char const* method, char const*,
                         char const*, size_t* uploadSize, void** state)
{
    // The first call for a request only announces it.
    static int announced;
    // The address of the static serves as the mark; its value is never used.
    if (*state != &announced) {
        *state = &announced;
        return MHD_YES;
    }
    *state = nullptr;
    bool const head = strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
    if (!head && strcmp(method, MHD_HTTP_METHOD_GET) != 0) {
        // The method here is whatever the client sent, hence Printable; further down it can only
        // be GET or HEAD.
        Log("%s %s 405", Printable(method).c_str(), Printable(url).c_str());
        return Answer(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "Method not allowed.\n");
    }
    if (*uploadSize != 0)
        return MHD_NO;
    int const fd = QVUpdateService::OpenBelow(g_rootFd, url);
    // errno still holds OpenBelow's reason and has to be read before Log can change it. EACCES
    // becomes 403; any other reason, such as a folder (EISDIR) or a missing name (ENOENT), becomes
    // 404.
    if (fd < 0) {
        unsigned int const status = errno == EACCES ? MHD_HTTP_FORBIDDEN : MHD_HTTP_NOT_FOUND;
        Log("%s %s %u", method, Printable(url).c_str(), status);
        return Answer(connection, status, status == MHD_HTTP_FORBIDDEN ? "Forbidden.\n" : "Not found.\n");
    }
    struct stat info;
    fstat(fd, &info);
    // The response takes over fd and closes it when it is destroyed, so only the failure branch
    // closes it here. HEAD gets the same response, and libmicrohttpd leaves out the body.
    MHD_Response* response = MHD_create_response_from_fd(static_cast<uint64_t>(info.st_size), fd);
    if (response == nullptr) {
        close(fd);
        return MHD_NO;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, QVUpdateService::ContentType(url));
    MHD_Result const result = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    Log("%s %s 200 %lld", method, Printable(url).c_str(), static_cast<long long>(info.st_size));
    return result;
}

MHD_Daemon* Listen(QVUpdateServiceListen const& listen)
{
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(listen.port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // An empty address keeps INADDR_ANY. The result needs no check, since ParsePorts has already
    // put every non-empty address through the same conversion.
    if (!listen.address.empty())
        inet_pton(AF_INET, listen.address.c_str(), &address.sin_addr);
    // Each daemon runs its own polling thread, so this returns at once. Idle connections end after
    // 30 seconds, and the limit of 64 connections holds for each daemon, not for the whole
    // service.
    return MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, listen.port, nullptr, nullptr, HandleRequest, nullptr,
                            MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
                            MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_CONNECTION_LIMIT, 64u, MHD_OPTION_END);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> const args(argv + (argc > 0 ? 1 : 0), argv + argc);
    QVUpdateServiceOptions options;
    std::string error;
    // The result is acted on only after the log is open, so that a refusal reaches the log file.
    // If parsing stops before it gets to -logfile, the message goes to standard error.
    bool const parsed = QVUpdateService::ParseArguments(args, options, error);
    if (!options.logFile.empty()) {
        int const fd = open(options.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        FILE* file = fd >= 0 ? fdopen(fd, "a") : nullptr;
        if (file == nullptr) {
            fprintf(stderr, "Can't open the log file %s: %s\n", options.logFile.c_str(), strerror(errno));
            return 1;
        }
        g_log = file;
        // The service outlives the connector that started it: it lets go of
        // the connector's standard streams, so that a front end reading the
        // connector's output to its end is not held up by the service.
        int const null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            for (int fd = 0; fd <= 2; ++fd)
                dup2(null, fd);
            close(null);
        }
    }
    if (!parsed) {
        Log("Not started: %s", error.c_str());
        return 2;
    }
    // Requests are resolved from this descriptor, not from the path, so renaming the folder later
    // doesn't change what is served.
    g_rootFd = open(options.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_rootFd < 0) {
        Log("Not started: can't open the folder %s: %s", options.root.c_str(), strerror(errno));
        return 1;
    }

    // SIGTERM and SIGINT are taken by sigwait below; the daemons' threads
    // inherit the blocked mask. A client that goes away must not end us.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    // This has to come before the first Listen: a thread started with the signals unblocked could
    // take SIGTERM and end the process without the orderly stop below.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::vector<MHD_Daemon*> daemons;
    for (QVUpdateServiceListen const& listen : options.listen) {
        MHD_Daemon* daemon = Listen(listen);
        if (daemon == nullptr) {
            Log("Not started: can't listen on %s:%u.", listen.address.empty() ? "*" : listen.address.c_str(),
                listen.port);
            for (MHD_Daemon* started : daemons)
                MHD_stop_daemon(started);
            return 1;
        }
        daemons.push_back(daemon);
        Log("Listening on %s:%u.", listen.address.empty() ? "*" : listen.address.c_str(), listen.port);
    }
    // The directory, tag, user and date are only logged here; what is served depends on the root
    // and the listen list alone.
    Log("Serving %s (directory \"%s\", tag \"%s\", user \"%s\", date %s).", options.root.c_str(),
        options.directory.c_str(), options.tag.c_str(), options.user.c_str(), options.date.c_str());

    int received = 0;
    sigwait(&stops, &received);
    // The daemons stop before the folder and the log are closed, because their threads use both
    // while answering.
    for (MHD_Daemon* daemon : daemons)
        MHD_stop_daemon(daemon);
    close(g_rootFd);
    Log("Stopped by signal %d.", received);
    if (g_log != stderr)
        fclose(g_log);
    return 0;
}
