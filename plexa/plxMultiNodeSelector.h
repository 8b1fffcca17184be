// A set of selected leaves of a view's scene, grown by picking.
//
// Bound once to a view (not owned). Holds plain pointers to leaves of the view's scene: clear
// the selection before the scene's nodes are deleted. User-interface thread only.
#pragma once

#include <vector>

class IPlexaView;
class plxSingleDataLeafNode;

class plxMultiNodeSelector {
 public:
  plxMultiNodeSelector() = default;

  void SetWindowForSelection(IPlexaView* view) { m_view = view; }
  // Adds the leaf under the client pixel (see plxPointSelector::Select); true when one was hit.
  // A leaf already selected stays selected once.
  bool Select(int x, int y, int drawMode, int mask);
  void ClearSelection() { m_selected.clear(); }
  int GetSelectionCount() const { return static_cast<int>(m_selected.size()); }
  const plxSingleDataLeafNode* GetSelectedNode(int index) const;
  bool IsSelected(const plxSingleDataLeafNode* leaf) const;

 private:
  IPlexaView* m_view = nullptr;
  std::vector<const plxSingleDataLeafNode*> m_selected;
};
