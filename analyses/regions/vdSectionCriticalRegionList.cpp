#include "regions/vdSectionCriticalRegionList.h"

#include "regions/vdCriticalRegion.h"

void vdSectionCriticalRegionList::SaveFacetState() {
  m_states.reset();
  if (GetCount() == 0) return;
  m_states = std::make_unique<std::vector<vdCriticalRegionState>>(GetCount());
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->SaveState(&(*m_states)[i]);
}

void vdSectionCriticalRegionList::RestoreFacetState() {
  if (!m_states) return;
  // Regions deleted since the save have no state; regions added since keep theirs as they are.
  const int n = std::min(GetCount(), static_cast<int>(m_states->size()));
  for (int i = 0; i < n; ++i) GetAt(i)->RestoreState((*m_states)[i]);
  m_states.reset();
  // A region none of whose items the rebuilt section still has is gone with them.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (GetAt(i)->GetItemCount() == 0) DeleteAt(i);
}
