// QVCatalogueList: reading, writing and freeing a catalogue file's list of
// entries ("QVProduct.xml", "QVSIS.xml", "QVVendor.xml"). Each file is a root
// element holding one element per entry; T reads and writes one entry
// (FromXMLFile, ToXMLFile). The list owns its entries: Load and DeleteAll
// free what it held before.
#pragma once

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"
#include "xxmlfile.h"

template <class T>
struct QVCatalogueList {
    static void DeleteAll(XVector& list)
    {
        for (uint32_t i = 0; i < list.Count(); ++i) delete static_cast<T*>(list.Get(i));
        list.RemoveAll();
    }

    // Empties the list, then appends an entry per element named element of
    // the file; a missing file or another root leaves the list empty.
    static void Load(XVector& list, XFileSpec const& file, char const* root, char const* element)
    {
        DeleteAll(list);
        XXMLFile xml;
        if (!xml.ReadFile(file, XString(root))) return;
        XString name;
        while (xml.ReadElement(name)) {
            if (name == element) {
                T* entry = new T;
                list.Append(entry);
                entry->FromXMLFile(xml);
            }
            xml.EndElementRead();
        }
        xml.EndFileRead();
    }

    // Writes the root without an XML declaration and every non-null entry.
    static void Save(XVector const& list, XFileSpec const& file, char const* root)
    {
        XXMLFile xml;
        xml.WriteFile(file, XString(root), false);
        for (uint32_t i = 0; i < list.Count(); ++i) {
            T* entry = static_cast<T*>(list.Get(i));
            if (entry != nullptr) entry->ToXMLFile(xml);
        }
        xml.EndFileWrite(XString(root));
    }
};
