// Makes the seed corpora of the fuzzers with the project's own writers:
//
//   fuzz_seeds <folder>
//
// writes <folder>/tables, packed, district, text and xml, one file per seed.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzzbundle.h"
#include "fuzztables.h"
#include "packedpacker.h"
#include "qvcdbdatabase.h"
#include "xexception.h"
#include "xrijndaelengine.h"
#include "xtextfile.h"
#include "xxmlfile.h"

namespace fs = std::filesystem;

namespace {

// An empty folder of its own below the work folder, ending in '/'.
std::string Scratch(std::string const& work, std::string const& name)
{
    std::string folder = work + name + "/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Save(std::string const& corpus, std::string const& name, std::vector<uint8_t> const& bytes)
{
    fs::create_directories(corpus);
    fuzz::WriteFile(corpus + "/" + name, bytes);
}

std::vector<uint8_t> FileBytes(std::string const& path)
{
    fuzz::Bundle one = fuzz::ReadFolder(fs::path(path).parent_path().string(), 0, false);
    for (fuzz::BundleFile const& file : one.files)
        if (file.name == fs::path(path).filename().string())
            return file.bytes;
    return {};
}

void Tables(std::string const& work, std::string const& out)
{
    for (uint8_t options = 0; options < 8; ++options) {
        std::string folder = Scratch(work, "tables");
        std::unique_ptr<XRijndaelEngine> engine = fuzz::MakeEngine();
        {
            fuzz::TableDatabase db(folder, options, engine.get());
            db.texts->OpenReadWrite();
            for (uint32_t i = 0; i < 12; ++i) {
                XDBOwnedString rec(&db);
                rec.PutOwnerIdx(i % 3);
                rec.PutValue(("value " + std::to_string(i * 37 % 11)).c_str());
                db.texts->Put(&rec);
            }
            // Rewrites that leave gaps in the free list.
            for (uint32_t i : {2u, 5u}) {
                std::unique_ptr<XDBOwnedString> rec(db.texts->Get(i));
                rec->PutValue("a much longer value than before");
                db.texts->Put(rec.get());
            }
            db.texts->Close();
            db.links->OpenReadWrite();
            for (uint32_t i = 0; i < 6; ++i) {
                std::unique_ptr<XDBOwnedRecord> link(db.links->FindOrNewByOwnerRecord(i % 2, 10 - i));
                db.links->Put(link.get());
            }
            db.links->Close();
        }
        fuzz::Bundle written = fuzz::ReadFolder(folder, options);
        Save(out + "/tables", "seed-" + std::to_string(options), fuzz::WriteBundle(written));
        if (options == 0) {
            // The same table damaged the two ways a pulled card or a full
            // disk leaves it: a header end beyond the file, and a free
            // entry far beyond the data.
            for (fuzz::BundleFile& file : written.files) {
                if (file.name == "OWST.TBL")
                    file.bytes[3] = 0x70;
                if (file.name == "OWST.FL")
                    file.bytes = {1, 0, 0, 0, 0x40, 0x61, 0xFF, 0xFF, 100, 0, 0, 0};
            }
            Save(out + "/tables", "damaged-0", fuzz::WriteBundle(written));
        }
        if (options == 0) {
            for (char const* schema : {"OWST.XML", "OWRC.XML"})
                Save(out + "/xml", schema, FileBytes(folder + schema));
        }
    }
}

// A card district with two schools; returns its folder.
std::string District(std::string const& work, bool encrypted, bool swap)
{
    std::string folder = Scratch(work, "district");
    XRijndaelEngine engine;
    engine.PutPassword(XString("fuzz"));
    QVCDBDatabase db(XFileSpec(folder.c_str()), 10000, encrypted ? &engine : nullptr);
    db.PutSwapWords(swap);
    db.Reset(nullptr);
    db.NewSchoolDB(XString("S1"), XVersion(), XString("First School"));
    db.NewSchoolDB(XString("S2"), XVersion(), XString("Second School"));
    db.PutCardIDAndLockoutState(77, 5, 15);
    return folder;
}

void Districts(std::string const& work, std::string const& out)
{
    for (uint8_t options = 0; options < 4; ++options) {
        std::string folder = District(work, (options & 1) != 0, (options & 2) != 0);
        fuzz::Bundle top = fuzz::ReadFolder(folder, options & 1, false);
        Save(out + "/district", "seed-" + std::to_string(options), fuzz::WriteBundle(top));
    }
}

void Packed(std::string const& work, std::string const& out)
{
    std::string input = Scratch(work, "packin");
    std::string district = District(work, true, true);
    for (fuzz::BundleFile const& file : fuzz::ReadFolder(district, 0, false).files)
        fuzz::WriteFile(input + file.name, file.bytes);
    fs::create_directories(input + "S1");
    fuzz::WriteFile(input + "S1/NOTE.TXT", {'n', 'o', 't', 'e', '\r', '\n'});
    fuzz::WriteFile(input + "README.TXT", std::vector<uint8_t>(300, 'r'));
    std::string output = Scratch(work, "packout");
    PackedPacker packer;
    packer.Pack(XFileSpec(output.c_str()), XFileSpec(input.c_str()), nullptr);
    Save(out + "/packed", "seed-0", fuzz::WriteBundle(fuzz::ReadFolder(output, 0)));
}

void Texts(std::string const& work, std::string const& out)
{
    std::string folder = Scratch(work, "text");
    struct Variant {
        uint8_t options;
        char delimiter;
    } const variants[] = {{0, ','}, {1, '\t'}, {2 | 4 | 16, ','}, {1 | 8 | 32, '\t'}};
    for (Variant const& v : variants) {
        XFileSpec spec((folder + "T.TXT").c_str());
        {
            XTextFile text(v.delimiter, XString("\""), XString("\""), XString(""), XTextFile::kPlatformWindows);
            text.Open(spec, XFile::kWrite);
            char const* rows[][3] = {{"ID", "Name", "Grade"},
                                     {"1001", "\"Smith, Ann\"", "09"},
                                     {"1002", "O'Neil", "10"},
                                     {"", "\"say \"\"hi\"\"\"", ""}};
            for (auto const& row : rows) {
                for (char const* field : row)
                    text.PutNextWord(XString(field));
                text.PutNewLine();
            }
            text.Close();
        }
        std::vector<uint8_t> bytes{v.options};
        std::vector<uint8_t> file = FileBytes(folder + "T.TXT");
        bytes.insert(bytes.end(), file.begin(), file.end());
        Save(out + "/text", "seed-" + std::to_string(v.options), bytes);
    }
}

void Xml(std::string const& work, std::string const& out)
{
    std::string folder = Scratch(work, "xml");
    XFileSpec spec((folder + "S.XML").c_str());
    {
        XXMLFile xml;
        xml.WriteFile(spec, XString("schema"), true, "urn:x", "urn:x schema.xsd");
        xml.WriteElementStart(XString("table"));
        xml.WriteElementAttribute(XString("name"), XXMLFile::EncodeChars(XString("T&")));
        xml.WriteElementDeclarationEnd(false);
        xml.WriteSimpleElement(XString("field"), XXMLFile::EncodeChars(XString("a <b> \"c\"\r\nd")));
        xml.WriteElementEnd(XString("table"));
        xml.EndFileWrite(XString("schema"));
    }
    Save(out + "/xml", "seed-0", FileBytes(folder + "S.XML"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    std::string out = argv[1];
    std::string work = fuzz::FreshFolder();
    try {
        Tables(work, out);
        Districts(work, out);
        Packed(work, out);
        Texts(work, out);
        Xml(work, out);
    } catch (XException const& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
