// The filtering routines: the tables whose records the privacy switches
// change on the way to the card (people, custom fields, grades, lockers,
// aggregates). Each runs under its link's gate and moves the job bar only.
// For now every one copies its records unchanged; a table's filter is a
// RecordFilter member handed to CopyRecords in place of nullptr.
#include "qvcarddataexchange.h"

void QVCardDataExchange::TransferStaffCustomFieldTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}

void QVCardDataExchange::TransferStaffTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}

void QVCardDataExchange::TransferGradesTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}

void QVCardDataExchange::TransferStudCustomFieldTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}

void QVCardDataExchange::TransferStudentLockerTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}

void QVCardDataExchange::TransferStudentTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}

void QVCardDataExchange::TransferStudAggrTableToCard(XDBTable* local, XDBTable* card)
{
    CopyRecords(local, card, nullptr);
}
