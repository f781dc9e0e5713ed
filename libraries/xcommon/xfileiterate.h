// XFileIterate: lists the entries of one folder (no recursion) that match a
// mask of the form "*.*" (every entry, sub-folders included) or "*.QDE" (files
// whose extension is QDE in any case; folders have no extension). Each entry
// is handed to the caller as an XFileSpec: a file is the folder's path plus
// its name, a sub-folder additionally ends with "/".
//
// The listing is read when First is called and comes back sorted by name in
// byte order, so it is the same on every run (the packer and the importer
// work in this order). Symbolic links are listed as files and never entered.
// Entries whose path would pass the 512-character limit are skipped.
//
// The listing logic that does not touch the system is shared by both builds
// (xfileiterateportable.cpp).
//
// The handheld build lists in the system's order through its directory
// search: the mask is the system's wildcard pattern, sub-folders come back
// only with flag 0x10 and never when their name begins with ".", a missing
// folder gives no entry, and First/Next fill the system's attribute bits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xfilespec.h"
#include "xstring.h"

class XFileIterate {
public:
    XFileIterate(XFileSpec const& folder, XString const& mask, uint32_t flags);
    XFileIterate(XFileIterate const& other);
    XFileIterate& operator=(XFileIterate const& other);
    ~XFileIterate();

    // Restarts the listing and gives the first matching entry; false when
    // there is none. Throws "ToFSRef:FSPathMakeRef error %s" for a folder
    // that does not exist. The attributes are not filled here.
    bool First(XFileSpec& entry, uint32_t* attributes);
    bool Next(XFileSpec& entry, uint32_t* attributes);

    uint32_t Count();
    // Sum of the matching entries' 32-bit sizes.
    uint32_t Size();
    // Sum of the matching entries' line counts.
    uint32_t LineCount();

    void Path(XFileSpec const& folder);
    // Replaces the folder and takes the text as the filter as it stands.
    void SearchParams(XFileSpec const& folder, XString const& filter);
    void Close();

private:
    bool FindNext(XFileSpec& entry);
    // Hands each matching entry to visit (Count, Size, LineCount): the
    // desktop walks a copy, so this listing keeps its place; the handheld
    // walks its own search.
    void ForEachEntry(std::function<void(XFileSpec const&)> const& visit);

    XFileSpec m_folder;
    XString m_filter;
    XString m_pattern;
    uint32_t m_flags;
    bool m_matchAll;
    bool m_open;
    std::vector<std::string> m_names;  // sorted; folders end with "/"
    size_t m_index;
#ifdef X_HANDHELD
    bool Deliver(void* found, XFileSpec& entry, uint32_t* attributes);
    void* m_search = nullptr;  // the system's directory search while one runs
#endif
};
