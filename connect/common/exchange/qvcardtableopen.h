// QVCardTableOpen: keeps a table of the exchange open for one scope. It
// opens the table (read-only, optionally in the order of an index, or
// read-write) and closes it on every way out. Close reports a closing
// error; on the way out of another error a closing error is dropped, so
// that the first one is reported. The table is not owned.
#pragma once

#include "xdbtable.h"

class QVCardTableOpen {
public:
    enum Mode { kRead, kReadWrite };

    QVCardTableOpen(XDBTable* table, Mode mode, XDBIndex* readIndex = nullptr) : m_table(table)
    {
        if (mode == kReadWrite)
            m_table->OpenReadWrite();
        else
            m_table->OpenRead(readIndex);
    }
    ~QVCardTableOpen()
    {
        if (m_table == nullptr)
            return;
        try {
            m_table->Close();
        } catch (...) {
        }
    }
    void Close()
    {
        XDBTable* table = m_table;
        m_table = nullptr;
        table->Close();
    }
    QVCardTableOpen(QVCardTableOpen const&) = delete;
    QVCardTableOpen& operator=(QVCardTableOpen const&) = delete;

private:
    XDBTable* m_table;
};
