// Allocation that throws XException when memory runs out, the plain memory
// primitives, and the small memory handle (a block plus its size) on which
// XVector and the word record files keep their arrays.
// XMalloc/XRealloc blocks are released with XFree; a handle from
// XMemHandleNew or XMemHandleCopy belongs to the caller until XMemHandleFree.
#pragma once

#include <cstddef>
#include <cstdint>

void* XMalloc(size_t size);
void* XRealloc(void* pointer, size_t size);
void XFree(void* pointer);

void* XMemMove(void* dest, void const* src, size_t count);
void* XMemCpy(void* dest, void const* src, size_t count);
int XMemCmp(void const* a, void const* b, size_t count);
void* XMemSet(void* pointer, int value, size_t count);

// A block and its size in bytes; the block is null while the size is 0.
struct XMemHandleRec {
    void* block;
    uint32_t size;
};
typedef XMemHandleRec* XMemHandle;

XMemHandle XMemHandleNew(uint32_t size);
XMemHandle XMemHandleCopy(XMemHandle handle);
void XMemHandleFree(XMemHandle handle);
void XMemHandleResize(XMemHandle handle, uint32_t size);
uint32_t XMemHandleSize(XMemHandle handle);
void* XMemHandleLock(XMemHandle handle);
void XMemHandleUnlock(XMemHandle handle);

// Physical and virtual memory figures; 0xFFFFFFFF means unknown.
uint32_t XMemTotalPhysical();
uint32_t XMemAvailPhysical();
uint32_t XMemTotalVirtual();
uint32_t XMemAvailVirtual();
