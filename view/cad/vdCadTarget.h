// vdCadTarget: what a CAD-system adapter moves and redraws: the camera of one 3-D view, that
// view's redraw, and the widget whose cursor the modes set.
//
// A view binds itself as its adapter's target before every event and draw it hands over, so an
// adapter shared by several views always moves the view the user works in. Plain pointers, not
// owned; valid while the bound view lives (the view rebinds or clears before it goes).
#pragma once

#include <functional>

class IPlexaCamera;
class QWidget;

struct vdCadTarget {
  IPlexaCamera* camera = nullptr;
  std::function<void()> redraw;  // one frame at once (the view's RedrawScene with false)
  QWidget* widget = nullptr;     // cursor holder and client/screen mapping; may be null
};
