#pragma once
// The viewer's list maker: the lists and calendar context that the
// application builds for an open school, one row per kind.

#include <cstdint>

class ViewerApp;
class XUIDataSource;

// Installed with SetSchoolListMaker by the program; null for a kind whose
// list is not made.
XUIDataSource* MakeSchoolList(ViewerApp& app, int32_t kind);
