/*
 * Runs a temporary point selector on the bound view for each pick and appends the leaf it reports,
 * so the list keeps pick order without duplicates.
 */
#include "plxMultiNodeSelector.h"

#include <algorithm>

#include "plxPointSelector.h"

bool plxMultiNodeSelector::Select(int x, int y, int drawMode, int mask) {
  plxPointSelector picker;
  picker.SetWindowForSelection(m_view);
  // A miss leaves the earlier selection as it was.
  if (!picker.Select(x, y, drawMode, mask)) return false;
  const plxSingleDataLeafNode* leaf = picker.GetSelectedNode();
  if (leaf && !IsSelected(leaf)) m_selected.push_back(leaf);
  return true;
}

const plxSingleDataLeafNode* plxMultiNodeSelector::GetSelectedNode(int index) const {
  if (index < 0 || index >= GetSelectionCount()) return nullptr;
  return m_selected[static_cast<size_t>(index)];
}

bool plxMultiNodeSelector::IsSelected(const plxSingleDataLeafNode* leaf) const {
  return std::find(m_selected.begin(), m_selected.end(), leaf) != m_selected.end();
}
