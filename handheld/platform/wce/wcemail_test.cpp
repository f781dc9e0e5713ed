/*
 * Tests the messaging interface from the program's side and checks what lands in the outbox files
 * on the host. The fixture logs a session on before each test; its helpers go the way a program
 * must, from the stores table to a store, its Drafts folder and a new message, then recipient,
 * subject and body. A test submits the message and compares the file's exact bytes. Other tests
 * make chosen calls fail, or stop the device while objects are still held.
 */
#include <cstring>
#include <string>

#include "wcetestdevice.h"

namespace {

// A logged-on session and the stores table, released by the fixture.
class WCEMail : public WCETestDevice {
protected:
    void SetUp() override
    {
        // The base comes first: MAPIInitialize fails with MAPI_E_CALL_FAILED when no device runs,
        // as the last test checks after Stop.
        WCETestDevice::SetUp();
        ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
        ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), S_OK);
    }
    void TearDown() override
    {
        // A test that stops the device itself must set session to null, since the object has died
        // with the device.
        if (session != nullptr) {
            session->Logoff(0, 0, 0);
            session->Release();
        }
        MAPIUninitialize();
        WCETestDevice::TearDown();
    }

    // Opens the store of the table's nth row (0 the first).
    IMsgStore* OpenStore(ULONG row)
    {
        IMAPITable* table = nullptr;
        EXPECT_EQ(session->GetMsgStoresTable(MAPI_UNICODE, &table), S_OK);
        IMsgStore* store = nullptr;
        // Rows are read one by one, so OpenStore(2) reads three and opens the last. Past the
        // table's end the row set is empty and the result stays null.
        for (ULONG i = 0; i <= row; ++i) {
            SRowSet* rows = nullptr;
            EXPECT_EQ(table->QueryRows(1, 0, &rows), S_OK);
            if (i == row && rows->cRows == 1) {
                // Column 0 is PR_ENTRYID because SetColumns was not called on this table. The
                // identifier points into the row set, so the store is opened before FreeProws.
                SBinary const& id = rows->aRow[0].lpProps[0].Value.bin;
                EXPECT_EQ(session->OpenMsgStore(0, id.cb, id.lpb, 0, &store), S_OK);
            }
            FreeProws(rows);
        }
        table->Release();
        return store;
    }

    // A message in the store's Drafts folder.
    IMessage* NewMessage(IMsgStore* store)
    {
        ULONG const tag = PR_DRAFTS_ENTRYID;
        SPropTagArray tags = {1, &tag};
        ULONG count = 0;
        SPropValue* values = nullptr;
        EXPECT_EQ(store->GetProps(&tags, 0, &count, &values), S_OK);
        IMAPIFolder* drafts = nullptr;
        // The Drafts identifier lies inside the block from GetProps, which therefore is freed only
        // after OpenEntry has used it.
        EXPECT_EQ(store->OpenEntry(values[0].Value.bin.cb, values[0].Value.bin.lpb, 0, &drafts), S_OK);
        MAPIFreeBuffer(values);
        IMessage* message = nullptr;
        EXPECT_EQ(drafts->CreateMessage(0, &message), S_OK);
        // The message stays usable after its folder is released; the tests fill and submit it
        // afterwards.
        drafts->Release();
        return message;
    }

    static HRESULT AddRecipient(IMessage* message, WCHAR const* address)
    {
        SPropValue value[1] = {};
        value[0].ulPropTag = PR_EMAIL_ADDRESS_W;
        value[0].Value.lpszW = const_cast<WCHAR*>(address);
        // One entry holding one property value, the address; this is all that fits an ADRLIST of
        // plain size.
        ADRLIST list = {1, {{0, 1, value}}};
        return message->ModifyRecipients(MODRECIP_ADD, &list);
    }

    static HRESULT SetSubject(IMessage* message, WCHAR const* subject)
    {
        SPropValue value[2] = {};
        value[0].ulPropTag = PR_SUBJECT_W;
        value[0].Value.lpszW = const_cast<WCHAR*>(subject);
        value[1].ulPropTag = PR_IMPORTANCE;
        value[1].Value.l = 1;
        return message->SetProps(2, value, nullptr);
    }

    // Returns void because ASSERT_EQ leaves the function with a plain return; the helpers that
    // return a pointer use EXPECT_EQ instead.
    static void WriteBody(IMessage* message, std::u16string const& body)
    {
        IStream* stream = nullptr;
        ASSERT_EQ(message->OpenProperty(PR_BODY_W, 0, MAPI_CREATE | MAPI_MODIFY, &stream), S_OK);
        ULONG written = 0;
        ULONG bytes = ULONG((body.size() + 1) * 2);
        EXPECT_EQ(stream->Write(body.c_str(), bytes, &written), S_OK);
        EXPECT_EQ(written, bytes);
        stream->Release();
    }

    std::string Outbox(std::string const& folder, int n)
    {
        return ReadHostFile(WCEDevice::Root() + "/mail/" + folder + "/" + std::to_string(n) + ".eml");
    }

    IMAPISession* session = nullptr;
};

}  // namespace

TEST_F(WCEMail, StoresTableTellsMailStoresByTheirColumns)
{
    // Added before the table is asked for, behind the two stores the test expects from the
    // profile, so it is row 2 for OpenStore.
    WCEDevice::Profile().mailStores.push_back({u"Work", true, false, "Work"});
    IMAPITable* table = nullptr;
    ASSERT_EQ(session->GetMsgStoresTable(0, &table), S_OK);
    ULONG const columns[] = {PR_ENTRYID, PR_DISPLAY_NAME_W, PR_MAIL_ACCOUNT_STORE};
    SPropTagArray tags = {3, columns};
    ASSERT_EQ(table->SetColumns(&tags, 0), S_OK);
    // A store that has the third column returns the tag unchanged. For one that lacks it the low
    // word becomes PT_ERROR, so 0x81130048 turns into 0x8113000A.
    struct Expected {
        char16_t const* name;
        ULONG thirdTag;
    } const expected[] = {{u"ActiveSync", 0x81130048}, {u"SMS", 0x8113000A}, {u"Work", 0x81130048}};
    for (Expected const& e : expected) {
        SRowSet* rows = nullptr;
        ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
        ASSERT_EQ(rows->cRows, 1u);
        SRow const& row = rows->aRow[0];
        ASSERT_EQ(row.cValues, 3u);
        EXPECT_EQ(row.lpProps[0].ulPropTag, PR_ENTRYID);
        EXPECT_EQ(row.lpProps[1].ulPropTag, PR_DISPLAY_NAME_W);
        EXPECT_EQ(std::u16string(row.lpProps[1].Value.lpszW), e.name);
        EXPECT_EQ(row.lpProps[2].ulPropTag, e.thirdTag);
        FreeProws(rows);
    }
    SRowSet* rows = nullptr;
    // Reading past the last row succeeds with an empty row set, which still has to be freed.
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    EXPECT_EQ(rows->cRows, 0u);
    FreeProws(rows);
    table->Release();

    // The third store has no Drafts folder: the property comes back as an
    // error value with the warning.
    IMsgStore* work = OpenStore(2);
    ASSERT_NE(work, nullptr);
    ULONG const drafts = PR_DRAFTS_ENTRYID;
    SPropTagArray draftTags = {1, &drafts};
    ULONG count = 0;
    SPropValue* values = nullptr;
    EXPECT_EQ(work->GetProps(&draftTags, 0, &count, &values), MAPI_W_ERRORS_RETURNED);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(values[0].ulPropTag, 0x8104000Au);
    EXPECT_EQ(values[0].Value.err, MAPI_E_NOT_FOUND);
    MAPIFreeBuffer(values);
    // An identifier that must match neither a folder of this store nor a store of the session.
    BYTE bogus[8] = {'W', 'C', 'E', 'D', 2, 0, 0, 0};
    IMAPIFolder* folder = nullptr;
    EXPECT_EQ(work->OpenEntry(8, bogus, 0, &folder), MAPI_E_NOT_FOUND);
    EXPECT_EQ(folder, nullptr);
    work->Release();
    IMsgStore* none = nullptr;
    EXPECT_EQ(session->OpenMsgStore(0, 8, bogus, 0, &none), MAPI_E_NOT_FOUND);
}

TEST_F(WCEMail, SubmittedMessagesGoToTheOutboxNumberedFromOne)
{
    IMsgStore* store = OpenStore(0);
    ASSERT_NE(store, nullptr);
    for (int n = 1; n <= 2; ++n) {
        IMessage* message = NewMessage(store);
        ASSERT_EQ(AddRecipient(message, u"ann@example.org, bob@example.org"), S_OK);
        ASSERT_EQ(SetSubject(message, u"Caf\u00e9 trip"), S_OK);
        WriteBody(message, u"Line 1\r\nLine 2");
        EXPECT_EQ(Outbox("ActiveSync", n), "");  // nothing before the submit
        ASSERT_EQ(message->SubmitMessage(0), S_OK);
        // A second submit is refused and must not write another file; the next round still finds
        // its own number unused.
        EXPECT_EQ(message->SubmitMessage(0), MAPI_E_CALL_FAILED);
        message->Release();
    }
    // The character U+00E9 comes out as the two UTF-8 bytes C3 A9, and the NUL written with the
    // body is left out.
    EXPECT_EQ(Outbox("ActiveSync", 2),
              "To: ann@example.org, bob@example.org\r\n"
              "Subject: Caf\xC3\xA9 trip\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "\r\n"
              "Line 1\r\nLine 2");
    EXPECT_EQ(Outbox("ActiveSync", 1), Outbox("ActiveSync", 2));
    store->Release();
}

TEST_F(WCEMail, LineBreaksInAddressOrSubjectAreRefused)
{
    IMsgStore* store = OpenStore(0);
    IMessage* message = NewMessage(store);
    EXPECT_EQ(AddRecipient(message, u"ann@example.org\r\nBcc: eve@example.org"), E_INVALIDARG);
    EXPECT_EQ(AddRecipient(message, u""), E_INVALIDARG);
    EXPECT_EQ(SetSubject(message, u"Trip\nBcc: eve@example.org"), E_INVALIDARG);
    EXPECT_EQ(message->SubmitMessage(0), E_INVALIDARG);  // still no recipient
    ASSERT_EQ(AddRecipient(message, u"ann@example.org"), S_OK);
    // The refused submit did not use the message up: it can still be sent, and it gets number 1.
    ASSERT_EQ(message->SubmitMessage(0), S_OK);
    // The refused subject left nothing behind, so the line is empty, and without a body the file
    // ends after the blank line.
    EXPECT_EQ(Outbox("ActiveSync", 1),
              "To: ann@example.org\r\nSubject: \r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n");
    message->Release();
    store->Release();
}

TEST_F(WCEMail, FailuresHitTheNthCallAndWarningsStillWork)
{
    WCEDevice::FailMailCall("QueryRows", 2, MAPI_E_CALL_FAILED);
    // This result is positive, so it counts as a warning: the call does its work and still hands
    // out the store.
    WCEDevice::FailMailCall("OpenMsgStore", 1, MAPI_W_ERRORS_RETURNED);
    IMAPITable* table = nullptr;
    ASSERT_EQ(session->GetMsgStoresTable(0, &table), S_OK);
    SRowSet* rows = nullptr;
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    IMsgStore* store = nullptr;
    SBinary const& id = rows->aRow[0].lpProps[0].Value.bin;
    EXPECT_EQ(session->OpenMsgStore(0, id.cb, id.lpb, 0, &store), MAPI_W_ERRORS_RETURNED);
    EXPECT_NE(store, nullptr);
    FreeProws(rows);
    // A non-null start value shows that the failing call itself sets the output to null.
    rows = reinterpret_cast<SRowSet*>(1);
    EXPECT_EQ(table->QueryRows(1, 0, &rows), MAPI_E_CALL_FAILED);
    EXPECT_EQ(rows, nullptr);
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);  // only the second read
    FreeProws(rows);
    table->Release();
    store->Release();

    // The layer's own blocks do not count as the program's allocations.
    WCEDevice::FailMailCall("MAPIAllocateBuffer", 2, MAPI_E_NOT_ENOUGH_MEMORY);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(16, &first), S_OK);
    store = OpenStore(0);  // row sets and values in between
    store->Release();
    EXPECT_EQ(MAPIAllocateBuffer(16, &second), MAPI_E_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(MAPIFreeBuffer(first), ULONG(S_OK));
    EXPECT_EQ(MAPIFreeBuffer(first), ULONG(E_INVALIDARG));

    // Throws because "Submit" is not the name of a call (SubmitMessage is); the next line throws
    // because calls are counted from 1.
    EXPECT_THROW(WCEDevice::FailMailCall("Submit", 1, MAPI_E_CALL_FAILED), WCEDeviceError);
    EXPECT_THROW(WCEDevice::FailMailCall("Logoff", 0, MAPI_E_CALL_FAILED), WCEDeviceError);
}

TEST_F(WCEMail, LogonNeedsInitialisationAndTheDeviceFreesWhatIsLeft)
{
    // Takes back the one initialisation from SetUp, so the count is zero for the logon below. It
    // is renewed afterwards because the test goes on using the interface.
    MAPIUninitialize();
    IMAPISession* second = nullptr;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &second), MAPI_E_NOT_INITIALIZED);
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);

    // Objects and blocks a program forgets are freed when the device stops
    // (the sanitizer build would report them otherwise).
    IMsgStore* store = OpenStore(0);
    NewMessage(store);
    void* block = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(64, &block), S_OK);
    IMAPITable* table = nullptr;
    ASSERT_EQ(session->GetMsgStoresTable(0, &table), S_OK);
    SRowSet* rows = nullptr;
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    // Cleared before Stop, or TearDown would log off through a dead pointer.
    session = nullptr;
    WCEDevice::Stop();
    EXPECT_EQ(MAPIInitialize(nullptr), MAPI_E_CALL_FAILED);
}
