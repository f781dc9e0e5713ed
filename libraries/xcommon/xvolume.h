#pragma once
// XVolume: a mounted volume (disk, memory card, network volume), named by its
// root folder and a reference number. On this platform a volume is the mount
// point that holds a path ("/" for the root file system) and its reference is
// its 1-based place in the kernel's mount table (0 when unknown). Volumes
// made by Enumerate belong to the vector's owner (ClearVolumeArray).

#include <cstdint>

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class XVolume {
public:
    enum { kKindCard = 1, kKindOther = 8 };

    XVolume();                                  // the root file system
    explicit XVolume(XFileSpec const& path);    // the volume that holds the path
    explicit XVolume(int16_t reference);
#ifdef X_HANDHELD
    // The handheld's volumes: kind 0 is the documents folder, 1, 2, ... the
    // storage cards in the system's order, 99 the default volume (its root
    // "\D\0" never exists); a volume made from a path has the code of
    // the path's first character as its kind and the path up to its second
    // "\" as its root. The kind is kept as the reference.
    enum { kKindDocuments = 0, kKindDefault = 99 };
    enum { kEnumerateCards = 1, kEnumerateDocuments = 2 };
    explicit XVolume(char const* path);
    int32_t Kind() const { return m_reference; }
#endif
    XVolume(XVolume const& other);
    XVolume& operator=(XVolume const& other);
    bool operator==(XVolume const& other) const;
    bool operator!=(XVolume const& other) const { return !(*this == other); }

    XFileSpec Spec() const;
    void Spec(XFileSpec const& path);
    int16_t Reference() const { return m_reference; }

    bool Exists() const;
    bool CanRemove() const { return true; }
    bool Eject() const { return false; }

    // Free and total bytes as two 32-bit halves, or as one word that reads
    // 0xFFFFFFFF beyond 4 GB. Throw "Error getting volume size." on failure.
    void Free(uint32_t& low, uint32_t& high) const;
    uint32_t Free() const;
    void Size(uint32_t& low, uint32_t& high) const;
    uint32_t Size() const;

    // kKindCard for a FAT-family volume without an "iPodControl" folder at
    // its root, kKindOther for anything else.
    int Type() const;
    XString Label() const;
    XString OSName() const { return Label(); }
    void Label(XString const& name);

    // Creates and deletes a test file in the root folder. A volume that can't
    // be queried answers the negation of the argument.
    bool IsWriteable(bool answerIfUnknown) const;

    XString ToPersistent() const;
    void FromPersistent(XString const& text);

    static void Enumerate(XVector& volumes, int kinds);
    static XVolume* FindByLabel(XVector const& volumes, XString const& label);
    static void ClearVolumeArray(XVector& volumes);

private:
    void Resolve(XString const& rootPath);

    int16_t m_reference;
    XString m_rootPath;
};
