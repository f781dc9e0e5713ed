// Test-only fixture of the catalogue file tests (QVProduct, QVSIS): a list
// of Entry records, deleted after each test; the web site that catalogue
// addresses join, set before each test; and one catalogue file in a
// temporary folder, which a test writes, saves the list to and reads back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "qvconnectappinfo.h"
#include "xtestfolder.h"
#include "xvector.h"

template <class Entry>
class QVCatalogueTest : public ::testing::Test {
protected:
    // folder names the temporary folder, fileName the catalogue file in it.
    QVCatalogueTest(char const* webSite, char const* folder, char const* fileName)
        : m_webSite(webSite), m_fileName(fileName), m_folder(folder) {}

    void SetUp() override { QVConnectAppInfo::WebSite(XString(m_webSite)); }
    void TearDown() override { Entry::DeleteAll(m_list); }

    XFileSpec File() const { return XFileSpec(m_folder.File(m_fileName).c_str()); }
    // Writes text as the catalogue file.
    XFileSpec Write(std::string const& text) {
        std::ofstream(m_folder.File(m_fileName), std::ios::binary) << text;
        return File();
    }
    // Saves the list to the catalogue file and returns the file's bytes.
    std::string Save() {
        Entry::SaveToFile(m_list, File());
        return XTestReadFile(m_folder.File(m_fileName));
    }
    Entry* At(uint32_t i) const { return static_cast<Entry*>(m_list.Get(i)); }

private:
    char const* m_webSite;
    char const* m_fileName;

protected:
    XTestFolder m_folder;
    XVector m_list{5};
};
