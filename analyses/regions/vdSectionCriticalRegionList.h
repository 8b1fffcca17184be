// vdSectionCriticalRegionList: what the two section lists share: the saved region states that
// carry the regions over a rebuild of the section, and the plain drawing (no GL state of its
// own: the section renderer draws the items).
#pragma once

#include <memory>
#include <vector>

#include "regions/vdCriticalRegionList.h"
#include "regions/vdCriticalRegionState.h"

class vdSectionCriticalRegionList : public vdCriticalRegionList {
 public:
  void Draw() override { DrawPlain(false); }
  void DrawForPicking() override { DrawPlain(true); }
  // One state per region, in order (any older states dropped).
  void SaveFacetState() override;
  // Binds every region to the rebuilt section from its state (items the section no longer has
  // are left out, and a region left without items is deleted), then drops the states. Nothing
  // without saved states.
  void RestoreFacetState() override;
  bool HasSavedStates() const { return m_states != nullptr; }

 protected:
  using vdCriticalRegionList::vdCriticalRegionList;

 private:
  std::unique_ptr<std::vector<vdCriticalRegionState>> m_states;
};
