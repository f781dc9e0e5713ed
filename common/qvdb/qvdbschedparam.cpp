/*
 * Defines the comparisons by which the schedule list records are sorted and looked up. Each
 * function hands its two untyped record pointers to QVDBChain with a list of keys, where a later
 * key counts only when the earlier ones tie. The numeric keys go through GetNumericCode and
 * GetNumericAdminKey, so the text is converted again at each comparison.
 */
#include "qvdbschedparam.h"

#include "xstrutil.h"

using namespace QVDBOrder;

QVDBSchedParam::~QVDBSchedParam() {}

// The cast makes the comparison unsigned, so a negative number would sort after the positive ones.
uint32_t QVDBSchedParam::GetNumericCode() const { return static_cast<uint32_t>(XAtoI(GetCode())); }
uint32_t QVDBSchedParam::GetNumericAdminKey() const { return static_cast<uint32_t>(XAtoI(GetAdminKey())); }

using NumericCode = By<&QVDBSchedParam::GetNumericCode>;
using NumericAdminKey = By<&QVDBSchedParam::GetNumericAdminKey>;
using Order = Word<QVDBSchedParam::kOrder>;
using AdminKeyCI = StrCI<QVDBSchedParam::kAdminKey>;

// Case is ignored and digits compare as text: "abc" ties with "ABC", and "7" follows "12".
int QVDBSchedParam::CompareAdminKey(void const* a, void const* b) { return QVDBChain<AdminKeyCI>(a, b); }
int QVDBSchedParam::CompareCode(void const* a, void const* b) { return QVDBChain<Str<kCode>>(a, b); }
int QVDBSchedParam::CompareName(void const* a, void const* b) { return QVDBChain<Str<kName>>(a, b); }
int QVDBSchedParam::CompareOrdinal(void const* a, void const* b) { return QVDBChain<Word<kOrdinal>>(a, b); }
int QVDBSchedParam::CompareOrder(void const* a, void const* b) { return QVDBChain<Order>(a, b); }
int QVDBSchedParam::CompareNumericCode(void const* a, void const* b) { return QVDBChain<NumericCode>(a, b); }
int QVDBSchedParam::CompareNumericAdminKey(void const* a, void const* b)
{
    return QVDBChain<NumericAdminKey>(a, b);
}
int QVDBSchedParam::CompareOrderNumericAdminKey(void const* a, void const* b)
{
    return QVDBChain<Order, NumericAdminKey>(a, b);
}
int QVDBSchedParam::CompareOrderNumericCodeAdminKey(void const* a, void const* b)
{
    // A zero result does not mean equal text: codes or keys "7" and "007" both count as 7.
    return QVDBChain<Order, NumericCode, NumericAdminKey>(a, b);
}
int QVDBSchedParam::CompareOrderAdminKey(void const* a, void const* b) { return QVDBChain<Order, AdminKeyCI>(a, b); }
int QVDBSchedParam::CompareOrderCodeAdminKey(void const* a, void const* b)
{
    return QVDBChain<Order, Str<kCode>, AdminKeyCI>(a, b);
}
// The owner comes first because a key need only be distinct within its owner.
int QVDBSchedParam::CompareOwnerAdminKey(void const* a, void const* b) { return QVDBChain<Owner, AdminKeyCI>(a, b); }

QVDBSchedParamTable::QVDBSchedParamTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
}

QVDBSchedParamTable::~QVDBSchedParamTable() {}
