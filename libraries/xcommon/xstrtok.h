// XStrTok: a tokenizer over its own copy of a text. Unlike strtok it returns
// empty tokens between adjacent delimiters and, in the delimiter-set mode,
// reports which character ended each token.
// Tokens point into the tokenizer's buffer and stay valid until the
// tokenizer is destroyed. The delimiter set is not copied: the caller keeps
// it alive while the tokenizer uses it.
#pragma once

class XStrTok {
public:
    // Single-character mode: tokens end at the delimiter character.
    XStrTok(char const* text, int delimiter);
    // Set mode: tokens end at any character of the set.
    XStrTok(char const* text, char const* delimiters);
    ~XStrTok();
    XStrTok(XStrTok const&) = delete;
    XStrTok& operator=(XStrTok const&) = delete;

    // The next token, or null once the text is used up ('a,,b' gives 'a',
    // '', 'b'; '' gives '' once). A non-null set replaces the delimiter set
    // and switches to the set mode for this and later calls.
    char* Next(char const* delimiters = nullptr);

    // The character that ended the last token in the set mode; 0 when the
    // token ran to the end of the text.
    int LastDelimiter() const { return m_lastDelimiter; }

private:
    char* m_buffer;
    char* m_cursor;
    int m_delimiter;
    char const* m_delimiters;
    int m_lastDelimiter;
};
