#include "xcharset.h"

#include <cerrno>
#include <iconv.h>

namespace {

char const* IconvName(int encoding) {
  switch (encoding) {
    case kXCharsetMacRoman: return "MACINTOSH";
    case kXCharsetWinLatin1: return "CP1252";
    default: return nullptr;
  }
}

}  // namespace

std::string XCharsetConvert(std::string const& text, int source, int target) {
  char const* from = IconvName(source);
  char const* to = IconvName(target);
  if (source == target || from == nullptr || to == nullptr || text.empty()) return text;

  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;

  // Both sets are single-byte: one output byte per input byte.
  std::string out(text.size(), '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPtr = &out[0];
  size_t outLeft = out.size();
  while (inLeft > 0) {
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // Unmappable or undefined byte: replace it and go on with the next one.
      if (outLeft == 0) break;
      *outPtr++ = '?';
      --outLeft;
      ++in;
      --inLeft;
    } else {
      break;  // E2BIG cannot happen for single-byte sets
    }
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}
