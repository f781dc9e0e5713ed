/*
 * Orders people by chains of steps in which a later step counts only when the earlier ones tie.
 * The name steps ignore case and put blank names last. Both full-name orders begin with visibility
 * and end with the record number, while compares without that last step can return 0 for two
 * different people. CompareStringThenName takes its slot at run time and falls back on the
 * last-name order.
 */
#include "qvdbperson.h"

using namespace QVDBOrder;

QVDBPerson::~QVDBPerson() {}

int QVDBPerson::CompareAdminKey(void const* a, void const* b) { return QVDBChain<StrCI<kAdminKey>>(a, b); }
int QVDBPerson::CompareFullNameFirstLast(void const* a, void const* b)
{
    // The record number settles what the names leave tied, so two namesakes keep a fixed order.
    return QVDBChain<Visible, StrCIBlankLast<kFirstName>, StrCIBlankLast<kLastName>, StrCIBlankLast<kMiddleName>,
                     StrCIBlankLast<kSalutation>, RecordNumber>(a, b);
}
int QVDBPerson::CompareFullNameLastFirst(void const* a, void const* b)
{
    return QVDBChain<Visible, StrCIBlankLast<kLastName>, StrCIBlankLast<kFirstName>, StrCIBlankLast<kMiddleName>,
                     StrCIBlankLast<kSalutation>, RecordNumber>(a, b);
}
int QVDBPerson::CompareFirstNameLastName(void const* a, void const* b)
{
    // Neither visibility nor record number is tested, so two people with the same first and last
    // name compare equal.
    return QVDBChain<StrCIBlankLast<kFirstName>, StrCIBlankLast<kLastName>>(a, b);
}
int QVDBPerson::CompareLastNameFirstName(void const* a, void const* b)
{
    return QVDBChain<StrCIBlankLast<kLastName>, StrCIBlankLast<kFirstName>>(a, b);
}
int QVDBPerson::CompareGoesByNameLastName(void const* a, void const* b)
{
    return QVDBChain<StrCIBlankLast<kGoesByName>, StrCIBlankLast<kLastName>, StrCIBlankLast<kFirstName>,
                     RecordNumber>(a, b);
}
int QVDBPerson::CompareSalutation(void const* a, void const* b) { return QVDBChain<StrCIBlankLast<kSalutation>>(a, b); }
int QVDBPerson::CompareFirstName(void const* a, void const* b) { return QVDBChain<StrCIBlankLast<kFirstName>>(a, b); }
int QVDBPerson::CompareMiddleName(void const* a, void const* b) { return QVDBChain<StrCIBlankLast<kMiddleName>>(a, b); }
int QVDBPerson::CompareLastName(void const* a, void const* b) { return QVDBChain<StrCIBlankLast<kLastName>>(a, b); }
int QVDBPerson::CompareGoesByName(void const* a, void const* b) { return QVDBChain<StrCIBlankLast<kGoesByName>>(a, b); }
int QVDBPerson::ComparePartialLastName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kLastName>>(a, b);
}
int QVDBPerson::ComparePartialFirstName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kFirstName>>(a, b);
}
int QVDBPerson::ComparePartialGoesByName(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kGoesByName>>(a, b);
}

int QVDBPerson::CompareStringThenName(void const* a, void const* b, uint32_t slot)
{
    // Visibility must come before the text, or a hidden record with an early text would sort among
    // the visible ones.
    if (int const visible = Visible::Compare(a, b))
        return visible;
    if (int const text = XDBVariableRec::CompareStrCIBlankSortsLow(a, b, slot))
        return text;
    // Visibility is equal by now, so its second test in this chain ties and the last name decides
    // first.
    return CompareFullNameLastFirst(a, b);
}

QVDBPersonTable::QVDBPersonTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    // Runs inside the base constructor, before the constructor body of a derived table.
    RegisterIndexes();
}

QVDBPersonTable::~QVDBPersonTable() {}
