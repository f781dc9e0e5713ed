#ifndef WCEMAIL_H
#define WCEMAIL_H

// The device's messaging interface: a session over the profile's message
// stores (WCEDevice's profile, mailStores), their table, a store's Drafts
// folder, messages and their body streams. Every call answers an HRESULT; a
// negative one is a failure and leaves the outputs null.
//
// Ownership: each object returned through an interface pointer belongs to
// the caller until its Release; blocks from MAPIAllocateBuffer, QueryRows and
// GetProps until MAPIFreeBuffer (a row set: FreeProws). Whatever is left when
// the device stops is freed then, and pointers into it die with it.
//
// Only SubmitMessage writes: the message goes to "mail/<outbox>/<n>.eml"
// under the device root (n from 1, the first free number), UTF-8 with CRLF:
// "To: " and the address, "Subject: " and the subject,
// "Content-Type: text/plain; charset=UTF-8", an empty line, then the body up
// to its NUL. An address or subject holding CR or LF is refused with
// E_INVALIDARG, so no text of the program adds a header line; an address is
// always one recipient, whatever it holds.
//
// WCEDevice::FailMailCall makes a chosen call fail, for tests.

#include "wcetypes.h"

typedef uint32_t ULONG;
typedef uintptr_t ULONG_PTR;

// Results besides S_OK and E_INVALIDARG.
constexpr HRESULT MAPI_E_CALL_FAILED = int32_t(0x80004005u);
constexpr HRESULT MAPI_E_NOT_ENOUGH_MEMORY = int32_t(0x8007000Eu);
constexpr HRESULT MAPI_E_NO_ACCESS = int32_t(0x80070005u);
constexpr HRESULT MAPI_E_NOT_FOUND = int32_t(0x8004010Fu);
constexpr HRESULT MAPI_E_NOT_INITIALIZED = int32_t(0x80040605u);
// Some of the asked properties came back as errors (PT_ERROR values).
constexpr HRESULT MAPI_W_ERRORS_RETURNED = 0x00040380;

// Property tags: the identifier in the high word, the type in the low.
constexpr ULONG PT_LONG = 0x0003;
constexpr ULONG PT_ERROR = 0x000A;
constexpr ULONG PT_UNICODE = 0x001F;
constexpr ULONG PT_CLSID = 0x0048;
constexpr ULONG PT_BINARY = 0x0102;
constexpr ULONG PROP_TYPE(ULONG tag) { return tag & 0xFFFF; }
constexpr ULONG CHANGE_PROP_TYPE(ULONG tag, ULONG type) { return (tag & 0xFFFF0000u) | type; }

constexpr ULONG PR_ENTRYID = 0x0FFF0102;
constexpr ULONG PR_DISPLAY_NAME_W = 0x3001001F;
// Carried by the stores that hold mail accounts.
constexpr ULONG PR_MAIL_ACCOUNT_STORE = 0x81130048;
// A store's Drafts folder (its entry identifier).
constexpr ULONG PR_DRAFTS_ENTRYID = 0x81040102;
constexpr ULONG PR_RECIPIENT_TYPE = 0x0C150003;
constexpr ULONG PR_ADDRTYPE_W = 0x3002001F;
constexpr ULONG PR_EMAIL_ADDRESS_W = 0x3003001F;
constexpr ULONG PR_SUBJECT_W = 0x0037001F;
constexpr ULONG PR_MESSAGE_FLAGS = 0x0E070003;
constexpr ULONG PR_MSG_STATUS = 0x0E170003;
constexpr ULONG PR_IMPORTANCE = 0x00170003;
constexpr ULONG PR_BODY_W = 0x1000001F;

constexpr ULONG MAPI_TO = 1;
constexpr ULONG MAPI_UNICODE = 0x80000000;
constexpr ULONG MODRECIP_ADD = 0x2;
constexpr ULONG MAPI_CREATE = 0x2;
constexpr ULONG MAPI_MODIFY = 0x1;

struct SBinary {
    ULONG cb;
    BYTE* lpb;
};

union PropValueUnion {
    LONG l;
    HRESULT err;  // PT_ERROR
    WCHAR* lpszW;
    SBinary bin;
    BYTE* lpguid;  // PT_CLSID: 16 bytes
};

struct SPropValue {
    ULONG ulPropTag;
    ULONG dwAlignPad;
    PropValueUnion Value;
};

// The tags asked of a table or object, in order.
struct SPropTagArray {
    ULONG cValues;
    ULONG const* aulPropTag;
};

struct SRow {
    ULONG ulAdrEntryPad;
    ULONG cValues;
    SPropValue* lpProps;
};
// cRows rows from aRow on (the block holds them all).
struct SRowSet {
    ULONG cRows;
    SRow aRow[1];
};

struct ADRENTRY {
    ULONG ulReserved1;
    ULONG cValues;
    SPropValue* rgPropVals;
};
// A block of sizeof(ADRLIST) holds one entry.
struct ADRLIST {
    ULONG cEntries;
    ADRENTRY aEntries[1];
};

// --- Objects ---
class IUnknown {
public:
    // Frees the object; its pointer is dead afterwards. Returns 0.
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class IStream : public IUnknown {
public:
    virtual HRESULT Write(void const* data, ULONG size, ULONG* written) = 0;

protected:
    ~IStream() = default;
};

class IMAPIProp : public IUnknown {
public:
    // The values of the asked tags, one block for the caller to free; a tag
    // the object lacks comes back as a PT_ERROR value with
    // MAPI_W_ERRORS_RETURNED.
    virtual HRESULT GetProps(SPropTagArray const* tags, ULONG flags, ULONG* count, SPropValue** values) = 0;
    virtual HRESULT SetProps(ULONG count, SPropValue const* values, void** problems) = 0;
    // A stream onto a property (a message's body, flags MAPI_CREATE |
    // MAPI_MODIFY): what is written replaces the property's value.
    virtual HRESULT OpenProperty(ULONG tag, ULONG interfaceOptions, ULONG flags, IStream** stream) = 0;

protected:
    ~IMAPIProp() = default;
};

class IMessage : public IMAPIProp {
public:
    virtual HRESULT ModifyRecipients(ULONG flags, ADRLIST const* recipients) = 0;
    // Writes the message to its store's outbox; a message is submitted once.
    virtual HRESULT SubmitMessage(ULONG flags) = 0;

protected:
    ~IMessage() = default;
};

class IMAPIFolder : public IMAPIProp {
public:
    virtual HRESULT CreateMessage(ULONG flags, IMessage** message) = 0;

protected:
    ~IMAPIFolder() = default;
};

class IMsgStore : public IMAPIProp {
public:
    // Opens a folder of the store by its entry identifier (the Drafts one).
    virtual HRESULT OpenEntry(ULONG entryIDSize, BYTE const* entryID, ULONG flags, IMAPIFolder** folder) = 0;

protected:
    ~IMsgStore() = default;
};

class IMAPITable : public IUnknown {
public:
    virtual HRESULT SetColumns(SPropTagArray const* columns, ULONG flags) = 0;
    // The next rows (at most count), the row set for FreeProws; none at the
    // table's end.
    virtual HRESULT QueryRows(LONG count, ULONG flags, SRowSet** rows) = 0;

protected:
    ~IMAPITable() = default;
};

class IMAPISession : public IUnknown {
public:
    // One row per message store; columns PR_ENTRYID and PR_DISPLAY_NAME_W
    // until SetColumns.
    virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
    virtual HRESULT OpenMsgStore(ULONG_PTR uiParam, ULONG entryIDSize, BYTE const* entryID, ULONG flags,
                                 IMsgStore** store) = 0;
    virtual HRESULT Logoff(ULONG_PTR uiParam, ULONG flags, ULONG reserved) = 0;

protected:
    ~IMAPISession() = default;
};

// --- Calls ---
// Initialisations nest; each MAPIInitialize that succeeded is matched by one
// MAPIUninitialize. Logging on needs an initialised interface.
HRESULT MAPIInitialize(void* init);
void MAPIUninitialize();
HRESULT MAPILogonEx(ULONG_PTR uiParam, WCHAR const* profile, WCHAR const* password, ULONG flags,
                    IMAPISession** session);
HRESULT MAPIAllocateBuffer(ULONG size, void** buffer);
// Null is accepted; a block the layer never gave out gives E_INVALIDARG.
ULONG MAPIFreeBuffer(void* buffer);
// Frees a row set with the values of its rows.
void FreeProws(SRowSet* rows);

#endif
