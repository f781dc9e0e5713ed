// XException: the one exception type of the system, an English message and
// an integer code (the operating system's or C library's error number where
// there is one, 0 otherwise).
// Each exception keeps its own copy of the message in a fixed buffer inside
// the object, cut at kMaxWhatSize characters, so building one never allocates
// (the out-of-memory exception is built when memory has run out) and an
// exception held by a handler keeps its text while others are thrown.
#pragma once

#include <cstdint>
#include <exception>

#include "xmemory.h"

class XException : public std::exception {
public:
    enum { kMaxWhatSize = 1024 };

    XException(char const* text, int code = 0) noexcept;
    XException(XException const& other) noexcept;
    XException& operator=(XException const& other) noexcept;
    ~XException() override;

    char const* what() const noexcept override;
    int Code() const { return m_code; }
    int GetCode() const { return m_code; }

    // Copies at most kMaxWhatSize characters of text into dest (which holds
    // kMaxWhatSize + 1 bytes), terminates it and returns dest. A null text
    // gives the empty text.
    static char const* BuilderCopyWhat(char* dest, char const* text) noexcept;

    // Formats the message printf-style (cut at kMaxWhatSize characters) and
    // throws XException(message, code).
    [[noreturn]] static void ThrowFHelper(int code, char const* format, ...)
        __attribute__((format(printf, 2, 3)));

private:
    char m_what[kMaxWhatSize + 1];
    int32_t m_code;
};
