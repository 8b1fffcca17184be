// gaRenderer: the gap analysis in one 3-D view: the reference part coloured by its gap on an
// in-range and an out-of-range surface, the compare part grey and translucent, the probe of the
// picked reference facet (a translucent sphere of the gap's radius, the compare facet it touches,
// the point and its value) and the pick of reference facets under the mouse.
//
// The surfaces (gaSurfaces) are rebuilt only when the results or the band change; Rebuild(true)
// also re-reads the result range and the compare part. SetOpacity changes alphas only. Drawing
// and picking need the view's GL context current. A facet without a value shows no probe.
//
// Ownership: owned by its gaView. User-interface thread only.
#pragma once

#include <QPoint>
#include <memory>

#include "gap/gaSurfaces.h"
#include "vdRenderer.h"

class gaDoc;
class gaView;
class rwtklColorMap;
class rwtklFacet;
class rwtklLibFacet;

class gaRenderer : public vdRenderer {
 public:
  gaRenderer(gaDoc* doc, gaView* view);
  ~gaRenderer() override;

  void DrawOverlay() override;
  void Rebuild(bool reload);
  void SetOpacity(double reference, double compare);
  void ProbeAt(const QPoint& point);
  void SetCurrentFacet(rwtklFacet* facet);
  void UseSelectedRegion();

  int GetCurrentId() const { return m_currentId; }
  rwtklLibFacet* GetCurrentFacet() const { return m_current; }
  const gaSurfaceSet& GetSurfaces() const { return m_surfaces; }
  // The label text of the current facet: "%4.*f <unit>", empty for a facet without value.
  QString GetLabelText() const;

 private:
  void UpdateColorMap();
  void DrawSurfaces(const gaTriangleArray* const* surfaces, int count);
  void DrawProbe();
  void DrawLabel();
  void PickFacet();

  gaDoc* m_doc;
  gaView* m_view;
  std::unique_ptr<rwtklColorMap> m_map;
  QPoint m_pick;
  int m_currentId = -1;
  rwtklLibFacet* m_current = nullptr;
  gaSurfaceSet m_surfaces;
};
