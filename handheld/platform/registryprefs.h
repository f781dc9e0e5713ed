#pragma once
// RegistryPrefs: a preference set kept in the registry as named values under
// one key. A concrete set derives from RegistryPrefs and declares its items
// (PrefItem kinds) as members; each item links itself at the end of its
// owner's chain when built, so the order of declaration is the order of
// loading and saving. The set never deletes its items.
//
// Every write goes to HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE; every read
// prefers the current user's value and falls back to the machine's. The keys
// are opened for each single read or write and closed again. The current
// user's key must open (its failure throws XException with the system's
// text, code 0); the machine's may fail (the operation then uses the user's
// key alone). A value that is missing or cannot be read leaves the item as
// it is; a failed write is not reported.
//
// Version rule: the set's first item is its version. A load stops after it
// when the stored version differs from the expected one (the version item
// then takes the expected version and every other item keeps its value); a
// save writes every item, version first, the version being the expected one.

#include <cstdint>

#include "xdate.h"
#include "xdatetime.h"
#include "xstring.h"
#include "xversion.h"

class RegistryPrefs;

// One named value of a set. A null name is neither read nor written.
class PrefItem {
public:
    PrefItem(RegistryPrefs* owner, char const* name);
    virtual ~PrefItem() {}
    PrefItem(PrefItem const&) = delete;
    PrefItem& operator=(PrefItem const&) = delete;

    // false loads the item, true saves it.
    virtual void LoadSave(bool save) = 0;

    PrefItem* Next() const { return m_next; }
    RegistryPrefs* Owner() const { return m_owner; }
    char const* Name() const { return m_name; }

private:
    friend class RegistryPrefs;

    PrefItem* m_next;
    RegistryPrefs* m_owner;
    char const* m_name;  // not owned
};

// Stored as a 32-bit number, 0 or 1; any non-zero number loads as true.
class BoolPref : public PrefItem {
public:
    BoolPref(RegistryPrefs* owner, char const* name, bool defaultValue);
    void LoadSave(bool save) override;

    bool m_value;
};

// A 32-bit number. When minimum and maximum differ, a loaded value outside
// [minimum, maximum) becomes the minimum (signed comparison).
class IntPref : public PrefItem {
public:
    IntPref(RegistryPrefs* owner, char const* name, int32_t defaultValue, int32_t minimum, int32_t maximum);
    void LoadSave(bool save) override;
    // Adds one without a range check; returns the old value.
    int32_t PostIncrement() { return m_value++; }

    int32_t m_value;

private:
    int32_t m_minimum;
    int32_t m_maximum;
};

// As IntPref, with unsigned comparison.
class UIntPref : public PrefItem {
public:
    UIntPref(RegistryPrefs* owner, char const* name, uint32_t defaultValue, uint32_t minimum, uint32_t maximum);
    void LoadSave(bool save) override;
    // Adds one without a range check (the next load brings the value back
    // into range); returns the old value.
    uint32_t PostIncrement() { return m_value++; }

    uint32_t m_value;

private:
    uint32_t m_minimum;
    uint32_t m_maximum;
};

// A text value, itself the XString that holds it.
class StringPref : public PrefItem, public XString {
public:
    StringPref(RegistryPrefs* owner, char const* name, char const* defaultValue = "");
    void LoadSave(bool save) override;
    void Set(XString const& value) { XString::operator=(value); }
    StringPref& operator=(XString const& value)
    {
        Set(value);
        return *this;
    }
};

// The day number as a 32-bit value; null until set or loaded.
class DatePref : public PrefItem {
public:
    DatePref(RegistryPrefs* owner, char const* name);
    void LoadSave(bool save) override;
    void Set(XDate const& value) { m_value = value; }

    XDate m_value;
};

// A text "YYYYMMDD HH:NN:SS:LLL"; a text that does not parse is ignored.
class DateTimePref : public PrefItem {
public:
    DateTimePref(RegistryPrefs* owner, char const* name);
    void LoadSave(bool save) override;
    void Set(XDateTime const& value) { m_value = value; }

    XDateTime m_value;
};

// A dotted four-part text ("2.0.0.0"); an empty text is ignored.
class VersionPref : public PrefItem {
public:
    VersionPref(RegistryPrefs* owner, char const* name, XVersion const& defaultValue);
    void LoadSave(bool save) override;

    XVersion m_value;
};

class RegistryPrefs {
public:
    // keyPath is below the root keys ("Software\\Quorvel"); a trailing "\\"
    // names the same key. versionName names the version value (not owned).
    RegistryPrefs(uint32_t creator, char const* keyPath, char const* versionName, XVersion const& expectedVersion);
    virtual ~RegistryPrefs();
    RegistryPrefs(RegistryPrefs const&) = delete;
    RegistryPrefs& operator=(RegistryPrefs const&) = delete;

    // false loads every named item (stopping after a version mismatch),
    // true saves every named item.
    virtual void LoadSave(bool save);

    // Single values outside the chain; a read answers (or leaves) the
    // current value when nothing can be read.
    bool ReadBool(char const* name, bool current);
    uint32_t ReadLong(char const* name, uint32_t current);
    void ReadString(char const* name, XString& target);
    void WriteLong(char const* name, uint32_t value);
    void WriteString(char const* name, XString const& value);

    uint32_t Creator() const { return m_creator; }
    XString const& KeyPath() const { return m_keyPath; }
    XVersion const& ExpectedVersion() const { return m_expectedVersion; }
    VersionPref& Version() { return *m_version; }
    PrefItem* First() const { return m_first; }

private:
    friend class PrefItem;
    friend class DateTimePref;

    void Link(PrefItem* item);
    // ReadString that tells whether a value was read.
    bool ReadText(char const* name, XString& target);

    uint32_t m_creator;
    XString m_keyPath;
    XVersion m_expectedVersion;
    PrefItem* m_first;
    PrefItem* m_last;
    VersionPref* m_version;  // owned; the first item
};
