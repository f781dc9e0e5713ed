// Test support for the layout tests of the school record kinds: the lines of
// a table's schema file, built the way the file writes them, and one check of
// a kind's blank record and schema file. Used by the *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvdbtestsupport.h"
#include "xdbrecord.h"
#include "xdbtable.h"
#include "xdbvariablerec.h"

namespace QVDBLayout {

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, Lines const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// <field type="type">name</field>
inline std::string F(char const* type, std::string const& name)
{
    return std::string("<field type=\"") + type + "\">" + name + "</field>";
}
inline Lines Many(char const* type, std::vector<std::string> const& names)
{
    Lines lines;
    for (std::string const& name : names)
        lines.push_back(F(type, name));
    return lines;
}
inline std::string Flag(std::string const& name, bool inverted = true)
{
    return std::string("<field type=\"flag\" inverted=\"") + (inverted ? "1" : "0") + "\">" + name + "</field>";
}
inline std::string FixedInt(std::string const& name, unsigned decimals)
{
    return "<field type=\"fixedint\" decimals=\"" + std::to_string(decimals) + "\">" + name + "</field>";
}
inline Lines Array(char const* name, char const* type, Lines const& fields)
{
    return Lines{std::string("<array name=\"") + name + "\" type=\"" + type + "\">"} + fields + Lines{"</array>"};
}
// An index element; each key's marks are "dB": descending, blank-sort-low
// ("10", "01", "00").
inline Lines Index(char const* name, std::vector<std::pair<char const*, char const*>> const& keys)
{
    Lines lines{std::string("<index name=\"") + name + "\">"};
    for (auto const& key : keys)
        lines.push_back(std::string("<field descending=\"") + key.second[0] + "\" blank-sort-low=\"" + key.second[1] +
                        "\">" + key.first + "</field>");
    return lines + Lines{"</index>"};
}
// An index whose key fields are all plain.
inline Lines PlainIndex(char const* name, std::vector<char const*> const& keys)
{
    std::vector<std::pair<char const*, char const*>> marked;
    for (char const* key : keys)
        marked.push_back({key, "00"});
    return Index(name, marked);
}

// The common header: the seven record flags and OwnerIdx. The reserved
// flag's name (empty here) is the engine's and is not compared.
inline Lines const& Header()
{
    static Lines const header = {"<field type=\"flag\" inverted=\"0\">Visible</field>",
                                 "<field type=\"flag\" inverted=\"1\">ImportedEver</field>",
                                 "<field type=\"flag\" inverted=\"1\">ImportedNow</field>",
                                 "",
                                 "<field type=\"flag\" inverted=\"0\">Active</field>",
                                 "<field type=\"flag\" inverted=\"1\">Updated</field>",
                                 "<field type=\"flag\" inverted=\"1\">DefinedExplicit</field>",
                                 "<field type=\"uint32\">OwnerIdx</field>"};
    return header;
}

struct Kind {
    char const* tag;
    std::function<XDBTable*(XDBDatabase*, char const*)> makeTable;
    std::function<XDBRecord*(XDBDatabase*)> makeBlank;
    uint32_t fixedSize;
    uint32_t slotCount;
    std::map<uint32_t, uint32_t> defaults; // word -> value; every other word 0xFFFFFFFF
    Lines schema;                           // the schema file's lines after the common header
};

template <class Table, class Record>
Kind Make(char const* tag, uint32_t fixedSize, uint32_t slotCount, std::map<uint32_t, uint32_t> defaults,
          Lines schema)
{
    return {tag,
            [](XDBDatabase* db, char const* t) -> XDBTable* { return new Table(db, t); },
            [](XDBDatabase* db) -> XDBRecord* { return new Record(db); },
            fixedSize,
            slotCount,
            std::move(defaults),
            std::move(schema)};
}

// The kind's blank record (fixed size, slot count, unstored and modified,
// every word 0xFFFFFFFF but the defaults, so flags false and Visible true,
// every slot empty) and the schema file its table writes into the folder.
inline void ExpectLayout(Kind const& kind, XDBDatabase& database, QVDBScratchFolder const& folder)
{
    std::unique_ptr<XDBRecord> blank(kind.makeBlank(&database));
    ASSERT_EQ(kind.fixedSize, blank->GetFixedSize());
    auto const* variable = dynamic_cast<XDBVariableRec const*>(blank.get());
    EXPECT_EQ(kind.slotCount, variable ? variable->GetStrings().GetSlotCount() : 0u);
    EXPECT_EQ(XDBRecord::kNoIdx, blank->GetRecordIdx());
    EXPECT_TRUE(blank->IsModified());
    EXPECT_TRUE(blank->IsVisible());
    for (uint32_t w = 0; w < kind.fixedSize / 4; ++w) {
        auto const d = kind.defaults.find(w);
        EXPECT_EQ(d == kind.defaults.end() ? 0xFFFFFFFFu : d->second, blank->GetUInt32(w)) << "word " << w;
    }
    for (uint32_t s = 0; variable && s < kind.slotCount; ++s)
        EXPECT_TRUE(variable->GetString(s) == nullptr || *variable->GetString(s) == 0) << "slot " << s;

    std::unique_ptr<XDBTable> table(kind.makeTable(&database, kind.tag));
    table->OpenReadWrite();
    table->Close();
    Lines const lines = QVDBSchemaLines(folder.Path() + "/" + kind.tag + ".XML", kind.tag);
    Lines const& header = Header();
    ASSERT_GE(lines.size(), header.size());
    for (size_t i = 0; i < header.size(); ++i) {
        if (!header[i].empty()) {
            EXPECT_EQ(header[i], lines[i]);
        }
    }
    EXPECT_EQ(kind.schema, Lines(lines.begin() + static_cast<std::ptrdiff_t>(header.size()), lines.end()));
}

// ExpectLayout for each kind, each in a fresh folder and database.
inline void ExpectLayouts(std::vector<Kind> const& kinds)
{
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.tag);
        QVDBScratchFolder folder;
        QVDBTestDatabase database(folder.Spec());
        ExpectLayout(kind, database, folder);
    }
}

} // namespace QVDBLayout
