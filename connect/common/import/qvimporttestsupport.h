// Test support for the importer's tests: an import folder in a scratch
// folder, a capture log, and a file read the way the run reads a top-level
// file (fresh pragma state, ExpectHeader set, the file pushed on FileStack).
// Used by the *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "qvuniversalimport.h"
#include "xcapturelog.h"
#include "xstack.h"
#include "xtestfolder.h"
#include "xtextfile.h"
#include "xvector.h"

class QVImportTestBase : public ::testing::Test {
protected:
    QVImportTestBase() : importer(nullptr, &schools, nullptr, &log) { importer.ResetPragmas(); }

    std::string Path(std::string const& name) const { return folder.Path() + "/" + name; }
    XFileSpec Spec(std::string const& name) const { return XFileSpec(Path(name).c_str()); }

    void Write(std::string const& name, std::string const& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
    }

    // Reads one file as a top-level file of the run.
    void Read(std::string const& name)
    {
        importer.ResetPragmas();
        XTextFile* file = new XTextFile(0, importer.OpenQuotes, importer.CloseQuotes, importer.StartQuotes,
                                        XTextFile::kPlatformWindows);
        importer.FileStack->Push(file);
        importer.TextFile = file;
        importer.ExpectHeader = true;
        importer.ProcessImportFile(Spec(name));
        delete static_cast<XTextFile*>(importer.FileStack->Pop());
        importer.TextFile = nullptr;
    }

    // The log's lines at or above a level.
    std::vector<std::string> LinesFrom(int level) const
    {
        std::vector<std::string> out;
        for (auto const& line : log.lines)
            if (std::stoi(line) >= level)
                out.push_back(line);
        return out;
    }

    XTestFolder folder{"qvimport"};
    XCaptureLog log;
    XVector schools;
    QVUniversalImport importer;
};
