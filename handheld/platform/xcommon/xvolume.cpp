// The handheld build of XVolume: the device's documents folder and its
// storage cards, each named by its root folder ("\My Documents",
// "\Storage Card") and a kind. The cards come from the storage-card library,
// loaded at run time; without it there are no cards.

#include "xvolume.h"

#include <cstring>

#include "wce.h"
#include "xexception.h"
#include "xfile.h"

namespace {

constexpr char kDefaultRoot[] = "\\D\\0";  // names no folder on the device

}  // namespace

XVolume::XVolume() : m_reference(kKindDefault), m_rootPath(kDefaultRoot) {}

XVolume::XVolume(XFileSpec const& path) : m_reference(kKindDefault), m_rootPath(kDefaultRoot)
{
    Spec(path);
}

XVolume::XVolume(char const* path) : m_reference(kKindDefault), m_rootPath(kDefaultRoot)
{
    Spec(XFileSpec(path));
}

XVolume::XVolume(XVolume const& other) : m_reference(other.m_reference), m_rootPath(other.m_rootPath) {}

XVolume& XVolume::operator=(XVolume const& other)
{
    m_reference = other.m_reference;
    m_rootPath = other.m_rootPath;
    return *this;
}

bool XVolume::operator==(XVolume const& other) const
{
    return m_reference == other.m_reference && m_rootPath.CompareCI(other.m_rootPath) == 0;
}

// The root folder: the root path followed by "\".
XFileSpec XVolume::Spec() const
{
    XString root(m_rootPath);
    root += "\\";
    return XFileSpec(root.Get());
}

// The volume of a path: the kind is the code of its first character, the
// root the path up to its second "\" (the whole path when there is none).
void XVolume::Spec(XFileSpec const& path)
{
    char const* text = path.Path();
    char const* second = text[0] != 0 ? strchr(text + 1, '\\') : nullptr;
    m_reference = static_cast<int16_t>(static_cast<signed char>(text[0]));
    uint32_t length = static_cast<uint32_t>(second != nullptr ? second - text : strlen(text));
    m_rootPath = XString(text, length);
}

bool XVolume::Exists() const
{
    return Spec().Exists();
}

XString XVolume::Label() const
{
    char const* text = m_rootPath.Get();
    while (*text == '\\')
        ++text;
    return XString(text);
}

// A volume can be written when a test file can be made and deleted in its
// root; one that does not exist answers the opposite of the assumption.
bool XVolume::IsWriteable(bool answerIfUnknown) const
{
    if (!Exists())
        return !answerIfUnknown;
    XFileSpec test(Spec());
    test.FileName("XVOLWRIT.TST");
    try {
        test.Create();
        test.Delete();
    } catch (XException const&) {
        return false;
    }
    return true;
}

// Flag 2: the documents folder (kind 0); flag 1: the storage cards (kinds 1,
// 2, ... in the system's order).
void XVolume::Enumerate(XVector& volumes, int kinds)
{
    if (kinds & kEnumerateDocuments) {
        WCHAR root[MAX_PATH + 1];
        if (SHGetSpecialFolderPath(nullptr, root, CSIDL_PERSONAL, FALSE)) {
            XVolume* volume = new XVolume();
            volume->m_reference = kKindDocuments;
            volume->m_rootPath.WCharToWin(root);
            volumes.Add(volume);
        }
    }
    if ((kinds & kEnumerateCards) == 0)
        return;
    HMODULE library = LoadLibrary(u"note_prj.dll");
    if (library == nullptr)
        return;
    auto findFirst = reinterpret_cast<FindFirstFlashCardProc>(GetProcAddress(library, u"FindFirstFlashCard"));
    auto findNext = reinterpret_cast<FindNextFlashCardProc>(GetProcAddress(library, u"FindNextFlashCard"));
    if (findFirst != nullptr && findNext != nullptr) {
        WIN32_FIND_DATA card;
        HANDLE search = findFirst(&card);
        int16_t kind = 1;
        for (bool more = search != INVALID_HANDLE_VALUE; more; more = findNext(search, &card) != FALSE) {
            XString name;
            name.WCharToWin(card.cFileName);
            XVolume* volume = new XVolume();
            volume->m_reference = kind++;
            volume->m_rootPath = "\\";
            volume->m_rootPath += name;
            volumes.Add(volume);
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    FreeLibrary(library);
}

XVolume* XVolume::FindByLabel(XVector const& volumes, XString const& label)
{
    for (uint32_t i = 0; i < volumes.Count(); ++i) {
        XVolume* volume = static_cast<XVolume*>(volumes.Get(i));
        if (volume->Label().CompareCI(label) == 0)
            return volume;
    }
    return nullptr;
}

void XVolume::ClearVolumeArray(XVector& volumes)
{
    for (uint32_t i = 0; i < volumes.Count(); ++i)
        delete static_cast<XVolume*>(volumes.Get(i));
    volumes.RemoveAll();
}
