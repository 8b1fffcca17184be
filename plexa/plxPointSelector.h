// Picks the model point under a window pixel in a view's scene.
//
// Bound to one view (not owned) with SetWindowForSelection; each Select replaces the previous
// result. Picking is arithmetic on the scene (a ray through the pixel against the facets, or in
// point mode the nearest drawn vertex), honouring the clip planes of the view's last frame, so
// it needs no GL context. User-interface thread only.
#pragma once

class IPlexaView;
class plxSingleDataLeafNode;

class plxPointSelector {
 public:
  plxPointSelector() = default;

  void SetWindowForSelection(IPlexaView* view) { m_view = view; }
  IPlexaView* GetWindowForSelection() const { return m_view; }

  // x, y: client pixels (y downwards); drawMode: the view's EnumPlexaDrawWhat; mask: what may
  // be hit, 0 nothing, any other value the scene's leaves (255 everything). True when a point
  // was picked.
  bool Select(int x, int y, int drawMode, int mask);
  // 0 and the point (model units) when the last Select picked one; 1 otherwise.
  int GetSelectionModelPoint(float* point) const;
  // The leaf and facet of the last pick (null, -1 when none).
  const plxSingleDataLeafNode* GetSelectedNode() const { return m_picked ? m_leaf : nullptr; }
  int GetSelectedFacet() const { return m_picked ? m_facet : -1; }
  void Clear() { m_picked = false; }

 private:
  IPlexaView* m_view = nullptr;
  bool m_picked = false;
  double m_point[3] = {0, 0, 0};
  const plxSingleDataLeafNode* m_leaf = nullptr;
  int m_facet = -1;
};
