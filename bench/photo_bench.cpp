// photo_bench [count]: times the photo importer. It makes a local database
// with one school of count students (200 when not given) and a 640 x 480
// JPEG for each in a scratch folder under /tmp, then runs the photo step
// twice and prints the photos per second of the first run (every photo
// decoded, cropped, scaled, encoded and stored) and of the unchanged rerun
// (every photo decoded and found current). The scratch folder is removed
// afterwards.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "qvcardupdateprefs.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "qvpiccodec.h"
#include "qvpicimage.h"
#include "qvpicimporter.h"
#include "qvschoolconf.h"
#include "xexception.h"
#include "xprogress.h"
#include "xvector.h"

namespace {

namespace fs = std::filesystem;

// A 640 x 480 picture with some structure, different for each n.
std::vector<uint8_t> MakeJPEG(uint32_t n)
{
    QVPicImage image;
    image.Allocate(640, 480);
    for (int32_t y = 0; y < 480; ++y) {
        uint8_t* p = image.Row(y);
        for (int32_t x = 0; x < 640; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x + n);
            p[1] = static_cast<uint8_t>(y * 2 + n * 7);
            p[2] = static_cast<uint8_t>((x ^ y) + n * 13);
            p[3] = 255;
        }
    }
    std::vector<uint8_t> jpeg;
    QVPicEncodeJPEG(image, jpeg, nullptr);
    return jpeg;
}

int Run(uint32_t count, std::string const& root)
{
    fs::create_directories(root + "/db");
    fs::create_directories(root + "/photos");
    QVLDBDatabase district(XFileSpec((root + "/db/").c_str()), 200000000, nullptr);
    district.Reset(nullptr);
    {
        std::unique_ptr<QVDBSchoolDatabase> db(district.LoadSchoolDB(XString("S1")));
        db->Reset(nullptr);
        db->m_STUD->OpenReadWrite();
        for (uint32_t i = 0; i < count; ++i) {
            QVDBStudent student(db.get());
            student.PutIDNumber(XString(std::to_string(100000 + i).c_str()));
            db->m_STUD->Put(&student);
        }
        db->m_STUD->Close();
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> const jpeg = MakeJPEG(i);
        FILE* out = fopen((root + "/photos/" + std::to_string(100000 + i) + ".JPG").c_str(), "wb");
        if (out == nullptr || fwrite(jpeg.data(), 1, jpeg.size(), out) != jpeg.size()) {
            fprintf(stderr, "photo_bench: cannot write the pictures under %s\n", root.c_str());
            return 1;
        }
        fclose(out);
    }

    XVector schools(1);
    QVSchoolConf* school = new QVSchoolConf;
    school->SetSiteName(XString("Bench"));
    school->SetSerial(XString("S1"));
    school->StudPhotoImport = true;
    school->StudPhotoCrop = true;
    school->StudPhotoImportFolder = XFileSpec((root + "/photos/").c_str());
    schools.Append(school);
    QVCardUpdatePrefs prefs;
    bench::Log log(ILog::kWarning);  // prints warnings and errors

    printf("photo_bench: %u students, 640 x 480 JPEGs, cropped\n", count);
    char const* const runs[] = {"first run", "unchanged rerun"};
    for (char const* what : runs) {
        QVPicImporter importer(&district, schools, prefs, &log);
        XProgress progress(0);
        auto const started = bench::Clock::now();
        importer.Execute(&progress, 1);
        double const seconds = bench::Seconds(started);
        printf("%-16s %8.3f s  %9.1f photos/s\n", what, seconds, seconds > 0 ? count / seconds : 0.0);
    }
    QVSchoolConf::DeleteAll(schools);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t count = 200;
    if (argc > 1) {
        long const n = strtol(argv[1], nullptr, 10);
        if (n <= 0 || n > 1000000) {
            fprintf(stderr, "usage: photo_bench [count]  (1 .. 1000000 students)\n");
            return 2;
        }
        count = static_cast<uint32_t>(n);
    }
    char folder[] = "/tmp/photo_benchXXXXXX";
    if (mkdtemp(folder) == nullptr) {
        fprintf(stderr, "photo_bench: cannot make a scratch folder\n");
        return 1;
    }
    int result = 1;
    try {
        result = Run(count, folder);
    } catch (XException const& e) {
        fprintf(stderr, "photo_bench: %s\n", e.what());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
