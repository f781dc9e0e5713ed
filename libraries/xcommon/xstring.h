// XString: the one text type of the system. It owns a heap buffer of 8-bit
// characters of at least length + 1 bytes whose text always ends in a NUL
// byte (the empty text owns a buffer too, so Get() is never null). A text
// that grows keeps spare room, and one that shrinks or is assigned a text
// that fits keeps its buffer, so building or reusing a text does not
// reallocate at every change. There is no sharing: every copy owns its own
// buffer, sized to its text. Copies returned by value belong to the caller.
//
// Characters compare as signed 8-bit values, so bytes 128-255 sort before
// ASCII; case changes touch only ASCII letters. A null char const* counts as
// the empty text. Counted assignment copies exactly n bytes (NULs included);
// comparison, search and the character-class tests stop at the first NUL.
// Integers are formatted as on a 32-bit machine: the int/long forms print
// the value taken as a signed 32-bit integer.
#pragma once

#include <cstdint>
#include <cstring>

class XVector;

class XString {
public:
    XString();
    XString(char const* text);
    XString(char const* text, uint32_t n);
    XString(XString const& other);
    XString(char c);
    XString(unsigned char c);
    XString(short value);
    XString(unsigned short value);
    XString(int value);
    XString(unsigned int value);
    XString(long value);
    XString(unsigned long value);
    XString(long long value);
    XString(double value, int decimals);
    XString(float value, int decimals);
    virtual ~XString();

    XString& operator=(XString const& other);
    XString& operator=(char const* text);
    XString& Put(char const* text, uint32_t n);
    XString& PutN(char const* text, uint32_t n);
    XString& Put(XString const& other);
    // Sets the length to n; bytes between the old and the new length are
    // undefined until the caller fills them.
    XString& Resize(uint32_t n);
    // Copies n bytes (holding no NUL) into the string's own buffer, kept
    // while it fits: for the short values a reader puts line after line,
    // where a plain loop beats a call to memcpy.
    void PutShort(char const* text, uint32_t n)
    {
        if (m_text == nullptr || n > m_capacity)
            SetLength(n);
        m_length = n;
        m_text[n] = '\0';
        for (uint32_t i = 0; i < n; ++i)
            m_text[i] = text[i];
    }
    // As PutShort, for a text with at least 16 readable bytes from its
    // start: a text under 16 bytes moves as one 16-byte block into a buffer
    // that holds 16.
    void PutShortPadded(char const* text, uint32_t n)
    {
        char* buffer = m_text;
        if (n < 16 && buffer != nullptr && m_capacity >= 15) {
            std::memcpy(buffer, text, 16);
            buffer[n] = '\0';
            m_length = n;
            return;
        }
        PutShort(text, n);
    }

    char const* Get() const { return m_text; }
    char* operator[](uint32_t index) { return m_text + index; }
    char const* operator[](uint32_t index) const { return m_text + index; }
    uint32_t Length() const { return m_length; }
    uint32_t GetLength() const { return m_length; }

    // Comparisons: 0 means the texts match.
    int Compare(char const* text) const;
    int Compare(XString const& other) const { return Compare(other.m_text); }
    int CompareCI(char const* text) const;
    int CompareCI(XString const& other) const { return CompareCI(other.m_text); }
    int CompareUC(char const* text) const;
    int CompareUC(XString const& other) const { return CompareUC(other.m_text); }
    int CompareLC(char const* text) const;
    int CompareLC(XString const& other) const { return CompareLC(other.m_text); }
    int StartsWith(char const* text) const;
    int StartsWith(XString const& other) const { return StartsWith(other.m_text); }
    int StartsWithCI(char const* text) const;
    int StartsWithCI(XString const& other) const { return StartsWithCI(other.m_text); }
    int IsStartOfLC(char const* text) const;
    int IsStartOfLC(XString const& other) const { return IsStartOfLC(other.m_text); }
    int EndsWith(char const* text) const;
    int EndsWith(XString const& other) const { return EndsWith(other.m_text); }
    int EndsWithCI(char const* text) const;
    int EndsWithCI(XString const& other) const { return EndsWithCI(other.m_text); }
    uint32_t MatchLenCI(char const* text) const;
    uint32_t MatchLenCI(XString const& other) const { return MatchLenCI(other.m_text); }
    bool operator==(char const* text) const;
    bool operator==(XString const& other) const { return *this == other.m_text; }
    bool operator!=(char const* text) const { return !(*this == text); }
    bool operator!=(XString const& other) const { return !(*this == other.m_text); }

    // Compare functions for XVector: a and b point to XStrings.
    static int Compare(void const* a, void const* b);
    static int CompareCI(void const* a, void const* b);

    char const* StrChr(char c) const;
    char* StrChr(char c);
    char const* StrStr(char const* text) const;
    char* StrStr(char const* text);
    // Index of the first c, or the length when absent.
    uint32_t CharPos(char c) const;

    bool ContainsOnly(char const* set) const;
    bool ContainsRange(int lo, int hi) const;
    bool IsInteger() const;
    bool IsReal() const;
    bool IsPositiveReal() const;
    bool IsRealReal() const;
    bool IsValidGrdScore() const;

    int32_t ToInteger() const;
    int64_t ToInt64() const;
    double ToDouble() const;
    float ToFloat() const;

    XString& ToUpper();
    XString& ToLower();
    XString GetUpper() const;
    XString GetLower() const;
    XString& Trim();
    XString& LimitLen(uint32_t n);
    XString& Pad(uint32_t n);
    XString& Mask();
    XString& ReplaceChar(char c, char d);
    XString& ReplaceChar(char c, XString const& with);
    XString& RemoveChars(XString const& set);
    XString& RemoveCharsInRange(int lo, int hi);
    XString& RemoveLeadingChars(XString const& set);
    XString& RemoveTrailingChars(XString const& set);
    XString& RemoveStr(XString const& find);
    XString& ReplaceStr(XString const& find, XString const& with);
    XString& InsertAt(XString const& text, uint32_t pos);
    XString& operator+=(XString const& other);
    XString& operator+=(char const* text);
    // Replaces the text by printf-style formatting cut to at most n characters.
    XString& PrintF(uint32_t n, char const* format, ...) __attribute__((format(printf, 3, 4)));

    XString operator+(XString const& other) const;
    XString UpToPos(uint32_t n) const;
    XString FromPosToEnd(uint32_t pos) const;
    XString FromPosToPos(uint32_t from, uint32_t to) const;
    XString ToQuoted() const;
    XString ToSingleQuoted() const;

    // Deletes every XString held in the vector and empties it.
    static void DeleteArray(XVector& vector);

#ifdef X_HANDHELD
    // UTF-16 at the system boundary (code page 0 is the system's). WinToWChar
    // converts the whole text and its terminator into target, which holds
    // capacity units, and throws "XString::WinToWChar error" with the system
    // error code when it cannot. WCharToWin assigns the narrow form of a
    // UTF-16 text (length in units, -1 for a terminated text); null gives "".
    char16_t* WinToWChar(char16_t* target, uint32_t capacity, uint32_t codePage = 0) const;
    XString& WCharToWin(char16_t const* text, int32_t length = -1, uint32_t codePage = 0);
#endif

private:
    void Assign(char const* text, uint32_t n);
    void Append(char const* text, uint32_t n);
    void SetLength(uint32_t n);

    uint32_t m_length;
    uint32_t m_capacity;  // bytes of text the buffer holds, the NUL aside
    char* m_text;
};

#ifdef X_HANDHELD
// The same conversions into plain buffers. XWCharToStr writes at most
// capacity - 1 bytes and the terminator (a null text gives ""); XStrToWChar
// throws as WinToWChar does, and a null text gives "" when capacity is not 0.
char* XWCharToStr(char* target, uint32_t capacity, char16_t const* text, int32_t length = -1,
                  uint32_t codePage = 0);
char16_t* XStrToWChar(char16_t* target, char const* text, uint32_t capacity, uint32_t codePage = 0);
#endif
