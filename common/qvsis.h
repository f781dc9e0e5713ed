// QVSIS: one student information system of the SIS catalogue "QVSIS.xml"
// (root "QVSISFile", one "QVSIS" element per entry), with the current
// version of its export tool and where to download it. The entry whose ID
// is exactly "OTHER" stands for any SIS not in the catalogue. A catalogue
// is an XVector of owned QVSIS pointers; lookups by ID and name are
// QVProduct's.
//
// Attribute values are written with XML character references
// (XXMLFile::EncodeChars) and read back with DecodeChars, so every value
// round-trips.
#pragma once

#include "qvproduct.h"
#include "xstring.h"
#include "xvector.h"

class XFileSpec;
class XXMLFile;

extern char const* const kSISFileElementName;  // "QVSISFile"
extern char const* const kSISElementName;      // "QVSIS"
extern char const* const kSISAttr_ID;
extern char const* const kSISAttr_Name;
extern char const* const kSISAttr_Version;
extern char const* const kSISAttr_DownloadURL;
extern char const* const kSISAttr_DownloadFolderName;
extern char const* const kSISAttr_DownloadFileName;
extern char const* const kSISAttr_SplashText;
extern char const* const kSISAttr_NeedSchoolNumber;

class QVSIS : public QVProduct {
public:
    QVSIS();
    ~QVSIS();

    // One "QVSIS" element with its eight attributes, closed as an empty element.
    void ToXMLFile(XXMLFile& file);
    // The current element's attributes in any order; unknown ones are skipped.
    void FromXMLFile(XXMLFile& file);

    // Empties the list, then reads every "QVSIS" element of a file whose root
    // is "QVSISFile"; any other file leaves the list empty. An error opening
    // the file is thrown.
    static void LoadFromFile(XVector& list, XFileSpec const& file);
    static void SaveToFile(XVector const& list, XFileSpec const& file);
    static void DeleteAll(XVector& list);
    // 0 when both have the same Other flag, else -1 when the first is Other.
    static int CompareOther(void const* a, void const* b);
    // The first entry marked Other, or null.
    static QVSIS* FindOther(XVector& list);
    // Appends one entry; the download address is kept as its path.
    static void LoadDefault(XVector& list, char const* id, char const* name, char const* version, char const* url,
                            char const* folder, char const* file, char const* splash, bool needSchoolNumber);
    // Empties the list and appends the 51 built-in rows, the Other row last.
    static void LoadDefaults(XVector& list);
    // Appends the Other row when the list has no Other entry.
    static void EnsureOther(XVector& list);

    bool Other;
    bool NeedSchoolNumber;
    XString SplashText;
};
