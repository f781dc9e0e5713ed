// Makes the seed corpora of the fuzzers with the project's own writers:
//
//   fuzz_seeds <folder>
//
// writes <folder>/tables, packed, district, text, xml, import, photos,
// unzip, settings and service, one file per seed.

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzzbundle.h"
#include "fuzztables.h"
#include "packedpacker.h"
#include "qvcardupdateprefs.h"
#include "qvcdbdatabase.h"
#include "qvconnectprefs.h"
#include "qvdeviceinfo.h"
#include "qvpictestsupport.h"
#include "qvproduct.h"
#include "qvschoolconf.h"
#include "qvsis.h"
#include "qvuser.h"
#include "qvvendor.h"
#include "xexception.h"
#include "xrijndaelengine.h"
#include "xtextfile.h"
#include "xxmlfile.h"

namespace fs = std::filesystem;

namespace {

// An empty folder of its own below the work folder, ending in '/'.
std::string Scratch(std::string const& work, std::string const& name)
{
    // The name is joined straight onto the work path, so that path must already end in a slash.
    // Asking for the same name again wipes the folder, which keeps one seed's files out of the
    // next but also ends the life of whatever an earlier call returned.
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

// Reads the whole parent folder and picks out the file whose name equals the last part of the
// path. A file that isn't there gives an empty vector, not an error, so a caller would save a seed
// without its contents.
std::vector<uint8_t> FileBytes(std::string const& path)
{
    fuzz::Bundle one = fuzz::ReadFolder(fs::path(path).parent_path().string(), 0, false);
    for (fuzz::BundleFile const& file : one.files)
        if (file.name == fs::path(path).filename().string())
            return file.bytes;
    return {};
}

// Writes one database for each combination of the three low option bits. The same value goes to
// the database and into the reading of its folder, so both must agree on what a bit means.
void Tables(std::string const& work, std::string const& out)
{
    for (uint8_t options = 0; options < 8; ++options) {
        std::string folder = Scratch(work, "tables");
        std::unique_ptr<XRijndaelEngine> engine = fuzz::MakeEngine();
        {
            // The engine is declared outside this block because the database holds only a bare
            // pointer to it. The block ends before the folder is read, so the seed is taken from
            // files whose database is gone.
            fuzz::TableDatabase db(folder, options, engine.get());
            db.texts->OpenReadWrite();
            // Twelve records share three owners, four each, and their values come out of order: i
            // = 0, 1, 2, 3 give 0, 4, 8, 1. The last one, 11 * 37 % 11 = 0, repeats the value of
            // the first under another owner.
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
                // The owners alternate while the record numbers fall: (0, 10), (1, 9), (0, 8) and
                // so on to (1, 5). No pair occurs twice, so the links are put in an order that is
                // not that of their keys.
                std::unique_ptr<XDBOwnedRecord> link(db.links->FindOrNewByOwnerRecord(i % 2, 10 - i));
                db.links->Put(link.get());
            }
            db.links->Close();
        }
        fuzz::Bundle written = fuzz::ReadFolder(folder, options);
        Save(out + "/tables", "seed-" + std::to_string(options), fuzz::WriteBundle(written));
        // The damage is done to the bundle in memory after seed-0 was saved from it, so that seed
        // and the files in the folder stay whole.
        if (options == 0) {
            // The same table damaged the two ways a pulled card or a full
            // disk leaves it: a header end beyond the file, and a free
            // entry far beyond the data.
            for (fuzz::BundleFile& file : written.files) {
                // The file must hold at least four bytes here, as one byte is changed in place;
                // the free list below is replaced outright.
                if (file.name == "OWST.TBL")
                    file.bytes[3] = 0x70;
                if (file.name == "OWST.FL")
                    file.bytes = {1, 0, 0, 0, 0x40, 0x61, 0xFF, 0xFF, 100, 0, 0, 0};
            }
            Save(out + "/tables", "damaged-0", fuzz::WriteBundle(written));
        }
        if (options == 0) {
            // The schemas the database wrote beside its tables also serve as XML seeds. They are
            // read from the folder again, not from the damaged bundle.
            for (char const* schema : {"OWST.XML", "OWRC.XML"})
                Save(out + "/xml", schema, FileBytes(folder + schema));
        }
    }
}

// A card district with two schools; returns its folder.
std::string District(std::string const& work, bool encrypted, bool swap)
{
    // Every call uses the same scratch folder, so a returned path is good only until the next
    // call. The database and then the engine are destroyed on return, before a caller reads the
    // files.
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
    // Bit 0 turns encryption on and bit 1 the word swap, so seed-2 is swapped but plain and seed-3
    // has both. Only the encryption bit is passed on to the reading of the folder.
    for (uint8_t options = 0; options < 4; ++options) {
        std::string folder = District(work, (options & 1) != 0, (options & 2) != 0);
        fuzz::Bundle top = fuzz::ReadFolder(folder, options & 1, false);
        Save(out + "/district", "seed-" + std::to_string(options), fuzz::WriteBundle(top));
    }
}

void Packed(std::string const& work, std::string const& out)
{
    // Input and output have scratch names of their own, because District clears only its own
    // folder and the packer needs both of these at once. The input is a copy of an encrypted,
    // swapped district with a few loose files added.
    std::string input = Scratch(work, "packin");
    std::string district = District(work, true, true);
    for (fuzz::BundleFile const& file : fuzz::ReadFolder(district, 0, false).files)
        fuzz::WriteFile(input + file.name, file.bytes);
    fs::create_directories(input + "S1");
    fuzz::WriteFile(input + "S1/NOTE.TXT", {'n', 'o', 't', 'e', '\r', '\n'});
    // Three hundred equal bytes give the packer a long repetitive file beside the six-byte note.
    fuzz::WriteFile(input + "README.TXT", std::vector<uint8_t>(300, 'r'));
    std::string output = Scratch(work, "packout");
    PackedPacker packer;
    packer.Pack(XFileSpec(output.c_str()), XFileSpec(input.c_str()), nullptr);
    Save(out + "/packed", "seed-0", fuzz::WriteBundle(fuzz::ReadFolder(output, 0)));
}

void Texts(std::string const& work, std::string const& out)
{
    std::string folder = Scratch(work, "text");
    // The options do not affect the writing: they become the seed's first byte and part of its
    // name, here 0, 1, 22 and 41. Bit 0 is set in just the two variants that are delimited by
    // tabs.
    struct Variant {
        uint8_t options;
        char delimiter;
    } const variants[] = {{0, ','}, {1, '\t'}, {2 | 4 | 16, ','}, {1 | 8 | 32, '\t'}};
    for (Variant const& v : variants) {
        XFileSpec spec((folder + "T.TXT").c_str());
        {
            XTextFile text(v.delimiter, XString("\""), XString("\""), XString(""), XTextFile::kPlatformWindows);
            text.Open(spec, XFile::kWrite);
            // The fields cover a comma inside quotes, an apostrophe, doubled quotes, and an empty
            // first and last field. The comma in the name equals the delimiter in two of the
            // variants and is ordinary text in the other two.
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
        // The file is read only after the writer's block has ended. Each variant writes T.TXT
        // again, so its bytes must be taken before the next round.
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
        // Values go through EncodeChars here, at the call, while element and attribute names are
        // passed as they are. The samples hold an ampersand, angle brackets, quotes and a line
        // break so that the encoded forms get into the seed.
        xml.WriteElementAttribute(XString("name"), XXMLFile::EncodeChars(XString("T&")));
        xml.WriteElementDeclarationEnd(false);
        xml.WriteSimpleElement(XString("field"), XXMLFile::EncodeChars(XString("a <b> \"c\"\r\nd")));
        xml.WriteElementEnd(XString("table"));
        xml.EndFileWrite(XString("schema"));
    }
    Save(out + "/xml", "seed-0", FileBytes(folder + "S.XML"));
}

// The lines of a sample file, without their line ends.
std::vector<std::string> SampleLines(char const* name)
{
    // Binary mode keeps the carriage returns on every platform, so they are stripped by hand
    // below. A sample that can't be opened throws, which ends the program with status 1.
    std::ifstream in(std::string(FUZZ_SAMPLE_SCHOOL) + "/" + name, std::ios::binary);
    if (!in)
        throw XException((std::string("no sample file ") + name).c_str(), 0);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A sample file cut down: its directives and comments, and the header and
// first rows of each table (a table ends with "*").
std::string CutSample(std::vector<std::string> const& lines, size_t rows)
{
    std::string out;
    size_t row = 0;
    bool header = true;
    for (std::string const& line : lines) {
        // rfind with position 0 can match only at the start, so it is a prefix test. Blank lines
        // count as directives: they are kept and neither start a table nor use up a row.
        bool const directive = line.empty() || line.rfind("#", 0) == 0 || line.rfind("//", 0) == 0;
        if (line == "*") {
            header = true;
        } else if (!directive && header) {
            header = false;
            // The header is kept without being counted. With rows = 4 the next four lines see row
            // at 0 to 3 and stay, and the fifth sees 4 and is dropped, as is the rest up to the
            // "*".
            row = 0;
        } else if (!directive && row++ >= rows) {
            continue;
        }
        out += line + "\r\n";
    }
    return out;
}

// The import fuzzer's input for up to four files: a.QDE, b.QDI, inc.inc,
// Updates/u.QDU.
std::vector<uint8_t> ImportInput(std::vector<std::string> const& files)
{
    // The layout is the number of files less one, a two-byte size, low byte first, for each file
    // but the last, then the contents end to end. The last file is whatever remains. Files of 300,
    // 5 and 7 bytes start with 2, 0x2C, 0x01, 5, 0. The list must not be empty, and each file but
    // the last must stay below 65536 bytes for its size to fit.
    std::vector<uint8_t> out{uint8_t(files.size() - 1)};
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        out.push_back(uint8_t(files[i].size()));
        out.push_back(uint8_t(files[i].size() >> 8));
    }
    for (std::string const& file : files)
        out.insert(out.end(), file.begin(), file.end());
    return out;
}

void Import(std::string const& out)
{
    // One seed per table of every sample file, behind the main file's
    // pragmas.
    std::vector<std::string> const main = SampleLines("main.QDE");
    std::string pragmas;
    for (std::string const& line : main)
        if (line.rfind("#pragma", 0) == 0 || line.rfind("#custom", 0) == 0)
            pragmas += line + "\r\n";
    // Counts on through all the sample files, so that no table takes the name of one from an
    // earlier file.
    int seed = 0;
    for (char const* name : {"main.QDE", "calendar_weekly.inc", "calendar_days.inc", "grades_0042.inc",
                             "attendance.QDI"}) {
        std::string table;
        size_t rows = 0;
        for (std::string const& line : SampleLines(name)) {
            if (line.rfind("#", 0) == 0 || line.rfind("//", 0) == 0)
                continue;
            if (line == "*") {
                // A table is saved when its "*" is reached, so lines after the last "*" make no
                // seed, and neither does a "*" with nothing before it.
                if (!table.empty())
                    Save(out + "/import", "table-" + std::to_string(seed++),
                         ImportInput({pragmas + table + "*\r\n"}));
                table.clear();
                // Unlike in CutSample, the header is counted here, so a seed keeps the header and
                // at most eleven further lines.
                rows = 0;
            } else if (rows++ < 12) {
                table += line + "\r\n";
            }
        }
    }
    // The whole school cut down, its includes and updates in the other files.
    std::string top = CutSample(main, 4);
    // The fuzzer offers one include file under a fixed name, so each of these directives is
    // pointed at inc.inc. One that the cut-down text lacks is passed over.
    for (char const* include : {"#include calendar_weekly.inc", "#include calendar_days.inc",
                                "#include grades_%SCHOOLKEY%.inc"}) {
        size_t const at = top.find(include);
        if (at != std::string::npos)
            top.replace(at, std::string(include).size(), "#include inc.inc");
    }
    // The update is taken uncut. It goes last in the input, where its size isn't stored.
    std::vector<std::string> update = SampleLines("Updates/upd1.QDU");
    std::string updates;
    for (std::string const& line : update)
        updates += line + "\r\n";
    // The order of the list decides the names: the main file becomes a.QDE, the attendance b.QDI,
    // the weekly calendar inc.inc and the updates Updates/u.QDU.
    Save(out + "/import", "school",
         ImportInput({top, CutSample(SampleLines("attendance.QDI"), 6), CutSample(SampleLines("calendar_weekly.inc"), 6),
                      updates}));
}

void Photos(std::string const& out)
{
    auto save = [&](std::string const& name, std::string const& bytes) {
        Save(out + "/photos", name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    save("colour.jpg", PicTestJPEG(12, 16, 200, 120, 40));
    save("wide.jpg", PicTestJPEG(40, 3, 10, 250, 90));
    // Together the PNG seeds use all five PNG colour types, at depths of 1, 4, 8 and 16 bits.
    save("grey-1.png", PicTestPNG(9, 7, PNG_COLOR_TYPE_GRAY, 1, 0xFF));
    save("palette-4.png", PicTestPNG(10, 12, PNG_COLOR_TYPE_PALETTE, 4, 0x80, false, true));
    save("rgb-8.png", PicTestPNG(8, 8, PNG_COLOR_TYPE_RGB, 8, 0x40, true));
    save("rgba-16.png", PicTestPNG(6, 10, PNG_COLOR_TYPE_RGB_ALPHA, 16, 0x7F));
    save("grey-alpha-8.png", PicTestPNG(5, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0x33));
}

// Entry names are written as given, since odd names are the point of one of the archives. When
// stored is set, method and level are both 0 and the data goes in uncompressed.
void Zip(std::string const& path, std::vector<std::pair<std::string, std::string>> const& entries, bool stored)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw XException("cannot write a zip", 0);
    for (auto const& entry : entries) {
        zipOpenNewFileInZip(zip, entry.first.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                            stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION);
        // An entry without data, such as the folder "a/", is opened and closed with nothing
        // written.
        if (!entry.second.empty())
            zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

void Unzip(std::string const& work, std::string const& out)
{
    std::string const folder = Scratch(work, "unzip");
    // A deep file comes before its parent folder's own entry, and top.cod occurs twice with
    // different contents, so unpacking meets names that already exist. The same list is written
    // deflated and stored.
    std::vector<std::pair<std::string, std::string>> const program = {
        {"a/b/c.txt", "deep"}, {"a/", ""}, {"d/", ""}, {"top.cod", std::string(200, 't')}, {"top.cod", "again"}};
    // These names climb out of the folder, contain "." parts, start with slashes, or use "f" first
    // as a file and then as a folder. "a/../../y.txt" enters one folder and leaves two, which ends
    // one level above the start.
    std::vector<std::pair<std::string, std::string>> const odd = {
        {"../x.txt", "escape"}, {"a/../../y.txt", "escape"}, {"./dot/./f", "dot"}, {"//abs", "abs"},
        {".unzip1.tmp", "tmp"}, {"f", "file"}, {"f/g", "under a file"}};
    Zip(folder + "program.zip", program, false);
    Zip(folder + "stored.zip", program, true);
    Zip(folder + "odd.zip", odd, true);
    for (char const* name : {"program.zip", "stored.zip", "odd.zip"})
        Save(out + "/unzip", name, FileBytes(folder + name));
}

void Settings(std::string const& work, std::string const& out)
{
    std::string const folder = Scratch(work, "settings");
    // The reader numbers of the settings fuzzer, each with its file.
    auto save = [&](uint8_t reader, char const* name) {
        // The settings fuzzer picks its reader by this byte, so the numbers used below must follow
        // the order of its kReaders table, from 0 for QVConfig.xml to 7 for QVProduct.xml. If that
        // table is reordered, these must change with it.
        std::vector<uint8_t> bytes{reader};
        std::vector<uint8_t> const file = FileBytes(folder + name);
        bytes.insert(bytes.end(), file.begin(), file.end());
        Save(out + "/settings", name, bytes);
    };
    auto spec = [&](char const* name) { return XFileSpec((folder + name).c_str()); };
    // Writes a list with its class's writer, frees it and saves the seed.
    auto saveList = [&](XVector& list, void (*write)(XVector const&, XFileSpec const&),
                        void (*deleteAll)(XVector&), uint8_t reader, char const* name) {
        // The list must be written before its objects are freed. Saving comes last and needs only
        // the file, and the emptied list can be filled again, as is done for the SIS and product
        // catalogues.
        write(list, spec(name));
        deleteAll(list);
        save(reader, name);
    };

    XVector vendors;
    QVVendor::LoadDefaults(vendors);
    XVector schools;
    // The object is handed to the list as a bare pointer and is freed by the DeleteAll passed to
    // saveList. The quotes and angle brackets in the site name give the writer characters that XML
    // must escape.
    auto* school = new QVSchoolConf;
    school->SetSiteName(XString("Riverbend \"Middle\" <School>"));
    school->SetSerial(XString("0042"));
    school->SchoolNumber = "0042";
    school->SISImportFolder = XFileSpec("/srv/sis/0042/");
    school->SISPassword = "secret";
    schools.Append(school);
    saveList(schools, QVSchoolConf::SaveToFile, QVSchoolConf::DeleteAll, 0, "QVConfig.xml");

    // Saved untouched, so this seed holds the defaults.
    QVConnectPrefs prefs;
    prefs.SaveToFile(spec("QVPrefs.xml"));
    save(1, "QVPrefs.xml");

    XVector users;
    auto* user = new QVUser;
    user->ID = "1";
    user->Name = "Office & Staff";
    user->Password = "pw";
    users.Append(user);
    saveList(users, QVUser::SaveToFile, QVUser::DeleteAll, 2, "QVUsers.xml");

    QVCardUpdatePrefs card;
    card.Destination = "/media/card/";
    card.SaveToFile(spec("QVCardPrefs.xml"));
    save(3, "QVCardPrefs.xml");

    XVector devices;
    auto* device = new QVDeviceInfo(XString("WCE 5.0"), XString("Handheld <1>"), XString("{GUID-1}"));
    // The error goes into the device's own list and is not freed separately here. Its message has
    // quotes and a line break in one value.
    auto* error = new QVDeviceInfo::Error;
    error->Time = "2025/09/05 10:11:12:013";
    error->Code = "-5";
    error->Message = "Card \"removed\"\r\nagain";
    device->Errors.Append(error);
    devices.Append(device);
    saveList(devices, QVDeviceInfo::SaveToFile, QVDeviceInfo::DeleteAll, 4, "DeviceInfo.xml");

    saveList(vendors, QVVendor::SaveToFile, QVVendor::DeleteAll, 5, "QVVendor.xml");

    XVector list;
    QVSIS::LoadDefaults(list);
    saveList(list, QVSIS::SaveToFile, QVSIS::DeleteAll, 6, "QVSIS.xml");

    QVProduct::LoadDefaults(list);
    saveList(list, QVProduct::SaveToFile, QVProduct::DeleteAll, 7, "QVProduct.xml");
}

void Service(std::string const& out)
{
    // Request paths as the HTTP library hands them over; the fuzzer's
    // served folder holds these names.
    char const* const paths[] = {"/2/PF-1",         "//2//sub/manifest.xml", "/index.xml", "/../secret",
                                 "/2/../../secret", "/2/./PF-1",             "/2/link",    "/2/inside",
                                 "/2/folderlink/manifest.xml",               "/2/parent/index.xml",
                                 "/2/fifo",         "/2/sock",               "/2/device",  "/pipe.xml",
                                 "/2/sub/deep/FILE/", "/",                   ""};
    int n = 0;
    // The bytes are saved without a closing NUL, as the fuzzer takes the length from the input's
    // size. The last path is empty and gives an empty seed.
    for (char const* path : paths)
        Save(out + "/service", "path-" + std::to_string(n++),
             std::vector<uint8_t>(path, path + std::char_traits<char>::length(path)));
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
    // Each step sets up its own scratch folders; those without the work argument build their seeds
    // in memory. The first XException skips the remaining steps, but seeds already saved stay in
    // place.
    try {
        Tables(work, out);
        Districts(work, out);
        Packed(work, out);
        Texts(work, out);
        Xml(work, out);
        Import(out);
        Photos(out);
        Unzip(work, out);
        Settings(work, out);
        Service(out);
    } catch (XException const& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
