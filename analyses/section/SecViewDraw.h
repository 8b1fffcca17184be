// What both section analyses' view parts and renderers share: the program's status bar and
// critical mode, and the transparent model. Drawing is called with the view's GL context current.
#pragma once

class pmMetaDoc;
class vdStatusBar;

// The main frame's status bar; null without the program or its main frame.
vdStatusBar* SecStatusBar();
// Whether the program is in critical-regions mode (false without the program).
bool SecCriticalMode();

// The part's model drawn blended by its alpha (the model's transparency); nothing without a
// part or document.
void SecDrawTransparentModel(pmMetaDoc* part);
