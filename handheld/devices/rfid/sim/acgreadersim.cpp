// The simulated reader's thread: reads requests from the master side and
// answers them from the table.

#include "acgreadersim.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

// The quiet time that ends a request.
constexpr int kQuietMs = 3;

// Maps a plain rate to its termios constant, since Handle compares it with what cfgetospeed
// reports. A rate outside the list gives B0, which matches no line running at a listed speed, so
// the reader then stays silent.
speed_t SpeedCode(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

// Loops because write may take only part of the bytes. An interrupted call is retried; another
// failure drops the rest without a report. Empty bytes write nothing, which is how an empty answer
// becomes silence.
void WriteAll(int fd, std::string const& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

}  // namespace

ACGReaderSim::ACGReaderSim(int baud) : m_baud(baud)
{
    char name[128] = {};
    struct termios tio = {};
    // Raw mode lets frame bytes such as 02, 03, CR and LF pass unchanged, with no echo or line
    // buffering.
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // A speed the host never uses, so that a test sees the host set its own.
    cfsetispeed(&tio, B1200);
    cfsetospeed(&tio, B1200);
    // The slave end stays open here for the object's life: on Linux the master reports a hang-up
    // once the last slave descriptor closes, and Run's poll would then keep returning at once
    // between two opens by the host.
    if (openpty(&m_master, &m_slave, name, &tio, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = name;
    // A constructor that throws gets no destructor call, so both terminal ends are closed by hand
    // on failure.
    if (pipe2(m_stop, O_CLOEXEC) != 0) {
        close(m_master);
        close(m_slave);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    // Started last, because Run uses the descriptors set above.
    m_thread = std::thread(&ACGReaderSim::Run, this);
}

// The byte in the pipe wakes Run even from an endless poll. The join must come before the closes,
// or the thread could poll descriptors that are gone. A request still being collected is dropped.
ACGReaderSim::~ACGReaderSim()
{
    char const stop = 1;
    (void)!write(m_stop[1], &stop, 1);
    m_thread.join();
    close(m_stop[0]);
    close(m_stop[1]);
    close(m_master);
    close(m_slave);
}

void ACGReaderSim::SetRate(int baud)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_baud = baud;
}

void ACGReaderSim::Answer(std::string const& request, std::string const& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[request] = reply;
}

// Entries queued for the same request are used up in the order they were added.
void ACGReaderSim::AnswerOnce(std::string const& request, std::string const& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_once.emplace_back(request, reply);
}

void ACGReaderSim::AnswerOthers(std::string const& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_otherwise = reply;
}

void ACGReaderSim::Send(std::string const& bytes)
{
    WriteAll(m_master, bytes);
}

std::vector<std::string> ACGReaderSim::Received()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void ACGReaderSim::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

// Counts what is in the log since the last ClearReceived, so it returns at once when enough is
// there already. Handle notifies before it writes the reply, so true does not mean the answer has
// been sent.
bool ACGReaderSim::WaitForRequests(size_t count, int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_heard.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_received.size() >= count; });
}

std::string ACGReaderSim::Line(std::string const& text)
{
    return text + "\r\n";
}

// 02, second, the body's length, the body, the check (second ^ length ^
// body), 03.
static std::string Framed(uint8_t second, std::string const& body)
{
    // For example, Frame({0x41, 0x42}) starts with 0 ^ 2 = 02, then 43, then 01, giving 02 00 02
    // 41 42 01 03. The length is a single byte, so a body must not exceed 255 bytes.
    uint8_t bcc = second ^ uint8_t(body.size());
    for (char c : body)
        bcc ^= uint8_t(c);
    return std::string{'\x02', char(second), char(uint8_t(body.size()))} + body + char(bcc) + '\x03';
}

std::string ACGReaderSim::Frame(std::vector<uint8_t> const& data)
{
    return Framed(0, std::string(data.begin(), data.end()));
}

std::string ACGReaderSim::Request(uint8_t station, std::string const& mnemonic, std::vector<uint8_t> const& data)
{
    return Framed(station, mnemonic + std::string(data.begin(), data.end()));
}

void ACGReaderSim::Run()
{
    std::string request;
    for (;;) {
        struct pollfd p[2] = {{m_master, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // With nothing collected it waits without limit; otherwise each new piece restarts the
        // quiet time, and a timeout means the request is complete.
        int const r = poll(p, 2, request.empty() ? -1 : kQuietMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (p[1].revents & POLLIN))
            return;
        if (r == 0) {
            Handle(request);
            request.clear();
            continue;
        }
        if (p[0].revents & POLLIN) {
            char buf[1024];
            ssize_t n = read(m_master, buf, sizeof buf);
            if (n > 0)
                request.append(buf, size_t(n));
        }
    }
}

void ACGReaderSim::Handle(std::string const& request)
{
    struct termios tio;
    std::string reply;
    {
        // The lock covers the log and the choice of answer only. The reply is written after its
        // release, so a blocked write cannot hold up a test calling Answer or Received.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (tcgetattr(m_master, &tio) != 0 || cfgetospeed(&tio) != SpeedCode(m_baud))
            return;  // noise at another rate
        m_received.push_back(request);
        m_heard.notify_all();
        auto once = m_once.begin();
        // Searches the whole queue, not just its front, so one-time answers for other requests
        // stay queued.
        while (once != m_once.end() && once->first != request)
            ++once;
        if (once != m_once.end()) {
            reply = once->second;
            m_once.erase(once);
        } else {
            auto it = m_answers.find(request);
            reply = it != m_answers.end() ? it->second : m_otherwise;
        }
    }
    WriteAll(m_master, reply);
}
