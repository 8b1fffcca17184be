// vdPanelEnvironment: what the left-pane panels ask of the rest of the program, in one place.
//
// The panel stack shows itself as a page of the active child frame's left form view and sets the
// width of the frame's left column; the panels read the interface colours of the active 3-D
// view's CAD adapter, the view's print-preview state and the ColorBand options (interval count and
// colours). By default each question goes to the application (vdGetApp); tests replace the whole
// set with SetPanelEnvironment and answer in code. Every answer has a fallback when the
// application, the frame or the view is missing. User-interface thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "common/vdColorRef.h"

class QWidget;

struct vdPanelStackColors {
  vdColorRef background = 0xED9564;  // RGB(100, 149, 237)
  vdColorRef caption = 0xF5D7C8;     // RGB(200, 215, 245)
  vdColorRef text = 0x800000;        // RGB(0, 0, 128)
  int collapsedGlyphId = 0;          // bitmap ids; 0: the built-in glyph
  int expandedGlyphId = 0;
};

struct vdPanelEnvironment {
  // Adds the window as the left form view's page with the id and caption; false without one.
  std::function<bool(QWidget* window, int id, const QString& caption)> addLeftPaneTab;
  // Removes the page with the id from the form view that holds the window (not necessarily the
  // active frame's: a stack may be deleted while another document is active).
  std::function<void(QWidget* window, int id)> removeLeftPaneTab;
  // The left pane shows its panels view (splitter view 1) again.
  std::function<void()> showPanelsView;
  // The width of the active child frame's left column (the frame is laid out and repainted).
  std::function<void(int width)> setLeftColumnWidth;
  // The stack colours of the active 3-D view's adapter; false (colours unchanged) without one.
  std::function<bool(vdPanelStackColors* colors)> stackColors;
  std::function<bool()> isPrintPreview;
  // Whether the application's active view is (or, for the left form view, has) a 3-D view.
  std::function<bool()> hasActive3DView;
  // The ColorBand options: the interval count and one colour per interval.
  std::function<void(int* count, std::vector<vdColorRef>* colors)> bandSettings;
};

// The environment in use (the application's unless a test installed another).
const vdPanelEnvironment& vdGetPanelEnvironment();
// Installs an environment; members left empty keep the application's answer. Returns the
// previous one. An empty argument restores the application's.
vdPanelEnvironment vdSetPanelEnvironment(vdPanelEnvironment environment);
// The application's answers.
vdPanelEnvironment vdApplicationPanelEnvironment();

// The ColorBand options' count (held to 1..10) and colours (as many as the count; missing ones
// from the default ramp).
void vdGetBandDefaults(int* count, std::vector<vdColorRef>* colors);
