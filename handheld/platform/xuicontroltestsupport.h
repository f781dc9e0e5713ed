#pragma once
// Test support for the native control wrappers: a one-column data source
// over a list of texts, counting the rows fetched, whose texts can be
// replaced (marking a reload); and a count of what the dialog received.

#include <string>
#include <vector>

#include "xuidatasource.h"
#include "xuitestsupport.h"

class XUITestRows : public XUIDataSource {
public:
    explicit XUITestRows(std::vector<std::string> rows = {}) : XUIDataSource(""), m_source(std::move(rows)) {}

    void Load(IProgress* progress) override
    {
        bool const needed = NeedsLoad();
        XUIDataSource::Load(progress);
        if (needed)
            m_rows = m_source;
    }
    void Reset() override
    {
        XUIDataSource::Reset();
        m_rows.clear();
    }
    int32_t RowCount() override { return int32_t(m_rows.size()); }
    void GetRow(int32_t row, int32_t n, int32_t const* columns, XUICell* cells) override
    {
        XUIDataSource::GetRow(row, n, columns, cells);
        ++fetched;
        for (int32_t k = 0; k < n; ++k)
            cells[k].text = m_rows[size_t(row)].c_str();
    }

    // New texts, loaded at the next update.
    void SetRows(std::vector<std::string> rows)
    {
        m_source = std::move(rows);
        Reset();
    }

    int fetched = 0;

private:
    std::vector<std::string> m_source;
    std::vector<std::string> m_rows;
};

class XUIControlTest : public XUITest {
protected:
    // How many messages of that kind the dialog received.
    static size_t ReceivedCount(UINT message)
    {
        size_t n = 0;
        for (XUIReceived const& r : Received())
            n += r.message == message;
        return n;
    }
    static size_t KeysPassedOn() { return ReceivedCount(XUIM_KEY); }
};
