// The store routine of student and staff contacts: the contact of the
// owner (the retained student or staff member) with the line's contact key
// is found or created, its flags, type, relationship and call order are
// set, and every other column goes to the fields all persons share.
#include <memory>

#include "ilog.h"
#include "qvdbaddress.h"
#include "qvdbcontact.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvimportstore.h"
#include "xdbcustomfield.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"

// The id of the key column alone decides the owner: 172 means a student, anything else staff. The
// choice is left in the members PersonTable, AddressTable, CustomTable and CustomDefTable, because
// StoreCustomField reads its context from members and not from arguments. They must therefore be
// set before the column loop starts.
void QVUniversalImport::StoreContactFields()
{
    using namespace QVImportStore;
    bool const ofStudent = KeyField->FieldDef->ID == 172;
    XString const ownerKey = KeyField->GetFullValue();
    if (ownerKey.Length() == 0) {
        Log->InfoF("%sBlank %s key used, line not stored.", FileLocation(), ofStudent ? "student" : "staff");
        return;
    }
    // Proper casing comes before the lookup, so MOTHER on one line and Mother on a later one reach
    // the same contact. Without a contact key column the lookup runs with an empty key.
    XString const key = ContactField != nullptr ? CaseAsProperName(ContactField->GetFullValue()) : XString();

    ClearPendingCustomField();
    LicPlateTable = nullptr;
    FullNameStored = false;
    // The slots are members and outlast a line. The loop takes them by reference so that the slot
    // itself becomes null, not a copy, and nothing is deleted twice.
    for (XDBRecord*& address : PendingAddresses) {
        delete address;
        address = nullptr;
    }
    CustomDefTable = SchoolDB->m_CDEF;
    uint32_t owner;
    if (ofStudent) {
        GetRetainedStudent(ownerKey);
        owner = RetainedStudent->GetRecordIdx();
        PersonTable = SchoolDB->m_STUD_CONT;
        AddressTable = SchoolDB->m_STUD_CONT_ADDR;
        CustomTable = SchoolDB->m_STUD_CONT_CUST;
    } else {
        GetRetainedStaff(ownerKey);
        owner = RetainedStaff->GetRecordIdx();
        PersonTable = SchoolDB->m_STAF_CONT;
        AddressTable = SchoolDB->m_STAF_CONT_ADDR;
        CustomTable = SchoolDB->m_STAF_CONT_CUST;
    }

    auto* contacts = static_cast<QVDBContactTable*>(PersonTable);
    std::unique_ptr<QVDBContact> contact(contacts->FindOrNewByOwnerAdminKey(owner, key));
    contact->SetDefinedExplicit();
    MarkRecordRead(contacts, contact.get());
    // A new contact is stored at once: its addresses and custom fields need its index.
    PutIfNew(contacts, contact.get());

    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        XString const value = field->GetFullValue();
        switch (field->FieldDef->ID) {
        // Keys are skipped here so that they do not reach StorePersonField as ordinary data; 172
        // has already served to find the owner.
        case 172:
        case 173:
        case 174:
            break;
        case 181:
            contact->PutRelationship(CaseAsProperName(value));
            // The relationship doubles as the type only when the header has no type column.
            // Otherwise the result would depend on which of the two columns came last.
            if (ContactTypeField == nullptr)
                contact->PutConTypeIdx(GetConTypeIdx(value));
            break;
        case 213:
            if (ValueIsTrue(value)) {
                contact->SetPickupAuthorized();
                contact->SetPickupKnown();
            } else if (ValueIsFalse(value)) {
                contact->ClearPickupAuthorized();
                contact->SetPickupKnown();
            } else {
                // The answer is unknown, so only the known flag is cleared; an authorisation
                // stored by an earlier line stays in the record.
                contact->ClearPickupKnown();
            }
            break;
        case 219:
            contact->PutConTypeIdx(GetConTypeIdx(value));
            break;
        case 220:
            contact->PutLivesWith(ValueIsTrue(value));
            break;
        case 221:
            contact->PutHasCustody(ValueIsTrue(value));
            break;
        case 222:
            contact->PutIsEmergency(ValueIsTrue(value));
            break;
        case 223:
            // A blank order is stored as 0xFFFFFFFF, which keeps it apart from a real order such
            // as 2.
            contact->PutCallOrder(ReadUInt32(value, 0xFFFFFFFF));
            break;
        case 224:
            contact->PutDontContact(ValueIsTrue(value));
            break;
        default:
            StorePersonField(contact.get(), field);
            break;
        }
    }

    ClearPendingCustomField();
    PutAddresses();
    // The put above covered only a new contact as it was before the loop; this one saves what the
    // columns changed.
    PutRecord(contacts, contact.get());
}
