/*
 * Converts product entries to and from XML attributes, finds them in a list and builds the default
 * catalogue. Reading and writing share one table of attribute names, which keeps the two in step.
 * Walking the file and freeing the entries is left to QVCatalogueList<QVProduct>, which gets the
 * element names from here.
 */
#include "qvproduct.h"
#include "qvcataloguelist.h"

#include "qvconnectappinfo.h"
#include "xfilespec.h"
#include "xxmlfile.h"

namespace {

char const kFileElement[] = "QVProductFile";
char const kElement[] = "QVProduct";

// The attributes in the order they are written.
enum Attr { kID, kName, kVersion, kDownloadURL, kDownloadFolderName, kDownloadFileName, kUserGuideFileName, kCount };
// Indexed by Attr, so the order must match the enum, as must the values in ToXMLFile. A new
// attribute needs an entry in all three and a branch in FromXMLFile; a name left out here would
// become a null pointer.
char const* const kAttrNames[kCount] = {"ID",           "Name",           "Version",          "DownloadURL",
                                        "DownloadFolderName", "DownloadFileName", "UserGuideFileName"};

}  // namespace

XURL QVProduct::JoinWebSite(XString const& path) {
    XString address(QVConnectAppInfo::WebSite());
    // Both "/updates/" and "updates/" thus give the same address, provided the web site itself has
    // no slash at its end.
    if (path.Get()[0] != '/') address += "/";
    address += path;
    return XURL(address);
}

void QVProduct::ToXMLFile(XXMLFile& file) {
    // Only the path of DownloadURL is kept, so an address on another site comes back under the
    // maker's site when read.
    XString const values[kCount] = {ID,         Name,           Version.ToString(4), DownloadURL.Path(),
                                    DownloadFolderName, DownloadFileName, UserGuideFileName};
    file.WriteElementStart(XString(kElement));
    for (int i = 0; i < kCount; ++i) file.WriteElementAttribute(XString(kAttrNames[i]), values[i]);
    file.WriteElementDeclarationEnd(true);
}

void QVProduct::FromXMLFile(XXMLFile& file) {
    XString name;
    XString value;
    // An attribute missing from the element leaves its member unchanged, so a full reset needs a
    // new QVProduct.
    while (file.ReadElementAttribute(name, value)) {
        if (name == kAttrNames[kID])
            ID = value;
        else if (name == kAttrNames[kName])
            Name = value;
        else if (name == kAttrNames[kVersion])
            Version = XVersion(value.Get());
        else if (name == kAttrNames[kDownloadURL])
            DownloadURL = JoinWebSite(value);
        else if (name == kAttrNames[kDownloadFolderName])
            DownloadFolderName = value;
        else if (name == kAttrNames[kDownloadFileName])
            DownloadFileName = value;
        else if (name == kAttrNames[kUserGuideFileName])
            UserGuideFileName = value;
    }
}

void QVProduct::LoadFromFile(XVector& list, XFileSpec const& file) {
    QVCatalogueList<QVProduct>::Load(list, file, kFileElement, kElement);
}

void QVProduct::SaveToFile(XVector const& list, XFileSpec const& file) {
    // ToXMLFile writes the entry's element name itself, so only the root name is passed.
    QVCatalogueList<QVProduct>::Save(list, file, kFileElement);
}

void QVProduct::DeleteAll(XVector& list) {
    QVCatalogueList<QVProduct>::DeleteAll(list);
}

int QVProduct::CompareID(void const* a, void const* b) {
    return static_cast<QVProduct const*>(a)->ID.Compare(static_cast<QVProduct const*>(b)->ID);
}

int QVProduct::CompareName(void const* a, void const* b) {
    return static_cast<QVProduct const*>(a)->Name.Compare(static_cast<QVProduct const*>(b)->Name);
}

namespace {

// The first entry whose key field equals the key's, by the compare function.
QVProduct* FindFirst(XVector const& list, QVProduct const& key, XVectorCompareFunc compare) {
    // The scan is linear because lists need not be sorted: LoadDefault simply appends. With
    // duplicates the earliest entry in the list wins.
    for (uint32_t i = 0; i < list.Count(); ++i) {
        QVProduct* product = static_cast<QVProduct*>(list.Get(i));
        if (product != nullptr && compare(product, &key) == 0) return product;
    }
    return nullptr;
}

}  // namespace

QVProduct* QVProduct::FindByID(XVector const& list, XString const& id) {
    // The key is a blank product with only ID set, which is enough because CompareID reads no
    // other field.
    QVProduct key;
    key.ID = id;
    return FindFirst(list, key, CompareID);
}

QVProduct* QVProduct::FindByName(XVector const& list, XString const& name) {
    QVProduct key;
    key.Name = name;
    return FindFirst(list, key, CompareName);
}

void QVProduct::LoadDefault(XVector& list, char const* id, char const* name, char const* version, char const* url,
                            char const* folder, char const* file, char const* guide) {
    QVProduct* product = new QVProduct;
    // The list holds the entry before its fields are filled, so if an assignment throws, DeleteAll
    // can still free it.
    list.Append(product);
    product->ID = id;
    product->Name = name;
    product->Version = XVersion(version);
    // The address is taken whole here, unlike in FromXMLFile, which passes it through JoinWebSite.
    product->DownloadURL = XURL(XString(url));
    product->DownloadFolderName = folder;
    product->DownloadFileName = file;
    product->UserGuideFileName = guide;
}

void QVProduct::LoadDefaults(XVector& list) {
    // Emptying first keeps a repeated call from listing both editions twice.
    DeleteAll(list);
    XString const version = QVConnectAppInfo::s_version.ToString(4);
    XString const folder = XString("release/") + QVConnectAppInfo::s_version.ToString(3);
    XString const page = QVConnectAppInfo::WebSite() + "/updates/";
    XString const macFile = XString("QuorvelDaruvaz-") + version + ".dmg";
    XString const winFile = XString("QuorvelDaruvaz-") + version + ".msi";
    // The pointers from Get refer to the local strings above, which must therefore outlive both
    // calls.
    LoadDefault(list, "QVCONMAC", "Quorvel Daruvaz for Mac OS X", version.Get(), page.Get(), folder.Get(),
                macFile.Get(), "Quorvel Daruvaz User Guide.pdf");
    LoadDefault(list, "QVCONWIN", "Quorvel Daruvaz for Windows", version.Get(), page.Get(), folder.Get(),
                winFile.Get(), "Quorvel Daruvaz User Guide.pdf");
}
