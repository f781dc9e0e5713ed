/*
 * Builds, copies and throws the exception. A text reaches the object through BuilderCopyWhat,
 * copies take over the whole fixed buffer, and ThrowFHelper formats into a local buffer before it
 * constructs what it throws.
 */
#include "xexception.h"

#include <cstdarg>
#include <cstring>

#include "xstrutil.h"

XException::XException(char const* text, int code) noexcept
    : m_code(code)
{
    BuilderCopyWhat(m_what, text);
}

XException::XException(XException const& other) noexcept
    : std::exception(other), m_code(other.m_code)
{
    std::memcpy(m_what, other.m_what, sizeof m_what);
}

XException& XException::operator=(XException const& other) noexcept
{
    if (this != &other) {
        std::memcpy(m_what, other.m_what, sizeof m_what);
        m_code = other.m_code;
    }
    return *this;
}

XException::~XException() = default;

char const* XException::what() const noexcept
{
    return m_what;
}

char const* XException::BuilderCopyWhat(char* dest, char const* text) noexcept
{
    size_t n = 0;
    if (text != nullptr) {
        // The loop stops at n = 1024 at the latest, so the terminator lands on the buffer's last
        // byte.
        while (n < kMaxWhatSize && text[n] != '\0')
            ++n;
        std::memcpy(dest, text, n);
    }
    dest[n] = '\0';
    dest[kMaxWhatSize] = '\0';
    return dest;
}

void XException::ThrowFHelper(int code, char const* format, ...)
{
    char buffer[kMaxWhatSize + 1];
    va_list args;
    va_start(args, format);
    int n = XVSNPrintF(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    // When formatting fails the code is still thrown, with an empty message.
    if (n < 0)
        buffer[0] = '\0';
    buffer[kMaxWhatSize] = '\0';
    throw XException(buffer, code);
}
