// QVDBKind: how a kind of school record and its table are declared.
//
// Every school record class (QVDBNote, QVDBFee, QVDBStudent, ...) is a list
// of rows, one per field, in storage order; everything regular about the
// class is made from that list. The table class declares its indexes the
// same way. Nothing here owns anything: records and tables keep the engine's
// ownership rules (a record a table returns belongs to the caller).
//
// 1. Fields: one macro per class level, rows in word and slot order.
//
//    #define QVDB_NOTE_FIELDS(X)
//        X(WORD, Date,           QVDBDateWord, QVDB_NONE)
//        X(WORD, Severity,       QVDBUInt32,   1)
//        X(STR,  AdminKey)
//        X(STR,  Title)
//
//    Rows:
//      X(WORD, Name, Codec, Default)     one fixed word. Codec says how a C++
//          value goes in and out and what the schema calls it: QVDBUInt32,
//          QVDBInt32, QVDBDateWord, QVDBTimeWord, QVDBFixedInt<d> (float, the
//          clamping fixed-point rule), QVDBMoney (XCurrency, two's
//          complement). Default is the blank constructor's raw word;
//          QVDB_NONE (0xFFFFFFFF) leaves the blank word.
//      X(FLAGWORD, Name)                 the one word that holds the level's
//          flags; it comes before the level's FLAG rows, which are its
//          bits 0, 1, 2, ... in row order.
//      X(FLAG, Name, Inverted|Plain, Stem, WithPut|NoPut)
//          a flag: GetName(), SetStem(), ClearStem() and, WithPut,
//          PutStem(bool). Stem is the Name except where the accessors are
//          named otherwise (DontCall has SetDontContact, Sick SetHealth).
//      X(STR, Name)                      one string slot, listed in the schema:
//          GetName() (never null; an empty slot reads ""), PutName(char
//          const* or XString).
//      X(STR_UNLISTED, Name)             a slot the schema does not list.
//      X(BLOCK, Name, Type, SchemaWriter)  a block registered after the
//          strings: member m_Name of Type (constructed with the record),
//          GetName(); SchemaWriter is a static function (XXMLFile&) of the
//          class that writes its schema (QVDBSchemaUInt32Array writes a
//          word array of one field), or QVDBNoSchema.
//      X(NO_STRINGS, Name)               a variable record without string
//          slots: the schema's uint32 for the empty string list's length.
//      X(OWNER_DEFAULT, Value)           the blank record's OwnerIdx (header
//          word 1). Levels apply their defaults lowest first, so a derived
//          level's row overrides its base's (a schedule list item belongs to
//          calendar 0, a bell time to no bell).
//
//    Inside the class body, QVDB_LEVEL(Base, FIELDS) makes from the list:
//      the word numbers k<Name> (continuing from Base), the slot numbers
//      k<Name>, kFixedSize (4 x words) and kSlotCount for the class's base
//      constructor, the getters and setters (a setter writes only a new
//      value and then marks the record modified), SchemaFixed and
//      SchemaVariable (Base's first), and the private LevelBlocks_() and
//      LevelDefaults_() that the level's constructors call. A derived level
//      (QVDBStudent under QVDBMainPerson under QVDBPerson) names its base
//      and adds its own rows; the first level names the engine class.
//      Constructors: QVDB_RECORD_CONSTRUCTORS(Self, Base) in a class that is
//      made (QVDB_VARIABLE_RECORD_CONSTRUCTORS(Self) right over
//      XDBVariableRec, QVDB_FIXED_RECORD_CONSTRUCTORS(Self) over XDBFixedRec);
//      QVDB_LEVEL_CONSTRUCTORS(Self, Base) in a level that is only a base.
//
// 2. Compare functions: one-line chains of steps (namespace QVDBOrder),
//    the first non-zero step decides:
//      int QVDBNote::CompareOwnerAdminKey(void const* a, void const* b)
//      { return QVDBChain<Owner, StrCI<kAdminKey>>(a, b); }
//    Steps: Visible (visible first), Owner, Word<w>, WordDesc<w>,
//    WordSigned<w>, Str<s>, StrCI<s>, StrCIBlankLast<s>, PartialStrCI<s>,
//    PartialStrCIBlankLast<s>, By<&Class::Getter> (a computed key,
//    ascending), ByDesc<&Class::Getter> (descending), TrueFirst<&Class::Is>
//    (a computed bool, true first), Then<OtherCompare>,
//    ThenAt<SlotCompare, s> (a compare that takes a slot, on slot s),
//    RecordNumber.
//
// 3. Indexes: one macro per table class level, each row the index's name,
//    its compare, who registers it and the key fields its schema lists (the
//    schema lists are written as the data they are, not derived from the
//    chains):
//      #define QVDB_NOTE_INDEXES(X)
//          X(OADM, QVDBNote::CompareOwnerAdminKey, Table, Key("OwnerIdx"),
//            Key("AdminKey"))
//          X(ASTF, QVDBNote::CompareAuthorStaffUnique, Card,
//            Key("AuthorStaffIdx"), Key("PrimaryKey"))
//    QVDB_INDEXES(INDEXES) in the table's body gives enum class Idx in member
//    order, RegisterIndexes() (the rows marked Table; the constructor calls
//    it), RegisterIndex(Idx) for the desktop and card databases,
//    Index(Idx), and SchemaIndexesOwn(file) (the registered members in member
//    order). Key fields: Key(name), KeyDesc(name), KeyBlankLow(name); a
//    row whose key list is NotInSchema() is registered like the others but
//    never written into the schema (CDOU's target lookup). A table level
//    over another (the person tables) declares its own rows and adds
//    "using Base::RegisterIndex; using Base::Index;" to reach both. An index
//    that takes a base level's compare under another name (TUMP's
//    owner-and-key lookup, named ADMK) is a row of the table's own level.
//
// 4. Tables: QVDBGet (the engine's XDBGetVariable, or QVDBGetFixed) makes the record of a Get;
//    QVDBFind / QVDBFindOrNew run a find with a probe whose key the caller's
//    function sets (a find whose index is not registered finds nothing).
//    In the table's body, QVDB_TABLE(Rec, BaseTable) gives the engine's
//    operations: Get (a new Rec the caller owns, or null), SchemaRecord
//    (Rec's SchemaFixed then SchemaVariable) and SchemaIndexes (BaseTable's,
//    then this level's index rows). A table without index rows of its own
//    uses QVDB_TABLE_RECORD(Rec) (Get and SchemaRecord); a base table level
//    with rows but no record class QVDB_TABLE_SCHEMA_INDEXES(BaseTable).
//    qvdbnote.h and qvdbnote.cpp show a whole kind in this form.
//
// What no row can say stays hand-written beside the declaration: a block's
// default content, a compare over packed bits, a find that also fills other
// fields of a new record.
//
// The handheld build (X_HANDHELD defined) reads only: setters, schema output
// and finds drop out (QVDB_DESKTOP), getters, compares, constructors, Get
// and the index registrations stay.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "qvdbfixedpoint.h"
#include "xcurrency.h"
#include "xdate.h"
#include "xdbfixedrec.h"
#include "xdbindex.h"
#include "xdbkindutil.h"
#include "xdbrecord.h"
#include "xdbtable.h"
#include "xdbvariablerec.h"
#include "xstring.h"
#include "xtime.h"

class XXMLFile;

#ifdef X_HANDHELD
#define QVDB_DESKTOP(...)
#else
#define QVDB_DESKTOP(...) __VA_ARGS__
#endif

// 0xFFFFFFFF: no record, no date, no time; as a default, "leave it blank".
#define QVDB_NONE 0xFFFFFFFFu

// ---------------------------------------------------------------------------
// Word codecs

struct QVDBUInt32 {
    using Value = uint32_t;
    static uint32_t Encode(Value v) { return v; }
    static Value Decode(uint32_t w) { return w; }
    QVDB_DESKTOP(static void Schema(XXMLFile& f, char const* name) { XDBRecord::SchemaUInt32(f, name); })
};

struct QVDBInt32 {
    using Value = int32_t;
    static uint32_t Encode(Value v) { return static_cast<uint32_t>(v); }
    static Value Decode(uint32_t w) { return static_cast<int32_t>(w); }
    QVDB_DESKTOP(static void Schema(XXMLFile& f, char const* name) { XDBRecord::SchemaInt32(f, name); })
};

struct QVDBDateWord {
    using Value = XDate;
    static uint32_t Encode(Value const& v) { return v.Raw(); }
    static Value Decode(uint32_t w) { return XDate(w); }
    QVDB_DESKTOP(static void Schema(XXMLFile& f, char const* name) { XDBRecord::SchemaDate(f, name); })
};

struct QVDBTimeWord {
    using Value = XTime;
    static uint32_t Encode(Value const& v) { return v.Raw(); }
    static Value Decode(uint32_t w) { return XTime(w); }
    QVDB_DESKTOP(static void Schema(XXMLFile& f, char const* name) { XDBRecord::SchemaTime(f, name); })
};

// A number with D decimals from a float: truncated, negative and NaN give 0,
// 2^32 or more gives 0xFFFFFFFF (QVDBFixedPoint).
template <unsigned D>
struct QVDBFixedInt {
    using Value = float;
    static uint32_t Encode(Value v) { return QVDBFixedPoint::ToWord(v, D); }
    static Value Decode(uint32_t w) { return QVDBFixedPoint::FromWord(w, D); }
    QVDB_DESKTOP(static void Schema(XXMLFile& f, char const* name) { XDBRecord::SchemaFixedInt(f, name, D); })
};

// A money amount: the low 32 bits of the XCurrency value (ten-thousandths)
// as a two's-complement word, never clamped; read back sign-extended.
struct QVDBMoney {
    using Value = XCurrency;
    static uint32_t Encode(Value const& v) { return static_cast<uint32_t>(static_cast<uint64_t>(v.Raw())); }
    static Value Decode(uint32_t w) { return XCurrency(static_cast<int64_t>(static_cast<int32_t>(w))); }
    QVDB_DESKTOP(static void Schema(XXMLFile& f, char const* name) { XDBRecord::SchemaFixedInt(f, name, 4); })
};

// The schema writer of a block the schema does not describe.
inline void QVDBNoSchema(XXMLFile&) {}

#ifndef X_HANDHELD
// The schema of a uint32 array block: its name and the field of one entry.
inline void QVDBSchemaUInt32Array(XXMLFile& f, char const* name, char const* field)
{
    XDBVariableRec::SchemaUInt32ArrayStart(f, name);
    XDBRecord::SchemaUInt32(f, field);
    XDBVariableRec::SchemaUInt32ArrayEnd(f);
}
#endif

// ---------------------------------------------------------------------------
// Where a level starts: after the engine header, or after its base level.

template <class Base>
struct QVDBBaseLayout {
    static constexpr int kWordEnd = Base::kWordEnd;
    static constexpr int kSlotEnd = Base::kSlotEnd;
    QVDB_DESKTOP(static void SchemaFixed(XXMLFile& f) { Base::SchemaFixed(f); })
    QVDB_DESKTOP(static void SchemaVariable(XXMLFile& f) { Base::SchemaVariable(f); })
};

template <>
struct QVDBBaseLayout<XDBVariableRec> {
    static constexpr int kWordEnd = 2;
    static constexpr int kSlotEnd = 0;
    QVDB_DESKTOP(static void SchemaFixed(XXMLFile& f) { XDBRecord::SchemaFixed(f); })
    QVDB_DESKTOP(static void SchemaVariable(XXMLFile& f) { XDBVariableRec::SchemaVariable(f); })
};

template <>
struct QVDBBaseLayout<XDBFixedRec> {
    static constexpr int kWordEnd = 2;
    static constexpr int kSlotEnd = 0;
    QVDB_DESKTOP(static void SchemaFixed(XXMLFile& f) { XDBRecord::SchemaFixed(f); })
    QVDB_DESKTOP(static void SchemaVariable(XXMLFile&) {})
};

// ---------------------------------------------------------------------------
// Row generators. QVDB_ROW(gen, kind, ...) expands the row through
// QVDB_<gen>_<kind>; a generator ignores the kinds it has no use for.

#define QVDB_ROW_(gen, kind, ...) QVDB_##gen##_##kind(__VA_ARGS__)

// Word numbers.
#define QVDB_WORDNO_(kind, ...) QVDB_ROW_(WORDNO, kind, __VA_ARGS__)
#define QVDB_WORDNO_WORD(name, codec, def) k##name,
#define QVDB_WORDNO_FLAGWORD(name) k##name,
#define QVDB_WORDNO_FLAG(...)
#define QVDB_WORDNO_STR(...)
#define QVDB_WORDNO_STR_UNLISTED(...)
#define QVDB_WORDNO_BLOCK(...)
#define QVDB_WORDNO_NO_STRINGS(...)
#define QVDB_WORDNO_OWNER_DEFAULT(...)

// The flags word of the level (the last FLAGWORD row; a level has one).
#define QVDB_FLAGWORD_(kind, ...) QVDB_ROW_(FLAGWORD, kind, __VA_ARGS__)
#define QVDB_FLAGWORD_WORD(...)
#define QVDB_FLAGWORD_FLAGWORD(name) static constexpr int kFlagWord = k##name;
#define QVDB_FLAGWORD_FLAG(...)
#define QVDB_FLAGWORD_STR(...)
#define QVDB_FLAGWORD_STR_UNLISTED(...)
#define QVDB_FLAGWORD_BLOCK(...)
#define QVDB_FLAGWORD_NO_STRINGS(...)
#define QVDB_FLAGWORD_OWNER_DEFAULT(...)

// Flag bits.
#define QVDB_BITNO_(kind, ...) QVDB_ROW_(BITNO, kind, __VA_ARGS__)
#define QVDB_BITNO_WORD(...)
#define QVDB_BITNO_FLAGWORD(...)
#define QVDB_BITNO_FLAG(name, ...) kBit##name,
#define QVDB_BITNO_STR(...)
#define QVDB_BITNO_STR_UNLISTED(...)
#define QVDB_BITNO_BLOCK(...)
#define QVDB_BITNO_NO_STRINGS(...)
#define QVDB_BITNO_OWNER_DEFAULT(...)

// Slot numbers.
#define QVDB_SLOTNO_(kind, ...) QVDB_ROW_(SLOTNO, kind, __VA_ARGS__)
#define QVDB_SLOTNO_WORD(...)
#define QVDB_SLOTNO_FLAGWORD(...)
#define QVDB_SLOTNO_FLAG(...)
#define QVDB_SLOTNO_STR(name) k##name,
#define QVDB_SLOTNO_STR_UNLISTED(name) k##name,
#define QVDB_SLOTNO_BLOCK(...)
#define QVDB_SLOTNO_NO_STRINGS(...)
#define QVDB_SLOTNO_OWNER_DEFAULT(...)

// Accessors.
#define QVDB_Inverted true
#define QVDB_Plain false
#define QVDB_PUT_WithPut(stem)                                                                     \
    QVDB_DESKTOP(void Put##stem(bool value) { value ? Set##stem() : Clear##stem(); })
#define QVDB_PUT_NoPut(stem)

#define QVDB_ACCESS_(kind, ...) QVDB_ROW_(ACCESS, kind, __VA_ARGS__)
#define QVDB_ACCESS_WORD(name, codec, def)                                                         \
    codec::Value Get##name() const { return codec::Decode(GetUInt32(k##name)); }                  \
    QVDB_DESKTOP(void Put##name(codec::Value const& value) { PutUInt32(k##name, codec::Encode(value)); })
#define QVDB_ACCESS_FLAGWORD(...)
#define QVDB_ACCESS_FLAG(name, inverted, stem, put)                                                \
    bool Get##name() const { return GetFlag(kFlagWord, kBit##name, QVDB_##inverted); }            \
    QVDB_DESKTOP(void Set##stem() { PutFlag(kFlagWord, kBit##name, QVDB_##inverted, true); }       \
                 void Clear##stem() { PutFlag(kFlagWord, kBit##name, QVDB_##inverted, false); })   \
    QVDB_PUT_##put(stem)
#define QVDB_ACCESS_STR(name)                                                                      \
    char const* Get##name() const { return QVDBString(this, k##name); }                           \
    QVDB_DESKTOP(void Put##name(char const* text) { PutString(k##name, text); }                   \
                 void Put##name(XString const& text) { PutString(k##name, text.Get()); })
#define QVDB_ACCESS_STR_UNLISTED(name) QVDB_ACCESS_STR(name)
#define QVDB_ACCESS_BLOCK(name, type, schema)                                                      \
    type& Get##name() { return m_##name; }                                                         \
    type const& Get##name() const { return m_##name; }
#define QVDB_ACCESS_NO_STRINGS(...)
#define QVDB_ACCESS_OWNER_DEFAULT(...)

// Block members and their registration.
#define QVDB_MEMBER_(kind, ...) QVDB_ROW_(MEMBER, kind, __VA_ARGS__)
#define QVDB_MEMBER_WORD(...)
#define QVDB_MEMBER_FLAGWORD(...)
#define QVDB_MEMBER_FLAG(...)
#define QVDB_MEMBER_STR(...)
#define QVDB_MEMBER_STR_UNLISTED(...)
#define QVDB_MEMBER_BLOCK(name, type, schema) type m_##name{this};
#define QVDB_MEMBER_NO_STRINGS(...)
#define QVDB_MEMBER_OWNER_DEFAULT(...)

#define QVDB_REGISTER_(kind, ...) QVDB_ROW_(REGISTER, kind, __VA_ARGS__)
#define QVDB_REGISTER_WORD(...)
#define QVDB_REGISTER_FLAGWORD(...)
#define QVDB_REGISTER_FLAG(...)
#define QVDB_REGISTER_STR(...)
#define QVDB_REGISTER_STR_UNLISTED(...)
#define QVDB_REGISTER_BLOCK(name, type, schema) RegisterVariableRecStructure(&m_##name);
#define QVDB_REGISTER_NO_STRINGS(...)
#define QVDB_REGISTER_OWNER_DEFAULT(...)

// Blank defaults.
#define QVDB_DEFAULT_(kind, ...) QVDB_ROW_(DEFAULT, kind, __VA_ARGS__)
#define QVDB_DEFAULT_WORD(name, codec, def) PutUInt32(k##name, def);
#define QVDB_DEFAULT_FLAGWORD(...)
#define QVDB_DEFAULT_FLAG(...)
#define QVDB_DEFAULT_STR(...)
#define QVDB_DEFAULT_STR_UNLISTED(...)
#define QVDB_DEFAULT_BLOCK(...)
#define QVDB_DEFAULT_NO_STRINGS(...)
#define QVDB_DEFAULT_OWNER_DEFAULT(owner) PutOwnerIdx(owner);

// Schema of the fixed part.
#define QVDB_SCHEMAFIXED_(kind, ...) QVDB_ROW_(SCHEMAFIXED, kind, __VA_ARGS__)
#define QVDB_SCHEMAFIXED_WORD(name, codec, def) codec::Schema(f, #name);
#define QVDB_SCHEMAFIXED_FLAGWORD(...)
#define QVDB_SCHEMAFIXED_FLAG(name, inverted, ...) XDBRecord::SchemaFlag(f, #name, QVDB_##inverted);
#define QVDB_SCHEMAFIXED_STR(...)
#define QVDB_SCHEMAFIXED_STR_UNLISTED(...)
#define QVDB_SCHEMAFIXED_BLOCK(...)
#define QVDB_SCHEMAFIXED_NO_STRINGS(...)
#define QVDB_SCHEMAFIXED_OWNER_DEFAULT(...)

// Schema of the variable part.
#define QVDB_SCHEMAVAR_(kind, ...) QVDB_ROW_(SCHEMAVAR, kind, __VA_ARGS__)
#define QVDB_SCHEMAVAR_WORD(...)
#define QVDB_SCHEMAVAR_FLAGWORD(...)
#define QVDB_SCHEMAVAR_FLAG(...)
#define QVDB_SCHEMAVAR_STR(name) XDBRecord::SchemaString(f, #name);
#define QVDB_SCHEMAVAR_STR_UNLISTED(...)
#define QVDB_SCHEMAVAR_BLOCK(name, type, schema) schema(f);
#define QVDB_SCHEMAVAR_NO_STRINGS(name) XDBRecord::SchemaUInt32(f, #name);
#define QVDB_SCHEMAVAR_OWNER_DEFAULT(...)

// The level: numbers, sizes, accessors, schema, blocks and defaults.
#define QVDB_LEVEL(Base, FIELDS)                                                                   \
public:                                                                                            \
    enum : int { kWordsBefore_ = QVDBBaseLayout<Base>::kWordEnd - 1, FIELDS(QVDB_WORDNO_) kWordEnd }; \
    enum : int { kSlotsBefore_ = QVDBBaseLayout<Base>::kSlotEnd - 1, FIELDS(QVDB_SLOTNO_) kSlotEnd }; \
    enum : int { kBitsBefore_ = -1, FIELDS(QVDB_BITNO_) kLevelFlagCount };                         \
    static_assert(kLevelFlagCount <= 32, "a level's flags share one word");                        \
    FIELDS(QVDB_FLAGWORD_)                                                                         \
    static constexpr uint32_t kFixedSize = 4 * kWordEnd;                                           \
    static constexpr uint32_t kSlotCount = kSlotEnd;                                               \
    FIELDS(QVDB_ACCESS_)                                                                           \
    QVDB_DESKTOP(static void SchemaFixed(XXMLFile& f) {                                            \
        QVDBBaseLayout<Base>::SchemaFixed(f);                                                      \
        FIELDS(QVDB_SCHEMAFIXED_)                                                                  \
    } static void SchemaVariable(XXMLFile& f) {                                                    \
        QVDBBaseLayout<Base>::SchemaVariable(f);                                                   \
        FIELDS(QVDB_SCHEMAVAR_)                                                                    \
    })                                                                                             \
                                                                                                   \
private:                                                                                           \
    FIELDS(QVDB_MEMBER_)                                                                           \
    void LevelBlocks_() { FIELDS(QVDB_REGISTER_) }                                                 \
    void LevelDefaults_() { FIELDS(QVDB_DEFAULT_) }                                                \
                                                                                                   \
public:

// The two constructors of a variable record class whose levels all follow
// the pattern: Base is XDBVariableRec or the level below. Blank: blocks, then
// defaults (each level its own, the lowest first); reading: blocks only, the
// table's Get then assigns the data.
#define QVDB_RECORD_CONSTRUCTORS(Self, Base)                                                       \
    explicit Self(XDBDatabase* database) : Base(database, kSlotCount, kFixedSize)                  \
    {                                                                                              \
        LevelBlocks_();                                                                            \
        LevelDefaults_();                                                                          \
    }                                                                                              \
    Self(XDBDatabase* database, uint32_t idx, void* data, uint32_t size)                           \
        : Base(database, kSlotCount, kFixedSize, idx, data, size)                                  \
    {                                                                                              \
        LevelBlocks_();                                                                            \
    }

// The same for a level that is never made by itself (QVDBPerson under
// QVDBStudent): the final class passes its slot count and fixed size down.
#define QVDB_LEVEL_CONSTRUCTORS(Self, Base)                                                        \
    Self(XDBDatabase* database, uint32_t slotCount, uint32_t fixedSize)                            \
        : Base(database, slotCount, fixedSize)                                                     \
    {                                                                                              \
        LevelBlocks_();                                                                            \
        LevelDefaults_();                                                                          \
    }                                                                                              \
    Self(XDBDatabase* database, uint32_t slotCount, uint32_t fixedSize, uint32_t idx, void* data,  \
         uint32_t size)                                                                            \
        : Base(database, slotCount, fixedSize, idx, data, size)                                    \
    {                                                                                              \
        LevelBlocks_();                                                                            \
    }

#define QVDB_VARIABLE_RECORD_CONSTRUCTORS(Self) QVDB_RECORD_CONSTRUCTORS(Self, XDBVariableRec)

// The same for a fixed record.
#define QVDB_FIXED_RECORD_CONSTRUCTORS(Self)                                                       \
    explicit Self(XDBDatabase* database) : XDBFixedRec(database, kFixedSize) { LevelDefaults_(); } \
    Self(XDBDatabase* database, uint32_t idx, void* data) : XDBFixedRec(database, kFixedSize, idx, data) {}

// The text of a slot; a slot that holds no text reads as "".
inline char const* QVDBString(XDBVariableRec const* record, int slot)
{
    char const* text = record->GetString(static_cast<uint32_t>(slot));
    return text ? text : "";
}

// ---------------------------------------------------------------------------
// Compare chains

namespace QVDBOrder {

inline XDBRecord const* Rec(void const* p) { return static_cast<XDBRecord const*>(p); }
inline XDBVariableRec const* VRec(void const* p) { return static_cast<XDBVariableRec const*>(p); }
inline int Sign(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

struct Visible {
    static int Compare(void const* a, void const* b) { return XDBRecord::CompareVisible(a, b); }
};
struct Owner {
    static int Compare(void const* a, void const* b) { return XDBRecord::CompareOwner(a, b); }
};
struct RecordNumber {
    static int Compare(void const* a, void const* b) { return XDBRecord::CompareIdx(a, b); }
};
template <int W>
struct Word {
    static int Compare(void const* a, void const* b) { return Sign(Rec(a)->GetUInt32(W), Rec(b)->GetUInt32(W)); }
};
template <int W>
struct WordDesc {
    static int Compare(void const* a, void const* b) { return -Word<W>::Compare(a, b); }
};
template <int W>
struct WordSigned {
    static int Compare(void const* a, void const* b)
    {
        int32_t const x = static_cast<int32_t>(Rec(a)->GetUInt32(W));
        int32_t const y = static_cast<int32_t>(Rec(b)->GetUInt32(W));
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};
template <int S>
struct Str {
    static int Compare(void const* a, void const* b) { return XDBVariableRec::CompareStr(VRec(a), VRec(b), S); }
};
template <int S>
struct StrCI {
    static int Compare(void const* a, void const* b) { return XDBVariableRec::CompareStrCI(VRec(a), VRec(b), S); }
};
template <int S>
struct StrCIBlankLast {
    static int Compare(void const* a, void const* b)
    {
        return XDBVariableRec::CompareStrCIBlankSortsLow(VRec(a), VRec(b), S);
    }
};
template <int S>
struct PartialStrCI {
    static int Compare(void const* a, void const* b)
    {
        return XDBVariableRec::ComparePartialStrCI(VRec(a), VRec(b), S);
    }
};
template <int S>
struct PartialStrCIBlankLast {
    static int Compare(void const* a, void const* b)
    {
        return XDBVariableRec::ComparePartialStrCIBlankSortsLow(VRec(a), VRec(b), S);
    }
};

template <class F>
struct MemberOf;
template <class C, class R>
struct MemberOf<R (C::*)() const> {
    using Class = C;
};

// A computed key, ascending: By<&QVDBFee::GetStatus> puts false first.
template <auto Getter>
struct By {
    using Class = typename MemberOf<decltype(Getter)>::Class;
    static int Compare(void const* a, void const* b)
    {
        auto const x = (static_cast<Class const*>(a)->*Getter)();
        auto const y = (static_cast<Class const*>(b)->*Getter)();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
};

// A computed key, descending: ByDesc<&QVDBBin::GetRange> puts the longer
// range first.
template <auto Getter>
struct ByDesc {
    static int Compare(void const* a, void const* b) { return -By<Getter>::Compare(a, b); }
};

// A computed bool, the records for which it is true first.
template <auto Getter>
using TrueFirst = ByDesc<Getter>;

// Another compare function as one step.
template <XDBCompareFunc F>
struct Then {
    static int Compare(void const* a, void const* b) { return F(a, b); }
};

// A compare function that takes a slot, on slot S, as one step.
template <int (*F)(void const*, void const*, uint32_t), int S>
struct ThenAt {
    static int Compare(void const* a, void const* b) { return F(a, b, static_cast<uint32_t>(S)); }
};

} // namespace QVDBOrder

template <class... Steps>
int QVDBChain(void const* a, void const* b)
{
    int result = 0;
    (void)((... || ((result = Steps::Compare(a, b)) != 0)));
    return result;
}

// ---------------------------------------------------------------------------
// Index declarations

struct QVDBIndexKey {
    char const* name;
    bool descending;
    bool blankLow;
    bool notInSchema;
};
constexpr QVDBIndexKey Key(char const* name) { return {name, false, false, false}; }
constexpr QVDBIndexKey KeyDesc(char const* name) { return {name, true, false, false}; }
constexpr QVDBIndexKey KeyBlankLow(char const* name) { return {name, false, true, false}; }
// The whole key list of an index the schema does not describe.
constexpr QVDBIndexKey NotInSchema() { return {nullptr, false, false, true}; }

// Who calls AddIndex for an index member: the table's own constructor, or
// from outside the desktop school database or the card school database.
enum class QVDBRegisteredBy { Table, Desktop, Card };

struct QVDBIndexDef {
    char const* name;
    XDBCompareFunc compare;
    QVDBRegisteredBy by;
    QVDBIndexKey keys[8]; // ended by the first key without a name
};

// The index members of one table class level: the declarations and the
// indexes registered into them (null while not registered).
template <size_t N>
class QVDBIndexSet {
public:
    explicit QVDBIndexSet(QVDBIndexDef const (&defs)[N]) : m_Defs(defs)
    {
        for (XDBIndex*& index : m_Index)
            index = nullptr;
    }
    XDBIndex* Register(XDBTable* table, size_t i)
    {
        return m_Index[i] = table->AddIndex(m_Defs[i].compare, m_Defs[i].name);
    }
    void RegisterOwn(XDBTable* table)
    {
        for (size_t i = 0; i < N; ++i)
            if (m_Defs[i].by == QVDBRegisteredBy::Table)
                Register(table, i);
    }
    XDBIndex* Get(size_t i) const { return m_Index[i]; }
    QVDB_DESKTOP(void Schema(XXMLFile& f) const {
        for (size_t i = 0; i < N; ++i) {
            if (!m_Index[i] || m_Defs[i].keys[0].notInSchema)
                continue;
            XDBTable::SchemaIndexStart(f, m_Defs[i].name);
            for (QVDBIndexKey const* key = m_Defs[i].keys; key < m_Defs[i].keys + 8 && key->name; ++key)
                XDBTable::SchemaIndexField(f, key->name, key->descending, key->blankLow);
            XDBTable::SchemaIndexEnd(f);
        }
    })

private:
    QVDBIndexDef const (&m_Defs)[N];
    XDBIndex* m_Index[N];
};

#define QVDB_IDXENUM_(name, ...) name,
#define QVDB_IDXDEF_(name, compare, by, ...) {#name, &compare, QVDBRegisteredBy::by, {__VA_ARGS__}},

#define QVDB_INDEXES(INDEXES)                                                                      \
public:                                                                                            \
    enum class Idx { INDEXES(QVDB_IDXENUM_) };                                                     \
    static constexpr QVDBIndexDef kIndexDefs[] = {INDEXES(QVDB_IDXDEF_)};                          \
    void RegisterIndexes() { m_Indexes.RegisterOwn(this); }                                        \
    XDBIndex* RegisterIndex(Idx i) { return m_Indexes.Register(this, static_cast<size_t>(i)); }    \
    XDBIndex* Index(Idx i) const { return m_Indexes.Get(static_cast<size_t>(i)); }                 \
    QVDB_DESKTOP(void SchemaIndexesOwn(XXMLFile& f) const { m_Indexes.Schema(f); })                \
                                                                                                   \
private:                                                                                           \
    QVDBIndexSet<sizeof(kIndexDefs) / sizeof(kIndexDefs[0])> m_Indexes{kIndexDefs};                \
                                                                                                   \
public:

// ---------------------------------------------------------------------------
// Table helpers

// The record a fixed-record table's Get returns, or null.
template <class Rec>
Rec* QVDBGetFixed(XDBTable* table, uint32_t idx)
{
    uint32_t size = 0;
    void* data = table->GetIdx(idx, size);
    return data ? new Rec(table->GetDatabase(), idx, data) : nullptr;
}

// The record a table's Get returns, or null.
template <class Rec>
Rec* QVDBGet(XDBTable* table, uint32_t idx)
{
    if constexpr (std::is_base_of<XDBFixedRec, Rec>::value)
        return QVDBGetFixed<Rec>(table, idx);
    else
        return XDBGetVariable<Rec>(table, idx);
}

// The table's engine operations (see the top of this file).
#define QVDB_TABLE_RECORD(Rec)                                                                     \
    Rec* Get(uint32_t idx) override { return QVDBGet<Rec>(this, idx); }                            \
    QVDB_DESKTOP(void SchemaRecord(XXMLFile& file) override {                                      \
        Rec::SchemaFixed(file);                                                                    \
        Rec::SchemaVariable(file);                                                                 \
    })

#define QVDB_TABLE_SCHEMA_INDEXES(BaseTable)                                                       \
    QVDB_DESKTOP(void SchemaIndexes(XXMLFile& file) override {                                     \
        BaseTable::SchemaIndexes(file);                                                            \
        SchemaIndexesOwn(file);                                                                    \
    })

#define QVDB_TABLE(Rec, BaseTable)                                                                 \
    QVDB_TABLE_RECORD(Rec)                                                                         \
    QVDB_TABLE_SCHEMA_INDEXES(BaseTable)

#ifndef X_HANDHELD
// A find by key: a blank probe whose key setKey(probe) fills, searched on
// the index; null when nothing matches or the index is not registered.
template <class Rec, class SetKey>
Rec* QVDBFind(XDBIndex* index, XDBDatabase* database, SetKey const& setKey)
{
    if (!index)
        return nullptr;
    Rec probe(database);
    setKey(probe);
    XDBIndexSearch search(index);
    return static_cast<Rec*>(search.Find(&probe));
}

// A find or new: what the find returns, else a new unsaved record with its
// key set by setKey(record).
template <class Rec, class SetKey>
Rec* QVDBFindOrNew(XDBIndex* index, XDBDatabase* database, SetKey const& setKey)
{
    // The probe is the new record when the find misses: one record built
    // per call, not a probe and then a copy of it.
    std::unique_ptr<Rec> fresh(new Rec(database));
    setKey(*fresh);
    if (index) {
        XDBIndexSearch search(index);
        if (XDBRecord* found = search.Find(fresh.get()))
            return static_cast<Rec*>(found);
    }
    return fresh.release();
}
#endif
