/*
 * Holds a set of facets as flat float arrays for the painter and as ids for the exchange record.
 * PrepareDraw builds the arrays from the items; Draw and DrawHighlighted only pass them on, so
 * nothing shows until it has run. Existing arrays are taken as current, so code that changes the
 * items must empty them first, as Reset and ImportFrom do. MergeDetected joins two finished
 * regions from their stored results instead of walking all items again.
 */
#include "regions/tckCriticalRegion.h"

#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "regions/vdCriticalRegionRecord.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdIRegionPainter.h"
#include "regions/vdRegionBytes.h"

namespace {

// Facet id, face id and body id of a facet; -1 each for none.
void FacetAddress(rwtklLibFacet* f, int32_t* facet, int32_t* face, int32_t* body) {
  *facet = *face = *body = -1;
  if (!f) return;
  *facet = f->GetId();
  if (rwtklLibFace* fc = f->GetFace()) {
    *face = fc->GetId();
    if (rwtklLibBody* b = fc->GetBody()) *body = b->GetId();
  }
}

rwtklLibFacet* FindFacet(rwtklHandle session, int32_t body, int32_t face, int32_t facet) {
  rwtklLibBody* b = rwtklGetBody(session, body);
  if (!b) return nullptr;
  rwtklLibFace* fc = b->GetFace(face);
  return fc ? fc->FindFacet(facet) : nullptr;
}

}  // namespace

tckCriticalRegion::tckCriticalRegion(const std::string& name, vdIRegionHost* host)
    : vdFacetCriticalRegion(name, host, kColor) {}

tckCriticalRegion::~tckCriticalRegion() = default;

void tckCriticalRegion::Reset() {
  vdCriticalRegion::Reset();
  m_vertices.clear();
  m_vertices.shrink_to_fit();
  m_normals.clear();
  m_normals.shrink_to_fit();
}

void tckCriticalRegion::PrepareDraw() {
  ApplyColor();
  // The colour is applied before this exit, so a recolouring takes effect without rebuilding the
  // arrays.
  if (HasDrawArrays() || GetItems().empty()) return;
  const std::size_t n = GetItems().size();
  m_vertices.resize(9 * n);
  m_normals.resize(9 * n);
  double p[3], normal[3];
  for (std::size_t i = 0; i < n; ++i) {
    rwtklLibFacet* f = static_cast<rwtklLibFacet*>(GetItems()[i]);
    rwtklLibVertex* const* v = f->GetVertices();
    for (int k = 0; k < 3; ++k) {
      v[k]->GetPosition(p);
      // For facet 2, corner 1, the y coordinate lands at 9 * 2 + 3 * 1 + 1 = 22.
      for (int c = 0; c < 3; ++c) m_vertices[9 * i + 3 * k + c] = static_cast<float>(p[c]);
    }
    // The toolkit's facet normals point into the material; the drawing wants them outward.
    f->GetNormal(normal);
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c) m_normals[9 * i + 3 * k + c] = static_cast<float>(-normal[c]);
  }
}

void tckCriticalRegion::Draw(bool cap) {
  vdIRegionPainter* painter = GetHost() ? GetHost()->GetPainter() : nullptr;
  if (!painter || !HasDrawArrays()) return;
  painter->DrawFacetRegion(m_vertices.data(), m_normals.data(), GetItemCount(), GetDrawColor(), GetAlpha(), cap, false);
}

void tckCriticalRegion::DrawHighlighted(bool cap) {
  vdIRegionPainter* painter = GetHost() ? GetHost()->GetPainter() : nullptr;
  if (!painter || !HasDrawArrays()) return;
  float rgba[4];
  // Fetching the colour can flip the shared blink phase, so it comes after the exits: a region
  // that draws nothing leaves the phase alone.
  GetHighlightColour(rgba);
  painter->DrawFacetRegion(m_vertices.data(), m_normals.data(), GetItemCount(), rgba, GetAlpha(), cap, true);
}

void tckCriticalRegion::ExportTo(vdCriticalRegionRecord* record) {
  using namespace vdRegionBytes;
  // Must come first: it zeroes the whole byte block and would wipe the ids written below.
  ExportCommon(record);
  int32_t facet, face, body;
  FacetAddress(GetExtremeFacet(), &facet, &face, &body);
  uint8_t* b = record->bytes.data();
  PutInt32(b, vdCriticalRegionRecord::kExtremeItem, facet);
  PutInt32(b, vdCriticalRegionRecord::kFace, face);
  PutInt32(b, vdCriticalRegionRecord::kBody, body);
  PutInt32(b, vdCriticalRegionRecord::kLoop, 0);
  record->items.assign(GetItems().size(), {});
  for (std::size_t i = 0; i < GetItems().size(); ++i) {
    FacetAddress(static_cast<rwtklLibFacet*>(GetItems()[i]), &facet, &face, &body);
    uint8_t* it = record->items[i].data();
    PutInt32(it, 0, facet);
    PutInt32(it, 4, face);
    PutInt32(it, 8, body);
    PutInt32(it, 12, 0);
  }
}

bool tckCriticalRegion::ImportFrom(const vdCriticalRegionRecord& record) {
  using namespace vdRegionBytes;
  rwtklHandle session = GetHost() ? GetHost()->GetSession() : nullptr;
  const uint8_t* b = record.bytes.data();
  ClearItems();
  SetExtreme(session ? FindFacet(session, GetInt32(b, vdCriticalRegionRecord::kBody),
                                 GetInt32(b, vdCriticalRegionRecord::kFace),
                                 GetInt32(b, vdCriticalRegionRecord::kExtremeItem))
                     : nullptr);
  ImportCommon(record, true);
  const std::size_t count = record.GetUsableItemCount();
  for (std::size_t i = 0; session && i < count; ++i) {
    const uint8_t* it = record.items[i].data();
    // A facet that is not found is skipped, but area and box stay as recorded, so they can cover
    // more than the items.
    if (rwtklLibFacet* f = FindFacet(session, GetInt32(it, 8), GetInt32(it, 4), GetInt32(it, 0))) AddItem(f);
  }
  // PrepareDraw would otherwise keep the arrays of the earlier items.
  m_vertices.clear();
  m_normals.clear();
  PrepareDraw();
  return GetItemCount() > 0;
}

void tckCriticalRegion::MergeDetected(tckCriticalRegion& other, int operation) {
  // Reset below clears all of these members, so they are copied or moved out first.
  const float aMin = GetMinimum(), aMax = GetMaximum();
  const float bMin = other.GetMinimum(), bMax = other.GetMaximum();
  rwtklEntity* aExtreme = GetExtremeItem();
  rwtklEntity* bExtreme = other.GetExtremeItem();
  double area = GetArea();
  double box[6], otherBox[6];
  for (int i = 0; i < 6; ++i) {
    box[i] = GetBox()[i];
    otherBox[i] = other.GetBox()[i];
  }
  std::vector<float> vertices = std::move(m_vertices), normals = std::move(m_normals);
  // The arrays can be joined only if both regions have nine floats for each item; otherwise
  // PrepareDraw rebuilds them at the end.
  const bool arrays = vertices.size() == 9 * GetItems().size() && other.m_vertices.size() == 9 * other.GetItems().size();

  // What Reset, ComputeArea, PrepareDraw and the two extremes would give over all items: the
  // area summed on in item order, the union of the boxes, and the extreme of the side that
  // holds it, this region's first on equal values (its items come first).
  Reset();
  Items().insert(Items().end(), other.GetItems().begin(), other.GetItems().end());
  // Adding the other region's total in one step could round differently from a sum over all items
  // in order.
  for (rwtklEntity* e : other.GetItems()) area += static_cast<rwtklLibFacet*>(e)->GetArea();
  SetArea(area);
  // Each box is its low corner followed by its high corner, so growing by both corners gives the
  // union. Both boxes must already be computed: the corners of a reset box would stretch it to
  // 1e9.
  GrowBox(box);
  GrowBox(box + 3);
  GrowBox(otherBox);
  GrowBox(otherBox + 3);
  // A negative value means none: with aMin -1 and bMin 2.5 the other region wins, with both at 2.5
  // this one keeps its facet.
  const bool minFromOther = bMin >= 0.0f && (aMin < 0.0f || bMin < aMin);
  const bool maxFromOther = bMax >= 0.0f && (aMax < 0.0f || bMax > aMax);
  SetExtremes(minFromOther ? bMin : aMin, maxFromOther ? bMax : aMax);
  // Operation 0 makes the smallest facet the extreme, as in MergeFrom, where ComputeMin then runs
  // last.
  if (operation == 0)
    SetExtreme(minFromOther ? bExtreme : aExtreme);
  else
    SetExtreme(maxFromOther ? bExtreme : aExtreme);
  CaptureView();
  if (arrays) {
    vertices.insert(vertices.end(), other.m_vertices.begin(), other.m_vertices.end());
    normals.insert(normals.end(), other.m_normals.begin(), other.m_normals.end());
    m_vertices = std::move(vertices);
    m_normals = std::move(normals);
  }
  // With joined arrays this only applies the colour, which Reset had set to red.
  PrepareDraw();
}
