// The viewer's identity and its card volume.

#include "viewerappinfo.h"

#include "wcedevice.h"
#include "xappinfo.h"
#include "xfilespec.h"

namespace {

// The chosen volume lives for one run of the device.
struct CardState {
    uint32_t device = 0;
    XVolume volume;
};
CardState g_card;

CardState& Card()
{
    // The first call after a device restart finds another start count and drops the old volume, so
    // a choice made in one run is not seen in the next. CardVolume, ChooseCardVolume and
    // ClearCardVolume all go through here.
    if (g_card.device != WCEDevice::StartCount()) {
        g_card = CardState();
        // The reset put the count back to 0; without noting it again, each later call would clear
        // the volume.
        g_card.device = WCEDevice::StartCount();
    }
    return g_card;
}

}  // namespace

void ViewerAppInfo::Initialize()
{
    XAppInfo::s_version = XVersion("7.6.4.1");
    XAppInfo::s_name = "Quorvel";
    XAppInfo::s_shortName = "Quorvel";
    XAppInfo::s_appCreator = uint32_t('Q') << 24 | uint32_t('O') << 16 | uint32_t('f') << 8 | uint32_t('f');
    XAppInfo::s_productID = "QVPOCKET";
    XAppInfo::Init(XString("2002"));
}

XString ViewerAppInfo::WindowClassName()
{
    XString name("HSL_");
    name += XAppInfo::s_shortName;
    return name;
}

XFileSpec ViewerAppInfo::DatabaseFolder(XVolume const& volume)
{
    XFileSpec folder = volume.Spec();
    for (char const* part : {"PALM", "Programs", "Quorvel", "DB"})
        folder.AppendFolder(part);
    return folder;
}

void ViewerAppInfo::SetCardVolume(XVolume const& volume)
{
    // This moves the data folder alone; the volume that CardVolume answers stays as it was.
    XAppInfo::s_appDataFolder = DatabaseFolder(volume);
}

XVolume const& ViewerAppInfo::CardVolume()
{
    return Card().volume;
}

void ViewerAppInfo::ChooseCardVolume(XVolume const& volume)
{
    Card().volume = volume;
}

void ViewerAppInfo::ClearCardVolume()
{
    Card().volume = XVolume();
}
