/*
 * Filters messages by two independent levels. WriteF and WriteVA format into s_buffer and pass
 * through Write, which hands the text to the subclass's DoWrite and may then throw.
 */
#include "xlog.h"

#include <cstdio>

#include "xexception.h"

char XLog::s_buffer[XLog::kBufferSize + 1];

XLog::XLog(int writeLevel, int throwLevel) : m_writeLevel(writeLevel), m_throwLevel(throwLevel) {}

void XLog::Start()
{
    End();
}

void XLog::End() {}

void XLog::Write(int level, char const* text)
{
    if (level >= m_writeLevel)
        DoWrite(level, text);
    if (level >= m_throwLevel)
        throw XException(text, 0);
}

char const* XLog::WriteF(int level, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        WriteVA(level, format, args);
    } catch (...) {
        // Write may throw, and va_end must run on that path too.
        va_end(args);
        throw;
    }
    va_end(args);
    return s_buffer;
}

char const* XLog::WriteVA(int level, char const* format, va_list args)
{
    // Longer text is cut to kBufferSize characters.
    vsnprintf(s_buffer, sizeof s_buffer, format != nullptr ? format : "", args);
    s_buffer[kBufferSize] = 0;
    Write(level, s_buffer);
    return s_buffer;
}
