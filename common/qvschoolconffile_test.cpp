/*
 * Checks how a list of school configurations is written to an XML file and read back, and how a
 * single one is dumped as text. Some tests fill m_schools, save it and compare the file byte for
 * byte; others place hand-written XML on disk with Put and inspect what Load makes of it. A load
 * empties the list and frees the old entries first, so a pointer to a school is dead once Load has
 * run. The fixture owns the schools and vendors through untyped pointer lists and frees them when
 * a test ends, even after a failed assertion.
 */
#include "qvschoolconf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qvsis.h"
#include "qvvendor.h"
#include "xfile.h"
#include "xstringencoder.h"
#include "xtestfolder.h"

namespace {

// Copies by length instead of stopping at a zero byte, so the whole value takes part in a
// comparison and gtest can print it on a mismatch.
std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

class SchoolConfFileTest : public ::testing::Test {
protected:
    // The lists hold bare pointers, so the objects need an explicit DeleteAll. Schools go first
    // because they point at vendors.
    ~SchoolConfFileTest() override
    {
        QVSchoolConf::DeleteAll(m_schools);
        QVVendor::DeleteAll(m_vendors);
    }

    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a following Load opens the file. An existing file is truncated.
    void Put(std::string const& bytes) { std::ofstream(m_file.Path(), std::ios::binary) << bytes; }
    std::string Contents() const { return XTestReadFile(m_file.Path()); }
    void Load() { QVSchoolConf::LoadFromFile(m_schools, m_file, m_vendors); }
    // The cast is unchecked and so is the index here; the tests assert the count before they call
    // this.
    QVSchoolConf& At(uint32_t i) { return *static_cast<QVSchoolConf*>(m_schools.Get(i)); }

    // A file holding the given school elements, each with its identity.
    static std::string File(std::string const& schools)
    {
        return "<QVSchoolConfFile>\r\n" + schools + "</QVSchoolConfFile>\r\n";
    }
    static std::string School(std::string const& attributes, std::string const& name, std::string const& serial)
    {
        return "<QVSchoolConf" + attributes + ">\r\n<QVAuthInfo SiteName=\"" + name + "\" Serial=\"" + serial +
               "\"/>\r\n</QVSchoolConf>\r\n";
    }

    // Must stay declared before m_folder and m_file: members are initialised in declaration order,
    // and both of those take their paths from it.
    XTestFolder m_scratch{"qvschoolconffile"};
    XFileSpec const m_folder = m_scratch.Spec();
    XFileSpec const m_file = XFileSpec(m_scratch.File("QVConfig.xml").c_str());
    // As the controller's list: sorted by display name, then school ID.
    XVector m_schools{5, QVSchoolConf::CompareNameAndSerial};
    XVector m_vendors{5};
};

}  // namespace

TEST_F(SchoolConfFileTest, WritesEveryAttributeInOrderAndReadsThemBack)
{
    // Lives on the stack and is merely pointed to by the school. Its name differs from the typed
    // SISName, so the saved file shows which of the two is written.
    QVSIS sirs;
    sirs.Name = "SIRS";
    QVSchoolConf* s = new QVSchoolConf;
    // With a single entry, adding the school before its name and ID are set cannot upset the sort
    // order.
    m_schools.Add(s);
    s->SIS = &sirs;
    s->SISName = "typed";
    s->SISImportFolder = XFileSpec("/data/imp/");
    s->SchoolNumber = "12";
    s->SISSchoolName = "North High";
    s->SISSchoolDistrict = "Unified";
    s->SISSchoolYear = "2026";
    s->SISSchoolType = 3;
    s->SISUserName = "admin";
    s->SISPassword = "pw";  // no nibble 3: the encoded form is fixed
    s->SISInactiveCutoff.FromYMD(2026, 6, 30);
    s->SISAttChangeTime = XDateTime(XDate().FromYMD(2026, 12, 1), XTime().FromHMSMS(13, 45, 7, 0));
    s->SISDSN = "dsn";
    s->SISMasterFolder = XFileSpec("/master/");
    s->UseClones = true;
    s->StdKeyMaskField = "ID";
    s->UseStaffKeyMask = true;
    s->StaffKeyMaskField = "SID";
    s->SISVersion = XVersion("2.0.3.3");
    s->SISExtraParams = "a b";
    s->StudPhotoImport = true;
    s->StudPhotoImportFolder = XFileSpec("/photos/");
    s->StudPhotoIndexType = kQVPhotoIndexType_SSN;
    s->StudPhotoUseIndexFile = true;
    s->StudPhotoIndexFile = XFileSpec("/photos/index.txt");
    s->StudPhotoCrop = true;
    // Staff photos follow the student settings: the staff fields' own
    // values are never written.
    s->StaffPhotoUseStudSettings = true;
    s->StaffPhotoImportFolder = XFileSpec("/staff/");
    s->StaffPhotoIndexType = kQVPhotoIndexType_PhotoID;
    s->SetSiteName(XString("North & <Co> \"1\""));
    s->SetSerial(XString("7"));

    QVSchoolConf::SaveToFile(m_schools, m_file);
    // The expected file contains this encoded text literally, so it is pinned first. An assertion
    // that stops here keeps a changed encoding from showing up as a puzzling mismatch in the long
    // comparison below.
    ASSERT_EQ("KBKK", S(XStringEncoder::Encode(XString("pw"))));
    // SISName comes from the linked SIS ("SIRS"), not from the typed text. StaffPhotoImport is "1"
    // although the test never sets it, because the student value stands in for it, and the staff
    // folder and index type are likewise the student ones. No attribute records the
    // StaffPhotoUseStudSettings switch itself. Attribute order is part of the check:
    // SISAttChangeTime follows the key mask fields, for example.
    EXPECT_EQ(File("<QVSchoolConf Import=\"1\" SISName=\"SIRS\" SISImportFolder=\"/data/imp/\" SchoolNumber=\"12\" "
                   "SISSchoolName=\"North High\" SISSchoolDistrict=\"Unified\" SISSchoolYear=\"2026\" "
                   "SISSchoolType=\"3\" SISUserName=\"admin\" SISPassword=\"KBKK\" SISInactiveCutoff=\"20260630\" "
                   "SISDSN=\"dsn\" SISMasterFolder=\"/master/\" UseClones=\"1\" UseStdKeyMask=\"0\" "
                   "StdKeyMaskField=\"ID\" UseStaffKeyMask=\"1\" StaffKeyMaskField=\"SID\" "
                   "SISAttChangeTime=\"20261201 13:45:07\" SISVersion=\"2.0.3.3\" SISExtraParams=\"a b\" "
                   "UseDemoData=\"0\" StudPhotoImport=\"1\" StudPhotoImportFolder=\"/photos/\" "
                   "StudPhotoIndexType=\"SSN\" StudPhotoUseIndexFile=\"1\" StudPhotoIndexFile=\"/photos/index.txt\" "
                   "StudPhotoCrop=\"1\" StaffPhotoImport=\"1\" StaffPhotoImportFolder=\"/photos/\" "
                   "StaffPhotoIndexType=\"SSN\" StaffPhotoUseIndexFile=\"1\" "
                   "StaffPhotoIndexFile=\"/photos/index.txt\" StaffPhotoCrop=\"1\">\r\n"
                   "<QVAuthInfo SiteName=\"North &amp; &lt;Co&gt; &quot;1&quot;\" Serial=\"7\"/>\r\n"
                   "</QVSchoolConf>\r\n"),
              Contents());

    // Taken by value because the next Load deletes the school they come from.
    XDate const cutoff = s->SISInactiveCutoff;
    XDateTime const changed = s->SISAttChangeTime;
    XVersion const version = s->SISVersion;
    Load();  // frees s
    ASSERT_EQ(1u, m_schools.Count());
    QVSchoolConf& r = At(0);
    EXPECT_EQ(nullptr, r.SIS);  // linked by name later, by the controller
    EXPECT_EQ("SIRS", S(r.SISName));
    EXPECT_EQ("North & <Co> \"1\"", S(r.SiteName));
    EXPECT_EQ("7", S(r.Serial));
    EXPECT_EQ("pw", S(r.SISPassword));
    // Dates, times and versions are compared as values, which shows that the text forms such as
    // "20260630" and "20261201 13:45:07" lose nothing that was set.
    EXPECT_EQ(cutoff, r.SISInactiveCutoff);
    EXPECT_EQ(changed, r.SISAttChangeTime);
    EXPECT_EQ(version, r.SISVersion);
    EXPECT_EQ(3u, r.SISSchoolType);
    EXPECT_EQ("a b", S(r.SISExtraParams));
    EXPECT_EQ(XFileSpec("/master/"), r.SISMasterFolder);
    EXPECT_TRUE(r.UseClones);
    EXPECT_FALSE(r.UseStdKeyMask);
    EXPECT_TRUE(r.UseStaffKeyMask);
    EXPECT_EQ("SID", S(r.StaffKeyMaskField));
    // The switch is gone and the staff fields hold what the import used.
    EXPECT_FALSE(r.StaffPhotoUseStudSettings);
    EXPECT_TRUE(r.StaffPhotoImport);
    EXPECT_EQ(XFileSpec("/photos/"), r.StaffPhotoImportFolder);
    EXPECT_EQ(kQVPhotoIndexType_SSN, r.StaffPhotoIndexType);
    EXPECT_TRUE(r.StaffPhotoUseIndexFile);
    EXPECT_EQ(XFileSpec("/photos/index.txt"), r.StaffPhotoIndexFile);
    EXPECT_TRUE(r.StaffPhotoCrop);
    // Every school of the file gets the default vendor of the vendor list.
    ASSERT_NE(nullptr, r.Vendor);
    // Nothing in this test puts a vendor into m_vendors, so the load itself has to provide the
    // default one.
    EXPECT_EQ("HSL", S(r.Vendor->ID));

    // Saved again, the file is the same byte for byte.
    std::string const first = Contents();
    // This save takes other paths to the same text: SIS is null, so the name comes from SISName,
    // and the switch is off, so the staff fields supply their own values. The password encodes the
    // same way each time because it has no nibble 3.
    QVSchoolConf::SaveToFile(m_schools, m_file);
    EXPECT_EQ(first, Contents());
}

TEST_F(SchoolConfFileTest, NullValuesAndDefaultsWriteTheirEmptyForms)
{
    // A school straight from its constructor shows the defaults: Import is on, the other switches
    // are off, dates and paths are null and the version is all zeros.
    m_schools.Add(new QVSchoolConf);
    QVSchoolConf::SaveToFile(m_schools, m_file);
    EXPECT_EQ(File("<QVSchoolConf Import=\"1\" SISName=\"\" SISImportFolder=\"\" SchoolNumber=\"\" SISSchoolName=\"\" "
                   "SISSchoolDistrict=\"\" SISSchoolYear=\"\" SISSchoolType=\"0\" SISUserName=\"\" SISPassword=\"\" "
                   "SISInactiveCutoff=\"\" SISDSN=\"\" SISMasterFolder=\"\" UseClones=\"0\" UseStdKeyMask=\"0\" "
                   "StdKeyMaskField=\"\" UseStaffKeyMask=\"0\" StaffKeyMaskField=\"\" SISAttChangeTime=\"\" "
                   "SISVersion=\"0.0.0.0\" SISExtraParams=\"\" UseDemoData=\"0\" StudPhotoImport=\"0\" "
                   "StudPhotoImportFolder=\"\" StudPhotoIndexType=\"Student Number\" StudPhotoUseIndexFile=\"0\" "
                   "StudPhotoIndexFile=\"\" StudPhotoCrop=\"0\" StaffPhotoImport=\"0\" StaffPhotoImportFolder=\"\" "
                   "StaffPhotoIndexType=\"Staff Number\" StaffPhotoUseIndexFile=\"0\" StaffPhotoIndexFile=\"\" "
                   "StaffPhotoCrop=\"0\">\r\n<QVAuthInfo SiteName=\"\" Serial=\"\"/>\r\n</QVSchoolConf>\r\n"),
              Contents());
    // Both identity attributes are empty here, yet the QVAuthInfo element is present, and that is
    // enough for the school to be kept.
    Load();
    ASSERT_EQ(1u, m_schools.Count());
    QVSchoolConf& r = At(0);
    EXPECT_TRUE(r.SISInactiveCutoff.IsNull());
    EXPECT_TRUE(r.SISImportFolder.IsNull());
    // The file says "Staff Number" for staff and "Student Number" for students, but both texts
    // stand for the same enumerator, so the staff text must read back as StudentNumber.
    EXPECT_EQ(kQVPhotoIndexType_StudentNumber, r.StaffPhotoIndexType);
    EXPECT_TRUE(r.Import);
}

TEST_F(SchoolConfFileTest, PasswordsAndMarkupCharactersRoundTrip)
{
    // Nibble 3 becomes a random character ('&', "'", a blank, ...), so
    // several rounds go through the escaping.
    XString const password("s3cr&t \"<'>\"3");
    // In ASCII the digit 3 is 0x33 and contributes two such nibbles, while s (0x73), c (0x63) and
    // the angle brackets (0x3C, 0x3E) contribute one each. That makes eight in this password and
    // 160 random picks over the 20 rounds.
    for (int round = 0; round < 20; ++round) {
        // Frees the school that the previous round loaded, so each round saves exactly one entry.
        QVSchoolConf::DeleteAll(m_schools);
        QVSchoolConf* s = new QVSchoolConf;
        s->SISPassword = password;
        // The quotes, ampersand and angle brackets must be escaped inside an attribute. The CR LF
        // has to come back exactly, not as blanks, which is what a standard XML reader makes of a
        // raw line break in an attribute value.
        s->SISExtraParams = "a=\"1\" & b<2>\r\nnext";
        s->SetSiteName(XString("O'Neil"));
        s->SetSerial(XString("1"));
        m_schools.Add(s);
        QVSchoolConf::SaveToFile(m_schools, m_file);
        // The start of the password must not appear in the file as plain text.
        EXPECT_EQ(std::string::npos, Contents().find("s3cr"));
        Load();
        ASSERT_EQ(1u, m_schools.Count());
        EXPECT_EQ(S(password), S(At(0).SISPassword));
        EXPECT_EQ("a=\"1\" & b<2>\r\nnext", S(At(0).SISExtraParams));
        EXPECT_EQ("O'Neil", S(At(0).SiteName));
    }
}

TEST_F(SchoolConfFileTest, LegacyPhotoAttributesApplyToStudentsAndStaff)
{
    Put(File(School(" PhotoImport=\"1\" PhotoIndexType=\"State ID\" PhotoImportFolder=\"/p/\" PhotoCrop=\"1\" "
                     "PhotoUseIndexFile=\"1\" PhotoIndexFile=\"/p/i.txt\"",
                     "A", "1")));
    // None of these attribute names has a Stud or Staff prefix, so one set of values has to land
    // in both groups of fields.
    Load();
    ASSERT_EQ(1u, m_schools.Count());
    QVSchoolConf& r = At(0);
    EXPECT_TRUE(r.StudPhotoImport);
    EXPECT_TRUE(r.StaffPhotoImport);
    // The older attributes also turn on the switch that makes staff follow students, so a later
    // save keeps the two groups alike.
    EXPECT_TRUE(r.StaffPhotoUseStudSettings);
    EXPECT_EQ(kQVPhotoIndexType_StateID, r.StudPhotoIndexType);
    EXPECT_EQ(kQVPhotoIndexType_StateID, r.StaffPhotoIndexType);
    EXPECT_EQ(XFileSpec("/p/"), r.StudPhotoImportFolder);
    EXPECT_EQ(XFileSpec("/p/"), r.StaffPhotoImportFolder);
    EXPECT_EQ(XFileSpec("/p/i.txt"), r.StaffPhotoIndexFile);
    EXPECT_TRUE(r.StaffPhotoUseIndexFile);
    EXPECT_TRUE(r.StaffPhotoCrop);

    // A later attribute overrides an earlier one; unknown ones are skipped.
    Put(File(School(" PhotoImport=\"1\" StaffPhotoImport=\"0\" Unknown=\"x\" StaffPhotoUseStudSettings=\"0\" "
                    "Import=\"true\" StudPhotoIndexType=\"nonsense\"",
                    "A", "1")));
    // Attributes apply from left to right: PhotoImport="1" turns on both imports, then
    // StaffPhotoImport="0" turns the staff one off and leaves the student one on. The explicit "0"
    // for the switch wins in the same way.
    Load();
    ASSERT_EQ(1u, m_schools.Count());
    EXPECT_TRUE(At(0).StudPhotoImport);
    EXPECT_FALSE(At(0).StaffPhotoImport);
    EXPECT_FALSE(At(0).StaffPhotoUseStudSettings);
    EXPECT_FALSE(At(0).Import);  // only "1" is true
    // An unrecognised index type ends as the student number type, which is also the default.
    EXPECT_EQ(kQVPhotoIndexType_StudentNumber, At(0).StudPhotoIndexType);
}

TEST_F(SchoolConfFileTest, PathsBeginningWithADotAreReadRelativeToTheFile)
{
    // The file sits one level below the scratch folder, so that a path starting with ".." has a
    // known parent to resolve to.
    std::string const conf = m_scratch.File("conf");
    ASSERT_EQ(0, mkdir(conf.c_str(), 0700));
    XFileSpec const file((conf + "/QVConfig.xml").c_str());
    std::ofstream(file.Path(), std::ios::binary)
        << File(School(" SISImportFolder=\"./Imp\" StudPhotoImportFolder=\"./Photos/\" "
                       "StaffPhotoImportFolder=\"../Staff/\" SISMasterFolder=\"/abs/M/\" StudPhotoIndexFile=\"\"",
                       "A", "1"));
    // Called directly because Load is tied to m_file, and the folder of the file being read is
    // what matters here.
    QVSchoolConf::LoadFromFile(m_schools, file, m_vendors);
    ASSERT_EQ(1u, m_schools.Count());
    QVSchoolConf& r = At(0);
    EXPECT_EQ(conf + "/Imp", r.SISImportFolder.Path());
    EXPECT_EQ(conf + "/Photos/", r.StudPhotoImportFolder.Path());
    // From conf, "../Staff/" climbs one level and lands beside conf. The dots are resolved away in
    // the result, and the trailing slash stays.
    EXPECT_EQ(m_scratch.Path() + "/Staff/", r.StaffPhotoImportFolder.Path());
    // Both sides are C strings here, so EXPECT_EQ would compare addresses rather than text.
    EXPECT_STREQ("/abs/M/", r.SISMasterFolder.Path());
    // An empty path stays null instead of turning into the folder of the file.
    EXPECT_TRUE(r.StudPhotoIndexFile.IsNull());
}

TEST_F(SchoolConfFileTest, SchoolsWithoutIdentityOrWithATakenIDAreDropped)
{
    // An identity element completes the school before it. Names and IDs are trimmed, so "  Zeta  "
    // is stored as "Zeta" and " 1" collides with the "1" already taken; the first holder of an ID
    // keeps it.
    Put(File(School(" SchoolNumber=\"a\"", "  Zeta  ", "1") +
             "<QVSchoolConf SchoolNumber=\"lost\">\r\n</QVSchoolConf>\r\n" +  // no identity
             School(" SchoolNumber=\"b\"", "Alpha", "2") +
             School(" SchoolNumber=\"dup\"", "Beta", " 1") +  // ID already taken
             School(" SchoolNumber=\"c\"", "Alpha", "10") + School(" SchoolNumber=\"d\"", "Mid", "") +
             School(" SchoolNumber=\"e\"", "Empty too", "") +  // two empty IDs count as duplicates
             "<QVAuthInfo SiteName=\"Stray\" Serial=\"9\"/>\r\n" +        // no school pending
             "<QVSchoolConf SchoolNumber=\"last\">\r\n"));                 // ends without identity
    Load();
    // Eight schools are started. "lost" and "last" never get an identity, and "dup" and "e" repeat
    // an ID, which leaves a, b, c and d.
    ASSERT_EQ(4u, m_schools.Count());
    // Sorted by display name, then school ID (as text).
    char const* const expected[][3] = {{"Alpha", "10", "c"}, {"Alpha", "2", "b"}, {"Mid", "", "d"}, {"Zeta", "1", "a"}};
    // The order differs from the file's: Zeta comes first there and last here. ID "10" precedes
    // "2" because the texts are compared character by character.
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i][0], S(At(i).SiteName)) << i;
        EXPECT_EQ(expected[i][1], S(At(i).Serial)) << i;
        EXPECT_EQ(expected[i][2], S(At(i).SchoolNumber)) << i;
    }
    // A school ID that cannot name a folder is kept in the list; its users
    // refuse it.
    EXPECT_FALSE(At(2).HasValidSerial());
    // Entry 0 has the ID "10", which is accepted, while entry 2 is the school "Mid" with an empty
    // ID.
    EXPECT_TRUE(At(0).HasValidSerial());
}

TEST_F(SchoolConfFileTest, LoadingEmptiesTheListAndAnotherRootGivesNothing)
{
    Put(File(School("", "A", "1")));
    Load();
    ASSERT_EQ(1u, m_schools.Count());
    // The school element is the same as before and only the root differs, so the empty list that
    // follows is due to the root name. It also shows that the earlier school was removed.
    Put("<QVSISFile>\r\n" + School("", "A", "1") + "</QVSISFile>\r\n");
    Load();
    EXPECT_EQ(0u, m_schools.Count());

    // Gives the list something to lose: the count of zero below shows that the list is emptied
    // even when the load throws.
    m_schools.Add(new QVSchoolConf);
    XFileSpec const missing(m_scratch.File("none.xml").c_str());
    EXPECT_THROW(QVSchoolConf::LoadFromFile(m_schools, missing, m_vendors), XException);
    EXPECT_EQ(0u, m_schools.Count());
}

TEST_F(SchoolConfFileTest, TheFileIsReadableByItsOwnerOnlyAndAFailedSaveKeepsTheOldOne)
{
    Put("old");
    // Starts from a wider mode so that the check for 0600 proves the save does not keep the old
    // file's permissions.
    ASSERT_EQ(0, chmod(m_file.Path(), 0644));
    m_schools.Add(new QVSchoolConf);
    QVSchoolConf::SaveToFile(m_schools, m_file);
    struct stat st;
    ASSERT_EQ(0, stat(m_file.Path(), &st));
    // The mask drops the file type bits from st_mode and keeps the permission, set-ID and sticky
    // bits.
    EXPECT_EQ(0600u, st.st_mode & 07777u);
    std::string const saved = Contents();

    // A failed save leaves no temporary file behind: here the folder is
    // missing, and then the target is a folder that the rename cannot replace.
    XFileSpec const inMissingFolder(m_scratch.File("none/QVConfig.xml").c_str());
    // Fails at the start, since no temporary file can be created in a folder that does not exist.
    EXPECT_THROW(QVSchoolConf::SaveToFile(m_schools, inMissingFolder), XException);
    std::string const folderTarget = m_scratch.File("taken");
    ASSERT_EQ(0, mkdir(folderTarget.c_str(), 0700));
    ASSERT_EQ(0, mkdir((folderTarget + "/inside").c_str(), 0700));
    // Fails at the end: the contents are already written when the rename meets a folder. A
    // leftover temporary file would lie beside "taken" in the scratch folder, where the count
    // below would find it.
    EXPECT_THROW(QVSchoolConf::SaveToFile(m_schools, XFileSpec(folderTarget.c_str())), XException);
    EXPECT_EQ(saved, Contents());
    // The iterator does not descend and skips the dot entries, so the folder inside "taken" is not
    // counted.
    uint32_t entries = 0;
    for (auto const& e : std::filesystem::directory_iterator(m_scratch.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(2u, entries);  // QVConfig.xml and the folder
}

TEST_F(SchoolConfFileTest, TheDumpShowsEverySettingButThePassword)
{
    QVSchoolConf s;
    s.SISPassword = "secret";
    s.UseClones = true;
    s.StudPhotoImport = true;
    s.StudPhotoIndexType = kQVPhotoIndexType_SSN;
    s.StaffPhotoUseStudSettings = true;
    s.SetSiteName(XString("North"));
    s.SetSerial(XString("7"));
    XFileSpec const dump(m_scratch.File("dump.txt").c_str());
    {
        // The inner block destroys the XFile, so the dump is closed before it is read back for the
        // comparison.
        XFile file;
        file.Open(dump, XFile::kWrite);
        s.ToFile(file);
    }
    // The password has no line at all, not even an empty one. The staff import and index type show
    // the student values because the switch is on, and the switch has no line of its own. Clone
    // and key mask flags print as 1 or 0, whereas the import and photo flags print as True or
    // False.
    EXPECT_EQ("// Import: True\r\n"
              "// SISName: \r\n"
              "// SISImportFolder: \r\n"
              "// SchoolNumber: \r\n"
              "// SISSchoolName: \r\n"
              "// SISSchoolDistrict: \r\n"
              "// SISSchoolYear: \r\n"
              "// SISSchoolType: 0\r\n"
              "// SISUserName: \r\n"
              "// SISInactiveCutoff: \r\n"
              "// SISDSN: \r\n"
              "// SISMasterFolder: \r\n"
              "// UseClones: 1\r\n"
              "// UseStdKeyMask: 0\r\n"
              "// StdKeyMaskField: \r\n"
              "// UseStaffKeyMask: 0\r\n"
              "// StaffKeyMaskField: \r\n"
              "// SISAttChangeTime: \r\n"
              "// SISVersion: 0.0.0.0\r\n"
              "// SISExtraParams: \r\n"
              "// UseDemoData: False\r\n"
              "// StudPhotoImport: True\r\n"
              "// StudPhotoImportFolder: \r\n"
              "// StudPhotoIndexType: SSN\r\n"
              "// StudPhotoUseIndexFile: False\r\n"
              "// StudPhotoIndexFile: \r\n"
              "// StudPhotoCrop: False\r\n"
              "// StaffPhotoImport: True\r\n"
              "// StaffPhotoImportFolder: \r\n"
              "// StaffPhotoIndexType: SSN\r\n"
              "// StaffPhotoUseIndexFile: False\r\n"
              "// StaffPhotoIndexFile: \r\n"
              "// StaffPhotoCrop: False\r\n"
              "// SiteName: North\r\n"
              "// Serial: 7\r\n",
              XTestReadFile(dump.Path()));
}
