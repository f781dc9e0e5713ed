// Program runs: the device started from the environment and the script
// runner that feeds the program at its idle moments.

#include "wcescript.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "wcedriver.h"
#include "wceinternal.h"
#include "wceshell.h"

namespace {

// The virtual keys a script may name (without VK_).
struct KeyName {
    char const* name;
    int key;
};
// Compared exactly, so in capitals. A key not listed is given by its number, such as 65 for the
// letter A.
KeyName const kKeyNames[] = {
    {"BACK", VK_BACK},   {"TAB", VK_TAB},       {"RETURN", VK_RETURN}, {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL}, {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE}, {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},   {"END", VK_END},       {"HOME", VK_HOME},     {"LEFT", VK_LEFT},
    {"UP", VK_UP},       {"RIGHT", VK_RIGHT},   {"DOWN", VK_DOWN},     {"DELETE", VK_DELETE},
    {"F1", 112},         {"F2", 113},           {"F3", 114},           {"F4", 115},
    {"F5", 116},         {"F6", 117},           {"F7", 118},           {"F8", 119},
    {"F9", 120},         {"F10", 121},          {"F11", 122},          {"F12", 123},
};

// Carries the message alone; Step puts the script's path and line number before it.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(std::string const& what) : std::runtime_error(what) {}
};

// A word or a quoted text of a line.
struct Word {
    std::string text;
    bool quoted = false;
};

// Blanks part the words, and a quoted text is one word even when it is empty or holds blanks: menu
// "File" "Say \"hi\"" gives menu, File and Say "hi".
std::vector<Word> SplitLine(std::string const& line)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char const c = line[i];
        // The carriage return counts as a blank because getline removes only the line feed of a CR
        // LF ending.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Word w;
        if (c == '"') {
            w.quoted = true;
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                // The character after a backslash is taken as it stands, so \" is a quote and \n
                // is the letter n, no line break.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w.text += line[++i];
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    w.text += line[i];
                }
            }
            if (!closed)
                throw ScriptError("a text without its closing quote");
        } else {
            // A quote inside an unquoted word is an ordinary character; it opens a text only at
            // the start of a word.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.text += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

// Takes decimal digits with an optional minus and no plus. Twelve characters at most always fit a
// long long, so stoll cannot overflow. The value is also set when it lies outside the range, so
// only the result tells whether it may be used.
bool ParseInt(std::string const& text, long long low, long long high, long long& value)
{
    if (text.empty() || text.size() > 12)
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    // A lone "-" would make stoll throw.
    if (i == text.size())
        return false;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    value = std::stoll(text);
    return value >= low && value <= high;
}

// The throwing form of ParseInt for command arguments: softkey 3 ends in the message softkey: "3"
// is no number from 1 to 2.
long long Int(std::string const& command, std::string const& text, long long low, long long high)
{
    long long value = 0;
    if (!ParseInt(text, low, high, value))
        throw ScriptError(command + ": \"" + text + "\" is no number from " + std::to_string(low) + " to " +
                          std::to_string(high));
    return value;
}

int KeyOf(std::string const& command, std::string const& text)
{
    long long value;
    // Numbers come first, so "8" is key code 8 and not the digit key. One out of range, such as
    // 300, goes on to the names and fails there.
    if (ParseInt(text, 1, 255, value))
        return int(value);
    for (KeyName const& k : kKeyNames)
        if (text == k.name)
            return k.key;
    throw ScriptError(command + ": no key \"" + text + "\"");
}

std::u16string Wide(std::string const& command, std::string const& text)
{
    std::u16string wide;
    if (!wce::FromUtf8(text, wide))
        throw ScriptError(command + ": the text is not UTF-8");
    return wide;
}

// The topmost shown window with an id, searching the windows in the order
// the pen finds them.
HWND ShownWithId(std::vector<HWND> const& windows, int id)
{
    for (HWND handle : windows) {
        wce::Window* w = wce::FindWindowOf(handle);
        // A hidden window also rules out its children, since the search does not go down into it.
        if (w == nullptr || !w->visible)
            continue;
        // Only a window with a parent can match; a top-level window is passed over but its
        // children are searched. A match is returned before its own children are looked at, so the
        // outer of two windows with the same id wins.
        if (w->id == id && w->parent)
            return handle;
        if (HWND inner = ShownWithId(w->children, id))
            return inner;
    }
    return nullptr;
}

// Makes each folder on the way, outermost first: out/a/b.txt makes out, then out/a. The search
// starts at 1 so that a leading slash gives no empty name. Results are not looked at: a folder
// that exists already fails here too, and a real failure shows when the file is written.
void MakeParentFolders(std::string const& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);
}

void WriteFile(std::string const& command, std::string const& path, std::string const& text)
{
    MakeParentFolders(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, because buffered text may fail to reach the disk only then.
    out.close();
    if (!out)
        throw ScriptError(command + ": cannot write " + path);
}

// Runs one script. The device calls Step at idle moments, and each call does one thing at most, so
// the program handles a line's input before the next line runs. The run ends through Finish, at
// the last line, at quit or at an error, and ExitCode then turns the outcome into the process's
// code.
class ScriptRunner {
public:
    ScriptRunner(std::string const& path, std::vector<std::string> lines) : m_path(path), m_lines(std::move(lines))
    {
    }

    // One idle moment: the second half of the last line, else the next line.
    void Step()
    {
        // Lets ExitCode tell a script that was under way from one that never had an idle moment.
        m_started = true;
        if (m_pending) {
            // Taken out and cleared before it is called: a moved-from function has no defined
            // state, and the call may leave a new second half.
            auto pending = std::move(m_pending);
            m_pending = nullptr;
            pending();
            return;
        }
        if (m_done)
            return;
        // Blank lines use up no idle moment.
        while (m_next < m_lines.size() && Blank(m_lines[m_next]))
            ++m_next;
        if (m_next >= m_lines.size()) {
            Finish();
            return;
        }
        // Counted from 1 for messages. m_next moves on before the line runs, so a program that
        // ends during this line is not reported as having missed it.
        size_t const number = ++m_next;
        try {
            Run(SplitLine(m_lines[number - 1]));
        } catch (std::exception const& e) {
            // Any standard exception from a line ends the script, not just a ScriptError; the
            // lines after it are not run.
            std::fprintf(stderr, "%s:%zu: %s\n", m_path.c_str(), number, e.what());
            std::fflush(stderr);
            m_failed = true;
            Finish();
        }
    }

    int ExitCode(int programExitCode)
    {
        if (m_failed)
            return 3;
        if (m_started && !m_done) {
            size_t line = m_next;
            while (line < m_lines.size() && Blank(m_lines[line]))
                ++line;
            if (line < m_lines.size()) {
                std::fprintf(stderr, "%s:%zu: the program ended before this line\n", m_path.c_str(), line + 1);
                return 3;
            }
        }
        return programExitCode;
    }

private:
    static bool Blank(std::string const& line)
    {
        return line.find_first_not_of(" \t\r") == std::string::npos;
    }

    void Finish()
    {
        // Set first, so that an idle moment that comes while the windows close runs no further
        // line.
        m_done = true;
        wce::CloseTopLevelWindows();
    }

    // n counts the arguments without the command itself.
    void Expect(std::vector<Word> const& w, size_t n, char const* usage)
    {
        if (w.size() != n + 1)
            throw ScriptError(w[0].text + ": " + usage + " expected");
    }

    // The point of "X Y" or "@ID [DX DY]" starting at word 1.
    POINT PointOf(std::vector<Word> const& w)
    {
        std::string const& command = w[0].text;
        // For a window from (10, 20) to (50, 40), @ID alone gives its centre (30, 30), and @ID 3 4
        // gives (13, 24), counted from its left top corner.
        if (w.size() >= 2 && !w[1].text.empty() && w[1].text[0] == '@') {
            if (w.size() != 2 && w.size() != 4)
                throw ScriptError(command + ": @ID [DX DY] expected");
            int const id = int(Int(command, w[1].text.substr(1), -32768, 65535));
            wce::UserState* user = wce::User();
            std::vector<HWND> const tops(user->topLevel.rbegin(), user->topLevel.rend());  // the top first
            HWND target = ShownWithId(tops, id);
            if (target == nullptr)
                throw ScriptError(command + ": no shown window with id " + std::to_string(id));
            RECT r;
            GetWindowRect(target, &r);
            if (w.size() == 4)
                return POINT{r.left + int(Int(command, w[2].text, -32768, 32767)),
                             r.top + int(Int(command, w[3].text, -32768, 32767))};
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        Expect(w, 2, "X Y");
        return POINT{int(Int(command, w[1].text, -32768, 32767)), int(Int(command, w[2].text, -32768, 32767))};
    }

    // Carries out one line. The number of words is checked before a command acts, and a wrong line
    // throws, which Step turns into the end of the script.
    void Run(std::vector<Word> const& w)
    {
        if (w.empty())
            return;
        std::string const& command = w[0].text;
        if (command == "tap" || command == "down" || command == "move" || command == "up") {
            POINT const p = PointOf(w);
            if (command == "tap") {
                // The release comes at the next idle moment, once the press
                // has been handled (it may have taken the capture).
                wce::PostPen(WM_LBUTTONDOWN, p.x, p.y);
                // The point is copied into the function, which outlives this call. The release
                // therefore falls where the press did, even if the window has moved since.
                m_pending = [p] { wce::PostPen(WM_LBUTTONUP, p.x, p.y); };
            } else {
                wce::PostPen(command == "down" ? WM_LBUTTONDOWN : command == "move" ? WM_MOUSEMOVE : WM_LBUTTONUP,
                             p.x, p.y);
            }
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            Expect(w, 1, "a key");
            int const key = KeyOf(command, w[1].text);
            // "key" is a press now and a release at the next idle moment; "keydown" leaves the key
            // down until the script sends "keyup".
            if (command == "keyup") {
                wce::PostKey(WM_KEYUP, key);
            } else {
                wce::PostKey(WM_KEYDOWN, key);
                if (command == "key")
                    m_pending = [key] { wce::PostKey(WM_KEYUP, key); };
            }
        } else if (command == "softkey") {
            Expect(w, 1, "a soft key number");
            wce::PostSoftKey(int(Int(command, w[1].text, 1, 2)));
        } else if (command == "menu") {
            Expect(w, 2, "\"BUTTON\" \"ITEM\"");
            wce::PostMenuCommand(Wide(command, w[1].text), Wide(command, w[2].text));
        } else if (command == "type") {
            Expect(w, 1, "\"TEXT\"");
            wce::PostChars(Wide(command, w[1].text));
        } else if (command == "wait") {
            Expect(w, 1, "milliseconds");
            // Does not sleep: the simulated clock jumps ahead, by a day (86400000 ms) at most in
            // one line.
            MoveClock(DWORD(Int(command, w[1].text, 0, 86400000)));
        } else if (command == "answer") {
            Expect(w, 1, "a button code");
            WCEDriver::AnswerMessageBox(int(Int(command, w[1].text, 0, 65535)));
        } else if (command == "card") {
            if (w.size() == 4 && w[3].text != "ro")
                throw ScriptError("card: NAME DIR [ro] expected");
            if (w.size() != 3 && w.size() != 4)
                throw ScriptError("card: NAME DIR [ro] expected");
            // The fourth word can only be "ro" here, so its presence alone makes the card
            // read-only.
            WCEDevice::InsertCard(w[1].text, w[2].text, w.size() == 4);
        } else if (command == "remove") {
            Expect(w, 1, "a card name");
            WCEDevice::RemoveCard(w[1].text);
        } else if (command == "expect") {
            Expect(w, 1, "\"TEXT\"");
            ExpectText(w[1].text);
        } else if (command == "screenshot") {
            Expect(w, 1, "a file");
            MakeParentFolders(w[1].text);
            WCEDriver::Screenshot(w[1].text);
        } else if (command == "tree") {
            Expect(w, 1, "a file");
            WriteFile(command, w[1].text, WCEDriver::WindowTree());
        } else if (command == "journal") {
            Expect(w, 1, "a file");
            // The three journals follow one another, each line marked with its kind; the order of
            // events between them is not kept.
            std::string text;
            for (std::string const& line : WCEDriver::ShellJournal())
                text += "shell\t" + line + "\n";
            for (std::string const& line : WCEDevice::ProcessJournal())
                text += "process\t" + line + "\n";
            for (std::string const& line : WCEDriver::TextJournal())
                text += "text\t" + line + "\n";
            WriteFile(command, w[1].text, text);
        } else if (command == "quit") {
            Expect(w, 0, "nothing");
            Finish();
        } else {
            throw ScriptError("unknown command \"" + command + "\"");
        }
    }

    static void MoveClock(DWORD milliseconds)
    {
        wce::Device* device = wce::CurrentDevice();
        // Both clocks move under one lock, so a thread that reads them under it cannot see one
        // moved without the other.
        std::lock_guard<std::mutex> lock(wce::StateMutex());
        device->fakeTicks += milliseconds;
        device->fakeLocalMs += milliseconds;
    }

    // The text in the window tree, or drawn since the last expect.
    void ExpectText(std::string const& text)
    {
        std::vector<std::string> const drawn = WCEDriver::TextJournal();
        // With 6 entries seen and 10 there now, entries 6 to 9 are searched. The minimum keeps the
        // start inside a journal that has become shorter.
        size_t const from = std::min(m_drawnSeen, drawn.size());
        // Moved on before the search, so each expect uses up the drawn entries, also when the text
        // is found in the tree. A second expect for something drawn at the same time finds it only
        // if the tree holds it.
        m_drawnSeen = drawn.size();
        std::string const tree = WCEDriver::WindowTree();
        std::string const quoted = wce::QuotedText(Wide("expect", text));
        // Keeps the escapes but drops the outer quotes, so that part of a longer text matches too:
        // OK is found in "OK, done".
        std::string const inner = quoted.substr(1, quoted.size() - 2);
        if (tree.find(inner) != std::string::npos)
            return;
        for (size_t i = from; i < drawn.size(); ++i) {
            size_t const quote = drawn[i].find('"');  // the drawn text, not its place
            if (quote != std::string::npos && drawn[i].find(inner, quote) != std::string::npos)
                return;
        }
        throw ScriptError("expect: \"" + text + "\" not found");
    }

    std::string m_path;
    std::vector<std::string> m_lines;
    // The index of the next line to take, which is also the number, counted from 1, of the last
    // one taken.
    size_t m_next = 0;
    // The length of the text journal at the last expect.
    size_t m_drawnSeen = 0;
    bool m_started = false;
    bool m_done = false;
    bool m_failed = false;
    // The release that a tap or key still owes; empty when there is none.
    std::function<void()> m_pending;
};

// The script of the running program run, if any; it lives as long as the
// device that runs it.
std::shared_ptr<ScriptRunner> g_script;

bool ParseFakeTime(char const* text, SYSTEMTIME& time)
{
    int year, month, day, hour, minute, second;
    char tail;
    // The seventh conversion catches anything after the seconds: it would make the result 7.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
        return false;
    // The widths above are upper limits, so the length of 19 is what refuses an hour written as 9
    // for 09. The tests below zero are needed because %2d also reads "-1".
    if (std::strlen(text) != 19 || year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 ||
        hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    time = SYSTEMTIME{WORD(year), WORD(month), 0, WORD(day), WORD(hour), WORD(minute), WORD(second), 0};
    // A day past its month's end is refused: the round trip would move it.
    SYSTEMTIME const back = wce::SystemTimeFromMilliseconds(wce::MillisecondsFromSystemTime(time));
    // 31 April comes back as 1 May, and 1 is not 31.
    if (back.wDay != time.wDay)
        return false;
    time.wDayOfWeek = back.wDayOfWeek;
    return true;
}

// A variable that is set but empty counts as not set.
char const* Variable(char const* name)
{
    char const* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

void WCEInstallScript(std::string const& path)
{
    // Binary mode may leave a carriage return at a line's end; Blank and SplitLine pass over it.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw WCEDeviceError("cannot read the script " + path + ": " + std::strerror(errno));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        throw WCEDeviceError("WCEInstallScript: no simulated device runs");
    auto runner = std::make_shared<ScriptRunner>(path, std::move(lines));
    // The runner has two owners: the idle function uses it while the device runs, and g_script
    // keeps it for the exit code after that function is gone.
    g_script = runner;
    device->closeAtIdle = false;
    device->programIdle = [runner] { runner->Step(); };
}

// Without a script the program's code goes through unchanged.
int WCEProgramRunExitCode(int exitCode)
{
    return g_script ? g_script->ExitCode(exitCode) : exitCode;
}

namespace wce {

// Fills in the clock before the device starts. WCE_FAKETIME has precedence; a script without it
// begins at the present time, but on the simulated clock, so that its "wait" can move it. With
// neither variable the options stay as they are.
void ProgramRunOptions(WCEDeviceOptions& options)
{
    char const* fake = Variable("WCE_FAKETIME");
    if (fake) {
        if (!ParseFakeTime(fake, options.fakeTime))
            throw WCEDeviceError("WCE_FAKETIME: \"" + std::string(fake) + "\" is no time YYYY-MM-DDTHH:MM:SS");
        options.fakeClock = true;
    } else if (Variable("WCE_SCRIPT")) {
        GetLocalTime(&options.fakeTime);  // no device runs yet: the host's clock
        options.fakeClock = true;
    }
}

// Needs the running device, since WCEInstallScript throws without one. The card goes in before the
// script is installed, so the first line already finds it.
void StartProgramRun()
{
    // Otherwise a run without a script would take its exit code from the script of an earlier run.
    g_script.reset();
    try {
        if (char const* card = Variable("WCE_CARD")) {
            char const* readOnly = Variable("WCE_CARD_READONLY");
            // Only the exact value 1 makes the card read-only.
            WCEDevice::InsertCard("Storage Card", card, readOnly && std::string(readOnly) == "1");
        }
        if (char const* script = Variable("WCE_SCRIPT"))
            WCEInstallScript(script);
    } catch (...) {
        // A card or script that fails takes the device down with it, so the caller gets the error
        // and no half-prepared run.
        WCEDevice::Stop();
        throw;
    }
}

}  // namespace wce
