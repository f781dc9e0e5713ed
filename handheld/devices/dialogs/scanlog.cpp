// The scan results of one scanner.

#include "scanlog.h"

// Newest results enter at the front and the back one is dropped past the limit, with Rebuild
// called last, on the final list.
void ScanLog::AddResult(char const* title, XString const& value)
{
    AboutLine line;
    line.title = title;
    line.value = value;
    m_lines.insert(m_lines.begin(), line);
    if (m_lines.size() > size_t(kCapacity))
        m_lines.pop_back();
    Rebuild();
}

char const* EmptyScanLogText(bool hint)
{
    return hint ? "Scanned codes will show up here." : "";
}
