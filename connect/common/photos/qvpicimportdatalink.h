// A school's photo index file and the ordered list it is read into: each
// line maps a person's identifier to the name of the person's picture file
// in the school's photo folder, for pictures not named by the identifiers
// themselves.
//
// QVPicImportDataLink: one line, five texts in column order; the first is
// the key (the identifier), the second the picture file name, the other
// three are kept unused. Keys compare without regard to ASCII case.
//
// QVPicImportDataLinkList: the entries ordered by key, equal keys in the
// order added. Beside the chain it keeps the entries in an array, so adding
// and finding cost a binary search instead of a walk along the chain.
//
// QVPicImporterDataLinkFile: reads an index file into a list. A line holds
// up to five columns, each ended by a tab or a comma (the rest of the line
// is ignored); blanks before a column are skipped and control characters
// other than the tab dropped. The quote pairs "...", 0x93...0x94 and
// 0x94...0x94 (Windows Latin-1 typographic quotes) are removed wherever
// they stand, and a tab or comma between them belongs to the value; each
// column is then trimmed. A line whose first column ends with ".JPG" while
// its second does not gives the file name first: the two are swapped. A
// line with an empty first column is ignored, and when a key occurs again
// the first line wins. Lines end with CR, LF or both.
//
// Ownership: the list owns its entries and deletes them. Entries join the
// list only through Add or AddNew and leave it only through the list's own
// DeleteAll or its destruction; the base classes' other editing calls
// (Insert, Remove, Move, ...) would leave the array behind and are not used
// on it.
#pragma once

#include <cstdint>
#include <vector>

#include "xfilespec.h"
#include "xorderedlist.h"
#include "xstring.h"
#include "xtextfile.h"

class QVPicImportDataLink : public XOrderedListItem {
public:
    enum { kTextCount = 5 };

    QVPicImportDataLink() {}
    explicit QVPicImportDataLink(XString const& key) { Texts[0] = key; }
    ~QVPicImportDataLink() override;
    // Copies the five texts (never the list membership).
    QVPicImportDataLink& operator=(QVPicImportDataLink const& other);

    // The keys compared without regard to ASCII case (signed bytes).
    int Compare(XOrderedListItem const* other) const override;

    XString const& Key() const { return Texts[0]; }
    XString const& FileName() const { return Texts[1]; }

    XString Texts[kTextCount];
};

class QVPicImportDataLinkList : public XOrderedList {
public:
    QVPicImportDataLinkList() {}
    ~QVPicImportDataLinkList() override;

    // Inserts the entry after every entry whose key is not greater; an
    // entry already in this list is moved. Throws XException for an item
    // that is not a QVPicImportDataLink.
    XListItem* Add(XListItem* item) override;
    // The first entry whose key equals the given entry's key, or null.
    XOrderedListItem* FindByKey(XOrderedListItem const* key) const override;

    // A new entry with that key, added in order (owned by the list).
    QVPicImportDataLink* AddNew(XString const& key);
    // The first entry with that key (ASCII case ignored), or null.
    QVPicImportDataLink* Find(XString const& key) const;
    // Deletes every entry.
    void DeleteAll();

private:
    // Position of the first entry whose key is greater than the key.
    size_t UpperBound(QVPicImportDataLink const* key) const;

    std::vector<QVPicImportDataLink*> m_sorted;  // the chain's entries, in its order
};

class QVPicImporterDataLinkFile : public XTextFile {
public:
    QVPicImporterDataLinkFile();

    // Opens the file, parses its lines into the list until the end of the
    // file and closes it. The file layer's XException reaches the caller.
    void ReadFile(XFileSpec const& file, QVPicImportDataLinkList& list);
    // Reads one line and adds its entry to the list (the rules above).
    void ParseLine(QVPicImportDataLinkList& list);
};
