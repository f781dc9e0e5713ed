/*
 * Holds the catalogue of SIS entries: the built-in table, the XML form of one entry, and the list
 * operations around them. Loading and saving a list go through QVCatalogueList, while ToXMLFile
 * and FromXMLFile handle the attributes of a single element. The defaults are copied from the
 * table into new objects that the list owns until DeleteAll. One entry is special, the Other
 * entry, which is marked by a flag that is never written to the file and is derived from the ID on
 * reading.
 */
#include "qvsis.h"
#include "qvcataloguelist.h"

#include "xfilespec.h"
#include "xxmlfile.h"

// These names are the file format. Reading and writing share the attribute names, so changing one
// makes values in existing files go unrecognised.
char const* const kSISFileElementName = "QVSISFile";
char const* const kSISElementName = "QVSIS";
char const* const kSISAttr_ID = "ID";
char const* const kSISAttr_Name = "Name";
char const* const kSISAttr_Version = "Version";
char const* const kSISAttr_DownloadURL = "DownloadURL";
char const* const kSISAttr_DownloadFolderName = "DownloadFolderName";
char const* const kSISAttr_DownloadFileName = "DownloadFileName";
char const* const kSISAttr_SplashText = "SplashText";
char const* const kSISAttr_NeedSchoolNumber = "NeedSchoolNumber";

namespace {

// Used both for the last table row and for recognising the entry in a file; the two must agree for
// Other to survive a save and load.
char const kOtherID[] = "OTHER";

// The built-in catalogue, in its order; the last row is the Other entry.
struct SISRow {
    char const* id;
    char const* name;
    char const* version;
    // Becomes DownloadURL in LoadDefault and is given as a path without a host, such as
    // "/SIS/sirs.html".
    char const* page;
    char const* folder;
    char const* file;
    char const* splash;
    bool needSchoolNumber;
};

// The ID is not a unique key: PENTAM appears in two rows with different names, so a search by ID
// alone cannot tell them apart. The row order is the list order after LoadDefaults, and the Other
// row must stay last because LoadDefaults and EnsureOther find it by position.
SISRow const kDefaultRows[] = {
    {"ADM2000", "ADM 2000", "0.0.0.0", "/SIS/adm2000.html", "", "", "", false},
    {"AERACC", "AERIES / MS Access (Local)", "1.2.0.3", "/SIS/aeries.html", "aeracc", "QVAeriesAccess.zip", "", false},
    {"AERIES", "AERIES / SQL Server (Remote)", "2.1.0.0", "/SIS/aeries.html", "aeries", "QVAeriesSQL.msi", "", false},
    {"SMS", "Chancery SMS", "1.0.0.6", "/SIS/chancery.html", "sms", "QVChancerySMS.zip", "", false},
    {"CIMSCN", "CIMS-Canada", "1.2.0.0", "/SIS/cims.html", "cimscn", "QVCIMSCanada.exe", "", true},
    {"CIMSUS", "CIMS-USA Native Bridge", "0.0.0.0", "/SIS/cims.html", "cimsus", "QVCIMSBridge.exe", "", true},
    {"CIMS", "CIMS-USA -A- Report Reader", "1.0.0.1", "/SIS/cims.html", "", "", "", false},
    {"CIMS-B", "CIMS-USA -B- Report Reader", "2.0.3.1", "/SIS/cims.html", "", "", "", false},
    {"DataPro", "Data Pro", "0.0.0.0", "/SIS/datapro.html", "", "", "", false},
    {"ESCHOOLDATA", "eSchoolData", "0.0.0.0", "/SIS/eschooldata.html", "", "", "", false},
    {"eSIS_DE", "eSIS (Data Extractor)", "1.0.0.4", "/SIS/esis.html", "esisde", "QVeSISExtractor.msi", "", false},
    {"eSIS", "eSIS (Manual Extracts)", "1.0.3.0", "/SIS/esis.html", "esis", "QVeSIS.zip", "", false},
    {"IC_DE", "Infinite Campus (Data Extractor)", "1.0.0.0", "/SIS/infinitecampus.html", "icde", "QVCampusExtractor.msi", "", false},
    {"InfiniteCampus", "Infinite Campus (Manual Extracts)", "1.1.1.0", "/SIS/infinitecampus.html", "ic", "QVCampus.zip", "", false},
    {"ipass", "iPASS", "1.0.0.5", "/SIS/ipass.html", "ipass", "QViPASS.zip", "", false},
    {"KRESA", "KRESA", "1.0.1.0", "/SIS/kresa.html", "kresa", "QVKRESA.zip", "", false},
    {"MACSCH", "Mac School", "2.0.2.0", "/SIS/macschool.html", "macsch", "QVMacSchool.sit", "", false},
    {"MAPLEW", "Maplewood", "1.0.0.0", "/SIS/maplewood.html", "maplew", "QVMaplewood.zip", "", false},
    {"MMS", "MMS", "1.1.1.0", "/SIS/mms.html", "mms", "QVMMS.zip", "", false},
    {"eschoolPLUS", "Pentamation eSchoolPlus", "1.0.0.2", "/SIS/pentamation.html", "eschoolplus", "QVeSchoolPlus.zip", "", false},
    {"PENTAM", "Pentamation - Open Series", "1.1.3.0", "/SIS/pentamation.html", "pentam", "QVPentamation.zip", "", false},
    {"PENTAM", "Pentamation StudentPLUS", "1.1.3.0", "/SIS/pentamation.html", "pentam", "QVPentamation.zip", "", false},
    {"POISE", "POISE", "1.1.3.0", "/SIS/poise.html", "poise", "QVPOISE.zip", "", false},
    {"POWERS", "PowerSchool", "1.1.5.0", "/SIS/powerschool.html", "powers", "QVPowerSchool.zip", "PowerSchool", false},
    {"RSCCC", "RSCCC", "1.0.0.0", "/SIS/rsccc.html", "rsccc", "QVRSCCC.zip", "", true},
    {"SAS", "SAS", "0.0.0.0", "/SIS/sas.html", "sas", "QVSAS.zip", "", false},
    {"SASIXP", "SASIxp", "10.0.0.41", "/SIS/sasixp.html", "sasixp", "QVSASIxp.exe", "", false},
    {"SCHOOLMINDER", "School Minder", "1.0.0.0", "/SIS/schoolminder.html", "schoolminder", "QVSchoolMinder.zip", "", false},
    {"SCHOFF", "School Office", "1.2.1.3", "/SIS/schooloffice.html", "schoff", "QVSchoolOffice.zip", "", false},
    {"SCHMAX", "SchoolMax", "1.0.2.0", "/SIS/schoolmax.html", "schmax", "QVSchoolMax.zip", "", false},
    {"SCHOOLWARE", "SchoolWare", "1.1.1.0", "/SIS/schoolware.html", "schoolware", "QVSchoolWare.zip", "", false},
    {"SILK", "Silk / Keystone", "1.0.0.2", "/SIS/silk.html", "silk", "QVSilk.zip", "", false},
    {"SIMS_ESU3", "SIMS ESU#3", "1.0.0.0", "/SIS/sims.html", "simsesu3", "QVSIMSESU3.zip", "", false},
    {"SIRS", "SIRS", "2.0.3.3", "/SIS/sirs.html", "sirs", "QVSIRS.zip", "", false},
    {"SKYWRD", "Skyward - Washington State", "1.0.0.0", "/SIS/skyward.html", "", "", "", false},
    {"SKY-RR", "Skyward (Report Reader)", "2.3.2.1", "/SIS/skyward.html", "skyrr", "QVSkywardReports.zip", "", false},
    {"SKY-DE", "Skyward (Data Extractor)", "1.0.0.0", "/SIS/skyward.html", "skyde", "QVSkywardExtractor.msi", "", false},
    {"SMARTS", "SMARTS", "0.0.0.0", "/SIS/smarts.html", "", "", "", false},
    {"STARS", "STARS", "0.0.0.0", "/SIS/stars.html", "", "", "", false},
    {"SPHERE", "studentSphere", "0.0.0.0", "/SIS/studentsphere.html", "", "", "", false},
    {"TERMS", "TERMS", "0.0.0.0", "/SIS/terms.html", "", "", "", false},
    {"TRVLAC", "The School Administrator", "1.2.0.2", "/SIS/schooladmin.html", "trvlac", "QVSchoolAdmin.zip", "", false},
    {"TRILLI", "Trillium", "1.3.0.0", "/SIS/trillium.html", "trilli", "QVTrillium.zip", "", false},
    {"TSIS", "TSIS", "1.1.0.0", "/SIS/tsis.html", "tsis", "QVTSIS.zip", "", false},
    {"TSS", "TSS", "0.0.0.0", "/SIS/tss.html", "", "", "", false},
    {"TURBOS", "Turbo-School", "0.0.0.0", "/SIS/turboschool.html", "", "", "", false},
    {"WINSCA", "Win School 4.x", "1.0.1.0", "/SIS/winschool.html", "winsca", "QVWinSchool4.zip", "", false},
    {"WINSCH", "Win School 5 and Later", "1.5.3.2", "/SIS/winschool.html", "winsch", "QVWinSchool5.zip", "", false},
    {"WINSOR", "Windsor", "0.0.0.0", "/SIS/windsor.html", "", "", "", false},
    {"ZANGLE", "Zangle", "1.0.2.1", "/SIS/zangle.html", "zangle", "QVZangle.zip", "", false},
    {kOtherID, "Other", "0.0.0.0", "/SIS", "", "", "", true},
};

// Stops the build when a row is added or removed, until the count here is changed as well.
static_assert(sizeof kDefaultRows / sizeof kDefaultRows[0] == 51, "the built-in SIS catalogue has 51 rows");

}  // namespace

// An element read without a NeedSchoolNumber attribute keeps this true, although most of the
// built-in rows set it to false.
QVSIS::QVSIS() : Other(false), NeedSchoolNumber(true) {}

QVSIS::~QVSIS() {}

// The values are first gathered as text in a local table whose row order is the attribute order in
// the file. The version is written with four parts, and of the address only what Path() returns is
// written.
void QVSIS::ToXMLFile(XXMLFile& file) {
    struct {
        char const* name;
        XString value;
    } const attrs[] = {
        {kSISAttr_ID, ID},
        {kSISAttr_Name, Name},
        {kSISAttr_Version, Version.ToString(4)},
        {kSISAttr_DownloadURL, DownloadURL.Path()},
        {kSISAttr_DownloadFolderName, DownloadFolderName},
        {kSISAttr_DownloadFileName, DownloadFileName},
        {kSISAttr_SplashText, SplashText},
        {kSISAttr_NeedSchoolNumber, XString(NeedSchoolNumber ? "1" : "0")},
    };
    file.WriteElementStart(XString(kSISElementName));
    // Each value is encoded here, in one place, so a name with an ampersand cannot break the
    // markup; FromXMLFile decodes in the same central way.
    for (auto const& attr : attrs) file.WriteElementAttribute(XString(attr.name), XXMLFile::EncodeChars(attr.value));
    file.WriteElementDeclarationEnd(true);
}

// Reads attributes until none is left, in whatever order they come. Unknown names are skipped, a
// missing attribute leaves its field as it was, and the last of a repeated one wins.
void QVSIS::FromXMLFile(XXMLFile& file) {
    XString name;
    XString raw;
    while (file.ReadElementAttribute(name, raw)) {
        XString const value = XXMLFile::DecodeChars(raw);
        if (name == kSISAttr_ID) {
            ID = value;
            // Set on each ID, so the flag always matches the ID just read. The comparison is
            // exact: "OTHER" sets it, while another ID clears it again.
            Other = value == kOtherID;
        } else if (name == kSISAttr_Name) {
            Name = value;
        } else if (name == kSISAttr_Version) {
            Version = XVersion(value.Get());
        } else if (name == kSISAttr_DownloadURL) {
            // The file carries only what Path() gave when it was written, so the value goes
            // through JoinWebSite instead of being assigned directly.
            DownloadURL = JoinWebSite(value);
        } else if (name == kSISAttr_DownloadFolderName) {
            DownloadFolderName = value;
        } else if (name == kSISAttr_DownloadFileName) {
            DownloadFileName = value;
        } else if (name == kSISAttr_SplashText) {
            SplashText = value;
        } else if (name == kSISAttr_NeedSchoolNumber) {
            // Only an empty value and "0" mean false. Any other text counts as true, so "1" and
            // even "false" both turn the flag on.
            NeedSchoolNumber = !(value.Length() == 0 || value == "0");
        }
    }
}

// The element name is passed along with the root so that the loader can tell which elements are
// entries.
void QVSIS::LoadFromFile(XVector& list, XFileSpec const& file) {
    QVCatalogueList<QVSIS>::Load(list, file, kSISFileElementName, kSISElementName);
}

void QVSIS::SaveToFile(XVector const& list, XFileSpec const& file) {
    // No element name is needed here, since ToXMLFile writes it for each entry.
    QVCatalogueList<QVSIS>::Save(list, file, kSISFileElementName);
}

void QVSIS::DeleteAll(XVector& list) {
    QVCatalogueList<QVSIS>::DeleteAll(list);
}

// Orders Other entries before the rest and treats all remaining pairs as equal, so it says nothing
// about names or IDs. Both arguments are dereferenced at once and must not be null.
int QVSIS::CompareOther(void const* a, void const* b) {
    bool const first = static_cast<QVSIS const*>(a)->Other;
    bool const second = static_cast<QVSIS const*>(b)->Other;
    if (first == second) return 0;
    return first ? -1 : 1;
}

// Returns the first flagged entry, or null if there is none. The list still owns the result, so it
// becomes invalid when the list is emptied.
QVSIS* QVSIS::FindOther(XVector& list) {
    for (uint32_t i = 0; i < list.Count(); ++i) {
        QVSIS* sis = static_cast<QVSIS*>(list.Get(i));
        // Empty slots in the list are tolerated and skipped.
        if (sis != nullptr && sis->Other) return sis;
    }
    return nullptr;
}

void QVSIS::LoadDefault(XVector& list, char const* id, char const* name, char const* version, char const* url,
                        char const* folder, char const* file, char const* splash, bool needSchoolNumber) {
    QVSIS* sis = new QVSIS;
    // Appending puts the entry at the end, where the callers expect it at index Count() - 1. The
    // list also holds the object before the assignments below, so an exception in one of them does
    // not leak it.
    list.Append(sis);
    sis->ID = id;
    sis->Name = name;
    sis->Version = XVersion(version);
    // Going through Path() reduces the address to the part that ToXMLFile writes too.
    sis->DownloadURL = XURL(XURL(XString(url)).Path());
    sis->DownloadFolderName = folder;
    sis->DownloadFileName = file;
    sis->SplashText = splash;
    sis->NeedSchoolNumber = needSchoolNumber;
}

// Discards the current entries first, so pointers into the old list, such as a school's SIS, must
// not be used afterwards.
void QVSIS::LoadDefaults(XVector& list) {
    DeleteAll(list);
    for (SISRow const& row : kDefaultRows)
        LoadDefault(list, row.id, row.name, row.version, row.page, row.folder, row.file, row.splash,
                    row.needSchoolNumber);
    // LoadDefault leaves the flag false even for the ID "OTHER". The last entry added comes from
    // the last table row, so it is the one to mark.
    static_cast<QVSIS*>(list.Get(list.Count() - 1))->Other = true;
}

// Leaves the list alone if an Other entry is there; otherwise appends the built-in one at the end,
// so calling it twice adds nothing more.
void QVSIS::EnsureOther(XVector& list) {
    if (FindOther(list) != nullptr) return;
    // With 51 rows this is index 50, the Other row.
    SISRow const& row = kDefaultRows[sizeof kDefaultRows / sizeof kDefaultRows[0] - 1];
    LoadDefault(list, row.id, row.name, row.version, row.page, row.folder, row.file, row.splash, row.needSchoolNumber);
    // Without the flag, FindOther would miss the new entry and the next call would append a second
    // one.
    static_cast<QVSIS*>(list.Get(list.Count() - 1))->Other = true;
}
