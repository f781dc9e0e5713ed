// Test support for the school model's tests: a scratch folder removed when
// the object goes, and the smallest concrete database over it. Used by the
// *_test.cpp files only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "xdbdatabase.h"
#include "xdbtable.h"
#include "xtestfolder.h"

class QVDBScratchFolder : public XTestFolder {
public:
    QVDBScratchFolder() : XTestFolder("qvdbtest.") {}
};

// The tests' tables belong to this object (Own), which closes and deletes
// them, the last one first, before the database goes.
class QVDBTestDatabase : public XDBDatabase {
public:
    explicit QVDBTestDatabase(XFileSpec const& folder) : XDBDatabase(folder, 10000000, nullptr) {}
    ~QVDBTestDatabase() override
    {
        while (!m_Tables.empty()) {
            m_Tables.back()->Close();
            m_Tables.pop_back();
        }
    }
    bool Exists() override { return true; }
    bool CheckPassword(XString const&) override { return true; }

    template <class Table>
    Table* Own(Table* table)
    {
        m_Tables.emplace_back(table);
        return table;
    }
    // A new table of the kind under the tag, registered (AddTable): the
    // base database closes and deletes it.
    template <class Table>
    Table* Add(char const* tag)
    {
        auto* table = new Table(this, tag);
        AddTable(table);
        return table;
    }

private:
    std::vector<std::unique_ptr<XDBTable>> m_Tables;
};

// The lines of a schema file between the "table" element of the tag and its
// end tag (lines end with CR LF).
inline std::vector<std::string> QVDBSchemaLines(std::string const& path, std::string const& tag)
{
    std::ifstream in(path, std::ios::binary);
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    bool inTable = false;
    for (size_t at = 0; at < text.size();) {
        size_t const end = text.find("\r\n", at);
        std::string const line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 2;
        if (line == "<table name=\"" + tag + "\">")
            inTable = true;
        else if (line == "</table>")
            inTable = false;
        else if (inTable)
            lines.push_back(line);
    }
    return lines;
}
