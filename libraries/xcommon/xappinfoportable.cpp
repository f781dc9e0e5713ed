// XAppInfo's identity, the same in the desktop and the handheld build: the
// identity fields, the build date and the rights notice. The desktop's
// xappinfo.cpp adds the data folder and the application log; the handheld's
// adds the build id.

#include "xappinfo.h"

#include <string>

// Created in this order at start-up.
XString XAppInfo::s_name;
XString XAppInfo::s_shortName;
XVersion XAppInfo::s_version;
XDateTime XAppInfo::s_buildDate;
XString XAppInfo::s_productID;
XString XAppInfo::s_copyright;
XFileSpec XAppInfo::s_appDataFolder;
uint32_t XAppInfo::s_appCreator = 0;

// From the compiler's date and time ("Jun 16 2011" and "08:36:16").
void XAppInfo::InitBuildDate()
{
    // The compiler pads a day below 10 with a space ("Dec  7 2026").
    std::string stamp = std::string(__DATE__) + " " + __TIME__;
    for (size_t at; (at = stamp.find("  ")) != std::string::npos;)
        stamp.replace(at, 2, " ");
    s_buildDate.FromString("MMM DD YYYY HH:NN:SS", stamp.c_str());
}

// "Copyright (c) <first year>[-<build year>]. All rights reserved."
void XAppInfo::InitCopyright(XString const& firstYear)
{
    XString buildYear = s_buildDate.ToString(XString("YYYY"));
    s_copyright = "Copyright (c) ";
    s_copyright += firstYear;
    if (buildYear.Length() != 0 && !(buildYear == firstYear)) {
        s_copyright += "-";
        s_copyright += buildYear;
    }
    s_copyright += ". All rights reserved.";
}
