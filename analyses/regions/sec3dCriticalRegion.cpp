/*
 * Keeps facets of a section face as a critical region and converts them to ids and back. Export
 * and SaveState write facet ids; ImportFrom and RestoreState look them up through the host's
 * section faces, so without these the region ends up with no items. Drawing collects the live
 * facets and passes them to the host's painter, or does nothing if there is none.
 */
#include "regions/sec3dCriticalRegion.h"

#include "mesh/rwtklLibFacet.h"
#include "regions/vdCriticalRegionRecord.h"
#include "regions/vdCriticalRegionState.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdIRegionPainter.h"
#include "regions/vdISectionFaces.h"
#include "regions/vdRegionBytes.h"

sec3dCriticalRegion::sec3dCriticalRegion(const std::string& name, vdIRegionHost* host, int sectionFace, int body)
    : vdFacetCriticalRegion(name, host, kColor), m_face(sectionFace), m_body(body) {}

void sec3dCriticalRegion::DrawFacets(const float* rgb, float alpha) {
  vdIRegionPainter* painter = GetHost() ? GetHost()->GetPainter() : nullptr;
  if (!painter) return;
  std::vector<rwtklLibFacet*> facets;
  facets.reserve(GetItems().size());
  for (rwtklEntity* e : GetItems()) facets.push_back(static_cast<rwtklLibFacet*>(e));
  // The section facet painter is given colours on a 0 to 255 scale, so a component of 0.5 becomes
  // 127.5. Alpha is passed on unscaled.
  const float rgb255[3] = {rgb[0] * 255.0f, rgb[1] * 255.0f, rgb[2] * 255.0f};
  painter->DrawSectionFacets(facets, rgb255, alpha);
}

void sec3dCriticalRegion::Draw(bool) { DrawFacets(GetDrawColor(), GetAlpha()); }

void sec3dCriticalRegion::DrawHighlighted(bool) {
  float rgba[4];
  GetHighlightColour(rgba);
  DrawFacets(rgba, 1.0f);
}

void sec3dCriticalRegion::ExportTo(vdCriticalRegionRecord* record) {
  using namespace vdRegionBytes;
  ExportCommon(record);
  uint8_t* b = record->bytes.data();
  rwtklLibFacet* extreme = GetExtremeFacet();
  PutInt32(b, vdCriticalRegionRecord::kExtremeItem, extreme ? extreme->GetId() : -1);
  PutInt32(b, vdCriticalRegionRecord::kFace, m_face);
  PutInt32(b, vdCriticalRegionRecord::kBody, m_body);
  // Facets belong to no loop, so the loop field is filled with 0 here and in each item; the import
  // does not read it.
  PutInt32(b, vdCriticalRegionRecord::kLoop, 0);
  record->items.assign(GetItems().size(), {});
  for (std::size_t i = 0; i < GetItems().size(); ++i) {
    uint8_t* it = record->items[i].data();
    // The id sits at offset 0, the face at 4 and the body at 8, which is the layout ImportFrom
    // reads back.
    PutInt32(it, 0, static_cast<rwtklLibFacet*>(GetItems()[i])->GetId());
    PutInt32(it, 4, m_face);
    PutInt32(it, 8, m_body);
    PutInt32(it, 12, 0);
  }
}

bool sec3dCriticalRegion::ImportFrom(const vdCriticalRegionRecord& record) {
  using namespace vdRegionBytes;
  vdISectionFaces* faces = GetHost() ? GetHost()->GetSectionFaces() : nullptr;
  const uint8_t* b = record.bytes.data();
  m_face = GetInt32(b, vdCriticalRegionRecord::kFace);
  m_body = GetInt32(b, vdCriticalRegionRecord::kBody);
  ClearItems();
  // Uses the face and body just read from the record, so those assignments must come first.
  SetExtreme(faces ? faces->FindFacet(m_body, m_face, GetInt32(b, vdCriticalRegionRecord::kExtremeItem)) : nullptr);
  ImportCommon(record, true);
  const std::size_t count = record.GetUsableItemCount();
  // Without section faces the loop does not run, and the import returns false for want of items.
  for (std::size_t i = 0; faces && i < count; ++i) {
    const uint8_t* it = record.items[i].data();
    // Each facet is looked up by the face and body stored in its own item, not by the region's
    // m_face and m_body. Ids that find nothing are skipped.
    if (rwtklLibFacet* f = faces->FindFacet(GetInt32(it, 8), GetInt32(it, 4), GetInt32(it, 0))) AddItem(f);
  }
  PrepareDraw();
  return GetItemCount() > 0;
}

void sec3dCriticalRegion::SaveState(vdCriticalRegionState* state) {
  state->body = m_body;
  state->face = m_face;
  // The saved state carries -1 for the loop, whereas the exchange record carries 0; RestoreState
  // ignores the field.
  state->loop = -1;
  rwtklLibFacet* extreme = GetExtremeFacet();
  state->extreme = extreme ? extreme->GetId() : -1;
  state->items.clear();
  state->items.reserve(GetItems().size());
  for (rwtklEntity* e : GetItems()) state->items.push_back(static_cast<rwtklLibFacet*>(e)->GetId());
}

void sec3dCriticalRegion::RestoreState(const vdCriticalRegionState& state) {
  vdISectionFaces* faces = GetHost() ? GetHost()->GetSectionFaces() : nullptr;
  m_body = state.body;
  m_face = state.face;
  // Items the rebuilt section no longer has are left out, so no pointer into the old section
  // survives.
  SetExtreme(faces ? faces->FindFacet(m_body, m_face, state.extreme) : nullptr);
  std::vector<rwtklEntity*>& items = Items();
  items.clear();
  // The saved ids carry no address of their own, so all are looked up in the region's single face
  // and body. With no section faces each lookup gives null and the list stays empty.
  for (int32_t id : state.items)
    if (rwtklLibFacet* f = faces ? faces->FindFacet(m_body, m_face, id) : nullptr) items.push_back(f);
}
