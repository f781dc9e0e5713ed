/*
 * Exercises saving, loading, merging and folder handling on real files in a test folder, some
 * spelled out as text and some produced by the class itself. The fixture writes and reads raw
 * bytes, so both the exact layout and the decoded values can be checked. Its list merges by GUID
 * and is freed by the fixture, while lists made inside a test must be emptied there with
 * DeleteAll.
 */
#include "qvdeviceinfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "xdatetime.h"
#include "xexception.h"
#include "xsystem.h"
#include "xtestfolder.h"
#include "xxmlfile.h"

namespace {

class DeviceInfoTest : public ::testing::Test {
protected:
    // The destructor runs even when a failed ASSERT has left the test early, so the records in
    // m_list are freed then too.
    ~DeviceInfoTest() override { QVDeviceInfo::DeleteAll(m_list); }

    XFileSpec Spec(char const* name) const { return XFileSpec(m_folder.File(name).c_str()); }
    XFileSpec Put(char const* name, std::string const& bytes) const
    {
        // Binary mode keeps CR LF as given, where text mode on Windows would expand each LF again.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its name is returned.
        std::ofstream(m_folder.File(name), std::ios::binary) << bytes;
        return Spec(name);
    }
    std::string Read(char const* name) const { return XTestReadFile(m_folder.File(name)); }
    QVDeviceInfo* At(uint32_t i) const { return static_cast<QVDeviceInfo*>(m_list.Get(i)); }
    static QVDeviceInfo::Error* ErrorOf(QVDeviceInfo const* device, uint32_t i)
    {
        return static_cast<QVDeviceInfo::Error*>(device->Errors.Get(i));
    }

    XTestFolder m_folder{"qvdeviceinfo"};
    XVector m_list{5, QVDeviceInfo::CompareGUID};
};

// Takes the length from the string, so characters after an embedded NUL would be compared too.
std::string S(XString const& s) { return std::string(s.Get(), s.Length()); }

// Two Device elements share GUID g1 but differ in OS and Hardware. An Error stands before the
// first one and an unknown element between them, so one text covers merging and both kinds of
// skipping.
std::string const kTwoOfOneDevice =
    "<DeviceInfo>\r\n"
    "<Error Time=\"t0\" Code=\"9\" Message=\"before any device\"/>\r\n"
    "<Device OS=\"WinCE 5\" Hardware=\"iPAQ\" GUID=\"g1\">\r\n"
    "<Error Time=\"2026/01/02 03:04:05:006\" Code=\"-5\" Message=\"first\"/>\r\n"
    "</Device>\r\n"
    "<Other Value=\"x\"/>\r\n"
    "<Device OS=\"WinCE 6\" Hardware=\"other\" GUID=\"g1\">\r\n"
    "<Error Time=\"t2\" Code=\"7\" Message=\"a^b\"/>\r\n"
    "</Device>\r\n"
    "</DeviceInfo>\r\n";

}  // namespace

TEST_F(DeviceInfoTest, OneGUIDMergesOnlyInAListWithCompareGUID)
{
    QVDeviceInfo::LoadFromFile(m_list, Put("DeviceInfo.xml", kTwoOfOneDevice));
    ASSERT_EQ(1u, m_list.Count());
    QVDeviceInfo const* device = At(0);
    // The first element supplies OS and Hardware; the second adds only its error.
    EXPECT_EQ("WinCE 5", S(device->OS));
    EXPECT_EQ("iPAQ", S(device->Hardware));
    // The file holds three errors, but the one ahead of the first Device belongs to no record.
    ASSERT_EQ(2u, device->Errors.Count());
    EXPECT_EQ("2026/01/02 03:04:05:006", S(ErrorOf(device, 0)->Time));
    EXPECT_EQ("-5", S(ErrorOf(device, 0)->Code));
    EXPECT_EQ("first", S(ErrorOf(device, 0)->Message));
    EXPECT_EQ("a\r\nb", S(ErrorOf(device, 1)->Message));

    // Without a compare function nothing is merged, so the same file gives two records with one
    // error each.
    XVector plain(5);
    QVDeviceInfo::LoadFromFile(plain, Spec("DeviceInfo.xml"));
    ASSERT_EQ(2u, plain.Count());
    EXPECT_EQ(1u, static_cast<QVDeviceInfo*>(plain.Get(0))->Errors.Count());
    EXPECT_EQ(1u, static_cast<QVDeviceInfo*>(plain.Get(1))->Errors.Count());
    QVDeviceInfo::DeleteAll(plain);

    // LoadFromFile empties the list first; another root or no file adds nothing.
    QVDeviceInfo::LoadFromFile(m_list, Put("other.xml", "<QVUserFile>\r\n<Device GUID=\"g\">\r\n</QVUserFile>\r\n"));
    // The list held one record before this load, so zero shows both that it was emptied and that
    // the foreign root was refused.
    EXPECT_EQ(0u, m_list.Count());
    QVDeviceInfo::LoadFromFileCumulative(m_list, Spec("missing.xml"));
    EXPECT_EQ(0u, m_list.Count());
}

TEST_F(DeviceInfoTest, WrittenFileLayoutAndValuesThatNeedEncoding)
{
    QVDeviceInfo* device = new QVDeviceInfo(XString("OS \"1\""), XString("HW & co"), XString("g<1>"));
    // The list owns the device from here, and the device owns the errors appended below, so the
    // fixture frees all three.
    m_list.Add(device);
    QVDeviceInfo::Error* error = new QVDeviceInfo::Error;
    error->Time = "2026/12/17 10:11:12:000";
    error->Code = "-3";
    error->Message = "line one\r\nsays \"x\" & <y>";
    device->Errors.Append(error);
    QVDeviceInfo::Error* crOnly = new QVDeviceInfo::Error;
    crOnly->Code = "0";
    // A lone CR also counts as a line break: it is written as "^" and read back as CR LF, so this
    // text returns changed.
    crOnly->Message = "a\rb";
    device->Errors.Append(crOnly);
    QVDeviceInfo::SaveToFile(m_list, Spec("out.xml"));

    EXPECT_EQ("<DeviceInfo>\r\n"
              "<Device OS=\"OS &quot;1&quot;\" Hardware=\"HW &amp; co\" GUID=\"g&lt;1&gt;\">\r\n"
              "<Error Time=\"2026/12/17 10:11:12:000\" Code=\"-3\" "
              "Message=\"line one^says &quot;x&quot; &amp; &lt;y&gt;\"/>\r\n"
              "<Error Time=\"\" Code=\"0\" Message=\"a^b\"/>\r\n"
              "</Device>\r\n"
              "</DeviceInfo>\r\n",
              Read("out.xml"));
    EXPECT_EQ("line one\r\nsays \"x\" & <y>", S(error->Message));  // the record keeps its own text

    XVector back(5, QVDeviceInfo::CompareGUID);
    QVDeviceInfo::LoadFromFile(back, Spec("out.xml"));
    ASSERT_EQ(1u, back.Count());
    QVDeviceInfo const* read = static_cast<QVDeviceInfo*>(back.Get(0));
    EXPECT_EQ("OS \"1\"", S(read->OS));
    EXPECT_EQ("HW & co", S(read->Hardware));
    EXPECT_EQ("g<1>", S(read->GUID));
    ASSERT_EQ(2u, read->Errors.Count());
    EXPECT_EQ("line one\r\nsays \"x\" & <y>", S(ErrorOf(read, 0)->Message));
    EXPECT_EQ("a\r\nb", S(ErrorOf(read, 1)->Message));
    QVDeviceInfo::DeleteAll(back);
}

TEST_F(DeviceInfoTest, RecordErrorAddsToThisDevicesRecord)
{
    XFileSpec const file = Spec("DeviceInfo.xml");
    // With no text and code 0 the call returns before touching the file, so none is created.
    QVDeviceInfo::RecordError(file, XException("", 0));
    EXPECT_FALSE(file.Exists());

    QVDeviceInfo::RecordError(file, XException("", 5));
    QVDeviceInfo::RecordError(file, XException("Card\r\nremoved", -2));
    // The device is already listed, so this must add neither a second record nor an error.
    QVDeviceInfo::RecordDevice(file);
    std::string const before = Read("DeviceInfo.xml");
    QVDeviceInfo::RecordError(file, XException("", 0));
    EXPECT_EQ(before, Read("DeviceInfo.xml"));

    QVDeviceInfo::LoadFromFile(m_list, file);
    // Each call loaded and rewrote the file, yet the equal GUID leads back to one record, its
    // errors in the order they were recorded.
    ASSERT_EQ(1u, m_list.Count());
    QVDeviceInfo const* device = At(0);
    EXPECT_EQ(S(XSystem::DeviceGUID("Quorvel")), S(device->GUID));
    EXPECT_EQ(S(XSystem::NativeOSIdentifier()), S(device->OS));
    ASSERT_EQ(2u, device->Errors.Count());
    EXPECT_EQ("5", S(ErrorOf(device, 0)->Code));
    EXPECT_EQ("", S(ErrorOf(device, 0)->Message));
    EXPECT_EQ("-2", S(ErrorOf(device, 1)->Code));
    EXPECT_EQ("Card\r\nremoved", S(ErrorOf(device, 1)->Message));
    XDateTime time;
    EXPECT_TRUE(time.FromString("YYYY/MM/DD HH:NN:SS:LLL", ErrorOf(device, 1)->Time.Get()))
        << ErrorOf(device, 1)->Time.Get();
    // The fourth character from the end is the colon before the milliseconds: in "10:11:12:000",
    // 12 characters long, it is at index 8.
    EXPECT_EQ(':', ErrorOf(device, 1)->Time.Get()[ErrorOf(device, 1)->Time.Length() - 4]);

    // Another device's record in the file stays as it is.
    Put("two.xml", kTwoOfOneDevice);
    QVDeviceInfo::RecordError(Spec("two.xml"), XException("x", 1));
    QVDeviceInfo::LoadFromFile(m_list, Spec("two.xml"));
    // The two g1 elements merge into one record on loading, and this device's own record is the
    // second.
    ASSERT_EQ(2u, m_list.Count());
}

TEST_F(DeviceInfoTest, FolderFilesAreNumberedAndReadTogether)
{
    XFileSpec const folder = m_folder.Spec();
    QVDeviceInfo::SaveToFolder(m_list, folder);  // an empty list writes nothing
    EXPECT_EQ(S(XString("DeviceInfo_1.xml")), QVDeviceInfo::NextFolderFile(folder).FileName());

    Put("DeviceInfo_1.xml", kTwoOfOneDevice);
    Put("DeviceInfo_2.xml", "<DeviceInfo>\r\n<Device GUID=\"g2\">\r\n</Device>\r\n</DeviceInfo>\r\n");
    // A well-formed file with a device of its own: g3 would become a third record if the extension
    // were not checked.
    Put("notes.txt", "<DeviceInfo>\r\n<Device GUID=\"g3\">\r\n</Device>\r\n</DeviceInfo>\r\n");
    QVDeviceInfo::LoadFromFolder(m_list, folder);
    ASSERT_EQ(2u, m_list.Count());
    EXPECT_EQ("g1", S(At(0)->GUID));
    EXPECT_EQ(2u, At(0)->Errors.Count());
    EXPECT_EQ("g2", S(At(1)->GUID));

    // Numbers 1 and 2 are taken, so the merged list goes to number 3 and the files it came from
    // stay untouched.
    QVDeviceInfo::SaveToFolder(m_list, folder);
    ASSERT_TRUE(Spec("DeviceInfo_3.xml").Exists());
    XVector back(5, QVDeviceInfo::CompareGUID);
    QVDeviceInfo::LoadFromFile(back, Spec("DeviceInfo_3.xml"));
    EXPECT_EQ(2u, back.Count());
    QVDeviceInfo::DeleteAll(back);
}

TEST_F(DeviceInfoTest, DamagedFilesNeverCrash)
{
    // The explicit length of 33 keeps the bytes after the NUL, where the plain constructor would
    // stop. It covers 14 characters for the root line and 19 for the Device tag, leaving out the
    // last CR LF.
    std::string const damaged[] = {
        "",
        "<DeviceInfo",
        "<DeviceInfo>\r\n<Device OS=\"unterminated",
        "<DeviceInfo>\r\n<Error Message=\"x\"/>\r\n<Device GUID=\"g\" GUID=\"h\" =\"\"",
        "<DeviceInfo>\r\n<Device>\r\n<Error/>\r\n<Error Code=>\r\n",
        std::string("<DeviceInfo>\r\n<Device GUID=\"a\0b\">\r\n", 33),
        "<DeviceInfo>" + std::string(5000, '<'),
    };
    for (std::string const& bytes : damaged) {
        XVector list(5, QVDeviceInfo::CompareGUID);
        // Throwing an XException is an accepted outcome; an exception of another type would leave
        // the loop and fail the test.
        try {
            QVDeviceInfo::LoadFromFile(list, Put("bad.xml", bytes));
        } catch (XException const&) {
        }
        // No input has more than one Device element, so a partial read may leave one record but
        // not two.
        EXPECT_LE(list.Count(), 1u);
        // Loading does not empty the list when it throws, so records read up to then still have to
        // be deleted.
        QVDeviceInfo::DeleteAll(list);
    }
}
