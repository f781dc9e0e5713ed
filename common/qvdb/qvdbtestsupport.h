// Test support for the school model's tests: a scratch folder removed when
// the object goes, and the smallest concrete database over it. Used by the
// *_test.cpp files only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "xdbdatabase.h"

class QVDBScratchFolder {
public:
    QVDBScratchFolder()
    {
        char tmpl[] = "/tmp/qvdbtest.XXXXXX";
        char const* made = mkdtemp(tmpl);
        m_Path = made ? made : "";
    }
    ~QVDBScratchFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    QVDBScratchFolder(QVDBScratchFolder const&) = delete;
    QVDBScratchFolder& operator=(QVDBScratchFolder const&) = delete;

    std::string const& Path() const { return m_Path; }
    // The folder as a spec (ending in "/").
    XFileSpec Spec() const { return XFileSpec((m_Path + "/").c_str()); }

private:
    std::string m_Path;
};

#include "xdbtable.h"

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

private:
    std::vector<std::unique_ptr<XDBTable>> m_Tables;
};
