// One direction of a scrolling control: what is shown, what is current and
// where the page moves.

#include "xuiscrollaxis.h"

#include "xuiscrollbar.h"

int32_t XUIScrollAxis::MaxPosition() const
{
    return count > page ? count - page : 0;
}

int32_t XUIScrollAxis::ClampPosition(int32_t p) const
{
    if (p < 0)
        return 0;
    int32_t const last = MaxPosition();
    return p > last ? last : p;
}

void XUIScrollAxis::Clear()
{
    count = 0;
    position = 0;
    page = 0;
    barNeeded = false;
}

bool XUIScrollAxis::IsVisible(int32_t item) const
{
    if (item < 0 || item >= Total())
        return false;
    return item < fixed || (item >= fixed + position && item < fixed + position + page);
}

bool XUIScrollAxis::IsCurrent(int32_t shown) const
{
    return current >= 0 && (shown < fixed ? shown : shown + position) == current;
}

int32_t XUIScrollAxis::ScrollToShow(int32_t item, bool keepMiddle) const
{
    if (item < fixed)
        return position;
    if (page >= count)
        return 0;
    int32_t const index = item - fixed;
    if (keepMiddle && current >= fixed && current - fixed - position == page / 2)
        return ClampPosition(index - page / 2);
    if (IsVisible(item))
        return position;
    // Not shown: before the page it becomes the first shown item, after it
    // the last (the same as comparing with a shown current item).
    if (index < position)
        return ClampPosition(index);
    return ClampPosition(index - page + 1);
}

int32_t XUIScrollAxis::PageDownTarget() const
{
    if (position + page >= count)
        return position;
    if (position + 2 * page > count)
        return ClampPosition(count - page);
    return ClampPosition(position + page);
}

int32_t XUIScrollAxis::PageUpTarget() const
{
    return ClampPosition(position - page);
}

void XUIScrollAxis::ClampCurrent()
{
    if (current < 0 || IsVisible(current))
        return;
    current = Total() > 0 ? 0 : -1;
}

void XUIScrollAxis::UpdateBar()
{
    if (scrollBar != nullptr)
        scrollBar->ShowNeeded(barNeeded);
}
