#pragma once
// The three-way order the panes' comparators build on.

// -1, 0 or 1 as a orders before, with or after b by operator<.
template <typename T>
int PaneCompareValues(T const& a, T const& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
