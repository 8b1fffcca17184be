// vdICriticalRegionList: the critical regions of one analysis, as the critical-regions panel,
// its list control, the exchange file, the report and the critical-thickness export see them.
//
// Every analysis with critical regions owns one list of its vdAnalysisKind, made with
// vdCreateCriticalRegionList and kept for the whole run. A detection pass (FindBelow,
// FindAbove, FindBetween) finds the result items that pass the cut-off, grows them into
// connected regions, names them "Area." and a number continuing those already listed, computes
// their extremes and sorts the list; KeepLargerThan drops the small ones. The list owns its
// regions; the marked region is the one drawn highlighted after the others.
//
// Deleting a region through Clear, KeepLargerThan or a merge also clears the mark when it was
// that region and tells the observer, so the list control can forget a blinking region.
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "regions/vdAnalysisKind.h"

class rwtklEdge;
class rwtklEntity;
class rwtklLibFacet;
class vdCriticalRegion;
struct vdCriticalRegionRecord;

// A Section 2D candidate: a loop edge with its loop (-1 outer), section face and body indices.
struct vdSec2DCandidate {
  rwtklEdge* edge = nullptr;
  int loop = -1;
  int face = -1;
  int body = -1;
};

// A Section Thickness candidate: a section facet with its section face and body indices.
struct vdSec3DCandidate {
  rwtklLibFacet* facet = nullptr;
  int face = -1;
  int body = -1;
};

// Told before a region of the list is deleted.
class vdIRegionListObserver {
 public:
  virtual ~vdIRegionListObserver() = default;
  virtual void OnRegionDeleted(vdCriticalRegion* region) = 0;
};

// What the in-place edit rule says of a new cell text.
enum class vdRegionTextCheck {
  Accepted,
  Empty,        // string 136 "Please enter valid name"
  NameExists,   // the text, a blank and string 134 "already exists. Please enter different name."
};

// The list control's column of region names; only its texts are names.
inline constexpr int vdRegionNameColumn = 0;

class vdICriticalRegionList {
 public:
  virtual ~vdICriticalRegionList() = default;

  // Ascending by the program-wide sort key (vdGetRegionSortKey).
  virtual void Sort() = 0;
  // Deletes every region (the mark too, when it is one of them).
  virtual void Clear() = 0;
  virtual int GetCount() const = 0;
  // 0 .. GetCount() - 1; no range check.
  virtual vdCriticalRegion* GetAt(int index) const = 0;
  // The marked region (null clears the mark).
  virtual void SetMarker(vdCriticalRegion* region) = 0;
  virtual void RefreshView() = 0;
  virtual void Reverse() = 0;
  // Detection: v < cutOff - t, v > cutOff + t, low + t < v < high - t, with t the display
  // tolerance, so that a value displayed equal to the cut-off is not taken.
  virtual void FindBelow(float cutOff) = 0;
  virtual void FindAbove(float cutOff) = 0;
  virtual void FindBetween(float low, float high) = 0;
  // Deletes every region whose area is smaller than area - t; the others keep their order.
  virtual void KeepLargerThan(double area) = 0;
  // The region kinds' creation; null from the lists of other kinds. The caller owns the region.
  virtual vdCriticalRegion* CreateSec2DRegion(const std::string& name, const vdSec2DCandidate& candidate) = 0;
  virtual vdCriticalRegion* CreateSec3DRegion(const std::string& name, const vdSec3DCandidate& candidate) = 0;
  virtual vdCriticalRegion* CreateRegion(const std::string& name) = 0;
  virtual void SetAlpha(float alpha) = 0;
  // Appends the region; the list owns it from now on.
  virtual void Append(vdCriticalRegion* region) = 0;
  virtual bool IsAnySelected() const = 0;
  // The extreme item of the first selected region; null when none is selected.
  virtual rwtklEntity* GetSelectedFacet() const = 0;
  virtual void DrawForPicking() = 0;
  virtual void Draw() = 0;
  // Section lists: save every region's place before the section is rebuilt, bind them again
  // afterwards. The other lists do nothing.
  virtual void SaveFacetState() = 0;
  virtual void RestoreFacetState() = 0;

  // ---- used by the panel, the list control and the exchange file --------------------------
  virtual vdAnalysisKind GetKind() const = 0;
  virtual vdCriticalRegion* GetMarker() const = 0;
  // The index of the first region with exactly this name; -1 none.
  virtual int FindByName(const std::string& name) const = 0;
  // The in-place edit rule of the list control: for the "Region" column, an empty text is
  // refused, and so is the name of any other region of the list (whatever rows a status filter
  // shows); texts of other columns are accepted.
  virtual vdRegionTextCheck CheckNewText(const vdCriticalRegion* region, int column, const std::string& text) const = 0;
  // Exchange records of every region, in list order.
  virtual std::vector<vdCriticalRegionRecord> ExportRegions() const = 0;
  // Appends one region per record, found again in the host's session; regions none of whose
  // items can be found are dropped. Answers the number of regions appended.
  virtual int ImportRegions(const std::vector<vdCriticalRegionRecord>& records) = 0;
  // Not owned; null removes it.
  virtual void SetObserver(vdIRegionListObserver* observer) = 0;
};

// The program-wide sort key of the region lists: 0 name, 1 minimum, 2 maximum, 3 area, -1 none
// (any value other than 0..3 makes all regions compare equal). 1 at start.
int vdGetRegionSortKey();
void vdSetRegionSortKey(int key);

class vdIRegionHost;

// Creates the list of kind 0 to 3 into *list (with the host, not owned, may be null); any other
// kind leaves *list unchanged.
void vdCreateCriticalRegionList(vdICriticalRegionList** list, int kind, vdIRegionHost* host = nullptr);
// Deletes the list of kind 0 to 3 and sets *list to null; other kinds do nothing.
void vdDeleteCriticalRegionList(vdICriticalRegionList** list, int kind);
