// Fuzzes the text readers: XTextFile's delimited (value by value and whole
// lines), quoted and fixed-width reading with line-end detection and
// character conversion, and XFile's own line, count and length-prefixed
// string reads. The first byte chooses the delimiter, the quotes and the
// platform; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzbundle.h"
#include "xexception.h"
#include "xtextfile.h"

namespace {

void ReadColumns(XFileSpec const& spec, uint8_t options, uint32_t bound)
{
    char const delimiter = (options & 1) ? '\t' : ',';
    int const platform = (options & 2) ? XTextFile::kPlatformMac : XTextFile::kPlatformWindows;
    XString quotes((options & 4) ? "\"'" : "\"");
    XTextFile text(delimiter, quotes, quotes, XString((options & 8) ? "'" : ""), platform);
    text.OpenRead(spec);
    int const flags = (options >> 4) & 7;
    XString value;
    XString line[3];
    XString* lineValues[3] = {&line[0], &line[1], &line[2]};
    XString* lineCopies[3] = {&value, nullptr, nullptr};
    for (uint32_t steps = 0; !text.IsEOF() && steps < bound; ++steps) {
        switch (steps % 5) {
        case 0:
            // A whole line of up to three values, else one value.
            if (text.GetLineColumnValues(lineValues, lineCopies, 1 + steps % 3) < 0)
                text.GetNextColumnValue(value, flags);
            break;
        case 1:
            text.GetNextFixedColumnValue(value, 3);
            break;
        case 2: {
            char ended = 0;
            text.GetNextWord(value, ended, flags, ",;");
            break;
        }
        case 3: {
            char delimiter_found = 0;
            text.GetNextWordDelimUC(value, delimiter_found, flags);
            break;
        }
        default:
            text.SkipToNextLine();
            text.SkipEmptyLines();
            break;
        }
        text.Convert(value);
    }
    text.Close();
}

void ReadLines(XFileSpec const& spec, uint32_t bound)
{
    XFile file;
    file.Open(spec, XFile::kRead, true);
    file.CountLines();
    file.Rewind();
    XString line;
    char small[16];
    for (uint32_t steps = 0; !file.IsEOF() && steps < bound; ++steps) {
        if (steps % 3 == 0)
            file.ReadLine(line);
        else if (steps % 3 == 1)
            file.ReadLine(small, sizeof small);
        else
            file.ReadNString(line);
        file.SkipWhiteSpace();
    }
    file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::Bundle bundle;
    bundle.files.push_back({"TEXT.TXT", std::vector<uint8_t>(data + 1, data + size)});
    std::string folder = fuzz::WriteFolder(bundle);
    XFileSpec spec((folder + "TEXT.TXT").c_str());
    // Every step reads at least one byte or ends a line: more steps than
    // bytes, twice over, means a read that does not advance.
    uint32_t const bound = 2 * static_cast<uint32_t>(size) + 16;
    try {
        ReadColumns(spec, data[0], bound);
    } catch (XException const&) {
    }
    try {
        ReadLines(spec, bound);
    } catch (XException const&) {
    }
    return 0;
}
