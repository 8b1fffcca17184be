// vdCadTarget: what a CAD-system adapter moves and redraws: the camera of one 3-D view, that
// view's redraw, the widget whose cursor the modes set, and the few questions the CAD moves ask
// of the view (its document's facet count, its clip state, the active analysis).
//
// A view binds itself as its adapter's target before every event and draw it hands over, so an
// adapter shared by several views always moves the view the user works in. Plain pointers and
// callbacks, not owned; valid while the bound view lives (the view rebinds or clears before it
// goes). Every callback may be empty: the moves then assume no facets, no clip and no analysis.
#pragma once

#include <QPoint>

#include <functional>

class IPlexaCamera;
class QWidget;

struct vdCadTarget {
  IPlexaCamera* camera = nullptr;
  std::function<void()> redraw;  // one frame at once (the view's RedrawScene with false)
  QWidget* widget = nullptr;     // cursor holder and client/screen mapping; may be null
  std::function<long long()> facetCount;  // facets of the view's document
  std::function<void()> clipRefresh;      // the view's UpdateClipPlane
  std::function<bool()> clipEnabled;      // a clip plane cuts the model now
  // The active analysis' view part: told a zoom rectangle (true when one was told), asked to
  // centre on a point (true when one handled it).
  std::function<bool(const QPoint&, const QPoint&)> areaSelected;
  std::function<bool(const QPoint&)> toolPick;

  long long FacetCount() const { return facetCount ? facetCount() : 0; }
  void Redraw() const {
    if (redraw) redraw();
  }
};
