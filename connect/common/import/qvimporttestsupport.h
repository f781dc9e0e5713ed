// Test support for the importer's tests: an import folder in a scratch
// folder, a capture log, and a file read the way the run reads a top-level
// file (fresh pragma state, ExpectHeader set, the file pushed on FileStack).
// Used by the *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "qvuniversalimport.h"
#include "xcapturelog.h"
#include "xstack.h"
#include "xtestfolder.h"
#include "xtextfile.h"
#include "xvector.h"

// Sets the immutable attribute (the importer's "locked") for the life of
// the object, where the file system supports it.
class Immutable {
public:
    explicit Immutable(std::string const& path) : m_path(path) { m_set = Change(true); }
    ~Immutable()
    {
        if (m_set)
            Change(false);
    }
    Immutable(Immutable const&) = delete;
    Immutable& operator=(Immutable const&) = delete;
    bool IsSet() const { return m_set; }

private:
    bool Change(bool on)
    {
        int fd = open(m_path.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }
    std::string m_path;
    bool m_set;
};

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
