// The handheld's text at the system boundary: narrow XString text in a code
// page (0, the system's) to UTF-16 and back. Conversions to narrow text put
// the default character in place of one the code page lacks.

#include <vector>

#include "wcekernel.h"
#include "xexception.h"
#include "xstring.h"

namespace {

constexpr DWORD kToNarrowFlags = WC_COMPOSITECHECK | WC_DEFAULTCHAR;  // 0x220

[[noreturn]] void ThrowToWide()
{
    throw XException("XString::WinToWChar error", int(GetLastError()));
}

// The narrow form of a UTF-16 text of length units (-1: terminated), without
// a terminator; empty when the conversion fails.
std::vector<char> ToNarrow(char16_t const* text, int32_t length, uint32_t codePage)
{
    std::vector<char> out;
    if (text == nullptr || length == 0)
        return out;
    int need = WideCharToMultiByte(codePage, kToNarrowFlags, text, length, nullptr, 0, nullptr, nullptr);
    if (need <= 0)
        return out;
    out.resize(size_t(need));
    int got = WideCharToMultiByte(codePage, kToNarrowFlags, text, length, out.data(), need, nullptr, nullptr);
    out.resize(got > 0 ? size_t(got) : 0);
    if (length < 0 && !out.empty())
        out.pop_back();  // the terminator
    return out;
}

}  // namespace

char16_t* XString::WinToWChar(char16_t* target, uint32_t capacity, uint32_t codePage) const
{
    if (MultiByteToWideChar(codePage, MB_PRECOMPOSED, m_text, -1, target, int(capacity)) == 0)
        ThrowToWide();
    return target;
}

XString& XString::WCharToWin(char16_t const* text, int32_t length, uint32_t codePage)
{
    std::vector<char> narrow = ToNarrow(text, length, codePage);
    return Put(narrow.data(), uint32_t(narrow.size()));
}

char* XWCharToStr(char* target, uint32_t capacity, char16_t const* text, int32_t length, uint32_t codePage)
{
    if (target == nullptr || capacity == 0)
        return target;
    std::vector<char> narrow = ToNarrow(text, length, codePage);
    size_t n = narrow.size() < capacity - 1 ? narrow.size() : capacity - 1;
    for (size_t i = 0; i < n; ++i)
        target[i] = narrow[i];
    target[n] = 0;
    return target;
}

char16_t* XStrToWChar(char16_t* target, char const* text, uint32_t capacity, uint32_t codePage)
{
    if (text == nullptr) {
        if (target != nullptr && capacity != 0)
            target[0] = 0;
        return target;
    }
    if (MultiByteToWideChar(codePage, MB_PRECOMPOSED, text, -1, target, int(capacity)) == 0)
        ThrowToWide();
    return target;
}
