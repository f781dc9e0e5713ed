/*
 * Checks the conversion in both directions, the '?' put in for bytes without a counterpart, and a
 * long text.
 */
#include "xcharset.h"

#include <gtest/gtest.h>

TEST(XCharset, ConvertsBetweenMacRomanAndWindowsLatin1) {
  struct Case {
    std::string in;
    int from, to;
    std::string out;
  };
  // A hex escape ends at the first character that is no hex digit, such as the z here; a following
  // letter from a to f would become part of the byte.
  const Case cases[] = {
      {"caf\x8E", kXCharsetMacRoman, kXCharsetWinLatin1, "caf\xE9"},  // e acute
      {"caf\xE9", kXCharsetWinLatin1, kXCharsetMacRoman, "caf\x8E"},
      {"a\xB0z", kXCharsetMacRoman, kXCharsetWinLatin1, "a?z"},       // infinity: not in Latin-1
      {"a\x81z", kXCharsetWinLatin1, kXCharsetMacRoman, "a?z"},       // undefined in 1252
      {"plain", kXCharsetMacRoman, kXCharsetWinLatin1, "plain"},
      {"\x8E", kXCharsetMacRoman, kXCharsetMacRoman, "\x8E"},         // same set: unchanged
      {"", kXCharsetMacRoman, kXCharsetWinLatin1, ""},
  };
  for (Case const& c : cases) EXPECT_EQ(c.out, XCharsetConvert(c.in, c.from, c.to)) << c.in;
}

TEST(XCharset, HasNoLengthLimit) {
  std::string in(5000, 'x');
  // One byte to convert deep inside the text shows that the far part is converted, not just
  // copied.
  in[4000] = '\x8E';
  std::string out = XCharsetConvert(in, kXCharsetMacRoman, kXCharsetWinLatin1);
  ASSERT_EQ(5000u, out.size());
  EXPECT_EQ('\xE9', out[4000]);
  EXPECT_EQ('x', out[4999]);
}
