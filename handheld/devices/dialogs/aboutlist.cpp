// The lines of the About and Contact pages, and the card look-ups behind
// them.

#include "aboutlist.h"

#include <algorithm>

#include "qvvendor.h"
#include "xappinfo.h"
#include "xexception.h"
#include "xuicolumn.h"
#include "xvector.h"

namespace {

// The label strip of a line with a title.
constexpr uint32_t kLabelStrip = 0x1000000;

// first, then ", " and second; the separator only when both are present.
XString Joined(XString const& first, XString const& second)
{
    if (first.Length() == 0)
        return second;
    if (second.Length() == 0)
        return first;
    return first + ", " + second;
}

}  // namespace

LineList::LineList() : XUIDataSource("") {}

void LineList::Add(char const* title, XString const& value, bool bold)
{
    AboutLine line;
    line.title = title;
    line.value = value;
    line.bold = bold;
    m_lines.push_back(line);
}

void AboutList::ShowAbout(XString const& cardBuilt)
{
    m_page = Page::kAbout;
    m_lines.clear();
    Add("", XAppInfo::s_name + " " + XAppInfo::s_version.ToPrettyString(), true);
    Add("Build", XAppInfo::s_version.ToString(4));
    Add("Built", AboutTime(XAppInfo::s_buildDate));
    Add("Card Built", cardBuilt);
    Add("", XAppInfo::s_copyright);
    Add("", " ");
    Rebuild();
}

void AboutList::ShowStatistics(PageLoadSummary const& stats)
{
    m_page = Page::kStatistics;
    m_lines.clear();
    Add("Performance", "", true);
    Add("Page Loads", XString(int(stats.loads)));
    XString perPage;
    if (stats.loads > 0)
        perPage.PrintF(32, "%.3f", double(stats.totalMilliseconds) / stats.loads / 1000.0);
    Add("Per Page", perPage);
    Add("History", "", true);
    size_t const shown = std::min<size_t>(stats.newestFirst.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        PageLoadSummary::Load const& load = stats.newestFirst[i];
        XString seconds;
        seconds.PrintF(32, "%.3f", load.milliseconds / 1000.0);
        Add((load.chapter + ":" + load.page).Get(), seconds);
    }
    Rebuild();
}

void AboutList::ShowContact(QVVendor const* vendor)
{
    m_page = Page::kContact;
    m_lines.clear();
    Add("", "");
    if (vendor != nullptr) {
        QVVendor const& v = *vendor;
        Add("", v.Name, true);
        Add("", v.Addr1);
        Add("", v.Addr2);
        Add("", Joined(v.City, v.Prov));
        Add("", Joined(v.Country, v.Zip));
        Add("", v.Website.WithoutProtocolTag());
        Add("", v.HasSupportInfo() ? "Support" : "", true);
        Add("", v.SupportNames);
        Add("", v.SupportWebsite.WithoutProtocolTag());
        Add("", XString(v.SupportEmail));
        Add("", v.SupportPhone);
        Add("", v.SupportPhoneTollFree);
        Add("", v.SupportFax);
        Add("", v.HasSalesInfo() ? "Sales" : "", true);
        Add("", v.SalesNames);
        Add("", v.SalesWebsite.WithoutProtocolTag());
        Add("", XString(v.SalesEmail));
        Add("", v.SalesPhone);
        Add("", v.SalesPhoneTollFree);
        Add("", v.SalesFax);
    }
    Rebuild();
}

void LineList::Rebuild()
{
    DeleteColumns();
    for (AboutLine const& line : m_lines) {
        uint32_t flags = line.bold ? uint32_t(XUIColumn::kBold) : 0;
        if (line.title.Length() > 0)
            flags |= kLabelStrip;
        // A line without a title has no field name, so no "Name: " prefix.
        if (line.title.Length() > 0)
            new XUIColumn(this, line.title, 0, flags);
        else
            new XUIColumn(this, 0, flags);
    }
    Reset();
}

void LineList::GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells)
{
    XUIDataSource::GetRow(row, n, columns, cells);
    for (int32_t k = 0; k < n; ++k)
        if (columns[k] >= 0 && size_t(columns[k]) < m_lines.size())
            cells[k].text = m_lines[size_t(columns[k])].value.Get();
}

XString AboutTime(XDateTime const& time)
{
    return time.ToString("MMM DD, YYYY HH:NN AA");
}

XString CardBuiltTime(XFileSpec const& folder)
{
    for (char const* name : {"QVData-0000", "FILE.TBL"}) {
        // Modified searches the folder itself: the packed reader, when it
        // runs, serves only the packed files.
        XFileSpec file(folder);
        file.FileName(name);
        XDateTime const modified = file.Modified();
        if (!modified.Date().IsNull())
            return AboutTime(modified);
    }
    return "";
}

std::unique_ptr<QVVendor> LoadCardVendor(XFileSpec const& folder, XString const& id)
{
    XFileSpec file(folder);
    file.FileName("QVVendor.xml");
    XVector list;
    std::unique_ptr<QVVendor> found;
    try {
        // Read through the packed reader when it runs (the file is packed
        // on the card), so no existence test of our own comes first.
        QVVendor::LoadFromFile(list, file);
        // An empty list (no file, or not a vendor file) gives no vendor,
        // never the built-in ones.
        QVVendor const* vendor = QVVendor::FindByID(list, id);
        if (vendor == nullptr && list.Count() > 0)
            vendor = QVVendor::GetDefaultVendor(list);
        if (vendor != nullptr)
            found.reset(new QVVendor(*vendor));
    } catch (XException const&) {
        found.reset();
    }
    QVVendor::DeleteAll(list);
    return found;
}
