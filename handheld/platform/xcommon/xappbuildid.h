#pragma once
// The handheld application's build id: "HSL_" followed by
// XAppInfo::s_shortName, set by XAppInfo::Init; the main window's class is
// registered under it.

#include "xstring.h"

XString const& XAppInfoBuildID();
