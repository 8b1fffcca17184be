// The program's main window, for dialogs that centre on it, disable it or ask it to close.
//
// The main window is the visible top-level QMainWindow (the first one when several exist), unless
// a lookup has been installed (the application installs its main frame; tests install their own).
// Free functions; user-interface thread only.
#pragma once

#include <functional>

class QWidget;

QWidget* vdFindMainWindow();
// Replaces the lookup; an empty function restores the default. Returns the previous one.
std::function<QWidget*()> vdSetMainWindowLookup(std::function<QWidget*()> lookup);
