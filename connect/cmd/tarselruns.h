// Test-only helpers for the tests that run many Tarsel processes over
// copies of the bundled sample school: a run's folders, a run that can be
// killed at its K-th progress line, and a written card read back table by
// table. See tarsel_crash_test.cpp and tarsel_concurrent_test.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarselruns {

// The folders of one card update, as `make run` lays them out below root:
// "school/" (a copy of the sample school with the demo preferences),
// "share/" (the application data), "card/" and "home/". A configured run
// has the school in a "QVConfig.xml" of the application-data folder and is
// run without -i.
class Folders {
public:
    Folders(std::string const& root, bool configured) : m_root(root), m_configured(configured) {}

    // Makes the folders and copies the school in.
    void Make() const;

    std::vector<std::string> Arguments() const;
    std::vector<std::string> Environment() const;
    std::string Card() const { return m_root + "/card/"; }
    std::string AppData() const { return m_root + "/share/Quorvel Daruvaz/"; }
    std::string Root() const { return m_root; }

private:
    std::string m_root;
    bool m_configured;
};

// How a run ended: its exit status (-1 when killed or not exited), its
// output, and the progress lines it printed (up to the kill).
struct Outcome {
    int status = -1;
    std::string output;
    std::vector<std::string> progress;
};

// Runs Tarsel of this build with the folders' arguments and environment.
// With a text the process is killed with SIGKILL as soon as the first
// "[Progress]" line with that text arrives. (Some steps repeat their line
// as time passes, so a line's number differs from run to run.)
Outcome RunTarsel(Folders const& folders, std::string const& killAt = std::string());

// A card's tables: "<school ID>/<tag>" (and "SCHL" for the district's
// school list) to the record count and a digest of each record's bytes.
struct Table {
    uint32_t count = 0;
    std::vector<uint64_t> digests;
    bool operator==(Table const& other) const { return count == other.count && digests == other.digests; }
};
using CardTables = std::map<std::string, Table>;

// Reads the card below the folder the handheld's way with the sample's
// password; empty when it cannot be opened. Not for use by two threads at
// once (the packed reader is one per process).
CardTables ReadCard(std::string const& card);

// The names of the tables that differ between two cards, with their counts.
std::string Differences(CardTables const& expected, CardTables const& actual);

}  // namespace tarselruns
