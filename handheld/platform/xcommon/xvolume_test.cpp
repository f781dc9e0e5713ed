/*
 * Checks folder iteration and storage volumes against cards that the fixture makes as host folders
 * and the code under test sees as device paths. The iteration test fills one card and reads it
 * back through List. The volume tests enumerate into a vector, derive a volume from a path and
 * probe whether it can be written. Enumerated volumes are released with ClearVolumeArray before
 * the vector is filled again, so each count starts from zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xfileiterate.h"
#include "xhandheldfiletest.h"
#include "xvector.h"
#include "xvolume.h"

using HandheldVolume = HandheldFiles;

namespace {

// The entries of a listing as "path attributes" lines.
std::vector<std::string> List(XFileIterate& it)
{
    // First starts the search and Next goes on until one answers false. Only the directory bit
    // 0x10 is kept, so a file ends in 0 and a folder in 16, whatever other attributes the host
    // reports.
    std::vector<std::string> lines;
    XFileSpec entry;
    uint32_t attributes = 0;
    for (bool more = it.First(entry, &attributes); more; more = it.Next(entry, &attributes))
        lines.push_back(std::string(entry.Path()) + " " + std::to_string(attributes & 0x10));
    return lines;
}

}  // namespace

TEST_F(HandheldVolume, IterateListsFilesAndVisibleFolders)
{
    std::string card = Card("Storage Card");
    WriteHostFile(card + "/a.txt", "a");
    HostFolder("Storage Card/s");
    HostFolder("Storage Card/.hidden");
    XFileSpec folder("\\Storage Card\\");

    XFileIterate files(folder, XString("*.*"), 0);
    EXPECT_EQ(List(files), std::vector<std::string>({"\\Storage Card\\a.txt 0"}));
    XFileIterate all(folder, XString("*.*"), 0x10);
    // With 0x10 the folder is listed too, its path ending in a backslash; the one with the leading
    // dot stays out.
    EXPECT_EQ(List(all), std::vector<std::string>({"\\Storage Card\\a.txt 0", "\\Storage Card\\s\\ 16"}));
    EXPECT_EQ(all.Count(), 2u);
    // The mask still applies when folders are asked for: neither a.txt nor s matches *.dat.
    XFileIterate masked(folder, XString("*.dat"), 0x10);
    EXPECT_TRUE(List(masked).empty());
    XFileIterate missing(XFileSpec("\\Storage Card\\none\\"), XString("*.*"), 0x10);
    EXPECT_TRUE(List(missing).empty());

    // An iterator left in the middle of a search closes it when destroyed.
    auto open = std::make_unique<XFileIterate>(folder, XString("*.*"), 0x10);
    XFileSpec entry;
    EXPECT_TRUE(open->First(entry, nullptr));
    open.reset();
}

TEST_F(HandheldVolume, EnumerateGivesDocumentsThenCards)
{
    Card("SD");
    Card("Storage Card");
    XVector volumes;
    XVolume::Enumerate(volumes, 3);
    ASSERT_EQ(volumes.Count(), 3u);
    char const* const roots[] = {"\\My Documents", "\\SD", "\\Storage Card"};
    for (uint32_t i = 0; i < 3; ++i) {
        XVolume const* volume = static_cast<XVolume const*>(volumes.Get(i));
        // Kind equals the position here: 0 for the documents, then 1 and 2 for the cards.
        EXPECT_EQ(volume->Kind(), int32_t(i));
        EXPECT_STREQ(volume->Spec().Path(), (std::string(roots[i]) + "\\").c_str());
        // The label is the root without its leading backslash, hence the + 1.
        EXPECT_STREQ(volume->Label().Get(), roots[i] + 1);
        EXPECT_TRUE(volume->Exists());
    }
    // The label is found whatever its case.
    EXPECT_EQ(XVolume::FindByLabel(volumes, XString("sd")), volumes.Get(1));
    XVolume::ClearVolumeArray(volumes);
    EXPECT_EQ(volumes.Count(), 0u);

    // The limit counts cards, not volumes: 1 gives the documents and one card.
    XVolume::Enumerate(volumes, 1);
    EXPECT_EQ(volumes.Count(), 2u);
    XVolume::ClearVolumeArray(volumes);

    WCEDevice::Profile().hasNoteProj = false;  // no storage-card library: no cards
    XVolume::Enumerate(volumes, 3);
    ASSERT_EQ(volumes.Count(), 1u);
    EXPECT_EQ(static_cast<XVolume const*>(volumes.Get(0))->Kind(), 0);
    XVolume::ClearVolumeArray(volumes);
}

TEST_F(HandheldVolume, VolumeOfAPath)
{
    XVolume card(XFileSpec("\\Storage Card\\data\\x.db"));
    EXPECT_EQ(card.Kind(), 92);
    EXPECT_STREQ(card.Spec().Path(), "\\Storage Card\\");
    EXPECT_STREQ(card.Label().Get(), "Storage Card");
    EXPECT_STREQ(XVolume("\\My Documents").Spec().Path(), "\\My Documents\\");

    XVolume none;
    EXPECT_EQ(none.Kind(), 99);
    EXPECT_STREQ(none.Spec().Path(), "\\D\\0\\");
    EXPECT_FALSE(none.Exists());
    none = card;
    EXPECT_TRUE(none == card);
}

TEST_F(HandheldVolume, IsWriteable)
{
    XVolume card("\\Storage Card\\x");
    EXPECT_FALSE(card.IsWriteable(true));  // missing: the opposite of the assumption
    EXPECT_TRUE(card.IsWriteable(false));
    std::string folder = Card("Storage Card");
    EXPECT_TRUE(card.IsWriteable(false));
    // The check leaves no probe file behind on the card.
    EXPECT_FALSE(HostExists(folder + "/XVOLWRIT.TST"));
    WCEDevice::RemoveCard("Storage Card");
    Card("Storage Card", true);
    EXPECT_FALSE(card.IsWriteable(true));
}
