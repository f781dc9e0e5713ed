// The simulated messaging interface: the profile's message stores, their
// table and Drafts folders, messages written to the outbox on submission, and
// the failures tests ask for.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wceinternal.h"
#include "wcemail.h"

namespace {

// The high bit makes the value negative as a signed 32-bit number, which is what Failed tests.
constexpr HRESULT MAPI_E_NO_SUPPORT = int32_t(0x80040102u);

bool Failed(HRESULT hr)
{
    // Zero and positive results count as success. A test can therefore force a positive warning
    // code: the call then does its work and returns that code instead of S_OK.
    return hr < 0;
}

// The calls a test can make fail (WCEDevice::FailMailCall).
char const* const kMailCalls[] = {"MAPIInitialize", "MAPILogonEx",   "MAPIAllocateBuffer", "GetMsgStoresTable",
                                  "OpenMsgStore",   "Logoff",        "SetColumns",         "QueryRows",
                                  "GetProps",       "SetProps",      "OpenEntry",          "CreateMessage",
                                  "ModifyRecipients", "OpenProperty", "Write",             "SubmitMessage"};

// Counts one call of the program: the forced result when this is the call a
// test asked to fail, else S_OK; every call fails while no device runs.
HRESULT Gate(char const* name)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        return MAPI_E_CALL_FAILED;
    // The count stops at nth, so an entry fires once. With nth 3, the first two calls raise seen
    // to 1 and 2, the third raises it to 3 and gets the code, and later calls fail the f.seen <
    // f.nth test. Calls with another name leave the entry alone.
    for (wce::MailFailure& f : device->mail.failures)
        if (f.name == name && f.seen < f.nth && ++f.seen == f.nth)
            return f.code;
    return S_OK;
}

// Opens a call with one output: nulls it, counts the call and answers the
// forced result, or E_INVALIDARG when the output is missing.
template <class T>
HRESULT Enter(char const* name, T** out)
{
    if (out != nullptr)
        *out = nullptr;
    HRESULT forced = Gate(name);
    if (Failed(forced))
        return forced;
    // The missing output is judged after the gate, so even a wrong call counts towards the one a
    // test wants to fail.
    return out == nullptr ? E_INVALIDARG : forced;
}

// --- Blocks ---
// The layer's own allocations (row sets, property values) share the
// program's block table, so MAPIFreeBuffer frees either, but never count as
// the program's MAPIAllocateBuffer calls.
void* Allocate(size_t size)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        return nullptr;
    // The block is zeroed. A size of zero still asks for one byte, since calloc may answer null
    // for zero and callers take null to mean that memory ran out.
    void* block = std::calloc(1, size == 0 ? 1 : size);
    if (block != nullptr)
        device->mail.blocks.insert(block);
    return block;
}

bool Free(void* block)
{
    wce::Device* device = wce::CurrentDevice();
    // Erasing from the table comes first and decides the result: a pointer that is not in it, such
    // as one already freed, never reaches std::free.
    if (device == nullptr || device->mail.blocks.erase(block) == 0)
        return false;
    std::free(block);
    return true;
}

// Rounds up to a multiple of eight: 0 stays 0, 1 becomes 8, 8 stays 8 and 13 becomes 16.
size_t Align8(size_t n)
{
    return (n + 7) & ~size_t(7);
}

// One property value before it is packed into a caller's block.
struct OutValue {
    // The type within the tag decides which of the two fields below Pack reads.
    ULONG tag = 0;
    LONG number = 0;         // PT_LONG, PT_ERROR
    std::vector<BYTE> data;  // PT_UNICODE (with its NUL), PT_BINARY, PT_CLSID
};

OutValue TextValue(ULONG tag, std::u16string const& text)
{
    OutValue v;
    v.tag = tag;
    // Counts the terminating NUL, so "ab" takes six bytes and an empty text takes two.
    v.data.resize((text.size() + 1) * sizeof(char16_t));
    std::memcpy(v.data.data(), text.c_str(), v.data.size());
    return v;
}

OutValue ErrorValue(ULONG tag)
{
    OutValue v;
    // Only the type changes; the rest of the tag still tells the caller which property was not
    // found.
    v.tag = CHANGE_PROP_TYPE(tag, PT_ERROR);
    v.number = MAPI_E_NOT_FOUND;
    return v;
}

// The values in one block: the SPropValue array, then their data, each
// piece 8-byte aligned. Null when memory runs out.
SPropValue* Pack(std::vector<OutValue> const& values)
{
    // One block holds everything, so a single free releases the array and its data together. Two
    // values with 6 and 16 bytes of data need two SPropValue entries plus 8 and 16 bytes.
    size_t size = values.size() * sizeof(SPropValue);
    for (OutValue const& v : values)
        size += Align8(v.data.size());
    BYTE* block = static_cast<BYTE*>(Allocate(size));
    if (block == nullptr)
        return nullptr;
    SPropValue* out = reinterpret_cast<SPropValue*>(block);
    BYTE* data = block + values.size() * sizeof(SPropValue);
    for (size_t i = 0; i < values.size(); ++i) {
        OutValue const& v = values[i];
        out[i].ulPropTag = v.tag;
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!v.data.empty())
            std::memcpy(data, v.data.data(), v.data.size());
        // The pointers set here lead into the same block, so they are valid only until the caller
        // frees it.
        switch (PROP_TYPE(v.tag)) {
        case PT_UNICODE:
            out[i].Value.lpszW = reinterpret_cast<WCHAR*>(data);
            break;
        case PT_BINARY:
            out[i].Value.bin.cb = ULONG(v.data.size());
            out[i].Value.bin.lpb = data;
            break;
        case PT_CLSID:
            out[i].Value.lpguid = data;
            break;
        case PT_ERROR:
            out[i].Value.err = v.number;
            break;
        default:
            out[i].Value.l = v.number;
        }
        // Must round exactly as the sizing loop above does, or later pieces would run past the end
        // of the block.
        data += Align8(v.data.size());
    }
    return out;
}

// --- Stores ---
// Entry identifiers: "WCE", 'S' (a store) or 'D' (its Drafts folder), then
// the store's index in the profile as four bytes.
constexpr ULONG kEntryIDSize = 8;

std::vector<BYTE> EntryID(char kind, size_t index)
{
    std::vector<BYTE> id = {'W', 'C', 'E', BYTE(kind), 0, 0, 0, 0};
    uint32_t i = uint32_t(index);
    // The index is stored in the machine's own byte order, and ParseEntryID reads it back the same
    // way. On a little-endian machine, store 2 gives 'W', 'C', 'E', 'S', 2, 0, 0, 0.
    std::memcpy(id.data() + 4, &i, 4);
    return id;
}

// The store index an entry identifier names, or -1.
long ParseEntryID(ULONG size, BYTE const* id, char kind)
{
    // The kind must match as well, so a Drafts identifier cannot open a store, nor a store
    // identifier a folder.
    if (size != kEntryIDSize || id == nullptr || std::memcmp(id, "WCE", 3) != 0 || id[3] != BYTE(kind))
        return -1;
    uint32_t index;
    std::memcpy(&index, id + 4, 4);
    // The bytes come from the caller, so an index beyond the profile's stores is refused here.
    if (index >= wce::CurrentProfile().mailStores.size())
        return -1;
    return long(index);
}

WCEMailStore const* StoreAt(size_t index)
{
    auto const& stores = wce::CurrentProfile().mailStores;
    return index < stores.size() ? &stores[index] : nullptr;
}

// Answers for both the rows of a Table and the properties of a Store, so the two agree on what a
// store has. A property that is absent or unknown becomes an error value; the call itself does not
// fail.
OutValue StoreValue(size_t index, ULONG tag)
{
    WCEMailStore const* store = StoreAt(index);
    OutValue v;
    v.tag = tag;
    if (store == nullptr)
        return ErrorValue(tag);
    switch (tag) {
    case PR_ENTRYID:
        v.data = EntryID('S', index);
        return v;
    case PR_DISPLAY_NAME_W:
        return TextValue(tag, store->name);
    case PR_MAIL_ACCOUNT_STORE:
        // Only a mail store has this property. Its sixteen bytes are the same in every store, so
        // they mark the kind of store and cannot tell two stores apart.
        if (!store->mail)
            return ErrorValue(tag);
        v.data.assign(16, 0x5A);
        return v;
    case PR_DRAFTS_ENTRYID:
        if (!store->hasDrafts)
            return ErrorValue(tag);
        v.data = EntryID('D', index);
        return v;
    default:
        return ErrorValue(tag);
    }
}

// Recipients and subjects become header lines of the outbox file, where a CR or LF would begin a
// new line and change the headers.
bool HasLineBreak(std::u16string const& text)
{
    return text.find_first_of(u"\r\n") != std::u16string::npos;
}

// --- Objects ---
template <class Interface>
class Object : public Interface, public wce::MailObject {
public:
    ULONG Release() override
    {
        // No references are counted: the first Release takes the object off the device's list,
        // however many pointers the program still holds. Zero is returned in every case.
        if (wce::Device* device = wce::CurrentDevice()) {
            auto& objects = device->mail.objects;
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                if (it->get() == this) {
                    objects.erase(it);  // deletes this object
                    // Leaves the loop at once: the erase has invalidated the iterator and
                    // destroyed this object, so nothing after it may touch a member.
                    break;
                }
            }
        }
        return 0;
    }
};

// Hands a new object to the device, which owns it until its Release.
template <class T>
T* Adopt(std::unique_ptr<T> object)
{
    // The raw pointer is taken first because the move empties the unique_ptr. Callers have already
    // passed Gate, which fails when no device runs, so the device is not null here.
    T* raw = object.get();
    wce::CurrentDevice()->mail.objects.push_back(std::move(object));
    return raw;
}

// Shared by stores, folders and messages: GetProps asks the virtual Value for each tag, so a
// derived class only has to say what its properties are. SetProps and OpenProperty count the call
// and then report no support unless a class overrides them.
template <class Interface>
class PropObject : public Object<Interface> {
public:
    HRESULT GetProps(SPropTagArray const* tags, ULONG, ULONG* count, SPropValue** values) override
    {
        if (count)
            *count = 0;
        if (values)
            *values = nullptr;
        HRESULT forced = Gate("GetProps");
        if (Failed(forced))
            return forced;
        if (tags == nullptr || tags->cValues == 0 || tags->aulPropTag == nullptr || count == nullptr ||
            values == nullptr)
            return E_INVALIDARG;
        std::vector<OutValue> out;
        bool errors = false;
        // Values keep the order of the tags, and a missing property holds its place as an error
        // value, so the caller can index the result by its own tag list.
        for (ULONG i = 0; i < tags->cValues; ++i) {
            out.push_back(Value(tags->aulPropTag[i]));
            errors = errors || PROP_TYPE(out.back().tag) == PT_ERROR;
        }
        SPropValue* packed = Pack(out);
        if (packed == nullptr)
            return MAPI_E_NOT_ENOUGH_MEMORY;
        *count = tags->cValues;
        *values = packed;
        // If one of three properties is missing, the caller still gets three values, with a
        // warning as the result. A forced success code takes precedence over that warning.
        return forced != S_OK ? forced : errors ? MAPI_W_ERRORS_RETURNED : S_OK;
    }

    HRESULT SetProps(ULONG, SPropValue const*, void** problems) override
    {
        if (problems)
            *problems = nullptr;
        HRESULT forced = Gate("SetProps");
        return Failed(forced) ? forced : MAPI_E_NO_SUPPORT;
    }

    HRESULT OpenProperty(ULONG, ULONG, ULONG, IStream** stream) override
    {
        HRESULT forced = Enter("OpenProperty", stream);
        return Failed(forced) ? forced : MAPI_E_NO_SUPPORT;
    }

protected:
    // Folder does not override this, so every property asked of a folder is reported as not found.
    virtual OutValue Value(ULONG tag) const { return ErrorValue(tag); }
};

// A message being written: shared by the message and its body stream.
struct Draft {
    // Index of the profile's store whose outbox receives the message.
    size_t store = 0;
    std::vector<std::u16string> recipients;
    std::u16string subject;
    std::vector<BYTE> body;  // UTF-16 as written
    // Set only after the file has been written, so a failed submission can be tried again.
    bool submitted = false;
};

// Appends to the body of a message. It shares ownership of the draft, so releasing the message
// first does not leave the stream with a dangling pointer.
class Stream : public Object<IStream> {
public:
    explicit Stream(std::shared_ptr<Draft> d) : draft(std::move(d)) {}

    HRESULT Write(void const* data, ULONG size, ULONG* written) override
    {
        if (written)
            *written = 0;
        HRESULT forced = Gate("Write");
        if (Failed(forced))
            return forced;
        if (data == nullptr && size > 0)
            return E_INVALIDARG;
        BYTE const* bytes = static_cast<BYTE const*>(data);
        // Pieces may be split anywhere, even inside a UTF-16 unit, because the bytes are joined
        // here and read as text only on submission.
        draft->body.insert(draft->body.end(), bytes, bytes + size);
        if (written)
            *written = size;
        return forced;
    }

private:
    std::shared_ptr<Draft> draft;
};

// The outbox folder of a store: one plain path component.
bool SafeFolderName(std::string const& name)
{
    // The name is joined to a path: a slash or ".." would lead out of the mail folder, and a NUL
    // would cut the path short at c_str().
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool WriteAll(int fd, std::string const& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the data, so the loop goes on from where it stopped. An
        // interrupted call is repeated, and a result of zero counts as failure so the loop cannot
        // spin.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Writes the draft as the outbox's next numbered file.
HRESULT WriteToOutbox(Draft const& draft)
{
    WCEMailStore const* store = StoreAt(draft.store);
    if (store == nullptr || !SafeFolderName(store->outbox))
        return MAPI_E_CALL_FAILED;
    std::string to;
    for (std::u16string const& r : draft.recipients)
        to += (to.empty() ? "" : ", ") + wce::ToUtf8(r);
    // Only whole UTF-16 units are used: 7 bytes give 3 units and the last byte is dropped.
    size_t units = draft.body.size() / sizeof(char16_t);
    std::u16string body(units, u'\0');
    if (units > 0)
        std::memcpy(&body[0], draft.body.data(), units * sizeof(char16_t));
    // Cuts the body at its first NUL, so a terminator the program wrote along with its text does
    // not reach the file.
    body.resize(std::char_traits<char16_t>::length(body.c_str()));
    std::string text = "To: " + to + "\r\nSubject: " + wce::ToUtf8(draft.subject) +
                       "\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + wce::ToUtf8(body);

    std::string folder = wce::CurrentDevice()->root + "/mail";
    // The results of both mkdir calls are ignored because the folders may exist already. If one is
    // really missing, the open below fails and reports it.
    mkdir(folder.c_str(), 0777);
    folder += "/" + store->outbox;
    mkdir(folder.c_str(), 0777);
    // Takes the lowest free number: with 1.eml and 2.eml present, the third try creates 3.eml.
    // O_EXCL makes the test and the creation one step, so an earlier message is never overwritten.
    for (unsigned n = 1;; ++n) {
        std::string path = folder + "/" + std::to_string(n) + ".eml";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return MAPI_E_CALL_FAILED;
        bool ok = WriteAll(fd, text);
        // close stands first in the condition so that it runs even after a failed write; its own
        // failure counts as well, as it can report a late write error.
        ok = close(fd) == 0 && ok;
        if (!ok) {
            // Removes the partial file, so that what stays in the outbox is a complete message.
            unlink(path.c_str());
            return MAPI_E_CALL_FAILED;
        }
        return S_OK;
    }
}

// Collects a message in its draft; nothing reaches the disk until SubmitMessage. Recipients and
// subject are checked as they are set, so the error comes from the call that passed the bad text.
class Message : public PropObject<IMessage> {
public:
    explicit Message(size_t store) : draft(std::make_shared<Draft>()) { draft->store = store; }

    HRESULT ModifyRecipients(ULONG flags, ADRLIST const* recipients) override
    {
        HRESULT forced = Gate("ModifyRecipients");
        if (Failed(forced))
            return forced;
        if (recipients == nullptr || (flags & MODRECIP_ADD) == 0)
            return E_INVALIDARG;
        // New recipients are gathered here first, so one bad entry refuses the whole list and
        // leaves the draft as it was.
        std::vector<std::u16string> added;
        ADRENTRY const* entries = recipients->aEntries;
        for (ULONG i = 0; i < recipients->cEntries; ++i) {
            std::u16string address;
            ADRENTRY const& e = entries[i];
            // The last address property of an entry wins. An entry without one leaves the address
            // empty and is refused below.
            for (ULONG j = 0; e.rgPropVals != nullptr && j < e.cValues; ++j)
                if (e.rgPropVals[j].ulPropTag == PR_EMAIL_ADDRESS_W)
                    address = wce::Text(e.rgPropVals[j].Value.lpszW);
            std::string checked;
            // The conversion is tried now because WriteToOutbox converts without looking for
            // failure.
            if (address.empty() || HasLineBreak(address) || !wce::ToUtf8Checked(address, checked))
                return E_INVALIDARG;
            added.push_back(address);
        }
        draft->recipients.insert(draft->recipients.end(), added.begin(), added.end());
        return forced;
    }

    HRESULT SetProps(ULONG count, SPropValue const* values, void** problems) override
    {
        if (problems)
            *problems = nullptr;
        HRESULT forced = Gate("SetProps");
        if (Failed(forced))
            return forced;
        if (values == nullptr && count > 0)
            return E_INVALIDARG;
        // Works on a copy: if a later value is refused, the draft keeps the subject it had before
        // the call.
        std::u16string subject = draft->subject;
        for (ULONG i = 0; i < count; ++i) {
            if (values[i].ulPropTag != PR_SUBJECT_W)
                continue;  // flags, status and importance change nothing written
            if (values[i].Value.lpszW == nullptr)
                return E_INVALIDARG;
            subject = values[i].Value.lpszW;
            std::string checked;
            if (HasLineBreak(subject) || !wce::ToUtf8Checked(subject, checked))
                return E_INVALIDARG;
        }
        draft->subject = subject;
        return forced;
    }

    HRESULT OpenProperty(ULONG tag, ULONG, ULONG flags, IStream** stream) override
    {
        HRESULT forced = Enter("OpenProperty", stream);
        if (Failed(forced))
            return forced;
        if (tag != PR_BODY_W)
            return MAPI_E_NO_SUPPORT;
        if ((flags & MAPI_MODIFY) == 0)
            return MAPI_E_NO_ACCESS;
        // Without MAPI_CREATE, the new stream appends to the body already there. With it, a body
        // "ab" followed by a write of "c" becomes "c" instead of "abc".
        if (flags & MAPI_CREATE)
            draft->body.clear();
        *stream = Adopt(std::make_unique<Stream>(draft));
        return forced;
    }

    HRESULT SubmitMessage(ULONG) override
    {
        HRESULT forced = Gate("SubmitMessage");
        if (Failed(forced))
            return forced;
        // A message can be submitted successfully only once, so one draft never yields two files.
        if (draft->submitted)
            return MAPI_E_CALL_FAILED;
        if (draft->recipients.empty())
            return E_INVALIDARG;
        HRESULT written = WriteToOutbox(*draft);
        if (Failed(written))
            return written;
        draft->submitted = true;
        return forced;
    }

protected:
    OutValue Value(ULONG tag) const override
    {
        // Only the subject can be read back. One that was never set comes back as an empty string,
        // not as an error.
        return tag == PR_SUBJECT_W ? TextValue(tag, draft->subject) : ErrorValue(tag);
    }

private:
    std::shared_ptr<Draft> draft;
};

// The Drafts folder of one store. It hands the store's index on to each message, which is how the
// message finds its outbox.
class Folder : public PropObject<IMAPIFolder> {
public:
    explicit Folder(size_t s) : store(s) {}

    HRESULT CreateMessage(ULONG, IMessage** message) override
    {
        HRESULT forced = Enter("CreateMessage", message);
        if (Failed(forced))
            return forced;
        *message = Adopt(std::make_unique<Message>(store));
        return forced;
    }

private:
    size_t store;
};

class Store : public PropObject<IMsgStore> {
public:
    explicit Store(size_t i) : index(i) {}

    HRESULT OpenEntry(ULONG entryIDSize, BYTE const* entryID, ULONG, IMAPIFolder** folder) override
    {
        HRESULT forced = Enter("OpenEntry", folder);
        if (Failed(forced))
            return forced;
        WCEMailStore const* store = StoreAt(index);
        // The identifier must name this store's own Drafts folder: store 0 refuses the one that
        // belongs to store 1, though it is well formed.
        if (ParseEntryID(entryIDSize, entryID, 'D') != long(index) || store == nullptr || !store->hasDrafts)
            return MAPI_E_NOT_FOUND;
        *folder = Adopt(std::make_unique<Folder>(index));
        return forced;
    }

protected:
    OutValue Value(ULONG tag) const override { return StoreValue(index, tag); }

private:
    size_t index;
};

// Lists the profile's stores, one row each. Columns and position belong to the table object, so
// two tables from one session are read independently.
class Table : public Object<IMAPITable> {
public:
    HRESULT SetColumns(SPropTagArray const* columns, ULONG) override
    {
        HRESULT forced = Gate("SetColumns");
        if (Failed(forced))
            return forced;
        if (columns == nullptr || columns->cValues == 0 || columns->aulPropTag == nullptr)
            return E_INVALIDARG;
        // Replaces the columns for later queries and leaves the cursor where it is.
        tags.assign(columns->aulPropTag, columns->aulPropTag + columns->cValues);
        return forced;
    }

    HRESULT QueryRows(LONG count, ULONG, SRowSet** rows) override
    {
        HRESULT forced = Enter("QueryRows", rows);
        if (Failed(forced))
            return forced;
        if (count <= 0)
            return E_INVALIDARG;
        size_t stores = wce::CurrentProfile().mailStores.size();
        // With 5 stores, the cursor at 3 and a count of 10, n is 2. Past the last store n is 0,
        // and the caller gets an empty row set with success, which marks the end of the table.
        size_t n = cursor < stores ? std::min(size_t(count), stores - cursor) : 0;
        // SRowSet already has room for one row, so only n - 1 more are added, and none when n is 0
        // or 1.
        size_t size = sizeof(SRowSet) + (n > 1 ? n - 1 : 0) * sizeof(SRow);
        SRowSet* set = static_cast<SRowSet*>(Allocate(size));
        if (set == nullptr)
            return MAPI_E_NOT_ENOUGH_MEMORY;
        SRow* row = set->aRow;
        for (size_t i = 0; i < n; ++i) {
            std::vector<OutValue> values;
            for (ULONG tag : tags)
                values.push_back(StoreValue(cursor + i, tag));
            row[i].cValues = ULONG(values.size());
            // Each row's values are a block of their own, apart from the row set, so the caller
            // has to release the result with FreeProws.
            row[i].lpProps = Pack(values);
            if (row[i].lpProps == nullptr) {
                // Counts only the rows already packed, so FreeProws frees those and then the set.
                // If row 2 fails, rows 0 and 1 are released.
                set->cRows = ULONG(i);
                FreeProws(set);
                return MAPI_E_NOT_ENOUGH_MEMORY;
            }
        }
        set->cRows = ULONG(n);
        // The cursor moves only when the whole query succeeds, so a query that ran out of memory
        // can be repeated without skipping stores.
        cursor += n;
        *rows = set;
        return forced;
    }

private:
    // The columns a program gets if it queries rows before calling SetColumns.
    std::vector<ULONG> tags = {PR_ENTRYID, PR_DISPLAY_NAME_W};
    size_t cursor = 0;
};

// The entry point to tables and stores. Logging off makes its later calls fail, but the object
// itself remains until Release, and tables or stores opened earlier do not look at the flag.
class Session : public Object<IMAPISession> {
public:
    HRESULT GetMsgStoresTable(ULONG, IMAPITable** table) override
    {
        HRESULT forced = Enter("GetMsgStoresTable", table);
        if (Failed(forced))
            return forced;
        if (loggedOff)
            return MAPI_E_CALL_FAILED;
        *table = Adopt(std::make_unique<Table>());
        return forced;
    }

    HRESULT OpenMsgStore(ULONG_PTR, ULONG entryIDSize, BYTE const* entryID, ULONG, IMsgStore** store) override
    {
        HRESULT forced = Enter("OpenMsgStore", store);
        if (Failed(forced))
            return forced;
        if (loggedOff)
            return MAPI_E_CALL_FAILED;
        long index = ParseEntryID(entryIDSize, entryID, 'S');
        if (index < 0)
            return MAPI_E_NOT_FOUND;
        *store = Adopt(std::make_unique<Store>(size_t(index)));
        return forced;
    }

    HRESULT Logoff(ULONG_PTR, ULONG, ULONG) override
    {
        HRESULT forced = Gate("Logoff");
        if (Failed(forced))
            return forced;
        if (loggedOff)
            return MAPI_E_CALL_FAILED;
        loggedOff = true;
        return forced;
    }

private:
    bool loggedOff = false;
};

}  // namespace

wce::MailState::~MailState()
{
    objects.clear();
    // Frees the remaining blocks directly, because Free would erase from the set while this loop
    // walks it, and would look for the blocks in the current device.
    for (void* block : blocks)
        std::free(block);
}

HRESULT MAPIInitialize(void*)
{
    HRESULT forced = Gate("MAPIInitialize");
    if (Failed(forced))
        return forced;
    // A count, not a flag: after two initializations and one MAPIUninitialize, MAPILogonEx still
    // works.
    ++wce::CurrentDevice()->mail.initialized;
    return forced;
}

void MAPIUninitialize()
{
    wce::Device* device = wce::CurrentDevice();
    // Surplus calls are ignored, so the count cannot wrap below zero and make the interface look
    // initialized.
    if (device != nullptr && device->mail.initialized > 0)
        --device->mail.initialized;
}

HRESULT MAPILogonEx(ULONG_PTR, WCHAR const*, WCHAR const*, ULONG, IMAPISession** session)
{
    HRESULT forced = Enter("MAPILogonEx", session);
    if (Failed(forced))
        return forced;
    if (wce::CurrentDevice()->mail.initialized == 0)
        return MAPI_E_NOT_INITIALIZED;
    *session = Adopt(std::make_unique<Session>());
    return forced;
}

HRESULT MAPIAllocateBuffer(ULONG size, void** buffer)
{
    HRESULT forced = Enter("MAPIAllocateBuffer", buffer);
    if (Failed(forced))
        return forced;
    *buffer = Allocate(size);
    return *buffer == nullptr ? MAPI_E_NOT_ENOUGH_MEMORY : forced;
}

ULONG MAPIFreeBuffer(void* buffer)
{
    // Freeing null succeeds and does nothing. Freeing the same block twice gives an error the
    // second time, unless its address has been handed out again.
    if (buffer == nullptr || Free(buffer))
        return S_OK;
    return ULONG(E_INVALIDARG);
}

void FreeProws(SRowSet* rows)
{
    if (rows == nullptr)
        return;
    // The rows lie inside the set's own block, so their values must be freed before the set is.
    SRow* row = rows->aRow;
    for (ULONG i = 0; i < rows->cRows; ++i)
        Free(row[i].lpProps);
    Free(rows);
}

void WCEDevice::FailMailCall(std::string const& name, uint32_t nth, HRESULT code)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr)
        throw WCEDeviceError("FailMailCall: no simulated device runs");
    bool known = false;
    for (char const* call : kMailCalls)
        known = known || name == call;
    // A misspelt name or an nth of zero could never fire, so it throws here instead of letting the
    // test run on without its failure. Calls are counted from 1.
    if (!known || nth == 0)
        throw WCEDeviceError("FailMailCall: no mail call \"" + name + "\" to fail as call " + std::to_string(nth));
    auto& failures = device->mail.failures;
    for (wce::MailFailure& f : failures) {
        if (f.name == name) {
            // Each call name has one entry, and a new request replaces it with the count back at
            // zero. Counting starts from this moment: after two QueryRows calls, a request with
            // nth 1 fails the third.
            f = wce::MailFailure{name, nth, 0, code};
            return;
        }
    }
    failures.push_back(wce::MailFailure{name, nth, 0, code});
}
