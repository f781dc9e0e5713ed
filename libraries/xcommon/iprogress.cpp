/*
 * Drives the display hooks and the log from the progress calls of a long operation. Start opens a
 * run, Text begins a timed step and logs how long the previous one took, and Size and Zero reset
 * the position. Position, Inc and Tick go through Report, which paces them and checks for a
 * cancel. A cancel ends the run with an exception.
 */
#include "iprogress.h"

#include <cstdio>
#include <cstring>

#include "ilog.h"
#include "xexception.h"
#include "xutil.h"

namespace {

// Held by m_phaseStart while no step is being timed.
constexpr uint32_t kNoPhase = 0xFFFFFFFF;

// Copies at most IProgress::kTextSize characters and terminates.
void CopyText(char* dest, char const* text)
{
    // StartF and TextVA format straight into the member and pass it on, so source and destination
    // can be the same buffer.
    if (dest == text)
        return;
    if (text == nullptr)
        text = "";
    // The buffers hold kTextSize + 1 characters, so a longer text is cut to 2048 and the
    // terminator goes at index 2048.
    size_t n = strnlen(text, IProgress::kTextSize);
    memmove(dest, text, n);
    dest[n] = 0;
}

}  // namespace

IProgress::IProgress(IProgress* parent)
    : m_parent(parent),
      m_started(false),
      m_cancelled(false),
      m_lastReport(0),
      m_reportDue(true),
      m_position(0),
      m_phaseStart(kNoPhase),
      m_log(nullptr)
{
    m_title[0] = 0;
    m_cancelMsg[0] = 0;
    m_text[0] = 0;
}

IProgress::~IProgress() {}

void IProgress::Start(char const* title)
{
    CopyText(m_title, title);
    // Cleared before DoStart, so a cancel that arrives while DoStart runs is kept.
    m_cancelled.store(false, std::memory_order_relaxed);
    DoStart();
    m_started = true;
}

void IProgress::StartVA(char const* format, va_list args)
{
    vsnprintf(m_title, sizeof m_title, format != nullptr ? format : "", args);
    Start(m_title);
}

void IProgress::StartF(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_title, sizeof m_title, format != nullptr ? format : "", args);
    va_end(args);
    Start(m_title);
}

void IProgress::Finish(bool ok)
{
    // ThrowIfCancelled clears m_started after its own DoFinish, so a Finish in the caller's
    // cleanup does not finish the node twice.
    if (!m_started)
        return;
    DoFinish(ok);
    m_started = false;
}

void IProgress::CancelMsg(char const* text)
{
    CopyText(m_cancelMsg, text);
}

void IProgress::CancelMsgF(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_cancelMsg, sizeof m_cancelMsg, format != nullptr ? format : "", args);
    va_end(args);
}

void IProgress::Text(char const* text)
{
    if (m_phaseStart != kNoPhase)
        LogProcessTiming();
    CopyText(m_text, text);
    m_phaseStart = XTickCount();
    DoText(m_text);
    Log(m_text);
}

void IProgress::TextVA(char const* format, va_list args)
{
    // Time the previous step here, so that Text does not time it twice.
    if (m_phaseStart != kNoPhase) {
        LogProcessTiming();
        m_phaseStart = kNoPhase;
    }
    vsnprintf(m_text, sizeof m_text, format != nullptr ? format : "", args);
    Text(m_text);
}

void IProgress::TextF(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    // The log or a display hook may throw, and va_end has to run in that case too.
    try {
        TextVA(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void IProgress::LogProcessTiming()
{
    ILog* log = Log();
    if (log == nullptr || m_text[0] == 0)
        return;
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32.
    log->WriteF(ILog::kTime, "%u: %s", XTickCount() - m_phaseStart, m_text);
}

void IProgress::Size(uint32_t size)
{
    m_reportDue = true;
    DoSize(size);
    Zero();
}

// Also restarts the clock of the current step, and shows 0 without pacing or a cancel check.
void IProgress::Zero()
{
    m_position = 0;
    m_phaseStart = XTickCount();
    DoPosition(0);
}

template <class Show>
void IProgress::Report(Show show)
{
    uint32_t now = XTickCount();
    // With an interval of 125 and a last report at 1000, a call at 1100 returns here and one at
    // 1125 reports. A call that returns here does not notice a cancel either.
    if (!m_reportDue && now - m_lastReport < kReportInterval)
        return;
    m_reportDue = false;
    m_lastReport = now;
    show();
    ThrowIfCancelled();
}

void IProgress::Position(uint32_t position)
{
    // Stored even when the report is skipped, so that Inc adds to the true position.
    m_position = position;
    Report([this] { DoPosition(m_position); });
}

void IProgress::Inc(uint32_t count)
{
    Position(m_position + count);
}

void IProgress::Tick()
{
    Report([this] { DoTick(); });
}

void IProgress::ThrowIfCancelled()
{
    IProgress* node = this;
    // Stops at the nearest cancelled node, which supplies the message and is the one finished;
    // started nodes below it stay started until their own Finish.
    while (node != nullptr && !node->Cancelled())
        node = node->m_parent;
    if (node == nullptr)
        return;
    node->Log(node->m_cancelMsg);
    if (node->m_started) {
        node->DoFinish(false);
        node->m_started = false;
    }
    throw XException(node->m_cancelMsg, 0);
}

ILog* IProgress::Log() const
{
    for (IProgress const* node = this; node != nullptr; node = node->m_parent)
        if (node->m_log != nullptr)
            return node->m_log;
    return nullptr;
}

void IProgress::Log(char const* text)
{
    Log(ILog::kProgress, text);
}

void IProgress::Log(int level, char const* text)
{
    ILog* log = Log();
    if (log == nullptr)
        return;
    log->Write(level, text);
    LogUpdate();
}

void IProgress::LogVA(int level, char const* format, va_list args)
{
    ILog* log = Log();
    if (log == nullptr)
        return;
    log->WriteVA(level, format, args);
    LogUpdate();
}

void IProgress::LogF(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        LogVA(ILog::kProgress, format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void IProgress::LogF(int level, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        LogVA(level, format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void IProgress::LogUpdate()
{
    // Goes on to the root even when the log was found at a lower node, so that the ancestors are
    // told too.
    for (IProgress* node = this; node != nullptr; node = node->m_parent)
        node->OnLogUpdate();
}
