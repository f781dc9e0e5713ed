// The registry: two in-memory roots, each kept in one UTF-8 text file of the
// device's registry folder.
//
// File form (one line each, in key order, parents before children):
//   ; comment                 ignored, as are blank lines
//   [Software\Quorvel]        a key, by its path from the root ("[]": the root)
//   "Ver"=dword:00000007      a REG_DWORD value of the key above
//   "Name"=sz:"Quorvel"       a REG_SZ value: UTF-16 text ending in one NUL
//   "Odd"=hex(1):41,00,42     any other bytes of a value, in hexadecimal
// Names and texts are quoted; inside quotes \\ and \" stand for \ and ", and
// \uXXXX for a control character or a lone surrogate, so every value
// round-trips exactly.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "wceinternal.h"

namespace {

// An open key. root and key point into the device's registry tree and are not owned. Subkeys are
// held by unique_ptr, so adding a sibling may move the pointers in the vector but never the key a
// handle refers to.
struct KeyObject : wce::KernelObject {
    KeyObject() : KernelObject(Kind::Key) {}
    wce::RegistryRoot* root = nullptr;
    wce::RegistryKey* key = nullptr;
    REGSAM access = 0;
    // Set when the handle was made by creating a key or was used to set a value; RegCloseKey then
    // saves the root.
    bool changed = false;
};

// Answered when the file could not be saved. The tree in memory keeps the change all the same.
constexpr DWORD ERROR_WRITE_FAULT = 29;

// Keeps the returned code and the last error the same for the registry calls.
LONG Result(DWORD error)
{
    SetLastError(error);
    return LONG(error);
}

// Case is ignored in the search, but a key keeps the spelling it was created with.
wce::RegistryKey* Child(wce::RegistryKey& key, std::u16string const& name)
{
    for (auto& k : key.subkeys)
        if (wce::EqualsNoCase(k->name, name))
            return k.get();
    return nullptr;
}

// The result points into the key's vector of values, so adding a value may leave it dangling.
wce::RegistryValue* FindValue(wce::RegistryKey& key, std::u16string const& name)
{
    for (auto& v : key.values)
        if (wce::EqualsNoCase(v.name, name))
            return &v;
    return nullptr;
}

// Empty parts are dropped: "\Software\\Quorvel\" gives "Software" and "Quorvel". An empty path
// gives no parts, which callers take as the starting key itself.
std::vector<std::u16string> SplitKeyPath(std::u16string const& path)
{
    std::vector<std::u16string> parts;
    std::u16string part;
    // Runs one step past the end, so that the last part is stored by the same branch as the
    // others.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == u'\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return parts;
}

// --- Text form ---

std::string Quote(std::u16string const& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool const pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (pair) {
            out += wce::ToUtf8(text.substr(i, 2));
            ++i;
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'"') {
            // A raw line break would split the entry, because the file is read line by line.
            out += "\\\"";
        } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
            // The backslash, the u, four digits and the NUL take seven bytes.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
            out += buf;
        } else {
            out += wce::ToUtf8(std::u16string(1, c));
        }
    }
    return out + "\"";
}

// Reads a quoted text at line[pos]; pos ends after the closing quote.
bool Unquote(std::string const& line, size_t& pos, std::u16string& out, std::string& error)
{
    out.clear();
    if (pos >= line.size() || line[pos] != '"') {
        error = "expected a quoted name or text";
        return false;
    }
    ++pos;
    // Plain bytes are collected and converted as a run, since one UTF-8 character may span several
    // of them. Before an escape the run is flushed, which keeps the text in order.
    std::string run;
    auto flush = [&]() {
        std::u16string wide;
        if (!wce::FromUtf8(run, wide))
            return false;
        out += wide;
        run.clear();
        return true;
    };
    while (pos < line.size() && line[pos] != '"') {
        char c = line[pos];
        if (c != '\\') {
            run += c;
            ++pos;
            continue;
        }
        if (!flush()) {
            error = "text is not UTF-8";
            return false;
        }
        // A backslash at the end of the line gives 0 here and ends up as "bad escape".
        char e = pos + 1 < line.size() ? line[pos + 1] : 0;
        if (e == '\\' || e == '"') {
            out += char16_t(e);
            pos += 2;
        } else if (e == 'u' && pos + 6 <= line.size()) {
            unsigned v = 0;
            for (size_t k = pos + 2; k < pos + 6; ++k) {
                char h = line[k];
                int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                         : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
                if (d < 0) {
                    error = "bad \\u escape";
                    return false;
                }
                v = v * 16 + unsigned(d);
            }
            // Added directly as a UTF-16 unit, without passing through UTF-8, so a lone surrogate
            // written by Quote comes back unchanged.
            out += char16_t(v);
            pos += 6;
        } else {
            error = "bad escape";
            return false;
        }
    }
    // The loop ends at a closing quote or at the end of the line; only the first is a complete
    // text.
    if (pos >= line.size()) {
        error = "unterminated quotes";
        return false;
    }
    if (!flush()) {
        error = "text is not UTF-8";
        return false;
    }
    ++pos;
    return true;
}

// Only data that the sz: form can restore exactly counts as text. A REG_SZ value that is empty,
// has an odd length or lacks its final NUL is written as hex(1) instead.
bool IsTextValue(wce::RegistryValue const& v)
{
    return v.type == REG_SZ && v.data.size() >= 2 && v.data.size() % 2 == 0 && v.data[v.data.size() - 1] == 0 &&
           v.data[v.data.size() - 2] == 0;
}

void WriteKey(std::ostream& out, wce::RegistryKey const& key, std::u16string const& path, bool isRoot)
{
    // A value line needs a key line before it, so the root gets "[]" when it has values. Other
    // keys are written even when empty, or they would be lost on the next load.
    if (!isRoot || !key.values.empty())
        out << "[" << wce::ToUtf8(path) << "]\n";
    for (wce::RegistryValue const& v : key.values) {
        out << Quote(v.name) << "=";
        if (v.type == REG_DWORD && v.data.size() == 4) {
            DWORD d;
            std::memcpy(&d, v.data.data(), 4);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%08X", unsigned(d));
            out << "dword:" << buf << "\n";
        } else if (IsTextValue(v)) {
            std::u16string text;
            for (size_t i = 0; i + 2 < v.data.size(); i += 2)
                text += char16_t(v.data[i] | (v.data[i + 1] << 8));
            out << "sz:" << Quote(text) << "\n";
        } else {
            out << "hex(" << v.type << "):";
            for (size_t i = 0; i < v.data.size(); ++i) {
                char buf[4];
                // A comma precedes each byte but the first; comma, two digits and NUL fill the
                // four bytes of buf.
                std::snprintf(buf, sizeof buf, "%s%02x", i ? "," : "", unsigned(v.data[i]));
                out << buf;
            }
            out << "\n";
        }
    }
    // Subkeys come after all values of this key, because a value belongs to the latest key line.
    // Children of the root use their bare name, so no path starts with a backslash.
    for (auto const& k : key.subkeys)
        WriteKey(out, *k, isRoot ? k->name : path + u"\\" + k->name, false);
}

// On failure v may be partly filled, so the caller must use it only when this returns true.
bool ParseValue(std::string const& line, wce::RegistryValue& v, std::string& error)
{
    size_t pos = 0;
    if (!Unquote(line, pos, v.name, error))
        return false;
    if (pos >= line.size() || line[pos] != '=') {
        error = "expected = after the value name";
        return false;
    }
    std::string rest = line.substr(pos + 1);
    if (rest.compare(0, 6, "dword:") == 0) {
        std::string digits = rest.substr(6);
        // Checked before std::stoul, which would also take spaces, a sign or a "0x" prefix. Eight
        // digits also keep the number within 32 bits.
        if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            error = "a dword takes eight hexadecimal digits";
            return false;
        }
        DWORD d = DWORD(std::stoul(digits, nullptr, 16));
        v.type = REG_DWORD;
        v.data.resize(4);
        std::memcpy(v.data.data(), &d, 4);
        return true;
    }
    if (rest.compare(0, 3, "sz:") == 0) {
        size_t p = 3;
        std::u16string text;
        if (!Unquote(rest, p, text, error))
            return false;
        // p now stands after the closing quote, which must be the end of the line.
        if (p != rest.size()) {
            error = "text after the closing quote";
            return false;
        }
        v.type = REG_SZ;
        v.data.clear();
        // Adds the final NUL that WriteKey left out and stores the low byte first: "A" becomes 41
        // 00 00 00.
        for (char16_t c : text + u'\0') {
            v.data.push_back(BYTE(c & 0xFF));
            v.data.push_back(BYTE(c >> 8));
        }
        return true;
    }
    unsigned type;
    int used = 0;
    // used stays 0 unless the "):" after the number matched as well; the count of 1 alone would
    // accept "hex(1".
    if (std::sscanf(rest.c_str(), "hex(%u):%n", &type, &used) == 1 && used > 0) {
        v.type = type;
        v.data.clear();
        std::string bytes = rest.substr(size_t(used));
        // Each byte takes two digits and a comma, so "41,00,42" is read at 0, 3 and 6. An empty
        // list is valid and gives a value without data.
        for (size_t i = 0; i < bytes.size(); i += 3) {
            std::string b = bytes.substr(i, 2);
            if (b.size() != 2 || b.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
                (i + 2 < bytes.size() && bytes[i + 2] != ',')) {
                error = "bad byte list";
                return false;
            }
            v.data.push_back(BYTE(std::stoul(b, nullptr, 16)));
        }
        return true;
    }
    error = "unknown value kind (dword:, sz: or hex(n):)";
    return false;
}

// The root a handle names, and the key in it; null with the error set.
KeyObject* KeyOf(HKEY key, KeyObject& rootKey, DWORD& error)
{
    wce::Device* device = wce::CurrentDevice();
    if (device == nullptr) {
        error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    // The two root handles have no object in the handle table. The caller's rootKey is filled in
    // their place and returned, so the result lives only as long as that variable, and callers can
    // compare addresses to recognise a root.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        wce::RegistryRoot& root = key == HKEY_CURRENT_USER ? device->currentUser : device->localMachine;
        // A failure set on the root itself takes precedence over the profile's error, which
        // applies to the machine root alone.
        DWORD refused = root.failError;
        if (refused == 0 && key == HKEY_LOCAL_MACHINE)
            refused = device->profile.machineRegistryError;
        if (refused) {
            error = refused;
            return nullptr;
        }
        rootKey.root = &root;
        rootKey.key = &root.top;
        rootKey.access = KEY_READ | KEY_WRITE;
        return &rootKey;
    }
    KeyObject* k = wce::Find<KeyObject>(reinterpret_cast<HANDLE>(key), wce::KernelObject::Kind::Key);
    if (k == nullptr) {
        error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    // A key opened earlier also starts to fail once an error is set on its root.
    if (k->root->failError) {
        error = k->root->failError;
        return nullptr;
    }
    return k;
}

// A new handle on key k of the parent's root.
HKEY AddKey(KeyObject const& parent, wce::RegistryKey* k, REGSAM access, bool changed)
{
    // The handle table takes over the object; the key it points to stays with the tree.
    auto object = std::make_unique<KeyObject>();
    object->root = parent.root;
    object->key = k;
    object->access = access;
    object->changed = changed;
    return reinterpret_cast<HKEY>(wce::AddHandle(std::move(object)));
}

}  // namespace

namespace wce {

// Replaces the whole tree with the file's content. Keys missing along a path are created, a
// repeated key line goes on with the same key, and a repeated value replaces the earlier one. A
// malformed line throws with the file name and line number.
void LoadRegistry(RegistryRoot& root, std::string const& folder)
{
    root.top = RegistryKey();
    std::string const name = "registry/" + std::string(root.fileName);
    std::ifstream in(folder + "/" + root.fileName, std::ios::binary);
    if (!in)
        return;  // a root never written is empty
    std::string line;
    RegistryKey* current = nullptr;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the line feed. A carriage return left behind would make the tests
        // for the closing bracket or quote fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string error;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            std::u16string path;
            // A line of only "[" already fails the first test, so size() - 2 cannot drop below
            // zero.
            if (line.back() != ']' || !FromUtf8(line.substr(1, line.size() - 2), path)) {
                error = "bad key line";
            } else {
                // Key paths are complete, so each one is followed from the root and not from the
                // previous key.
                current = &root.top;
                for (std::u16string const& part : SplitKeyPath(path)) {
                    RegistryKey* child = Child(*current, part);
                    if (child == nullptr) {
                        current->subkeys.push_back(std::make_unique<RegistryKey>());
                        child = current->subkeys.back().get();
                        child->name = part;
                    }
                    current = child;
                }
            }
        } else if (current == nullptr) {
            error = "a value before any [key] line";
        } else {
            RegistryValue v;
            if (ParseValue(line, v, error)) {
                if (RegistryValue* old = FindValue(*current, v.name))
                    *old = v;
                else
                    current->values.push_back(v);
            }
        }
        if (!error.empty())
            throw WCEDeviceError(name + ", line " + std::to_string(number) + ": " + error);
    }
}

// Writes the complete text to a temporary file in the same folder and renames it over the old one.
// The old file thus stays whole until the new one is on disk, and a failed save leaves it in
// place.
bool SaveRegistry(RegistryRoot const& root, std::string const& folder)
{
    std::ostringstream text;
    text << "; registry root of the simulated device (UTF-8)\n";
    WriteKey(text, root.top, u"", true);
    std::string const path = folder + "/" + root.fileName;
    std::string const temporary = path + ".tmp";
    // The "e" sets close-on-exec, so a host program started meanwhile does not inherit the file.
    FILE* f = std::fopen(temporary.c_str(), "wbe");
    if (f == nullptr)
        return false;
    std::string const data = text.str();
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // ok stands last in each of these lines so that the call runs even after an earlier failure;
    // fclose in particular must not be skipped.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace wce

// Opens the key and creates whatever is missing on the way. Creation changes only the tree in
// memory; the new handle is marked as changed, and closing it writes the file.
LONG RegCreateKeyEx(HKEY key, WCHAR const* subKey, DWORD, WCHAR*, DWORD, REGSAM access, void*, HKEY* result,
                    DWORD* disposition)
{
    if (result == nullptr)
        return Result(ERROR_INVALID_PARAMETER);
    KeyObject rootKey;
    DWORD error = 0;
    KeyObject* parent = KeyOf(key, rootKey, error);
    if (parent == nullptr)
        return Result(error);
    std::vector<std::u16string> const parts = SplitKeyPath(wce::Text(subKey));
    // A key's path is one line of the root's file: no control characters.
    std::string utf8;
    // All parts are checked before the first key is made, so a refused path leaves no partial
    // branch behind.
    for (std::u16string const& part : parts)
        if (!wce::ToUtf8Checked(part, utf8) ||
            std::any_of(part.begin(), part.end(), [](char16_t c) { return c < 0x20; }))
            return Result(ERROR_INVALID_PARAMETER);
    // True as soon as one part was missing. For "Software\A\B" with only "Software" present, two
    // keys are made and the disposition is REG_CREATED_NEW_KEY.
    bool created = false;
    wce::RegistryKey* k = parent->key;
    for (std::u16string const& part : parts) {
        wce::RegistryKey* child = Child(*k, part);
        if (child == nullptr) {
            k->subkeys.push_back(std::make_unique<wce::RegistryKey>());
            child = k->subkeys.back().get();
            child->name = part;
            created = true;
        }
        k = child;
    }
    *result = AddKey(*parent, k, access, created);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return Result(ERROR_SUCCESS);
}

// With null data the call reports just the type and size, so a caller can ask for the size,
// allocate, and call again.
LONG RegQueryValueEx(HKEY key, WCHAR const* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    KeyObject rootKey;
    DWORD error = 0;
    KeyObject* k = KeyOf(key, rootKey, error);
    if (k == nullptr)
        return Result(error);
    if ((k->access & KEY_QUERY_VALUE) == 0)
        return Result(ERROR_ACCESS_DENIED);
    if (data != nullptr && size == nullptr)
        return Result(ERROR_INVALID_PARAMETER);
    wce::RegistryValue* v = FindValue(*k->key, wce::Text(name));
    if (v == nullptr)
        return Result(ERROR_FILE_NOT_FOUND);
    if (type)
        *type = v->type;
    DWORD const needed = DWORD(v->data.size());
    if (size == nullptr)
        return Result(ERROR_SUCCESS);
    // For a 4-byte value and *size of 2, *size becomes 4 and no data is copied, which lets the
    // caller retry with enough room.
    if (data != nullptr && *size < needed) {
        *size = needed;
        return Result(ERROR_MORE_DATA);
    }
    if (data != nullptr)
        std::memcpy(data, v->data.data(), needed);
    *size = needed;
    return Result(ERROR_SUCCESS);
}

LONG RegSetValueEx(HKEY key, WCHAR const* name, DWORD, DWORD type, BYTE const* data, DWORD size)
{
    KeyObject rootKey;
    DWORD error = 0;
    KeyObject* k = KeyOf(key, rootKey, error);
    if (k == nullptr)
        return Result(error);
    if ((k->access & KEY_SET_VALUE) == 0)
        return Result(ERROR_ACCESS_DENIED);
    // Null data is accepted with size 0 and stores an empty value. Other types can enter the tree
    // only from the file, through the hex form.
    if ((type != REG_SZ && type != REG_DWORD) || (type == REG_DWORD && size != 4) ||
        (data == nullptr && size > 0))
        return Result(ERROR_INVALID_PARAMETER);
    std::u16string const valueName = wce::Text(name);
    wce::RegistryValue* v = FindValue(*k->key, valueName);
    if (v == nullptr) {
        // The new value has to be fetched again from the vector, as push_back may have moved its
        // elements.
        k->key->values.push_back(wce::RegistryValue{valueName, 0, {}});
        v = &k->key->values.back();
    }
    v->type = type;
    v->data.assign(data, data + size);
    // KeyOf returns the address of rootKey just for the two root handles.
    if (k == &rootKey) {
        // Written through a root handle, which is never closed: save now.
        if (!wce::SaveRegistry(*k->root, wce::CurrentDevice()->registryFolder))
            return Result(ERROR_WRITE_FAULT);
    } else {
        // The save waits for RegCloseKey, so several values set through one handle cost a single
        // write.
        k->changed = true;
    }
    return Result(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key)
{
    // Root handles are not in the table; closing one succeeds and changes nothing.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return Result(ERROR_SUCCESS);
    KeyObject* k = wce::Find<KeyObject>(reinterpret_cast<HANDLE>(key), wce::KernelObject::Kind::Key);
    if (k == nullptr)
        return Result(ERROR_INVALID_HANDLE);
    bool saved = true;
    // Saves the entire root, so changes made through other handles that are still open are written
    // too.
    if (k->changed && wce::CurrentDevice())
        saved = wce::SaveRegistry(*k->root, wce::CurrentDevice()->registryFolder);
    // The handle goes away even when the save failed. k must not be used after this, which is why
    // the save comes first.
    wce::RemoveHandle(reinterpret_cast<HANDLE>(key));
    return Result(saved ? ERROR_SUCCESS : ERROR_WRITE_FAULT);
}

// Follows the path like RegCreateKeyEx, but a missing part ends the search with
// ERROR_FILE_NOT_FOUND. An empty path gives a second handle on the same key, with its own access
// rights.
LONG RegOpenKeyEx(HKEY key, WCHAR const* subKey, DWORD, REGSAM access, HKEY* result)
{
    if (result == nullptr)
        return Result(ERROR_INVALID_PARAMETER);
    KeyObject rootKey;
    DWORD error = 0;
    KeyObject* parent = KeyOf(key, rootKey, error);
    if (parent == nullptr)
        return Result(error);
    wce::RegistryKey* k = parent->key;
    for (std::u16string const& part : SplitKeyPath(wce::Text(subKey))) {
        k = Child(*k, part);
        if (k == nullptr)
            return Result(ERROR_FILE_NOT_FOUND);
    }
    *result = AddKey(*parent, k, access, false);
    return Result(ERROR_SUCCESS);
}

namespace {

// Copies a name into a buffer of *length units with its terminator.
LONG EnumName(std::u16string const& name, WCHAR* target, DWORD* length)
{
    if (target == nullptr || length == nullptr)
        return Result(ERROR_INVALID_PARAMETER);
    // The length counts the terminator on the way in but not on the way out: a name of 5 units
    // needs *length of at least 6 and sets it to 5. A caller in a loop must therefore reset it
    // before each call.
    if (name.size() + 1 > *length)
        return Result(ERROR_MORE_DATA);
    std::memcpy(target, name.data(), name.size() * sizeof(WCHAR));
    target[name.size()] = 0;
    *length = DWORD(name.size());
    return Result(ERROR_SUCCESS);
}

}  // namespace

// Subkeys are numbered in the order they were created or loaded. A caller counts index up from 0
// until ERROR_NO_MORE_ITEMS.
LONG RegEnumKeyEx(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD*, WCHAR* keyClass,
                  DWORD* classLength, FILETIME* lastWrite)
{
    KeyObject rootKey;
    DWORD error = 0;
    KeyObject* k = KeyOf(key, rootKey, error);
    if (k == nullptr)
        return Result(error);
    if (index >= k->key->subkeys.size())
        return Result(ERROR_NO_MORE_ITEMS);
    // The tree keeps neither key classes nor write times, so the class is reported as empty and
    // the time as zero.
    if (keyClass && classLength && *classLength > 0)
        keyClass[0] = 0;
    if (classLength)
        *classLength = 0;
    if (lastWrite)
        *lastWrite = FILETIME{0, 0};
    return EnumName(k->key->subkeys[index]->name, name, nameLength);
}

LONG RegEnumValue(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                  DWORD* dataLength)
{
    KeyObject rootKey;
    DWORD error = 0;
    KeyObject* k = KeyOf(key, rootKey, error);
    if (k == nullptr)
        return Result(error);
    if ((k->access & KEY_QUERY_VALUE) == 0)
        return Result(ERROR_ACCESS_DENIED);
    if (index >= k->key->values.size())
        return Result(ERROR_NO_MORE_ITEMS);
    wce::RegistryValue const& v = k->key->values[index];
    // The data buffer and then the name buffer are checked before anything is written, so a call
    // that fails on either leaves all outputs as they were.
    if (data != nullptr && (dataLength == nullptr || *dataLength < v.data.size()))
        return Result(ERROR_MORE_DATA);
    LONG const named = EnumName(v.name, name, nameLength);
    if (named != ERROR_SUCCESS)
        return named;
    if (type)
        *type = v.type;
    if (data != nullptr)
        std::memcpy(data, v.data.data(), v.data.size());
    // Also set when data is null, which lets a caller learn the size without copying.
    if (dataLength)
        *dataLength = DWORD(v.data.size());
    return Result(ERROR_SUCCESS);
}
