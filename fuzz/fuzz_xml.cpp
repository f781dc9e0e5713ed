// Fuzzes the XML reader of the settings, catalogue and schema files: the
// root element, then every element with its attributes and content (up to
// a bound), and the character references of what was read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzbundle.h"
#include "xexception.h"
#include "xxmlfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    fuzz::Bundle bundle;
    bundle.files.push_back({"FILE.XML", std::vector<uint8_t>(data, data + size)});
    std::string folder = fuzz::WriteFolder(bundle);
    uint32_t const bound = 2 * static_cast<uint32_t>(size) + 16;
    try {
        XXMLFile xml;
        xml.ReadFile(XFileSpec((folder + "FILE.XML").c_str()), XString("schema"));
        XString name;
        XString value;
        for (uint32_t steps = 0; steps < bound && xml.ReadElement(name); ++steps) {
            for (uint32_t a = 0; a < bound && xml.ReadElementAttribute(name, value); ++a)
                XXMLFile::DecodeChars(value);
            XString content = xml.ReadCurrentElementContent();
            XXMLFile::DecodeChars(content);
            XXMLFile::DecodeCRLFs(content, '\x01');
            xml.EndElementRead();
        }
        xml.EndFileRead();
    } catch (XException const&) {
    }
    return 0;
}
