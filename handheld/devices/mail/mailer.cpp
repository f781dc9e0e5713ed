/*
 * Sends one message through MAPI. Send runs the helpers in a fixed order, and each leaves what it
 * obtained in a SendState for the next: session, stores table, the account's store, its Drafts
 * folder, the message and the body stream. A step that fails throws an XException through Check or
 * Fail, or directly, and Send turns it into the result text. Success and such failures then share
 * one ending: log off if there is a session, then release whatever is still held.
 */
#include "mailer.h"

#include "mailcolumns.h"
#include "wce.h"
#include "xexception.h"
#include "xmemory.h"

namespace {

bool g_available = false;

constexpr ULONG kMessageFlags = 0x28;
constexpr ULONG kMessageStatus = 0x20000;
constexpr ULONG kImportanceNormal = 1;

// Fails the send with the step's text when hr is a failure; format holds one
// %s for the code's text.
void Check(HRESULT hr, char const* format)
{
    // Only negative codes are failures. Success codes with a warning, such as
    // MAPI_W_ERRORS_RETURNED, pass, so callers must still check what they received.
    if (hr < 0)
        XException::ThrowFHelper(hr, format, Mailer::AccountText(hr));
}

// For calls that reported success but delivered nothing usable, where there is no failure code to
// translate.
[[noreturn]] void Fail(char const* text)
{
    throw XException(text);
}

// A UTF-16 copy of text in a heap block of its length + 1 units.
WCHAR* WideCopy(XString const& text)
{
    // One unit is added for the terminator: 5 characters take 6 units, 12 bytes. XMalloc is given
    // bytes, WinToWChar units.
    uint32_t const units = text.Length() + 1;
    WCHAR* copy = static_cast<WCHAR*>(XMalloc(units * sizeof(WCHAR)));
    try {
        text.WinToWChar(copy, units);
    } catch (...) {
        // No SendState field holds the block yet, so ReleaseAll could not free it.
        XFree(copy);
        throw;
    }
    return copy;
}

template <class T>
void ReleaseObject(T*& object)
{
    // Clearing the pointer afterwards lets a step release an object early without ReleaseAll
    // releasing it again.
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

void FreeBlock(void* block)
{
    if (block != nullptr)
        MAPIFreeBuffer(block);
}

// Everything one send holds; whatever is still held is given back at its end.
struct SendState {
    WCHAR* to = nullptr;
    WCHAR* subject = nullptr;
    WCHAR* body = nullptr;
    // True only once MAPIInitialize has succeeded, which keeps MAPIUninitialize paired with it.
    bool initialised = false;
    IMAPISession* session = nullptr;
    IMAPITable* table = nullptr;
    SRowSet* rows = nullptr;
    IMsgStore* store = nullptr;
    SPropValue* draftsProps = nullptr;
    IMAPIFolder* drafts = nullptr;
    IMessage* message = nullptr;
    ADRLIST* recipients = nullptr;
    SPropValue* recipientProps = nullptr;
    SPropValue* messageProps = nullptr;
    IStream* stream = nullptr;

    // Gives back interfaces and MAPI buffers before MAPIUninitialize, since they belong to that
    // library. Each field is cleared as it goes, so fields already released by a step are simply
    // skipped.
    void ReleaseAll()
    {
        ReleaseObject(table);
        FreeProws(rows);
        rows = nullptr;
        ReleaseObject(store);
        FreeBlock(draftsProps);
        draftsProps = nullptr;
        ReleaseObject(drafts);
        ReleaseObject(message);
        FreeBlock(recipients);
        recipients = nullptr;
        FreeBlock(recipientProps);
        recipientProps = nullptr;
        FreeBlock(messageProps);
        messageProps = nullptr;
        ReleaseObject(session);
        ReleaseObject(stream);
        if (initialised)
            MAPIUninitialize();
        initialised = false;
        XFree(to);
        XFree(subject);
        XFree(body);
        to = subject = body = nullptr;
    }
};

// Finds the account's store among the table's rows and opens it; false when
// the reads end first.
bool OpenAccountStore(SendState& s, XString const& account)
{
    for (;;) {
        // One row is held at a time and freed before the next read. When the function returns, the
        // last row set stays in the state for ReleaseAll.
        HRESULT hr = s.table->QueryRows(1, 0, &s.rows);
        if (hr < 0 || s.rows == nullptr || s.rows->cRows != 1)
            return false;
        SRow const& row = s.rows->aRow[0];
        if (IsMailAccountRow(row)) {
            XString name;
            name.WCharToWin(row.lpProps[1].Value.lpszW);
            if (name.CompareCI(account) == 0) {
                // The entry identifier points into the row, so the row must not be freed before
                // OpenMsgStore has used it.
                SBinary const& id = row.lpProps[0].Value.bin;
                hr = s.session->OpenMsgStore(0, id.cb, id.lpb, 0, &s.store);
                // Stricter than Check: apart from this one warning, any code other than S_OK ends
                // the send, even a success code.
                if (hr != S_OK && hr != MAPI_W_ERRORS_RETURNED)
                    XException::ThrowFHelper(hr, "OpenMsgStore: %s", Mailer::AccountText(hr));
                // A match that yields no store does not end the search; a later row with the same
                // name can still be used.
                if (s.store != nullptr)
                    return true;
            }
        }
        FreeProws(s.rows);
        s.rows = nullptr;
    }
}

void OpenDrafts(SendState& s)
{
    ULONG const draftsTag = PR_DRAFTS_ENTRYID;
    SPropTagArray const tags = {1, &draftsTag};
    ULONG count = 0;
    Check(s.store->GetProps(&tags, MAPI_UNICODE, &count, &s.draftsProps), "GetProps: %s");
    if (s.draftsProps == nullptr || count == 0)
        Fail("GetProps: null properties.");
    // MAPI returns a property it could not read with an error type in its tag, while GetProps
    // itself only warns. Comparing the whole tag catches that before the value is used as an
    // identifier.
    if (s.draftsProps[0].ulPropTag != PR_DRAFTS_ENTRYID)
        Fail("GetProps: invalid property.");
    SBinary const& id = s.draftsProps[0].Value.bin;
    Check(s.store->OpenEntry(id.cb, id.lpb, 0, &s.drafts), "OpenEntry: %s");
    if (s.drafts == nullptr)
        Fail("OpenEntry: null drafts folder.");
}

void AddRecipient(SendState& s)
{
    // Blocks sized by this machine's structures: one list entry, three values.
    void* block = nullptr;
    Check(MAPIAllocateBuffer(sizeof(ADRLIST), &block), "MAPIAllocateBuffer for cbRecList: %s");
    // Stored in the state at once, so that it is released if the next allocation throws.
    s.recipients = static_cast<ADRLIST*>(block);
    Check(MAPIAllocateBuffer(3 * sizeof(SPropValue), &block), "MAPIAllocateBuffer for rgPropVals: %s");
    s.recipientProps = static_cast<SPropValue*>(block);
    static WCHAR smtp[] = u"SMTP";
    s.recipientProps[0].ulPropTag = PR_RECIPIENT_TYPE;
    s.recipientProps[0].Value.l = MAPI_TO;
    s.recipientProps[1].ulPropTag = PR_ADDRTYPE_W;
    s.recipientProps[1].Value.lpszW = smtp;
    s.recipientProps[2].ulPropTag = PR_EMAIL_ADDRESS_W;
    // Borrowed: the text stays owned by the state and is freed there, not with this block.
    s.recipientProps[2].Value.lpszW = s.to;
    s.recipients->cEntries = 1;
    s.recipients->aEntries[0].cValues = 3;
    s.recipients->aEntries[0].rgPropVals = s.recipientProps;
    Check(s.message->ModifyRecipients(MODRECIP_ADD, s.recipients), "ModifyRecipients: %s");
    // The list and its values were allocated separately, so each needs its own free.
    FreeBlock(s.recipients);
    s.recipients = nullptr;
    FreeBlock(s.recipientProps);
    s.recipientProps = nullptr;
}

void SetMessageProps(SendState& s)
{
    void* block = nullptr;
    Check(MAPIAllocateBuffer(4 * sizeof(SPropValue), &block), "Allocation for message properties: %s");
    s.messageProps = static_cast<SPropValue*>(block);
    s.messageProps[0].ulPropTag = PR_SUBJECT_W;
    s.messageProps[0].Value.lpszW = s.subject;
    s.messageProps[1].ulPropTag = PR_MESSAGE_FLAGS;
    s.messageProps[1].Value.l = kMessageFlags;
    s.messageProps[2].ulPropTag = PR_MSG_STATUS;
    s.messageProps[2].Value.l = kMessageStatus;
    s.messageProps[3].ulPropTag = PR_IMPORTANCE;
    s.messageProps[3].Value.l = kImportanceNormal;
    // The null argument asks for no list of problems with single properties; only the overall
    // result is checked.
    Check(s.message->SetProps(4, s.messageProps, nullptr), "SetProps: %s");
    FreeBlock(s.messageProps);
    s.messageProps = nullptr;
}

void WriteBody(SendState& s, uint32_t bodyLength)
{
    Check(s.message->OpenProperty(PR_BODY_W, 0, MAPI_CREATE | MAPI_MODIFY, &s.stream), "OpenProperty %s");
    ULONG written = 0;
    // bodyLength must be the length the copy was made from. The terminator is written too: a body
    // of 5 characters gives 12 bytes.
    Check(s.stream->Write(s.body, (bodyLength + 1) * sizeof(WCHAR), &written), "Message body write: %s");
}

}  // namespace

bool Mailer::CheckAvailable()
{
    g_available = true;
    return g_available;
}

char const* Mailer::AccountText(int32_t code)
{
    // The failure codes are negative as int32_t; the cast lets them match the hexadecimal labels,
    // so -2147467259 is found as 0x80004005. The texts are literals, so callers never free them.
    switch (uint32_t(code)) {
    case 0:
        return "OK.";
    case 0x80004005:
        return "unspecified error.";
    case 0x8000FFFF:
        return "catastrophic failure.";
    case 0x8004010F:
        return "message store does not exist.";
    case 0x8004011E:
        return "server is not configured for code page.";
    case 0x8004011F:
        return "server is not configured for locale information.";
    case 0x80070005:
        return "insufficient permissions.";
    case 0x8007000E:
        return "out of memory.";
    case 0x80070057:
        return "invalid parameter.";
    default:
        return "unknown error result.";
    }
}

bool Mailer::Send(XString const& account, XString const& to, XString const&, XString const& subject,
                  XString const& body, XString const&, XString& result)
{
    // Declared outside the try block so that the log-off and the release below can still reach it
    // after a failure.
    SendState s;
    bool sent = false;
    try {
        s.to = WideCopy(to);
        s.subject = WideCopy(subject);
        s.body = WideCopy(body);
        Check(MAPIInitialize(nullptr), "Initialization %s");
        s.initialised = true;
        Check(MAPILogonEx(0, nullptr, nullptr, 0, &s.session), "MAPILogonEx %s");
        Check(s.session->GetMsgStoresTable(0, &s.table), "GetMsgStoresTable %s");
        SPropTagArray const columns = MailStoreColumns();
        Check(s.table->SetColumns(&columns, 0), "SetColumns %s");
        if (!OpenAccountStore(s, account))
            XException::ThrowFHelper(0, "Message store not found for account %s", account.Get());
        OpenDrafts(s);
        Check(s.drafts->CreateMessage(0, &s.message), "CreateMessage: %s");
        if (s.message == nullptr)
            Fail("CreateMessage: null message interface object.");
        AddRecipient(s);
        SetMessageProps(s);
        WriteBody(s, body.Length());
        Check(s.message->SubmitMessage(0), "SubmitMessage: %s");
        // The stream stays open until the message is submitted and is closed before the log-off.
        ReleaseObject(s.stream);
        result = "Mail sent OK";
        sent = true;
    } catch (XException const& e) {
        result = e.what();
    }
    if (s.session != nullptr) {
        HRESULT hr = s.session->Logoff(0, 0, 0);
        // A failed log-off replaces the result only if the message was sent; otherwise the text of
        // the step that failed first is kept.
        if (hr < 0 && sent) {
            result = "Logoff failed: ";
            result += AccountText(hr);
            sent = false;
        }
    }
    // Has to follow the log-off, because it releases the session and shuts MAPI down.
    s.ReleaseAll();
    return sent;
}
