/*
 * Collects the display names of the device's mail accounts through MAPI into one static vector,
 * which Names hands out by reference. Fill empties it, then reads the stores table row by row and
 * appends a heap string for each mail account; DeleteAll frees those strings.
 */
#include "emailaccountlist.h"

#include "mailcolumns.h"
#include "wce.h"
#include "xstring.h"
#include "xvector.h"

namespace {

XVector& List()
{
    static XVector names(5);
    return names;
}

}  // namespace

XVector const& EmailAccountList::Names()
{
    return List();
}

void EmailAccountList::DeleteAll()
{
    XString::DeleteArray(List());
}

void EmailAccountList::Fill()
{
    DeleteAll();
    if (MAPIInitialize(nullptr) < 0)
        return;
    IMAPISession* session = nullptr;
    IMAPITable* table = nullptr;
    SPropTagArray const columns = MailStoreColumns();
    if (MAPILogonEx(0, nullptr, nullptr, 0, &session) >= 0 && session != nullptr &&
        session->GetMsgStoresTable(MAPI_UNICODE, &table) >= 0 && table != nullptr &&
        table->SetColumns(&columns, 0) >= 0) {
        for (;;) {
            SRowSet* rows = nullptr;
            // Reading past the last row succeeds with no rows, so the row count ends the loop as
            // well as a failure.
            if (table->QueryRows(1, 0, &rows) < 0 || rows == nullptr || rows->cRows != 1) {
                FreeProws(rows);
                break;
            }
            if (IsMailAccountRow(rows->aRow[0])) {
                XString* name = new XString;
                name->WCharToWin(rows->aRow[0].lpProps[1].Value.lpszW);
                List().Append(name);
            }
            FreeProws(rows);
        }
    }
    // Reached from any step after the initialisation, so each pointer may still be null.
    if (table != nullptr)
        table->Release();
    if (session != nullptr)
        session->Release();
    MAPIUninitialize();
}
