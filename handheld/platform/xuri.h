#pragma once
// XURI: the address of a page on the handheld, "scheme://user:password@
// host:port/segment/segment?key=value&key=value". Navigation keeps its
// history as addresses and stores them in the registry as text; views save
// their state into query values and restore it from there.
//
// The address owns its segments and parameters (deleted by Clear,
// ClearSegments, FromString and the destructor); copies are deep.
// Parameters are kept sorted by key without regard to case, equal keys in
// the order they came; lookups are binary searches.
//
// Text form. Written parts hold "%", ":", "/", "?", "&", "=" and "@" as "%"
// and two uppercase hex digits (the scheme is written as it is), so school
// names and typed search texts survive; parsing splits the text at the
// delimiters first and decodes each part afterwards (a "%" without two hex
// digits stays). A text without "%" parses exactly as it always did, so
// addresses stored earlier read the same. An address with a host, a query
// and no written segment gets a "/" before the "?": without it the parser
// takes "module?k=v" as the host. Empty segments are not written, so segment
// numbers after an empty segment shift by one after a round trip.
//
// Getters take a default and an optional differs flag, set to whether the
// result differs from the default (false whenever the key is missing).
// Numbers are decimal digits only: a sign, another character or a value
// past 4294967295 gives the default.

#include <cstdint>

#include "xdate.h"
#include "xstring.h"
#include "xuiobject.h"
#include "xvector.h"

struct XURIParameter {
    XString key;
    XString value;
};

class XURI : public XUIObject {
public:
    XURI();
    explicit XURI(char const* text);
    XURI(XURI const& other);
    XURI& operator=(XURI const& other);
    ~XURI() override;

    void Clear();
    void ClearSegments();
    // A null text counts as "".
    bool SchemeIs(char const* text) const;
    // A copy of segment n, "" beyond the last one.
    XString Segment(uint32_t n) const;
    // Appends empty segments until segment n exists, then sets it.
    void SetSegment(uint32_t n, char const* text);
    uint32_t SegmentCount() const { return segments.Count(); }
    uint32_t ParameterCount() const { return parameters.Count(); }
    XURIParameter const& Parameter(uint32_t n) const;

    XString ToString() const;
    void FromString(char const* text);

    // Each setter replaces the value of the key (without regard to case) or
    // inserts a new pair. A null key or text counts as "".
    void SetString(char const* key, XString const& value);
    void SetString(char const* key, char const* value);
    void SetBool(char const* key, bool value);  // "True" or "False"
    void SetInt(char const* key, int32_t value);
    void SetDate(char const* key, XDate const& date);  // "YYYYMMDD"

    // The value, even an empty one, when the key is present.
    XString GetString(char const* key, XString const& def, bool* differs = nullptr) const;
    // A non-empty value is true exactly when it is "True" without regard to
    // case; an empty one gives the default.
    bool GetBool(char const* key, bool def, bool* differs = nullptr) const;
    uint32_t GetLong(char const* key, uint32_t def, bool* differs = nullptr) const;
    // GetLong, with the default for a value outside [min, max).
    uint32_t GetLongInRange(char const* key, uint32_t def, uint32_t min, uint32_t max,
                            bool* differs = nullptr) const;
    // GetLongInRange, with min for a result outside [min, max).
    uint32_t GetLongClamped(char const* key, uint32_t def, uint32_t min, uint32_t max,
                            bool* differs = nullptr) const;
    // The same with signed comparison (a negative value is never read back:
    // it is not digits only).
    int32_t GetIntInRange(char const* key, int32_t def, int32_t min, int32_t max, bool* differs = nullptr) const;
    int32_t GetIntClamped(char const* key, int32_t def, int32_t min, int32_t max, bool* differs = nullptr) const;
    // The value read as "YYYYMMDD"; a text that is no date gives the default.
    XDate GetDate(char const* key, XDate const& def, bool* differs = nullptr) const;

    XString scheme;
    XString user;
    XString password;
    XString host;
    XString port;
    XVector segments;    // owned XStrings
    XVector parameters;  // owned XURIParameters, sorted by key

private:
    void CopyFrom(XURI const& other);
    void ClearParameters();
    // The value of key, or null when the key is missing.
    XString const* Find(char const* key) const;
    void AddParameter(XString const& key, XString const& value);
};
