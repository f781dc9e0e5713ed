// Imported-file records (IFIL, UFIL), the change tests that decide whether a
// school needs a full import or its update files, and the ordered list of
// update files to apply.
#include "qvuniversalimport.h"

QVUniversalImport::QVUpdateFile::QVUpdateFile(XDateTime const& stamp, XFileSpec const& spec)
    : Stamp(stamp), Spec(spec)
{
}

QVUniversalImport::QVUpdateFile::~QVUpdateFile() {}

QVUniversalImport::QVUpdateFileArray::QVUpdateFileArray() : XVector(5, Compare) {}

QVUniversalImport::QVUpdateFileArray::~QVUpdateFileArray() {}

void QVUniversalImport::QVUpdateFileArray::DeleteAll()
{
    for (uint32_t i = 0; i < Count(); ++i)
        delete Get(i);
    RemoveAll();
}

int QVUniversalImport::QVUpdateFileArray::Compare(void const* a, void const* b)
{
    return static_cast<QVUpdateFile const*>(a)->Stamp.Compare(
        static_cast<QVUpdateFile const*>(b)->Stamp);
}
