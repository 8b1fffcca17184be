// sec3dCriticalRegion: a critical region of Section Thickness: facets of one section face.
//
// Knows its section face and body by index (-1 until set). Draws through the section renderer's
// painter operation; the exchange record names facets by id within the section face. An import
// and a state restore find the facets again through the host's section faces and skip what the
// section no longer has. Colour 128, 128, 10. Ownership and threads as the base.
#pragma once

#include "regions/vdFacetCriticalRegion.h"

class sec3dCriticalRegion : public vdFacetCriticalRegion {
 public:
  sec3dCriticalRegion(const std::string& name, vdIRegionHost* host, int sectionFace, int body);

  vdAnalysisKind GetKind() const override { return vdKindSection3D; }
  void ExportTo(vdCriticalRegionRecord* record) override;
  bool ImportFrom(const vdCriticalRegionRecord& record) override;
  void Draw(bool cap) override;
  void DrawHighlighted(bool cap) override;
  void SaveState(vdCriticalRegionState* state) override;
  void RestoreState(const vdCriticalRegionState& state) override;

  int GetSectionFaceIndex() const { return m_face; }
  int GetBodyIndex() const { return m_body; }

  static constexpr uint32_t kColor = vdMakeColorRef(128, 128, 10);

 private:
  void DrawFacets(const float* rgb, float alpha);

  int m_face;
  int m_body;
};
