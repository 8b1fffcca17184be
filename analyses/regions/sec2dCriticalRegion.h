// sec2dCriticalRegion: a critical region of Section 2D: edges of one loop of one section face.
//
// Knows its loop (-1 the outer loop), section face and body by index (-1 until set). Its area
// is the sum of its edge lengths and its box that of the edge end points; it lies at the
// extreme edge's midpoint, facing along the edge's in-plane normal. The exchange record names
// edges by their index in the loop. Colour 255, 255, 0. Ownership and threads as the base.
#pragma once

#include "regions/vdCriticalRegion.h"

class rwtklEdge;

class sec2dCriticalRegion : public vdCriticalRegion {
 public:
  sec2dCriticalRegion(const std::string& name, vdIRegionHost* host, int loop, int sectionFace, int body);

  vdAnalysisKind GetKind() const override { return vdKindSection2D; }
  void Select(double* normal) override;
  bool GetLocation(double* point, double* normal) override;
  void ExportTo(vdCriticalRegionRecord* record) override;
  bool ImportFrom(const vdCriticalRegionRecord& record) override;
  void ComputeArea() override;
  void Draw(bool cap) override;
  void DrawHighlighted(bool cap) override;
  void SaveState(vdCriticalRegionState* state) override;
  void RestoreState(const vdCriticalRegionState& state) override;

  rwtklEdge* GetExtremeEdge() const;
  rwtklEdge* GetEdge(int index) const;
  int GetLoopIndex() const { return m_loop; }
  int GetSectionFaceIndex() const { return m_face; }
  int GetBodyIndex() const { return m_body; }

  static constexpr uint32_t kColor = vdMakeColorRef(255, 255, 0);

 protected:
  void GrowBoxBy(rwtklEntity* item) override;

 private:
  // The plane normal: the section-plane panel's while the tool runs, else the section face's.
  bool GetPlaneNormal(double* normal) const;
  rwtklEdge* FindEdge(int32_t index) const;
  void DrawEdges(const float* rgb, float alpha);

  int m_loop;
  int m_face;
  int m_body;
};
