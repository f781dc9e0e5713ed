#include "qvdiagnosticfilegenerator.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "qprocesslog.h"
#include "qvcardupdateprefs.h"
#include "qvconnectappinfo.h"
#include "qvconnectcontroller.h"
#include "qvconnectrun.h"
#include "qvschoolconf.h"
#include "qvtesthome.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xfile.h"
#include "xprogress.h"

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

namespace fs = std::filesystem;

// Stand-ins for the importer's diagnostic file: one writes the school's ID,
// one fails for the school "2" with code 5, one cancels the run the way
// SIGINT does and then reports progress.
void WriteSerial(QVCardUpdatePrefs const*, XVector const*, QVLDBDatabase*, XProgress*, XFileSpec const& file,
                 QVSchoolConf const* school)
{
    // The serial as the whole content lets a test see which school a file was made for.
    XFile out;
    out.Open(file, XFile::kWrite);
    out.WriteString(school->Serial);
    out.Close();
}

void FailForSchoolTwo(QVCardUpdatePrefs const* prefs, XVector const* schools, QVLDBDatabase* db,
                      XProgress* progress, XFileSpec const& file, QVSchoolConf const* school)
{
    // The throw comes before the file is opened, so the failing school gets no .qdi file.
    if (school->Serial == "2")
        throw XException("Import file unreadable.", 5);
    WriteSerial(prefs, schools, db, progress, file, school);
}

void Interrupt(QVCardUpdatePrefs const*, XVector const*, QVLDBDatabase*, XProgress* progress, XFileSpec const&,
               QVSchoolConf const*)
{
    // Interrupt only notes the request; it is the Tick after it that throws, with the progress
    // object's cancel message.
    QVConnectRun::Interrupt(SIGINT);
    progress->Tick();
}

class DiagnosticFileGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is set before the controller is constructed and cleared after it is
        // destroyed, so it holds for the controller's whole life.
        QVConnectAppInfo::ProgramFolder(m_program.Spec());
        m_controller.reset(new QVConnectController);
        QVConnectRun::ResetOutcome();
        m_bundle = DiagnosticFileGenerator::BundleFolder().Path();
        // Execute deletes the contents of this folder, so a test must stop here if the path lies
        // outside the temporary home.
        ASSERT_EQ(0u, m_bundle.rfind(m_home.Path() + "/", 0)) << m_bundle;
        // InBundle appends names directly, so the path has to end with the slash.
        ASSERT_EQ('/', m_bundle.back());
    }
    void TearDown() override
    {
        // Put back after each test, also a failed one, so the test of the real importer doesn't
        // depend on the order of the tests.
        DiagnosticFileGenerator::s_writeImportFile = m_savedWriter;
        m_controller.reset();
        QVConnectAppInfo::ProgramFolder(XFileSpec());
        QVConnectRun::ResetOutcome();
    }

    QVSchoolConf* AddSchool(char const* name, char const* serial, bool checked, std::string const& importFolder = "")
    {
        QVSchoolConf* school = new QVSchoolConf;
        school->SetSiteName(XString(name));
        school->SetSerial(XString(serial));
        school->Import = checked;
        school->SISPassword = "sis-secret";
        // The added slash makes the spec name a folder instead of a file in its parent. Without an
        // import folder the school's field stays as constructed.
        if (!importFolder.empty())
            school->SISImportFolder = XFileSpec((importFolder + "/").c_str());
        QVConnectController::Schools.Add(school);
        return school;
    }
    // Runs the generator in front-end mode; its standard output.
    std::string Run()
    {
        CaptureStdout();
        DiagnosticFileGenerator generator;
        try {
            generator.Execute(QVConnectController::LocalDB, &QVConnectController::Schools, true);
        } catch (...) {
            // The capture has to be ended before the exception goes on: googletest allows one
            // stdout capture at a time, and the next Run would abort.
            GetCapturedStdout();
            throw;
        }
        return GetCapturedStdout();
    }
    std::string InBundle(std::string const& name) const { return m_bundle + name; }
    static std::string Read(std::string const& path) { return XTestReadFile(path); }

    QVTestHome m_home;
    XTestFolder m_program{"qvprog"};
    XTestFolder m_import{"qvimport"};
    std::unique_ptr<QVConnectController> m_controller;
    std::string m_bundle;
    // Initialized while the fixture is constructed, before a test body can replace the writer.
    DiagnosticFileGenerator::ImportFileWriter m_savedWriter = DiagnosticFileGenerator::s_writeImportFile;
};

TEST_F(DiagnosticFileGeneratorTest, OneFolderPerCheckedSchoolAndNoPasswordInTheBundle)
{
    DiagnosticFileGenerator::s_writeImportFile = WriteSerial;
    AddSchool("Adams", "1", true);
    AddSchool("Baker", "2", false);
    QVCardUpdatePrefs prefs;
    prefs.Password = "card-secret";
    prefs.CardID = 77;
    // Execute reads the card options from the application-data folder instead of taking them as an
    // argument, so the test has to save them there first.
    prefs.SaveToFile(XFileSpec((std::string(XAppInfo::s_appDataFolder.Path()) + "QVCardPrefs.xml").c_str()));

    std::string const out = Run();
    // Size 2 although only Adams is checked: the bar counts every school in the list.
    EXPECT_NE(std::string::npos, out.find("progress\t0\tsize\t2\n"));
    EXPECT_NE(std::string::npos, out.find("progress\t0\ttext\tGenerating diagnostic information...\n"));
    EXPECT_EQ(nullptr, QVConnectController::Progress);

    EXPECT_EQ("1", Read(InBundle("Adams/Adams.qdi")));
    // Unchecked schools get no folder, yet QVConfig.xml lists them.
    EXPECT_FALSE(fs::exists(InBundle("Baker")));
    std::string const config = Read(InBundle("QVConfig.xml"));
    EXPECT_NE(std::string::npos, config.find("SiteName=\"Adams\""));
    EXPECT_NE(std::string::npos, config.find("SiteName=\"Baker\""));
    EXPECT_NE(std::string::npos, config.find("SISPassword=\"\""));
    std::string const cardPrefs = Read(InBundle("QVCardPrefs.xml"));
    EXPECT_NE(std::string::npos, cardPrefs.find("CardID=\"77\""));
    EXPECT_EQ(std::string::npos, cardPrefs.find("card-secret"));
    // The configurations in use keep their passwords.
    EXPECT_STREQ("sis-secret", static_cast<QVSchoolConf*>(QVConnectController::Schools.Get(0))->SISPassword.Get());
}

TEST_F(DiagnosticFileGeneratorTest, CopiesTheImportFoldersLogs)
{
    DiagnosticFileGenerator::s_writeImportFile = WriteSerial;
    // Each file holds its own name, so the content shows which one was copied. SISExtractLog.TXT
    // tests the ignored case, notes.txt has neither suffix, and data.qde neither extension.
    for (char const* name : {"Siteig.xml", "NightlyRunLog.txt", "SISExtractLog.TXT", "notes.txt", "a.log", "b.log",
                             "c.log", "data.qde"})
        std::ofstream(m_import.File(name)) << name;
    // A folder whose name sorts after c.log: were folders taken as log files, it would be the last
    // match and c.log would be missing.
    fs::create_directories(m_import.File("z.log"));
    AddSchool("Adams", "1", true, m_import.Path());
    Run();
    std::set<std::string> copied;
    for (auto const& entry : fs::directory_iterator(InBundle("Adams")))
        copied.insert(entry.path().filename().string());
    std::set<std::string> const expected = {"Siteig.xml", "NightlyRunLog.txt", "SISExtractLog.TXT", "c.log",
                                            "Adams.qdi"};
    EXPECT_EQ(expected, copied);
    EXPECT_EQ("c.log", Read(InBundle("Adams/c.log")));
}

TEST_F(DiagnosticFileGeneratorTest, AFailedSchoolWritesItsErrorAndTheNextGoesOn)
{
    DiagnosticFileGenerator::s_writeImportFile = FailForSchoolTwo;
    // The failing school stands in the middle, so the test sees both that earlier results stay and
    // that later schools still run.
    AddSchool("Adams", "1", true);
    AddSchool("Baker", "2", true);
    AddSchool("Clark", "3", true);
    std::string const out = Run();
    EXPECT_EQ("Import file unreadable. : 5", Read(InBundle("Baker/Diagnostic_Error.txt")));
    EXPECT_NE(std::string::npos, out.find("[Error] Import file unreadable. : 5\n"));
    EXPECT_EQ("1", Read(InBundle("Adams/Adams.qdi")));
    EXPECT_EQ("3", Read(InBundle("Clark/Clark.qdi")));
    EXPECT_FALSE(fs::exists(InBundle("Adams/Diagnostic_Error.txt")));
}

TEST_F(DiagnosticFileGeneratorTest, TheImporterWritesEverySchoolsDiagnosticFile)
{
    AddSchool("Adams", "1", true);
    Run();
    // Position 0: the real importer's file has to begin with a comment line.
    EXPECT_EQ(0u, Read(InBundle("Adams/Adams.qdi")).find("// "));
    EXPECT_FALSE(fs::exists(InBundle("Adams/Diagnostic_Error.txt")));
}

TEST_F(DiagnosticFileGeneratorTest, ASecondRunEmptiesTheBundleFirst)
{
    DiagnosticFileGenerator::s_writeImportFile = WriteSerial;
    QVSchoolConf* adams = AddSchool("Adams", "1", true);
    Run();
    // Unchecking Adams means the second run never touches its folder by name; it can only vanish
    // because the bundle was emptied.
    adams->Import = false;
    AddSchool("Baker", "2", true);
    Run();
    EXPECT_FALSE(fs::exists(InBundle("Adams")));
    EXPECT_TRUE(fs::exists(InBundle("Baker/Baker.qdi")));
}

TEST_F(DiagnosticFileGeneratorTest, SiteNamesBecomeSafeFileNames)
{
    DiagnosticFileGenerator::s_writeImportFile = WriteSerial;
    // Joined unchanged to the bundle path, ../Target would lead to this folder, so it must still
    // be empty at the end.
    fs::create_directories(m_home.Path() + "/Desktop/Target");
    AddSchool("../Target", "1", true);
    AddSchool("..", "2", true);
    Run();
    EXPECT_EQ("1", Read(InBundle("_._Target/_._Target.qdi")));
    // The name .. becomes _. and the extension .qdi follows, which gives two dots in a row.
    EXPECT_EQ("2", Read(InBundle("_./_..qdi")));
    EXPECT_TRUE(fs::is_empty(m_home.Path() + "/Desktop/Target"));
}

TEST_F(DiagnosticFileGeneratorTest, InterruptCancelsTheRun)
{
    DiagnosticFileGenerator::s_writeImportFile = Interrupt;
    AddSchool("Adams", "1", true);
    AddSchool("Baker", "2", true);
    // GenerateSchool catches the exception of Tick and writes Adams's error file, but the request
    // stays set, so the IncTotal after it throws out of Execute before Baker's folder is made.
    try {
        Run();
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("User cancelled generation.", e.what());
    }
    EXPECT_EQ(nullptr, QVConnectController::Progress);
    EXPECT_TRUE(QVConnectRun::WasCancelled());
    // The cancel exception carries code 0, which makes the ending " : 0".
    EXPECT_EQ("User cancelled generation. : 0", Read(InBundle("Adams/Diagnostic_Error.txt")));
    EXPECT_FALSE(fs::exists(InBundle("Baker")));
}

}  // namespace
