// IProgress: one node of a chain of progress reporters. A long operation
// reports its title, current step, size and position through a node and is
// cancelled through it. Nodes point towards a root through their parent: a
// cancel request on any node is seen by every node below it, and the log for
// progress messages is the nearest one set on the way to the root. The
// display is left to subclasses through the Do... hooks.
//
// A node never owns its parent or its log; both must outlive it.
//
// Reports: Position, Inc and Tick store their value and then report (call
// DoPosition or DoTick, then check for a cancel) at most once every
// kReportInterval milliseconds of XTickCount: 125 on the handheld, whose
// progress bar must not slow the work it shows; 0 (every call) on the
// desktop. A node that has not reported yet, or was just sized, reports at
// once. Ticks are compared by their difference, so the wrap of the 32-bit
// tick count never holds reports back.
//
// Cancellation: Cancel() only stores to a lock-free atomic flag, so it may
// be called from a signal handler. The next report or ThrowIfCancelled on
// that node or any node below it finishes the cancelled node with
// DoFinish(false) (when started) and throws XException with its cancel
// message and code 0. The flag stays set until the node is started again.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

class ILog;

class IProgress {
public:
    enum { kTextSize = 2048 };
#ifdef X_HANDHELD
    static constexpr uint32_t kReportInterval = 125;
#else
    static constexpr uint32_t kReportInterval = 0;
#endif

    explicit IProgress(IProgress* parent);
    virtual ~IProgress();
    IProgress(IProgress const&) = delete;
    IProgress& operator=(IProgress const&) = delete;

    void Start(char const* title);
    void StartVA(char const* format, va_list args);
    void StartF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void Finish(bool ok);

    void CancelMsg(char const* text);
    void CancelMsgF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    // Requests cancellation; safe to call from a signal handler.
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    void Text(char const* text);
    void TextVA(char const* format, va_list args);
    void TextF(char const* format, ...) __attribute__((format(printf, 2, 3)));

    void Size(uint32_t size);
    void Zero();
    void Position(uint32_t position);
    void Inc(uint32_t count);
    virtual void Tick();
    void ThrowIfCancelled();

    // The log of this node or, when none is set, of the nearest ancestor.
    ILog* Log() const;
    void SetLog(ILog* log) { m_log = log; }
    void Log(char const* text);
    void Log(int level, char const* text);
    void LogF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void LogF(int level, char const* format, ...) __attribute__((format(printf, 3, 4)));
    void LogProcessTiming();
    void LogUpdate();

    IProgress* Parent() const { return m_parent; }
    char const* Title() const { return m_title; }
    char const* CurrentText() const { return m_text; }
    char const* CancelMessage() const { return m_cancelMsg; }
    uint32_t CurrentPosition() const { return m_position; }
    bool Started() const { return m_started; }

protected:
    virtual void DoStart() {}
    virtual void DoFinish(bool ok) { (void)ok; }
    virtual void OnLogUpdate() {}
    virtual void DoText(char const* text) = 0;
    virtual void DoPosition(uint32_t position) = 0;
    virtual void DoSize(uint32_t size) = 0;
    virtual void DoTick() {}

private:
    // Steps 2 to 4 of a position update: pace, show, check for cancel.
    template <class Show> void Report(Show show);
    void LogVA(int level, char const* format, va_list args);

    IProgress* m_parent;
    char m_title[kTextSize + 1];
    bool m_started;
    char m_cancelMsg[kTextSize + 1];
    std::atomic<bool> m_cancelled;
    char m_text[kTextSize + 1];
    uint32_t m_lastReport;  // tick of the last report
    bool m_reportDue;       // the next report is not paced
    uint32_t m_position;
    uint32_t m_phaseStart;
    ILog* m_log;

    static_assert(std::atomic<bool>::is_always_lock_free, "cancel flag must be signal-safe");
};
