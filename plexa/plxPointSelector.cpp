/*
 * Turns a window pixel into a stored model point by syncing the view's camera with the scene and
 * letting it pick.
 */
#include "plxPointSelector.h"

#include "IPlexaScene.h"
#include "plxView.h"

bool plxPointSelector::Select(int x, int y, int drawMode, int mask) {
  // Dropping the old pick first makes every early return below read as "nothing picked" in the
  // getters.
  m_picked = false;
  auto* view = dynamic_cast<plxView*>(m_view);
  if (!view || mask == 0) return false;
  view->GetCamera();  // brings the camera up to date with the scene
  plxSceneHit hit;
  if (!view->GetPlxCamera()->PickNode(x, y, drawMode, &hit)) return false;
  for (int i = 0; i < 3; ++i) m_point[i] = hit.point[i];
  m_leaf = hit.leaf;
  m_facet = hit.facet;
  m_picked = true;
  return true;
}

int plxPointSelector::GetSelectionModelPoint(float* point) const {
  if (!m_picked) return 1;
  if (point)
    for (int i = 0; i < 3; ++i) point[i] = static_cast<float>(m_point[i]);
  return 0;
}
