#pragma once
// The soft input panel, as the toolkit asks the shell for it.

// The shell reports the panel as shown.
bool XUISipIsOn();
// Asks the shell to raise the panel, or to lower it (a forced lowering when
// force is set).
void XUISipPreference(bool up, bool force);
