#pragma once
// AboutList: the lines the About and Contact Us dialog shows, one column
// of a single row per line (a title, shown in the label strip when there is
// one, and a value; some lines bold). The About page describes the program
// and the card database; the Contact page a vendor's addresses. Also the
// card-side look-ups the dialog needs: the card database's build time and
// the vendor record of the card's vendor file.

#include <cstdint>
#include <memory>
#include <vector>

#include "xfilespec.h"
#include "xstring.h"
#include "xuidatasource.h"

class QVVendor;

struct AboutLine {
    XString title;
    XString value;
    bool bold = false;
};

// The page loads the statistics page shows: their count and total time,
// and the last ones (at most 10), newest first.
struct PageLoadSummary {
    struct Load {
        XString chapter;
        XString page;  // empty when the view had no page
        uint32_t milliseconds = 0;
    };
    int32_t loads = 0;
    uint32_t totalMilliseconds = 0;
    std::vector<Load> newestFirst;
};

// A record of titled lines shown by a scrolling draw area: one column of a
// single row per line, a titled line's title in the label strip.
class LineList : public XUIDataSource {
public:
    LineList();

    std::vector<AboutLine> const& Lines() const { return m_lines; }

    int32_t RowCount() override { return 1; }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override;

protected:
    void Add(char const* title, XString const& value, bool bold = false);
    // One column per line, then a reload.
    void Rebuild();

    std::vector<AboutLine> m_lines;
};

class AboutList : public LineList {
public:
    enum class Page { kAbout, kStatistics, kContact };

    // Name and version, build, build time, the card's build time (empty
    // for none), the rights notice and a single space.
    void ShowAbout(XString const& cardBuilt);
    // "Performance", "Page Loads", "Per Page" (seconds, three decimals;
    // empty without loads), "History", then one line per recent load.
    void ShowStatistics(PageLoadSummary const& stats);
    // The vendor's 21 contact lines; without a vendor a single empty line.
    void ShowContact(QVVendor const* vendor);

    Page CurrentPage() const { return m_page; }

private:
    Page m_page = Page::kAbout;
};

// "MMM DD, YYYY HH:NN AA", the format of the About page's times.
XString AboutTime(XDateTime const& time);

// The time the card database in folder was last written: its file
// "QVData-0000", else "FILE.TBL" (rewritten by each card update); empty
// when neither exists.
XString CardBuiltTime(XFileSpec const& folder);

// The vendor with id from the vendor file "QVVendor.xml" in folder, else
// the file's default vendor; null when the file is missing or unreadable.
std::unique_ptr<QVVendor> LoadCardVendor(XFileSpec const& folder, XString const& id);
