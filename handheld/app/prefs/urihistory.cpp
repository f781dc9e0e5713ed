// The history ring of page addresses kept with the suite preferences.

#include "suiteprefs.h"

#include <string>

#include "xuri.h"

namespace {

// Builds the value name of a slot, for example "URI 7" for 7. Reading and writing share it, so
// both reach the same value.
XString SlotName(int32_t n)
{
    XString name("URI ");
    name += std::to_string(n).c_str();
    return name;
}

// The slot after n in a ring of count slots.
int32_t NextSlot(int32_t n, int32_t count)
{
    // With 100 slots, 98 gives 99 and 99 gives 0.
    return n + 1 >= count ? 0 : n + 1;
}

}  // namespace

void SuitePrefs::ReadURI(int32_t n, XURI& address)
{
    // This also catches the -1 of an empty ring, which ReadCurrentURI passes on unchecked; the
    // address then keeps its content.
    if (n < 0 || n >= m_uriSlotCount.m_value)
        return;
    XString text;
    ReadString(SlotName(n).Get(), text);
    address.FromString(text.Get());
}

void SuitePrefs::WriteURI(int32_t n, XURI const& address)
{
    if (n < 0 || n >= m_uriSlotCount.m_value)
        return;
    WriteString(SlotName(n).Get(), address.ToString());
}

void SuitePrefs::PushURI(XURI const& address)
{
    int32_t const count = m_uriSlotCount.m_value;
    if (m_curURINth.m_value == -1) {
        m_curURINth.m_value = m_lastURINth.m_value = m_firstURINth.m_value = 0;
    } else {
        m_curURINth.m_value = NextSlot(m_curURINth.m_value, count);
        // Last moves to the new Cur before the test against First. Meeting First here means the
        // ring has no free slot left, so First gives up the oldest: from First 0 and Cur 99, Cur
        // becomes 0 and First 1.
        DropForwardURIs();
        if (m_curURINth.m_value == m_firstURINth.m_value)
            m_firstURINth.m_value = NextSlot(m_firstURINth.m_value, count);
    }
    WriteURI(m_curURINth.m_value, address);
}

bool SuitePrefs::CanGoBack() const
{
    return m_firstURINth.m_value != -1 && m_curURINth.m_value != -1 &&
           m_curURINth.m_value != m_firstURINth.m_value;
}

bool SuitePrefs::CanGoForward() const
{
    return m_lastURINth.m_value != -1 && m_curURINth.m_value != -1 &&
           m_curURINth.m_value != m_lastURINth.m_value;
}

bool SuitePrefs::StepBack()
{
    if (!CanGoBack())
        return false;
    // The reverse of NextSlot: slot 0 goes back to the last slot, 99 in a ring of 100.
    m_curURINth.m_value = m_curURINth.m_value == 0 ? m_uriSlotCount.m_value - 1 : m_curURINth.m_value - 1;
    return true;
}

bool SuitePrefs::StepForward()
{
    if (!CanGoForward())
        return false;
    m_curURINth.m_value = NextSlot(m_curURINth.m_value, m_uriSlotCount.m_value);
    return true;
}
