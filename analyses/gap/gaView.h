// gaView: the gap analysis' part of one 3-D view. It hands the view's passes to its gaRenderer:
// the overlay pass draws everything (the scene pass draws nothing while the tool runs), a probe
// click picks the reference facet under the cursor, and the transparency panel's opacities reach
// the surfaces without a rebuild.
//
// Ownership: owned by its gaDoc; owns the renderer. User-interface thread only.
#pragma once

#include <memory>

#include "framework/pmMetaView.h"

class gaDoc;
class gaRenderer;

class gaView : public pmMetaView {
 public:
  gaView(gaDoc* doc, CTarvixView* view);
  ~gaView() override;

  void DrawOverlay() override;
  void OnProbe(const QPoint& point) override;
  void DrawScene() override {}
  void SetSurfaceOpacity(float referenceOpacity, float compareOpacity) override;
  void SetCurrentRegion(rwtklFacet* facet) override;
  void UseSelectedRegion() override;
  void ShowRegion(rwtklFacet* facet, const double* box) override;

  void Rebuild(bool reload);
  gaRenderer* GetRenderer() const { return m_renderer.get(); }

 private:
  std::unique_ptr<gaRenderer> m_renderer;
};
