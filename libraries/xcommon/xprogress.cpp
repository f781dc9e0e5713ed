/*
 * Passes progress reports on to two bar nodes, one for the current job and one for the total. Each
 * forwarding method tests its node first, so a report for a bar that is not attached is dropped,
 * except that JobText then writes to the log.
 */
#include "xprogress.h"

#include <cstdarg>

XProgress::XProgress(int value) : IProgress(nullptr), m_value(value), m_totalNode(nullptr), m_jobNode(nullptr) {}

void XProgress::JobText(char const* text)
{
    if (m_jobNode != nullptr)
        m_jobNode->Text(text);
    else
        Log(text);
}

void XProgress::JobTextF(char const* format, ...)
{
    if (m_jobNode == nullptr)
        return;
    va_list args;
    va_start(args, format);
    // The argument list must be closed on the way out by exception too, so whatever TextVA throws
    // is caught, the list is ended and the exception goes on to the caller.
    try {
        m_jobNode->TextVA(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void XProgress::ZeroJob()
{
    if (m_jobNode != nullptr)
        m_jobNode->Zero();
}

void XProgress::JobSize(uint32_t size)
{
    if (m_jobNode != nullptr)
        m_jobNode->Size(size);
}

void XProgress::IncJob(uint32_t count)
{
    if (m_jobNode != nullptr)
        m_jobNode->Inc(count);
}

void XProgress::TotalText(char const* text)
{
    if (m_totalNode != nullptr)
        m_totalNode->Text(text);
}

void XProgress::TotalTextF(char const* format, ...)
{
    if (m_totalNode == nullptr)
        return;
    va_list args;
    va_start(args, format);
    // As in JobTextF, the list is closed before the exception travels on.
    try {
        m_totalNode->TextVA(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void XProgress::ZeroTotal()
{
    if (m_totalNode != nullptr)
        m_totalNode->Zero();
}

void XProgress::TotalSize(uint32_t size)
{
    if (m_totalNode != nullptr)
        m_totalNode->Size(size);
}

void XProgress::IncTotal(uint32_t count)
{
    if (m_totalNode != nullptr)
        m_totalNode->Inc(count);
}

void XProgress::DoText(char const* text)
{
    // Goes to the node directly and not through JobText, so nothing is logged here when there is
    // no job bar.
    if (m_jobNode != nullptr)
        m_jobNode->Text(text);
}

void XProgress::DoPosition(uint32_t position)
{
    if (m_jobNode != nullptr)
        m_jobNode->Position(position);
}

void XProgress::DoSize(uint32_t size)
{
    if (m_jobNode != nullptr)
        m_jobNode->Size(size);
}

void XProgress::DoTick()
{
    if (m_jobNode != nullptr)
        m_jobNode->Tick();
}
