#ifndef ACGREADERSIM_H
#define ACGREADERSIM_H

// Test support: a simulated RFID reader on the master side of a
// pseudo-terminal. The code under test opens the slave (SlavePath()), mapped
// as a device serial port.
//
// The reader listens at one rate: a request counts only while the line's
// speed (tcgetattr on the master, which a pseudo-terminal shares with its
// slave) is that rate; otherwise it hears noise and stays silent. A request
// is what the host wrote until the line has been quiet for a few
// milliseconds (the host writes each request whole). Each request heard is
// logged and answered from a table: a one-time answer queued for it first,
// else its standing answer, else the default answer (silence unless set).
// Answers are raw bytes: Line() and Frame() build the reader's two reply
// forms. The reader's thread ends, and the terminal closes, with the object.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ACGReaderSim {
public:
    // Throws std::runtime_error when no pseudo-terminal can be made.
    explicit ACGReaderSim(int baud);
    ~ACGReaderSim();
    ACGReaderSim(ACGReaderSim const&) = delete;
    ACGReaderSim& operator=(ACGReaderSim const&) = delete;

    std::string const& SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }
    void SetRate(int baud);

    void Answer(std::string const& request, std::string const& reply);
    void AnswerOnce(std::string const& request, std::string const& reply);
    void AnswerOthers(std::string const& reply);
    // Writes bytes to the host at once, whatever the rate.
    void Send(std::string const& bytes);

    // The requests heard so far, oldest first; Clear forgets them.
    std::vector<std::string> Received();
    void ClearReceived();
    // Waits (real time, up to ms) until count requests have been heard.
    bool WaitForRequests(size_t count, int ms);

    // "text" CR LF.
    static std::string Line(std::string const& text);
    // A binary reply frame: 02 00 L data BCC 03, BCC = L XOR the data.
    static std::string Frame(std::vector<uint8_t> const& data);
    // A binary request frame: 02 station n mnemonic data BCC 03.
    static std::string Request(uint8_t station, std::string const& mnemonic, std::vector<uint8_t> const& data = {});

private:
    void Run();
    void Handle(std::string const& request);

    int m_master = -1;
    int m_slave = -1;
    int m_stop[2] = {-1, -1};
    std::string m_slavePath;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_heard;
    int m_baud;
    std::deque<std::pair<std::string, std::string>> m_once;
    std::map<std::string, std::string> m_answers;
    std::string m_otherwise;
    std::vector<std::string> m_received;
};

#endif
