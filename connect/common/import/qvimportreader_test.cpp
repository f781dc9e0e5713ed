/*
 * Drives the line reader with small files written to a test folder and checks the messages, the
 * line numbers in them and whether data lines were reached. Write creates a file and Read runs it
 * through the importer, leaving the file stack empty again. A logged line starts with its level: 4
 * for an info, 7 for a warning, 8 for an error. HadData shows that a line got as far as being read
 * as data under a header, and ExpectHeader shows whether the next text line would be taken as a
 * header. The log carries over between reads, so two files can be checked in one comparison.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "qvimportlinetestsupport.h"
#include "qvimporttestsupport.h"

namespace {

using Lines = std::vector<std::string>;

class ImportReaderTest : public QVImportTestBase {};

// Pieces between percent signs alternate between placeholder and literal text. An unknown
// placeholder keeps its text and loses its signs (a%x%b gives axb), an empty one gives a single
// percent sign, and a last one without a closing sign still counts, in any letter case. Trimming
// comes last, after the key was put in.
TEST_F(ImportReaderTest, IncludeNamesReplaceTheirPlaceholders)
{
    importer.SchoolKey = "0042";
    struct Case {
        char const* name;
        char const* formatted;
    } const cases[] = {
        {"grades_%SCHOOLKEY%.QDI", "grades_0042.QDI"},
        {"100%%.QDI", "100%.QDI"},
        {"a%x%b", "axb"},
        {" %schlkey% ", "0042"},
        {"  plain.QDI ", "plain.QDI"},
        {"a%SchoolKey", "a0042"},
        {"%%", "%"},
    };
    for (auto const& c : cases) {
        XString name(c.name);
        importer.FormatIncludeFileName(name);
        EXPECT_STREQ(c.formatted, name.Get()) << c.name;
    }
}

TEST_F(ImportReaderTest, LocationPrefixNamesTheFileAndTheLineBeingRead)
{
    // No file has been read yet, so TextFile is null and the prefix is empty.
    EXPECT_STREQ("", importer.FileLocation());
    // Comments and empty lines of every kind count as lines.
    Write("x.QDE", "// one\r\n! two\r\n\r\n//four\r\n\r\n\r\n*\r\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"4 x.QDE, 7: Found table terminator: '*', no headers processed since last table."}), log.lines);
}

TEST_F(ImportReaderTest, TableTerminatorWithoutHeaderIsReportedOnItsOwnLine)
{
    Write("x.QDE", "*\nRoomKey,RoomName\n1,A\n*\n*  trailing text\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"4 x.QDE, 1: Found table terminator: '*', no headers processed since last table.",
                     "4 x.QDE, 5: Found table terminator: '*', no headers processed since last table."}),
              log.lines);
    EXPECT_TRUE(importer.HadData);
    EXPECT_TRUE(importer.ExpectHeader);
}

// The words after an unknown directive are put in upper case and joined without a space, hence
// BARBAZ. The second #foo has nothing after it and gives no warning.
TEST_F(ImportReaderTest, TrailingDataOfADirectiveIsWarnedAbout)
{
    Write("x.QDE", "#foo bar baz\r\n#foo\r\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"7 Data found at end of line: BARBAZ; indicates possible missing quotes on header data "
                     "containing a space"}),
              log.lines);
}

TEST_F(ImportReaderTest, BareDirectiveWordTakesItsArgumentFromTheNextVisibleLine)
{
    // The line ends passed on the way still count.
    Write("x.QDE", "#unknownword\n\nnext line\n*\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"7 Data found at end of line: NEXT LINE; indicates possible missing quotes on header data "
                     "containing a space",
                     "4 x.QDE, 4: Found table terminator: '*', no headers processed since last table."}),
              log.lines);

    log.lines.clear();
    Write("inc.QDI", "1,2\n");
    Write("y.QDE", "RoomKey,RoomName\n#include\ninc.QDI\n");
    Read("y.QDE");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(importer.HadData);
}

// The file is on the stack while its own #include line runs, so it is found there and not opened a
// second time; the message is the one for a missing file.
TEST_F(ImportReaderTest, IncludeOfTheFileBeingReadIsRefusedOnce)
{
    Write("x.QDE", "#include x.QDE\r\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"8 File \"x.QDE\" does not exist in Import Folder."}), log.lines);
    EXPECT_EQ(0u, importer.FileStack->Count());
}

TEST_F(ImportReaderTest, MissingIncludesAreErrorsAndMissingSafeIncludesInfos)
{
    Write("x.QDE", "#safeinclude gone.txt\n#include \"gone 2.txt\"\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"4 File \"gone.txt\" does not exist in Import Folder.",
                     "8 File \"gone 2.txt\" does not exist in Import Folder."}),
              log.lines);
}

// The file named by the first include does exist, in another folder. Its name holds a slash, so it
// is refused before the disk is asked, with the same message as a missing file.
TEST_F(ImportReaderTest, IncludeNameOutsideTheFolderIsNeverOpened)
{
    XTestFolder sub("qvimportsub");
    std::ofstream(sub.Path() + "/secret.QDI") << "1,2\n";
    std::string up = "../" + sub.Path().substr(sub.Path().rfind('/') + 1) + "/secret.QDI";
    Write("x.QDE", "RoomKey,RoomName\n#include " + up + "\n#include ..\n#include .\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"8 File \"" + up + "\" does not exist in Import Folder.",
                     "8 File \"..\" does not exist in Import Folder.",
                     "8 File \".\" does not exist in Import Folder."}),
              log.lines);
    EXPECT_FALSE(importer.HadData);
}

// An included file starts with the header state of the including one, so its first line is read as
// data and needs no header of its own.
TEST_F(ImportReaderTest, IncludedDataLinesContinueTheIncludingTable)
{
    Write("data.QDI", "1,2\n");
    Write("x.QDE", "RoomKey,RoomName\n#include data.QDI\n");
    Read("x.QDE");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(importer.HadData);
    EXPECT_EQ(0u, importer.FileStack->Count());
}

TEST_F(ImportReaderTest, IncludedFileOfSchoolKeyIsFound)
{
    importer.SchoolKey = "0042";
    Write("grades_0042.QDI", "1,2\n");
    Write("x.QDE", "RoomKey,RoomName\n#include grades_%SCHOOLKEY%.QDI\n");
    Read("x.QDE");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(importer.HadData);
}

TEST_F(ImportReaderTest, Utf16FileIsRefusedAndTheNextFileRead)
{
    // The length 8 is given because the text holds zero bytes; without it the string would end at
    // the first of them.
    Write("u.QDE", std::string("\xFF\xFE*\0\r\0\n\0", 8));
    Read("u.QDE");
    EXPECT_EQ(Lines({"8 The file '" + Path("u.QDE") + "' is UTF-16 format, and cannot be read by this version of "
                                                       "Daruvaz."}),
              log.lines);
    log.lines.clear();
    Write("v.QDE", "*\n");
    Read("v.QDE");
    EXPECT_EQ(1u, log.lines.size());
}

// Were the mark left in, its first byte 0xEF would make the line a header line and the directive
// would never run.
TEST_F(ImportReaderTest, Utf8ByteOrderMarkIsNoText)
{
    Write("x.QDE", "\xEF\xBB\xBF#include missing.QDI\r\n");
    Read("x.QDE");
    EXPECT_EQ(Lines({"8 File \"missing.QDI\" does not exist in Import Folder."}), log.lines);
}

TEST_F(ImportReaderTest, LineKindsFollowTheFirstByte)
{
    // A single slash starts a header; a control byte is dropped alone and
    // the rest of its line read as a line; "//" and "!" are comments.
    Write("x.QDE", "/ID,RoomKey\n\x01*\n//1,2\n!1,2\nRoomKey\n\x02" "1,2\n");
    // The literal above is split after \x02 because a hex escape takes in every hex digit that
    // follows it, so the 1 would become part of the control byte.
    Read("x.QDE");
    EXPECT_TRUE(log.lines.empty());  // the header was taken, so "*" was no empty table
    EXPECT_TRUE(importer.HadData);   // the line after the second header
}

// A lone \r ends a line, while \r\n counts once. The last star has no line end after it and is
// still read.
TEST_F(ImportReaderTest, MacAndWindowsLineEndsCountLines)
{
    Write("mac.QDE", "// a\r\r*\r");
    Read("mac.QDE");
    Write("win.QDE", "// a\r\n\r\n\r\n*");
    Read("win.QDE");
    EXPECT_EQ(Lines({"4 mac.QDE, 3: Found table terminator: '*', no headers processed since last table.",
                     "4 win.QDE, 4: Found table terminator: '*', no headers processed since last table."}),
              log.lines);
}

TEST_F(ImportReaderTest, LockedIncludeIsAnErrorButAReadOnlyOneIsRead)
{
    Write("ro.QDI", "1,2\n");
    chmod(Path("ro.QDI").c_str(), 0444);
    Write("x.QDE", "RoomKey,RoomName\n#include ro.QDI\n");
    Read("x.QDE");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(importer.HadData);

    Write("locked.QDI", "1,2\n");
    Immutable lock(Path("locked.QDI"));
    if (!lock.IsSet())
        GTEST_SKIP() << "the file system keeps no immutable attribute";
    // The data line of ro.QDI left this true, which would hide whether locked.QDI was read.
    importer.HadData = false;
    Write("y.QDE", "RoomKey,RoomName\n#include locked.QDI\n");
    Read("y.QDE");
    EXPECT_EQ(Lines({"8 File \"locked.QDI\" is locked in Import Folder."}), log.lines);
    EXPECT_FALSE(importer.HadData);
}

TEST_F(ImportReaderTest, CancelClosesTheFileAndLeavesItOnTheStack)
{
    QVTwoBarProgress progress(false, 3);  // cancelled on the step after the third line
    importer.Progress = &progress;
    Write("x.QDE", "RoomKey,RoomName\r\n1,A\r\n2,B\r\n3,C\r\n");
    // The stack is set up by hand, as the test has to look at the file object after the exception.
    XTextFile* file = new XTextFile(0, importer.OpenQuotes, importer.CloseQuotes, importer.StartQuotes,
                                    XTextFile::kPlatformWindows);
    importer.FileStack->Push(file);
    importer.TextFile = file;
    importer.ExpectHeader = true;
    try {
        importer.ProcessImportFile(Spec("x.QDE"));
        ADD_FAILURE() << "no exception";
    } catch (XException const& e) {
        EXPECT_STREQ("Stopped.", e.what());
    }
    // The reader closes the file but leaves the object on the stack, so the location below can
    // still be asked for.
    EXPECT_FALSE(file->IsOpen());
    // The final message names the file and the line where the run stopped.
    EXPECT_STREQ("x.QDE, 3: ", importer.FileLocation());
    // The stack hands back an untyped pointer, so the cast is needed for the destructor to run.
    // The importer's pointers are then cleared, as the file is gone and progress is a local of
    // this test.
    delete static_cast<XTextFile*>(importer.FileStack->Pop());
    importer.TextFile = nullptr;
    importer.Progress = nullptr;
}

}  // namespace
