// vdCriticalRegionList: the base of the four region lists. Keeps the regions (owned, in display
// order) and the marked region, and does everything that does not depend on the kind: sorting,
// deleting, area filter, alpha, selection queries, the name rule, the exchange records, and the
// detection road (collect candidates, grow regions, extremes, sort) whose candidates, region
// kind and merging the concrete lists supply.
//
// Candidates are marked in the items themselves with kCandidateMark (facets: the exclusion
// mark; section edges: the edge id) so that growth needs no lookup set; after a pass every
// candidate's mark is 0 again. Ownership: owns its regions; the host and observer are not owned.
// User-interface thread only.
#pragma once

#include <functional>
#include <vector>

#include "regions/vdICriticalRegionList.h"

class vdIRegionHost;

class vdCriticalRegionList : public vdICriticalRegionList {
 public:
  static constexpr int kCandidateMark = 99745;

  ~vdCriticalRegionList() override;
  vdCriticalRegionList(const vdCriticalRegionList&) = delete;
  vdCriticalRegionList& operator=(const vdCriticalRegionList&) = delete;

  void Sort() override;
  void Clear() override;
  int GetCount() const override { return static_cast<int>(m_regions.size()); }
  vdCriticalRegion* GetAt(int index) const override { return m_regions[index]; }
  void SetMarker(vdCriticalRegion* region) override { m_marker = region; }
  void RefreshView() override;
  void Reverse() override;
  void FindBelow(float cutOff) override;
  void FindAbove(float cutOff) override;
  void FindBetween(float low, float high) override;
  void KeepLargerThan(double area) override;
  vdCriticalRegion* CreateSec2DRegion(const std::string& name, const vdSec2DCandidate& candidate) override;
  vdCriticalRegion* CreateSec3DRegion(const std::string& name, const vdSec3DCandidate& candidate) override;
  vdCriticalRegion* CreateRegion(const std::string& name) override;
  void SetAlpha(float alpha) override;
  void Append(vdCriticalRegion* region) override;
  bool IsAnySelected() const override;
  rwtklEntity* GetSelectedFacet() const override;
  void DrawForPicking() override;
  void Draw() override;
  void SaveFacetState() override {}
  void RestoreFacetState() override {}

  vdAnalysisKind GetKind() const override { return m_kind; }
  vdCriticalRegion* GetMarker() const override { return m_marker; }
  int FindByName(const std::string& name) const override;
  vdRegionTextCheck CheckNewText(const vdCriticalRegion* region, int column, const std::string& text) const override;
  std::vector<vdCriticalRegionRecord> ExportRegions() const override;
  int ImportRegions(const std::vector<vdCriticalRegionRecord>& records) override;
  void SetObserver(vdIRegionListObserver* observer) override { m_observer = observer; }

  vdIRegionHost* GetHost() const { return m_host; }

  // The comparison of Sort for a key: a placed before b.
  static bool Precedes(const vdCriticalRegion* a, const vdCriticalRegion* b, int key);

 protected:
  // Detection filters.
  enum class Filter { Below, Above, Between };

  vdCriticalRegionList(vdAnalysisKind kind, vdIRegionHost* host);

  // The kind's candidates of one pass: collects the items that pass (v > 0 and the filter),
  // creates and appends the regions from them. The concrete lists implement it with the
  // growth helpers below.
  virtual void CollectAndCreate(Filter filter, double low, double high) = 0;
  // Merges regions from the start index that stand for one thin spot (thickness list only).
  virtual void MergeRegions(int start, int operation);
  // A new region of the kind for the import of a record; the record's name is given.
  virtual vdCriticalRegion* CreateForImport(const std::string& name) = 0;

  // True when the value passes the filter (values of 0 and below never do).
  static bool Passes(double v, Filter filter, double low, double high);
  // The name of the next region of a pass: "Area." and the number.
  static std::string AreaName(int number);

  // Facet regions: marks the candidates, then for each still marked one creates a region with
  // make(name, index of the candidate), grows it over the facets around its vertices, computes
  // its area, prepares its drawing and appends it.
  using MakeRegion = std::function<vdCriticalRegion*(const std::string& name, std::size_t candidate)>;
  void CreateFacetRegions(const std::vector<rwtklLibFacet*>& candidates, const MakeRegion& make);
  // Edge regions: the same over loop edges that share end points.
  void CreateEdgeRegions(const std::vector<vdSec2DCandidate>& candidates);

  // Removes the region at the index from the array and deletes it (mark and observer first).
  void DeleteAt(int index);
  void DeleteRegion(vdCriticalRegion* region);
  std::vector<vdCriticalRegion*>& Regions() { return m_regions; }

  // The drawing of the thickness and gap lists (blended, with the cap flag).
  void DrawBlended(bool picking);
  // The drawing of the section lists (flag 0, GL state untouched).
  void DrawPlain(bool picking);

 private:
  void Find(Filter filter, double low, double high, int operation);

  vdAnalysisKind m_kind;
  vdIRegionHost* m_host;
  vdIRegionListObserver* m_observer = nullptr;
  vdCriticalRegion* m_marker = nullptr;
  std::vector<vdCriticalRegion*> m_regions;
};
