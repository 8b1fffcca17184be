/*
 * Keeps a run of section edges as a critical region and moves it between live pointers and plain
 * indices. The loop, face and body indices form the address under which FindEdge turns an edge
 * index back into a pointer, so both ImportFrom and RestoreState set them before looking up an
 * edge. Export and SaveState go the other way and write indices. Drawing, box and length work on
 * the live edges, with each item cast to an edge.
 */
#include "regions/sec2dCriticalRegion.h"

#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"
#include "regions/vdCriticalRegionRecord.h"
#include "regions/vdCriticalRegionState.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdIRegionPainter.h"
#include "regions/vdISectionFaces.h"
#include "regions/vdRegionBytes.h"

sec2dCriticalRegion::sec2dCriticalRegion(const std::string& name, vdIRegionHost* host, int loop, int sectionFace,
                                         int body)
    : vdCriticalRegion(name, host, kColor), m_loop(loop), m_face(sectionFace), m_body(body) {}

rwtklEdge* sec2dCriticalRegion::GetExtremeEdge() const { return static_cast<rwtklEdge*>(GetExtremeItem()); }

rwtklEdge* sec2dCriticalRegion::GetEdge(int index) const { return static_cast<rwtklEdge*>(GetItems()[index]); }

// The panel's normal wins while the tool runs; if the host cannot give one, the section face's own
// normal is used. False means neither source had one, and GetLocation then fails.
bool sec2dCriticalRegion::GetPlaneNormal(double* normal) const {
  vdIRegionHost* host = GetHost();
  if (!host) return false;
  if (host->IsToolRunning() && host->GetSectionPlaneNormal(normal)) return true;
  vdISectionFaces* faces = host->GetSectionFaces();
  return faces && faces->GetPlaneNormal(m_body, m_face, normal);
}

void sec2dCriticalRegion::Select(double* normal) {
  SetSelectedFlag();
  vdIRegionHost* host = GetHost();
  // The normal is requested only with an extreme edge and a running tool; otherwise this method
  // leaves the caller's array as it was.
  if (GetExtremeEdge() && host && host->IsToolRunning()) host->GetSectionPlaneNormal(normal);
  ApplyColor();
}

bool sec2dCriticalRegion::GetLocation(double* point, double* normal) {
  rwtklEdge* e = GetExtremeEdge();
  double n[3];
  // Both outputs are written only after this check, so a false result leaves them untouched.
  if (!e || !GetPlaneNormal(n)) return false;
  e->GetMidpoint(point);
  e->InPlaneNormal(n, normal);
  return true;
}

void sec2dCriticalRegion::ComputeArea() {
  double length = 0.0;
  // An edge has no surface, so length stands in for area: edges of 2.0, 3.5 and 1.5 give 7.0. An
  // empty region gives 0.
  for (rwtklEntity* item : GetItems()) length += static_cast<rwtklEdge*>(item)->GetLength();
  SetArea(length);
}

void sec2dCriticalRegion::GrowBoxBy(rwtklEntity* item) {
  rwtklEdge* e = static_cast<rwtklEdge*>(item);
  GrowBox(e->GetStart());
  GrowBox(e->GetEnd());
}

void sec2dCriticalRegion::DrawEdges(const float* rgb, float alpha) {
  vdIRegionPainter* painter = GetHost() ? GetHost()->GetPainter() : nullptr;
  if (!painter) return;
  std::vector<rwtklEdge*> edges;
  edges.reserve(GetItems().size());
  for (rwtklEntity* e : GetItems()) edges.push_back(static_cast<rwtklEdge*>(e));
  painter->DrawSectionEdges(edges, rgb, alpha);
}

void sec2dCriticalRegion::Draw(bool) { DrawEdges(GetDrawColor(), GetAlpha()); }

void sec2dCriticalRegion::DrawHighlighted(bool) {
  float rgba[4];
  GetHighlightColour(rgba);
  // Full opacity is passed explicitly; the fourth value of rgba is not used, as DrawEdges takes
  // the colour and alpha separately.
  DrawEdges(rgba, 1.0f);
}

// Null when the host, its section faces or the loop is missing; callers skip null edges but pass a
// null extreme on to SetExtreme.
rwtklEdge* sec2dCriticalRegion::FindEdge(int32_t index) const {
  vdISectionFaces* faces = GetHost() ? GetHost()->GetSectionFaces() : nullptr;
  rwtklLoop* loop = faces ? faces->GetLoop(m_body, m_face, m_loop) : nullptr;
  return loop ? loop->GetEdge(index) : nullptr;
}

void sec2dCriticalRegion::ExportTo(vdCriticalRegionRecord* record) {
  using namespace vdRegionBytes;
  ExportCommon(record);
  uint8_t* b = record->bytes.data();
  rwtklEdge* extreme = GetExtremeEdge();
  // -1 marks a region without an extreme edge.
  PutInt32(b, vdCriticalRegionRecord::kExtremeItem, extreme ? extreme->GetIndex() : -1);
  PutInt32(b, vdCriticalRegionRecord::kFace, m_face);
  PutInt32(b, vdCriticalRegionRecord::kBody, m_body);
  PutInt32(b, vdCriticalRegionRecord::kLoop, m_loop);
  record->items.assign(GetItems().size(), {});
  for (std::size_t i = 0; i < GetItems().size(); ++i) {
    uint8_t* it = record->items[i].data();
    PutInt32(it, 0, static_cast<rwtklEdge*>(GetItems()[i])->GetIndex());
    // Each item repeats the region's address in its 16 bytes: edge index at 0, face at 4, body at
    // 8, loop at 12. ImportFrom reads the same offsets, so the two must change together.
    PutInt32(it, 4, m_face);
    PutInt32(it, 8, m_body);
    PutInt32(it, 12, m_loop);
  }
}

bool sec2dCriticalRegion::ImportFrom(const vdCriticalRegionRecord& record) {
  using namespace vdRegionBytes;
  const uint8_t* b = record.bytes.data();
  m_face = GetInt32(b, vdCriticalRegionRecord::kFace);
  m_body = GetInt32(b, vdCriticalRegionRecord::kBody);
  m_loop = GetInt32(b, vdCriticalRegionRecord::kLoop);
  ClearItems();
  // Depends on the three indices read above, since FindEdge searches the loop they name.
  SetExtreme(FindEdge(GetInt32(b, vdCriticalRegionRecord::kExtremeItem)));
  ImportCommon(record, true);
  // A region lies on one loop: an item naming another loop, face or body is not this region's.
  const std::size_t count = record.GetUsableItemCount();
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* it = record.items[i].data();
    if (GetInt32(it, 4) != m_face || GetInt32(it, 8) != m_body || GetInt32(it, 12) != m_loop) continue;
    if (rwtklEdge* e = FindEdge(GetInt32(it, 0))) AddItem(e);
  }
  PrepareDraw();
  // An import in which no edge could be found again reports failure, even if the record itself was
  // readable.
  return GetItemCount() > 0;
}

void sec2dCriticalRegion::SaveState(vdCriticalRegionState* state) {
  state->body = m_body;
  state->face = m_face;
  state->loop = m_loop;
  rwtklEdge* extreme = GetExtremeEdge();
  // Indices rather than pointers are saved, so the state stays meaningful after the section's
  // edges have been rebuilt.
  state->extreme = extreme ? extreme->GetIndex() : -1;
  state->items.clear();
  state->items.reserve(GetItems().size());
  for (rwtklEntity* e : GetItems()) state->items.push_back(static_cast<rwtklEdge*>(e)->GetIndex());
}

void sec2dCriticalRegion::RestoreState(const vdCriticalRegionState& state) {
  m_body = state.body;
  m_face = state.face;
  m_loop = state.loop;
  SetExtreme(FindEdge(state.extreme));
  std::vector<rwtklEntity*>& items = Items();
  items.clear();
  for (int32_t index : state.items)
    if (rwtklEdge* e = FindEdge(index)) items.push_back(e);
}
