// QVTestHome: a fresh home folder for a test. HOME, XDG_DATA_HOME and
// XDG_CONFIG_HOME point into a temporary folder while the object lives and
// get their old values back afterwards, so a test never touches the real
// home. Header-only; used by the *_test.cpp files only.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "xtestfolder.h"

class QVTestHome {
public:
    QVTestHome() : m_folder("qvhome")
    {
        for (char const* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            char const* value = getenv(name);
            m_saved.push_back({name, {value != nullptr ? value : "", value != nullptr}});
        }
        setenv("HOME", m_folder.Path().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    ~QVTestHome()
    {
        for (auto const& saved : m_saved) {
            if (saved.second.second)
                setenv(saved.first, saved.second.first.c_str(), 1);
            else
                unsetenv(saved.first);
        }
    }
    QVTestHome(QVTestHome const&) = delete;
    QVTestHome& operator=(QVTestHome const&) = delete;

    // The home folder, without a final '/'.
    std::string const& Path() const { return m_folder.Path(); }
    // The application-support folder inside it, with a final '/'.
    std::string DataHome() const { return m_folder.Path() + "/.local/share/"; }

private:
    XTestFolder m_folder;
    std::vector<std::pair<char const*, std::pair<std::string, bool>>> m_saved;
};
