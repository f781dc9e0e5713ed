// Test support for the photo importer's tests: pictures made in memory and
// written as JPEG or PNG files, files stamped with a chosen modification
// time, what libjpeg reads back from a stored photo, and PicTestSchool, a
// local district database with one school whose people the tests add.
// Header-only; used by the *_test.cpp files only.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <sys/time.h>

#include "qprocesslog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectcontroller.h"
#include "qvdbschooldatabase.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "qvpiccodec.h"
#include "qvpicimage.h"
#include "qvschoolconf.h"
#include "xcapturelog.h"
#include "xdbblob.h"
#include "xprogress.h"
#include "xtestfolder.h"
#include "xvector.h"

// A JPEG of a picture of one colour.
inline std::string PicTestJPEG(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    QVPicImage image;
    if (!image.Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        return std::string();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.Row(y) + 4 * x;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    std::vector<uint8_t> jpeg;
    QVPicEncodeJPEG(image, jpeg, nullptr);
    return std::string(jpeg.begin(), jpeg.end());
}

// A PNG of the colour type and bit depth whose samples all have the value
// (8-bit samples are given; 16-bit ones repeat the byte, lower depths take
// its top bits; a palette holds one entry of the value in red, green and
// blue). A tRNS entry of the same value may be added (not for alpha types).
inline std::string PicTestPNG(uint32_t width, uint32_t height, int colorType, int depth, uint8_t value,
                              bool interlaced = false, bool trns = false)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[1] = {{value, value, value}};
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 1);
    png_byte alpha[1] = {value};
    png_color_16 trnsColour = {0, value, value, value, value};
    if (trns)
        png_set_tRNS(png, info, alpha, 1, &trnsColour);
    png_write_info(png, info);
    int channels = 1;
    if (colorType == PNG_COLOR_TYPE_RGB)
        channels = 3;
    else if (colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        channels = 4;
    else if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        channels = 2;
    std::vector<png_byte> row((static_cast<size_t>(width) * channels * depth + 7) / 8);
    if (depth == 16) {
        for (auto& byte : row)
            byte = value;
    } else if (depth == 8) {
        for (auto& byte : row)
            byte = colorType == PNG_COLOR_TYPE_PALETTE ? 0 : value;
    } else {
        // Low depths: the sample's top bits repeated through each byte.
        uint8_t sample = colorType == PNG_COLOR_TYPE_PALETTE ? 0 : static_cast<uint8_t>(value >> (8 - depth));
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; bit += depth)
            byte = static_cast<uint8_t>((byte << depth) | sample);
        for (auto& b : row)
            b = byte;
    }
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline void PicTestWrite(std::string const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets the file's modification time to the Unix time given.
inline void PicTestSetTime(std::string const& path, time_t seconds)
{
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    utimes(path.c_str(), times);
}

// What libjpeg reads from JPEG bytes: size, components, whether the frame
// is baseline (SOF0) and the pixel at the centre; ok false when it can't.
struct PicTestJPEGInfo {
    bool ok = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int components = 0;
    bool baseline = false;
    uint8_t centre[3] = {0, 0, 0};
};

inline PicTestJPEGInfo PicTestReadJPEG(std::string const& bytes)
{
    PicTestJPEGInfo info;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (static_cast<uint8_t>(bytes[i]) == 0xFF && static_cast<uint8_t>(bytes[i + 1]) == 0xC0)
            info.baseline = true;
    QVPicImage image;
    if (!QVPicDecodeJPEG(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size(), image, nullptr))
        return info;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    info.components = cinfo.num_components;
    jpeg_destroy_decompress(&cinfo);
    info.ok = true;
    info.width = static_cast<uint32_t>(image.Width());
    info.height = static_cast<uint32_t>(image.Height());
    uint32_t const pixel = image.Pixel(image.Width() / 2, image.Height() / 2);
    info.centre[0] = static_cast<uint8_t>(pixel >> 16);
    info.centre[1] = static_cast<uint8_t>(pixel >> 8);
    info.centre[2] = static_cast<uint8_t>(pixel);
    return info;
}

// The controller's application log, kept as "<level> <text>" lines.
class PicTestAppLog : public QProcessLog {
public:
    std::vector<std::string> lines;

protected:
    void DoWrite(int level, char const* text) override { lines.push_back(std::to_string(level) + " " + text); }
};

// A two-bar progress whose bars keep every text they are given and their
// last size and position.
class PicTestProgress : public XProgress {
public:
    class Bar : public IProgress {
    public:
        explicit Bar(IProgress* parent) : IProgress(parent) {}
        std::vector<std::string> texts;
        uint32_t size = 0;
        uint32_t position = 0;

    protected:
        void DoText(char const* text) override { texts.push_back(text); }
        void DoPosition(uint32_t p) override { position = p; }
        void DoSize(uint32_t s) override { size = s; }
    };

    PicTestProgress() : XProgress(0), total(this), job(&total)
    {
        m_totalNode = &total;
        m_jobNode = &job;
    }

    Bar total;
    Bar job;

protected:
    void DoStart() override {}
};

// A stored photo: its owner, stamps and JPEG bytes.
struct PicTestPhoto {
    bool exists = false;
    uint32_t owner = 0;
    uint32_t stampDate = 0;
    uint32_t stampTime = 0;
    std::string jpeg;
};

// A fresh local district database with the school "S1" ("North"), whose
// student and staff photos are imported from the folder photos/ by ID
// number; card preferences at their defaults; the controller's application
// log captured and the test photo cleared while the object lives.
class PicTestSchool {
public:
    PicTestSchool()
    {
        std::filesystem::create_directories(m_root.File("db"));
        std::filesystem::create_directories(m_root.File("photos"));
        district.reset(new QVLDBDatabase(XFileSpec((m_root.File("db") + "/").c_str()), 200000000, nullptr));
        district->Reset(nullptr);
        std::unique_ptr<QVDBSchoolDatabase> db(district->LoadSchoolDB(XString("S1")));
        db->Reset(nullptr);
        school = NewSchool("North", "S1");
        QVConnectController::AppLog = &appLog;
        QVConnectController::TestPhoto.MakeNull();
    }
    ~PicTestSchool()
    {
        QVConnectController::AppLog = nullptr;
        QVConnectController::TestPhoto.MakeNull();
        QVSchoolConf::DeleteAll(schools);
    }
    PicTestSchool(PicTestSchool const&) = delete;
    PicTestSchool& operator=(PicTestSchool const&) = delete;

    // A school of the list (its database made empty) importing students
    // from photos/.
    QVSchoolConf* NewSchool(char const* name, char const* serial)
    {
        QVSchoolConf* s = new QVSchoolConf;
        s->SetSiteName(XString(name));
        s->SetSerial(XString(serial));
        s->StudPhotoImport = true;
        s->StudPhotoImportFolder = Folder();
        s->StaffPhotoUseStudSettings = true;
        schools.Append(s);
        std::unique_ptr<QVDBSchoolDatabase> db(district->LoadSchoolDB(XString(serial)));
        db->Reset(nullptr);
        return s;
    }

    std::string Photos(std::string const& name) const { return m_root.File("photos") + "/" + name; }
    std::string Root(std::string const& name) const { return m_root.File(name); }
    XFileSpec Folder() const { return XFileSpec((m_root.File("photos") + "/").c_str()); }

    // Adds a student (or staff member) with the ID number, SSN and photo ID
    // to the school; returns the record number.
    uint32_t AddPerson(char const* idNumber, char const* ssn = "", char const* photoID = "", bool staff = false,
                       char const* serial = "S1")
    {
        std::unique_ptr<QVDBSchoolDatabase> db(district->LoadSchoolDB(XString(serial)));
        XDBTable* table = staff ? static_cast<XDBTable*>(db->m_STAF) : static_cast<XDBTable*>(db->m_STUD);
        table->OpenReadWrite();
        std::unique_ptr<QVDBMainPerson> person(staff ? static_cast<QVDBMainPerson*>(new QVDBStaff(db.get()))
                                                     : static_cast<QVDBMainPerson*>(new QVDBStudent(db.get())));
        person->PutIDNumber(idNumber);
        person->PutSSN(ssn);
        person->PutPhotoID(photoID);
        table->Put(person.get());
        uint32_t const idx = person->GetRecordIdx();
        table->Close();
        return idx;
    }

    // The person's photo as stored, through the person's PhotoIdx.
    PicTestPhoto PhotoOf(uint32_t person, bool staff = false, char const* serial = "S1")
    {
        PicTestPhoto result;
        std::unique_ptr<QVDBSchoolDatabase> db(district->LoadSchoolDB(XString(serial)));
        XDBTable* people = staff ? static_cast<XDBTable*>(db->m_STAF) : static_cast<XDBTable*>(db->m_STUD);
        XDBBlobTable* photos = staff ? db->m_STAF_PHOT : db->m_STUD_PHOT;
        people->OpenRead();
        photos->OpenRead();
        std::unique_ptr<XDBRecord> record(people->Get(person));
        auto* p = dynamic_cast<QVDBMainPerson*>(record.get());
        std::unique_ptr<XDBBlob> photo(p != nullptr ? photos->Get(p->GetPhotoIdx()) : nullptr);
        if (photo) {
            result.exists = true;
            result.owner = photo->GetOwnerIdx();
            result.stampDate = photo->GetStampDate();
            result.stampTime = photo->GetStampTime();
            auto const* bytes = static_cast<char const*>(photo->GetBlob().GetBytes());
            result.jpeg.assign(bytes != nullptr ? bytes : "", photo->GetBlob().GetSize());
        }
        photos->Close();
        people->Close();
        return result;
    }

    // The number of records of the school's student (or staff) photo table.
    uint32_t PhotoCount(bool staff = false, char const* serial = "S1")
    {
        std::unique_ptr<QVDBSchoolDatabase> db(district->LoadSchoolDB(XString(serial)));
        return staff ? db->m_STAF_PHOT->GetCountEvenClosed() : db->m_STUD_PHOT->GetCountEvenClosed();
    }

    bool AppLogHas(std::string const& line) const
    {
        for (auto const& l : appLog.lines)
            if (l == line)
                return true;
        return false;
    }

    XTestFolder m_root{"qvpicschool"};
    std::unique_ptr<QVLDBDatabase> district;
    XVector schools{5};
    QVSchoolConf* school = nullptr;
    QVCardUpdatePrefs prefs;
    XCaptureLog log;
    PicTestAppLog appLog;
};
