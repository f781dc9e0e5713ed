/*
 * Copies a text and cuts the copy into tokens by writing a NUL over each delimiter it meets. Next
 * moves the cursor past that NUL, and a null cursor means that nothing is left to return.
 */
#include "xstrtok.h"

#include <cstring>

#include "xmemory.h"

namespace {
char* CopyText(char const* text)
{
    if (text == nullptr)
        return nullptr;
    size_t n = std::strlen(text);
    char* buffer = static_cast<char*>(XMalloc(n + 1));
    std::memcpy(buffer, text, n + 1);
    return buffer;
}
} // namespace

// m_cursor is initialised from m_buffer, so m_buffer must stay declared before it in the class.
XStrTok::XStrTok(char const* text, int delimiter)
    : m_buffer(CopyText(text)), m_cursor(m_buffer), m_delimiter(delimiter), m_delimiters(nullptr),
      m_lastDelimiter(0)
{
}

XStrTok::XStrTok(char const* text, char const* delimiters)
    : m_buffer(CopyText(text)), m_cursor(m_buffer), m_delimiter(0), m_delimiters(delimiters),
      m_lastDelimiter(0)
{
}

XStrTok::~XStrTok()
{
    XFree(m_buffer);
}

char* XStrTok::Next(char const* delimiters)
{
    if (delimiters != nullptr)
        m_delimiters = delimiters;
    if (m_cursor == nullptr)
        return nullptr;
    char* start = m_cursor;
    for (char* p = start; *p; ++p) {
        bool hit = m_delimiters ? std::strchr(m_delimiters, *p) != nullptr
                                : static_cast<unsigned char>(*p) == static_cast<unsigned char>(m_delimiter);
        if (hit) {
            m_lastDelimiter = static_cast<unsigned char>(*p);
            *p = '\0';
            // For "a," this leaves the cursor on the final NUL, so the next call returns one empty
            // token before null.
            m_cursor = p + 1;
            return start;
        }
    }
    m_cursor = nullptr;
    m_lastDelimiter = 0;
    return start;
}
