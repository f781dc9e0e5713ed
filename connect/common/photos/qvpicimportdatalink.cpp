/*
 * Reads a photo index file line by line into a list that is kept sorted by key. ParseLine cuts a
 * line into columns, settles which one is the key, and hands a new entry to the list unless the
 * key is already there. The list holds its entries twice, in the inherited chain and in m_sorted,
 * and the two must agree in content and order, because lookups search the array while callers walk
 * the chain.
 */
#include "qvpicimportdatalink.h"

#include <algorithm>

#include "xexception.h"

namespace {

// The column delimiters of an index line.
char const kColumnDelimiters[] = ",\t";
// Quote pairs: '"' closes '"', 0x93 and 0x94 are closed by 0x94.
char const kOpeningQuotes[] = "\"\x93\x94";
char const kClosingQuotes[] = "\"\x94\x94";

}  // namespace

// ---------------------------------------------------------------------------
// QVPicImportDataLink

QVPicImportDataLink::~QVPicImportDataLink() {}

// The base class's assignment is not called, so the target keeps its own place in a list.
// Assigning a different key to an entry already in a list would break the order the binary
// searches rely on.
QVPicImportDataLink& QVPicImportDataLink::operator=(QVPicImportDataLink const& other)
{
    if (this != &other)
        for (int i = 0; i < kTextCount; ++i)
            Texts[i] = other.Texts[i];
    return *this;
}

int QVPicImportDataLink::Compare(XOrderedListItem const* other) const
{
    // The cast gives null for a null pointer as well as for another item type; this entry then
    // counts as the greater one.
    QVPicImportDataLink const* link = dynamic_cast<QVPicImportDataLink const*>(other);
    return link != nullptr ? Key().CompareCI(link->Key()) : 1;
}

// ---------------------------------------------------------------------------
// QVPicImportDataLinkList

QVPicImportDataLinkList::~QVPicImportDataLinkList()
{
    DeleteAll();
}

size_t QVPicImportDataLinkList::UpperBound(QVPicImportDataLink const* key) const
{
    // upper_bound passes the searched key as the first argument, so the search stops at the first
    // entry greater than it, or at the end if there is none.
    auto at = std::upper_bound(m_sorted.begin(), m_sorted.end(), key,
                               [](QVPicImportDataLink const* a, QVPicImportDataLink const* b) {
                                   return a->Compare(b) < 0;
                               });
    return static_cast<size_t>(at - m_sorted.begin());
}

XListItem* QVPicImportDataLinkList::Add(XListItem* item)
{
    QVPicImportDataLink* link = dynamic_cast<QVPicImportDataLink*>(item);
    if (link == nullptr)
        throw XException("A photo index list holds only photo index entries.", 0);
    // An entry already in the list must leave both array and chain before the position is
    // computed, or it would stand in them twice. It is looked up by pointer, since equal keys
    // can't tell entries apart.
    if (Owns(link)) {
        m_sorted.erase(std::find(m_sorted.begin(), m_sorted.end(), link));
        Remove(link);
    }
    size_t at = UpperBound(link);
    // The neighbour is read before the array insertion; afterwards m_sorted[at] would be the new
    // entry itself. Adding "b" to a, B, m gives position 2, so it is linked before m.
    XListNode* before = at < m_sorted.size() ? m_sorted[at]->Node() : nullptr;
    m_sorted.insert(m_sorted.begin() + static_cast<std::ptrdiff_t>(at), link);
    link->SetNode(LinkBefore(link, before));
    return link;
}

XOrderedListItem* QVPicImportDataLinkList::FindByKey(XOrderedListItem const* key) const
{
    QVPicImportDataLink const* link = dynamic_cast<QVPicImportDataLink const*>(key);
    if (link == nullptr)
        return nullptr;
    auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), link,
                               [](QVPicImportDataLink const* a, QVPicImportDataLink const* b) {
                                   return a->Compare(b) < 0;
                               });
    // lower_bound stops at the first key not less than the wanted one, which may be a greater key:
    // looking for 2 among 1 and 3 lands on 3, so equality is checked separately.
    return at != m_sorted.end() && (*at)->Compare(link) == 0 ? *at : nullptr;
}

QVPicImportDataLink* QVPicImportDataLinkList::AddNew(XString const& key)
{
    QVPicImportDataLink* link = new QVPicImportDataLink(key);
    Add(link);
    return link;
}

QVPicImportDataLink* QVPicImportDataLinkList::Find(XString const& key) const
{
    // The probe lives on the stack and is only compared, never linked into the list.
    QVPicImportDataLink probe(key);
    return static_cast<QVPicImportDataLink*>(FindByKey(&probe));
}

void QVPicImportDataLinkList::DeleteAll()
{
    // The array goes first, so it never holds pointers to deleted entries.
    m_sorted.clear();
    XOrderedList::DeleteAll();
}

// ---------------------------------------------------------------------------
// QVPicImporterDataLinkFile

QVPicImporterDataLinkFile::QVPicImporterDataLinkFile()
    : XTextFile(0, XString(kOpeningQuotes), XString(kClosingQuotes), XString(), kPlatformNone)
{
}

void QVPicImporterDataLinkFile::ReadFile(XFileSpec const& file, QVPicImportDataLinkList& list)
{
    // The list is not emptied here: entries it already holds stay, and win over lines with the
    // same key.
    OpenRead(file);
    while (!IsEOF()) {
        uint32_t before = Position();
        ParseLine(list);
        // Every line consumes at least one byte; never spin on one that
        // does not.
        if (Position() == before)
            ReadChar();
    }
    Close();
}

void QVPicImporterDataLinkFile::ParseLine(QVPicImportDataLinkList& list)
{
    XString texts[QVPicImportDataLink::kTextCount];
    char endedBy = 0;
    int count = 0;
    do {
        // Cleared for each column, so that a comma left from the previous one can't keep the loop
        // going.
        endedBy = 0;
        ReadTextChunk(kColumnDelimiters, texts[count], endedBy, 0);
        ++count;
    } while (count < QVPicImportDataLink::kTextCount && (endedBy == ',' || endedBy == '\t'));
    SkipToNextLine();

    for (XString& text : texts)
        text.Trim();
    // Tested after trimming, so a first column of blanks counts as empty, and before the swap, so
    // ",x.jpg" yields no entry.
    if (texts[0].Length() == 0)
        return;
    if (texts[0].EndsWithCI(".JPG") == 0 && texts[1].EndsWithCI(".JPG") != 0) {
        XString swap = texts[0];
        texts[0] = texts[1];
        texts[1] = swap;
    }
    // This has to follow the swap, because only then is texts[0] the final key.
    if (list.Find(texts[0]) != nullptr)
        return;
    QVPicImportDataLink* link = new QVPicImportDataLink;
    for (int i = 0; i < QVPicImportDataLink::kTextCount; ++i)
        link->Texts[i] = texts[i];
    list.Add(link);
}
