// Small helpers of the table and list files over XFile: reading and writing
// a run of bytes at an offset, the file's size and cutting a file short.
// They keep the engine's few file calls in one place; nothing is owned.
// The handheld build only reads tables: there XDBTruncate and both forms of
// XDBReplaceFile raise XException.
#pragma once

#include <cstdint>
#include <functional>

class XFile;
class XFileSpec;

// Reads up to count bytes at offset; returns how many were there to read.
uint32_t XDBReadAt(XFile& file, uint32_t offset, void* buffer, uint32_t count);
void XDBWriteAt(XFile& file, uint32_t offset, void const* buffer, uint32_t count);
uint32_t XDBFileSize(XFile& file);
void XDBTruncate(XFile& file, uint32_t size);

// Replaces the file's whole content by count bytes without ever leaving a
// partial file under its name: the bytes go to a new file beside it (the
// name followed by ".new"), which is flushed, closed and renamed over the
// old one. On failure the new file is removed, the old file is left as it
// was, and the error is passed on.
void XDBReplaceFile(XFileSpec const& spec, void const* buffer, uint32_t count);

// The same with the bytes written by write into the open new file, for a
// content too large to gather first.
void XDBReplaceFileWith(XFileSpec const& spec, std::function<void(XFile&)> const& write);

// Removes the file when it is there, reporting nothing: for clean-up on a
// path that is already failing.
void XDBDeleteQuietly(XFileSpec const& spec);
