// QVPicImporterBase: the rules of the photo step of a card update. For each
// checked school it finds every student's and staff member's picture file
// and, when the file changed since its photo was made, stores a small JPEG
// of it in the school's desktop database (STUD_PHOT / STAF_PHOT), from
// which the card exchange copies it. QVPicImporter (qvpicimporter.h) does
// the image work; tests may put a fake subclass in its place.
//
// Finding a person's picture (SourceFileFromID): the identifier chosen by
// the pass's index type (0 PhotoID, 1 SSN, 2 StateID, else IDNumber) is
// looked up in the school's photo index list (qvpicimportdatalink.h), then
// without its leading zeros; an entry gives the file name, no index gives
// the identifier itself, an index that lists other people only gives no
// picture. The name is tried in the photo folder as NAME.JPG, NAME.JPEG
// (or as it stands when it ends in .JPG or .JPEG), then in double quotes
// ("NAME".JPG, ...), then all again without leading zeros. A tried name
// matches a folder entry of any ASCII case, the exact spelling first; the
// folder is listed once per pass. With the test photo of the switch -j,
// everyone without a picture of their own gets it.
//
// Converting: a picture is decoded for every person whose file exists; it
// is cropped (optionally: 0.65 of width and height kept, 0.3 of the removed
// height above), scaled to fit 228 x 304 and encoded only when the file's
// modification stamp differs from the stamp stored with the person's photo.
// A picture that cannot be decoded, cropped, scaled or encoded leaves the
// stored photo as it was. Nothing is ever deleted from the photo tables.
//
// Safety: names are outside input. A name holding '/' is refused with a
// warning before any path is made from it (and every tried name is only
// looked up among the folder's own entries), so no index line leads outside
// the photo folder. Under the SSN index type every identifier that a log
// line shows, and a name made from it, keeps only its last four characters.
//
// Schools: every school is announced to the front end ("photo"); only those
// for which ShouldImportSchool holds are counted on the job bar, converted
// and advanced on the total bar, so the total matches GetImportCount.
//
// Errors: an XException inside one school's photo step is written at level
// 8 to the controller's application log and the next school goes on.
//
// Ownership: the local database, the school list, the card preferences, the
// log and the progress object are borrowed; the importer owns the open
// school database and the two index lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qvpicfolder.h"
#include "qvpicimportdatalink.h"
#include "qvschoolconf.h"
#include "xfilespec.h"
#include "xstring.h"

class ILog;
class QVCardUpdatePrefs;
class QVDBMainPerson;
class QVDBSchoolDatabase;
class QVLDBDatabase;
class XDBBlobTable;
class XDBTable;
class XProgress;
class XVector;

class QVPicImporterBase {
public:
    // The box a photo is scaled to fit.
    enum : int32_t { kDestWidth = 228, kDestHeight = 304 };
    // The crop: the part of width and height kept, and the share of the
    // removed height that goes above the kept part.
    static constexpr double kCropFactor = 0.65;
    static constexpr double kCropTopFactor = 0.3;
    // The memory budget of a school database opened here.
    enum : uint32_t { kSchoolDBBudget = 100000000 };

    // The test photo is taken from QVConnectController::TestPhoto now.
    QVPicImporterBase(QVLDBDatabase* localDB, XVector& schools, QVCardUpdatePrefs const& prefs, ILog* log);
    virtual ~QVPicImporterBase();

    // --- Image operations, done by the subclass ---------------------------
    // Decodes the file as the source image (replacing the previous one);
    // false when it can't.
    virtual bool LoadImageFile(XFileSpec const& file) = 0;
    // Encodes the destination image as JPEG into jpeg; leaves it empty when
    // there is no source image or the encoding fails.
    virtual void ToJPG(std::vector<uint8_t>& jpeg) = 0;
    virtual void FreeSourceImage() = 0;
    // Makes the destination image: the source, cropped when the current
    // pass crops (CropCurrentPass), scaled to fit the box; false when it
    // can't (an empty result included).
    virtual bool CalcDestImage(int32_t maxWidth, int32_t maxHeight, XFileSpec const& file) = 0;
    virtual int32_t GetDestImageHeight() const = 0;
    virtual int32_t GetDestImageWidth() const = 0;
    virtual void BeginAccessingPixels() = 0;
    virtual void EndAccessingPixels() = 0;
    // The destination pixel as 0x00RRGGBB (inside Begin/EndAccessingPixels).
    virtual uint32_t GetDestPixel(int32_t x, int32_t y) const = 0;

    // --- The photo step ----------------------------------------------------
    // The school's Import is set and IncludeStudPhoto or IncludeStaffPhoto
    // is on, or the test photo exists.
    bool ShouldImportSchool(QVSchoolConf const& school) const;
    // The number of schools for which ShouldImportSchool holds: the photo
    // step's share of the card update's total bar, in units.
    uint32_t GetImportCount() const;
    // The job bar's size: the students and staff of those schools.
    uint32_t CalcProgressSize();
    // Converts the photos of every such school; advances the total bar by
    // unit per school.
    void Execute(XProgress* progress, uint32_t unit);

    // The picture file of the current pass for the identifier; the null
    // spec when there is none.
    XFileSpec SourceFileFromID(XString const& id);
    // Empties both index lists and reads the current school's index files.
    void LoadIndexFiles();

    // Warning "<a>: <b>" and debug "<name>: Student|Staff photo does not
    // exist for ID <id>" through the importer's log.
    void LogWarning(char const* a, char const* b);
    void LogID(char const* name, char const* id);

    // The school the next calls work on (Execute sets it per school).
    void SetCurrentSchool(QVSchoolConf* school) { m_school = school; }
    // Starts the student or staff pass of the current school: takes its
    // photo folder and lists it.
    void BeginPass(bool student);

    QVPicImportDataLinkList const& StudentIndex() const { return m_studentIndex; }
    QVPicImportDataLinkList const& StaffIndex() const { return m_staffIndex; }

protected:
    // Whether the current pass crops (the staff use the student setting
    // under StaffPhotoUseStudSettings).
    bool CropCurrentPass() const;
    ILog* Log() const { return m_log; }

private:
    // The settings of the current pass (the folder ending in '/').
    XFileSpec PassFolder() const;
    QVPhotoIndexType PassIndexType() const;
    QVPicImportDataLinkList const& PassIndex() const;

    bool TestPhotoExists() const;
    // The text shown for an identifier (or a name made from it): under the
    // SSN index type all but its last four characters become "*".
    XString Shown(XString const& id) const;
    // Reads one index file into the list when use is set and it exists.
    void LoadIndexFile(bool use, XFileSpec const& file, QVPicImportDataLinkList& list);
    // One school's photo step (steps guarded per school).
    void ImportSchool(QVSchoolConf& school, uint32_t unit);
    // Converts the photos of one person table into its photo table.
    void PersonPass(XDBTable* people, XDBBlobTable* photos, bool student);
    // One person: finds, decodes and, when changed, stores the picture.
    // True when the person's picture file was found and decoded.
    bool ImportPerson(QVDBMainPerson& person, XDBBlobTable* photos);

    QVLDBDatabase* m_localDB;
    std::unique_ptr<QVDBSchoolDatabase> m_schoolDB;
    ILog* m_log;
    QVPicImportDataLinkList m_studentIndex;
    QVPicImportDataLinkList m_staffIndex;
    XProgress* m_progress;
    XFileSpec m_testPhoto;
    XVector& m_schools;
    QVSchoolConf* m_school;
    QVCardUpdatePrefs const& m_prefs;
    bool m_studentPass;
    XFileSpec m_passFolder;  // the current pass's photo folder
    QVPicFolder m_folder;    // and its files

    QVPicImporterBase(QVPicImporterBase const&) = delete;
    QVPicImporterBase& operator=(QVPicImporterBase const&) = delete;
};
