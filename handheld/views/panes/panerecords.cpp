/*
 * Opens tables for the length of a scope and fetches records by number, giving null or 0 where
 * there is nothing to read. PaneGetRecord and PaneGetVisibleRecord don't open the table, so a
 * PaneTableReader has to be alive around them.
 */
#include "panerecords.h"

#include "qvdbschool.h"
#include "viewerapp.h"
#include "xdbtable.h"

uint32_t CurrentSchoolWord(uint32_t (QVDBSchool::*getter)() const)
{
    ViewerApp* app = ViewerApp::Instance();
    std::unique_ptr<QVDBSchool> school(app != nullptr ? app->GetCurrentSchool() : nullptr);
    return school ? ((*school).*getter)() : 0;
}

PaneTableReader::PaneTableReader(XDBTable* table, XDBIndex* readIndex)
    : m_table(table), m_state(0), m_readIndex(nullptr)
{
    if (m_table == nullptr)
        return;
    XDBTableSafeOpenInfo info{};
    m_table->SafeOpenRead(info, readIndex);
    m_state = info.open_state;
    m_readIndex = info.read_index;
}

PaneTableReader::~PaneTableReader()
{
    if (m_table == nullptr)
        return;
    // Hands back the state and read index saved at the open, so nested readers of one table unwind
    // in reverse order.
    XDBTableSafeOpenInfo info{m_state, m_readIndex};
    try {
        m_table->SafeClose(info);
    } catch (...) {
        // A close that fails leaves nothing to undo; the read already ended.
    }
}

XDBRecord* PaneGetRecord(XDBTable* table, uint32_t idx)
{
    if (table == nullptr || idx >= table->Count())
        return nullptr;
    return table->Get(idx);
}

XDBRecord* PaneGetVisibleRecord(XDBTable* table, uint32_t idx)
{
    // A hidden record is freed here; a visible one is released to the caller, who must delete it.
    std::unique_ptr<XDBRecord> record(PaneGetRecord(table, idx));
    return record && record->IsVisible() ? record.release() : nullptr;
}
