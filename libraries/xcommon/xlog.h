// XLog: the writer base of the logs. A message at or above the write level
// goes to DoWrite (the subclass's sink); a message at or above the throw
// level is then also thrown as XException with its text and code 0.
// Formatted messages are built in one static 2049-byte buffer shared by all
// logs: the text WriteF returns is valid only until the next formatted
// message, on any log. Single-threaded.
#pragma once

#include <cstdint>

#include "ilog.h"

class XLog : public ILog {
public:
    enum { kBufferSize = 2048 };

    XLog(int writeLevel, int throwLevel);
    ~XLog() override {}

    // Starting a running log first ends it.
    void Start() override;
    void End() override;
    bool Started() override = 0;
    void Write(int level, char const* text) override;
    char const* WriteF(int level, char const* format, ...) override;
    char const* WriteVA(int level, char const* format, va_list args) override;

    int WriteLevel() const { return m_writeLevel; }
    int ThrowLevel() const { return m_throwLevel; }

protected:
    virtual void DoWrite(int level, char const* text) = 0;

    int32_t m_writeLevel;  // messages below it are not written
    int32_t m_throwLevel;  // messages at or above it are also thrown

    static char s_buffer[kBufferSize + 1];
};
