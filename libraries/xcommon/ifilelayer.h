// IFileLayer: a read-only source of files that XFile opens in place of the
// disk for every read-only open below the layer's root folder (the packed
// card database read in place is one). One layer at a time is installed for
// the whole process with XFile::FileLayer; the installer keeps ownership and
// removes it (FileLayer(nullptr)) before destroying it.
//
// Handles are the layer's own; XFile hands each one back to Close exactly
// once.
#pragma once

#include <cstdint>

class XFileSpec;

class IFileLayer {
public:
    // The folder under which the layer serves files.
    virtual XFileSpec RootFolder() const = 0;
    // Whether the layer holds that file or folder.
    virtual bool Exists(XFileSpec const& spec) const = 0;
    // A handle for the file, or null when the layer does not hold it.
    virtual void* Open(XFileSpec const& spec, int mode) = 0;
    virtual void Close(void* handle) = 0;
    // The current position.
    virtual uint32_t Position(void* handle) = 0;
    // Seeks (whence 0 start, 1 current, 2 end) and returns the new absolute
    // position.
    virtual uint32_t Position(void* handle, int32_t offset, int whence) = 0;
    virtual uint32_t Size(void* handle) = 0;
    // Reads up to count bytes and sets count to the number read.
    virtual void Read(void* handle, void* buffer, uint32_t& count) = 0;

    virtual ~IFileLayer() = default;
};
