// XDBFixedRec: a record made only of 32-bit words of one fixed size, stored
// by XDBFixedRecTable. It adds nothing to XDBRecord; the record object owns
// its fixed data.
#pragma once

#include <cstdint>

#include "xdbrecord.h"

class XDBFixedRec : public XDBRecord {
public:
    // A blank record: number 0xFFFFFFFF, marked modified, every byte 0xFF.
    XDBFixedRec(XDBDatabase* database, uint32_t size);
    // A record over stored data; takes over the buffer (allocated with XMalloc).
    XDBFixedRec(XDBDatabase* database, uint32_t size, uint32_t idx, void* data);
    ~XDBFixedRec() override;
};
