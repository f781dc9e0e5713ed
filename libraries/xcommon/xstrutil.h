// XStrUtil: the character tests, case rules, C-string primitives and number
// formatting that every text routine of the system goes through, so that they
// behave the same everywhere.
// Characters are 8-bit and compare as signed values; case changes touch only
// the ASCII letters whatever the locale. Nothing here allocates: buffers
// belong to the caller, who guarantees their size.
#pragma once

#include <cstdarg>
#include <cstdint>

bool XIsSpace(int c);
bool XIsAlpha(int c);
bool XIsUpper(int c);
bool XIsLower(int c);
bool XIsDigit(int c);
bool XIsAlNum(int c);
int XToUpper(int c);
int XToLower(int c);

char* XStrToUpper(char* text);
char* XStrToLower(char* text);

uint32_t XStrLen(char const* text);
char* XStrCpy(char* dest, char const* src);
char* XStrNCpy(char* dest, char const* src, uint32_t n);
char* XStrCat(char* dest, char const* src);
char* XStrNCat(char* dest, char const* src, uint32_t n);
char const* XStrChr(char const* text, int c);
char* XStrChr(char* text, int c);
char const* XStrRChr(char const* text, int c);
char* XStrRChr(char* text, int c);
char const* XStrStr(char const* text, char const* find);
char* XStrStr(char* text, char const* find);

// strcmp with the characters taken as signed 8-bit values.
int XStrCmp(char const* a, char const* b);
// As XStrCmp on ASCII-upper-cased characters.
int XStrCmpCI(char const* a, char const* b);
// XStrCmp where a null pointer equals the empty text; null against a
// non-empty text is -1 (null on the left) or 1 (null on the right).
int XStrSafeCmp(char const* a, char const* b);
// 0 when text begins with prefix (case-insensitively), else the difference
// of the upper-cased characters at the first mismatch.
int XStrStartsWithCI(char const* text, char const* prefix);
// 0 when text is a prefix of other (case-insensitively), else the difference
// of the upper-cased characters at the first mismatch.
int XStrIsStartOfCI(char const* text, char const* other);
// Number of leading characters equal, case-insensitively, to the first one
// (0 for the empty text): the length of a pattern field such as "YYYY".
uint32_t XStrRunLenCI(char const* text);

bool XStrContainsOnly(char const* text, char const* set);
bool XStrContainsRange(char const* text, int lo, int hi);
bool XStrAllNumeric(char const* text);
bool XStrNoNumeric(char const* text);
bool XStrAllAlNum(char const* text);
bool XStrAllAlNumAndSpaces(char const* text);
// Digits with at most one '.', no sign; "" and "." pass.
bool XStrIsReal(char const* text);
// An optional leading '-', then as XStrIsReal.
bool XStrIsRealReal(char const* text);

char* XStrReplaceChar(char* text, char c, char d);
char* XStrRemoveChar(char* text, char c);

char XNibbleToHex(int n);
// Writes the two upper-case hex digits of c (high nibble first); no NUL.
void XCharToHexChars(char* out, unsigned char c);
int XHexCharToInt(int c);

// atoi as on a 32-bit machine: leading white space, optional sign, digits;
// saturates at INT32_MAX / INT32_MIN; 0 when there are no digits.
int32_t XAtoI(char const* text);
// atof in the C locale; 0 for text that is not a number.
double XAtoF(char const* text);

// Text of value: decimal ("%d") on the desktop, where radix is ignored; the
// handheld honours radix 2 to 36 (10 signed, the others unsigned digits).
char* XItoA(int32_t value, char* buffer, int radix);
char* XI64toA(int64_t value, char* buffer);
// Fixed-point text with the given number of decimals.
char* XFtoA(double value, char* buffer, int decimals);

int XStrPrintF(char* buffer, char const* format, ...) __attribute__((format(printf, 2, 3)));
int XSNPrintF(char* buffer, uint32_t size, char const* format, ...) __attribute__((format(printf, 3, 4)));
int XVSNPrintF(char* buffer, uint32_t size, char const* format, va_list args) __attribute__((format(printf, 3, 0)));

// Length-prefixed strings: a length byte followed by the characters.
char* XMacStrFromPStr(char* buffer, unsigned char const* pstr);
unsigned char* XMacStrToPStr(unsigned char* pstr, char const* text, uint32_t size);
