/*
 * Wraps the C allocator so that failure arrives as an XException, and builds the memory handle on
 * those wrappers. A handle is a separately allocated record that owns its block, so its own
 * address stays the same when a resize moves the block.
 */
#include "xmemory.h"

#include <cstdlib>
#include <cstring>

#include "xexception.h"

void* XMalloc(size_t size)
{
    void* p = std::malloc(size);
    // malloc(0) may return null without having failed, so null counts as failure only for a
    // non-zero size.
    if (p == nullptr && size != 0)
        throw XException("Failed to allocate memory.", 0);
    return p;
}

void* XRealloc(void* pointer, size_t size)
{
    if (size == 0) {
        // realloc(p, 0) is implementation-defined; free the block instead so
        // that a zero-byte request never fails and never leaks.
        std::free(pointer);
        return nullptr;
    }
    void* p = std::realloc(pointer, size);
    // On failure realloc leaves the old block allocated, and it still belongs to the caller.
    if (p == nullptr)
        throw XException("Failed to reallocate memory.", 0);
    return p;
}

void XFree(void* pointer)
{
    std::free(pointer);
}

void* XMemMove(void* dest, void const* src, size_t count)
{
    // The C functions require valid pointers even for a count of 0; this test lets the null block
    // of an empty handle through.
    return count ? std::memmove(dest, src, count) : dest;
}

void* XMemCpy(void* dest, void const* src, size_t count)
{
    return count ? std::memcpy(dest, src, count) : dest;
}

int XMemCmp(void const* a, void const* b, size_t count)
{
    return count ? std::memcmp(a, b, count) : 0;
}

void* XMemSet(void* pointer, int value, size_t count)
{
    return count ? std::memset(pointer, value, count) : pointer;
}

XMemHandle XMemHandleNew(uint32_t size)
{
    XMemHandle h = static_cast<XMemHandle>(XMalloc(sizeof(XMemHandleRec)));
    h->block = nullptr;
    h->size = 0;
    if (size != 0) {
        try {
            h->block = XMalloc(size);
        } catch (...) {
            // The caller never receives this handle, so the record must be freed here.
            XFree(h);
            throw;
        }
        h->size = size;
    }
    return h;
}

XMemHandle XMemHandleCopy(XMemHandle handle)
{
    if (handle == nullptr)
        return nullptr;
    XMemHandle h = XMemHandleNew(handle->size);
    XMemCpy(h->block, handle->block, handle->size);
    return h;
}

void XMemHandleFree(XMemHandle handle)
{
    if (handle == nullptr)
        return;
    XFree(handle->block);
    XFree(handle);
}

// The handle itself must not be null here, unlike in the copy, free, size and lock functions.
void XMemHandleResize(XMemHandle handle, uint32_t size)
{
    if (size == 0) {
        XFree(handle->block);
        handle->block = nullptr;
    } else if (handle->block == nullptr) {
        handle->block = XMalloc(size);
    } else {
        handle->block = XRealloc(handle->block, size);
    }
    // Stored last: if an allocation above throws, the old block and size still agree.
    handle->size = size;
}

uint32_t XMemHandleSize(XMemHandle handle)
{
    return handle ? handle->size : 0;
}

// A resize may move the block, so a pointer obtained here must be fetched again afterwards.
void* XMemHandleLock(XMemHandle handle)
{
    return handle ? handle->block : nullptr;
}

void XMemHandleUnlock(XMemHandle)
{
}

uint32_t XMemTotalPhysical() { return 0xFFFFFFFFu; }
uint32_t XMemAvailPhysical() { return 0xFFFFFFFFu; }
uint32_t XMemTotalVirtual() { return 0xFFFFFFFFu; }
uint32_t XMemAvailVirtual() { return 0xFFFFFFFFu; }
