/*
 * Both constructors and the destructor only pass through to XDBRecord, which holds the data.
 */
#include "xdbfixedrec.h"

XDBFixedRec::XDBFixedRec(XDBDatabase* database, uint32_t size)
    : XDBRecord(database, size)
{
}

XDBFixedRec::XDBFixedRec(XDBDatabase* database, uint32_t size, uint32_t idx, void* data)
    : XDBRecord(database, size, idx, data)
{
}

XDBFixedRec::~XDBFixedRec() = default;
