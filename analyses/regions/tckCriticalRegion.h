// tckCriticalRegion: a critical region of the Thickness Checker: facets of the part's bodies.
//
// Keeps two drawing arrays (nine floats per facet: the corners, and the outward normal three
// times), built by PrepareDraw when missing and dropped by Reset. The exchange record names
// the extreme facet and every item by facet id, face id and body id; an import takes the
// minimum and maximum from the record too. Colour 128, 128, 10. Ownership and threads as the base.
#pragma once

#include <vector>

#include "regions/vdFacetCriticalRegion.h"

class tckCriticalRegion : public vdFacetCriticalRegion {
 public:
  tckCriticalRegion(const std::string& name, vdIRegionHost* host);
  ~tckCriticalRegion() override;

  vdAnalysisKind GetKind() const override { return vdKindThickness; }
  void ExportTo(vdCriticalRegionRecord* record) override;
  bool ImportFrom(const vdCriticalRegionRecord& record) override;
  void PrepareDraw() override;
  void Draw(bool cap) override;
  void DrawHighlighted(bool cap) override;
  void Reset() override;

  // MergeFrom for two regions just made by one detection pass (area, box, extremes and
  // drawing arrays computed over their items): the same result, without walking this region's
  // items again, so that merging many walls into one region stays linear.
  void MergeDetected(tckCriticalRegion& other, int operation);

  bool HasDrawArrays() const { return !m_vertices.empty(); }
  const std::vector<float>& GetVertexArray() const { return m_vertices; }
  const std::vector<float>& GetNormalArray() const { return m_normals; }

  static constexpr uint32_t kColor = vdMakeColorRef(128, 128, 10);

 private:
  std::vector<float> m_vertices;
  std::vector<float> m_normals;
};
