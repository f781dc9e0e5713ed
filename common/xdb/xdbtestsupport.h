// Test-only helpers of the record database and packed-archive tests: a
// temporary folder removed with everything in it, a concrete database over
// it, raw file access, a 12-byte fixed record (flags, owner, value) with its
// table, and the schema lines of the common record header. Not part of the
// library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xdbdatabase.h"
#include "xdbfixedrec.h"
#include "xdbfixedrectable.h"
#include "xdbindex.h"
#include "xdbtestdatabase.h"
#include "xfilespec.h"
#include "xtestfolder.h"
#include "xxmlfile.h"

namespace xdbtest {

// An XTestFolder whose paths are given with the final '/'.
class TempFolder {
public:
    TempFolder() : m_path(m_folder.Path().empty() ? std::string() : m_folder.Path() + "/") {}

    // The folder's path, ending in '/'.
    std::string const& Path() const { return m_path; }
    // A path below the folder; names ending in '/' are folders.
    std::string File(std::string const& name) const { return m_path + name; }
    XFileSpec Spec(std::string const& name = "") const { return XFileSpec(File(name).c_str()); }

private:
    XTestFolder m_folder{"xdbtest"};
    std::string const m_path;
};

// A database over a test's folder: XDBTestDatabase (folder, budget[, engine, swap]).
using TestDatabase = XDBTestDatabase;

inline std::vector<uint8_t> ReadBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(std::string const& path)
{
    return XTestReadFile(path);
}

// Writes the bytes, creating the file's folders.
inline void WriteBytes(std::string const& path, std::vector<uint8_t> const& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Host-order words as bytes.
inline std::vector<uint8_t> WordBytes(std::vector<uint32_t> const& words)
{
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        std::memcpy(&bytes[i * 4], &words[i], 4);
    return bytes;
}

// Words as big-endian bytes.
inline std::vector<uint8_t> BigEndianWords(std::vector<uint32_t> const& words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(w >> shift));
    return bytes;
}

// Bytes as lowercase hexadecimal digits, two per byte.
inline std::string Hex(void const* data, size_t size)
{
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        uint8_t const byte = static_cast<uint8_t const*>(data)[i];
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

inline bool FileExists(std::string const& path)
{
    return std::filesystem::exists(path);
}

// The schema lines of the common record header, as every record class
// writes them first.
inline char const* const kHeaderSchemaLines =
    "<field type=\"flag\" inverted=\"0\">Visible</field>\r\n"
    "<field type=\"flag\" inverted=\"1\">ImportedEver</field>\r\n"
    "<field type=\"flag\" inverted=\"1\">ImportedNow</field>\r\n"
    "<field type=\"flag\" inverted=\"1\">Reserved</field>\r\n"
    "<field type=\"flag\" inverted=\"0\">Active</field>\r\n"
    "<field type=\"flag\" inverted=\"1\">Updated</field>\r\n"
    "<field type=\"flag\" inverted=\"1\">DefinedExplicit</field>\r\n"
    "<field type=\"uint32\">OwnerIdx</field>\r\n";

// Words 0 and 1 are the common header; word 2 a value of its own.
class ValueRec : public XDBFixedRec {
public:
    enum { kSize = 12 };
    explicit ValueRec(XDBDatabase* db) : XDBFixedRec(db, kSize) {}
    ValueRec(XDBDatabase* db, uint32_t idx, void* data) : XDBFixedRec(db, kSize, idx, data) {}
    uint32_t Owner() const { return static_cast<uint32_t const*>(GetFixedData())[1]; }
    uint32_t Value() const { return static_cast<uint32_t const*>(GetFixedData())[2]; }
    void SetOwner(uint32_t owner) { SetWord(1, owner); }
    void SetValue(uint32_t value) { SetWord(2, value); }
    void SetFlags(uint32_t flags) { SetWord(0, flags); }

    static int CompareValue(void const* a, void const* b)
    {
        uint32_t x = static_cast<ValueRec const*>(a)->Value();
        uint32_t y = static_cast<ValueRec const*>(b)->Value();
        return x < y ? -1 : (x > y ? 1 : 0);
    }

private:
    void SetWord(int i, uint32_t v)
    {
        uint32_t* words = static_cast<uint32_t*>(GetFixedData());
        if (words[i] != v) {
            words[i] = v;
            SetModified();
        }
    }
};

class ValueTable : public XDBFixedRecTable {
public:
    ValueTable(XDBDatabase* db, char const* tag, bool with_indexes = true)
        : XDBFixedRecTable(db, tag, ValueRec::kSize)
    {
        if (with_indexes) {
            owix = AddIndex(XDBRecord::CompareOwnerIdx, "OWIX");
            valu = AddIndex(ValueRec::CompareValue, "VALU");
        }
    }
    XDBRecord* Get(uint32_t idx) override
    {
        uint32_t size = 0;
        void* data = GetIdx(idx, size);
        return data ? new ValueRec(m_database, idx, data) : nullptr;
    }
    // The record's fields: the common header, then Value.
    void SchemaRecord(XXMLFile& file) override
    {
        XDBRecord::SchemaFixed(file);
        XDBRecord::SchemaUInt32(file, "Value");
    }
    void SchemaIndexes(XXMLFile& file) override
    {
        if (!owix)
            return;
        SchemaIndexStart(file, "OWIX");
        SchemaIndexField(file, "OwnerIdx", false, false);
        SchemaIndexEnd(file);
        SchemaIndexStart(file, "VALU");
        SchemaIndexField(file, "Value", false, false);
        SchemaIndexEnd(file);
    }
    ValueRec* GetValue(uint32_t idx) { return static_cast<ValueRec*>(Get(idx)); }

    XDBIndex* owix = nullptr;
    XDBIndex* valu = nullptr;
};

// The record numbers an index lists, in order.
inline std::vector<uint32_t> Entries(XDBIndex const& index)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < index.GetCount(); ++i)
        out.push_back(index.GetIdxAtPos(i));
    return out;
}

}  // namespace xdbtest
