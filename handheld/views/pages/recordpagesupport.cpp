/*
 * Keeps a combo choice as text, not position, and answers false for a null combo box.
 */
#include "recordpagesupport.h"

#include "registryprefs.h"
#include "xuicombobox.h"

bool TakeComboChoice(XUIComboBox* combo, StringPref& stored)
{
    if (combo == nullptr)
        return false;
    XString const text = combo->GetText(combo->GetSelection());
    if (text == stored)
        return false;
    stored = text;
    return true;
}
