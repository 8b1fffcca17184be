/*
 * Keeps the state common to all region kinds and derives the extremes, box and captured view from
 * the items. Derived classes supply the geometry through GrowBoxBy and ComputeArea, and add their
 * own fields around ExportCommon and ImportCommon. Reset clears results but not items, so a merge
 * appends items, resets and then computes everything anew. Status is held as displayed text and
 * turned into a fixed key for the record. The status text source and the blink phase are shared by
 * the whole program.
 */
#include "regions/vdCriticalRegion.h"

#include <algorithm>
#include <utility>

#include "mesh/rwtklEntity.h"
#include "regions/vdCriticalRegionRecord.h"
#include "regions/vdIRegionHost.h"
#include "regions/vdRegionBytes.h"

namespace {

// The static is built on the first call, so it exists even if a region is constructed during
// static initialisation.
std::function<std::string(unsigned)>& StatusSource() {
  static std::function<std::string(unsigned)> source;
  return source;
}

// One phase for the whole program: regions drawn in one pass share it.
bool g_blinkPhase = false;

// The box starts inside out, so the first point grown into it sets both its low and high sides.
void ResetBox(double* box) {
  box[0] = box[1] = box[2] = 1e9;
  box[3] = box[4] = box[5] = -1e9;
}

}  // namespace

void vdSetRegionStatusTextSource(std::function<std::string(unsigned id)> source) { StatusSource() = std::move(source); }

std::string vdGetRegionStatusText(unsigned id) {
  if (StatusSource()) {
    // An empty answer from the source falls through to the English words below.
    std::string text = StatusSource()(id);
    if (!text.empty()) return text;
  }
  switch (id) {
    case vdRegionStatusIdNotInspected:
      return vdRegionStatusKeyNotInspected;
    case vdRegionStatusIdRelevant:
      return vdRegionStatusKeyRelevant;
    case vdRegionStatusIdIrrelevant:
      return vdRegionStatusKeyIrrelevant;
    default:
      return std::string();
  }
}

vdCriticalRegion::vdCriticalRegion(const std::string& name, vdIRegionHost* host, uint32_t color)
    : m_name(name), m_status(vdGetRegionStatusText(vdRegionStatusIdNotInspected)), m_color(color), m_host(host),
      m_resetColor(color) {
  ResetBox(m_box);
}

vdCriticalRegion::~vdCriticalRegion() = default;

void vdCriticalRegion::Reset() {
  m_minimum = -1.0f;
  m_maximum = -1.0f;
  m_status = vdGetRegionStatusText(vdRegionStatusIdNotInspected);
  m_comment.clear();
  // This is the constructor's colour; one set later by SetColor or an import is lost here.
  m_color = m_resetColor;
  ResetBox(m_box);
  m_blink = false;
  // Drawing stays red until ApplyColor runs, which is why a reset has to be followed by
  // PrepareDraw.
  m_drawColor[0] = 1.0f;
  m_drawColor[1] = 0.0f;
  m_drawColor[2] = 0.0f;
  m_alpha = 1.0f;
  m_selected = false;
  m_extreme = nullptr;
  m_view[0] = m_view[1] = m_view[2] = 0.0;
  m_view[3] = -1.0;
  m_area = 0.0;
}

void vdCriticalRegion::SaveState(vdCriticalRegionState*) {}
void vdCriticalRegion::RestoreState(const vdCriticalRegionState&) {}

void vdCriticalRegion::PrepareDraw() { ApplyColor(); }

void vdCriticalRegion::ApplyColor() {
  // Red is in the lowest byte: 0x0A8080 gives about 0.502, 0.502 and 0.039.
  m_drawColor[0] = static_cast<float>(m_color & 0xFF) / 255.0f;
  m_drawColor[1] = static_cast<float>((m_color >> 8) & 0xFF) / 255.0f;
  m_drawColor[2] = static_cast<float>((m_color >> 16) & 0xFF) / 255.0f;
}

void vdCriticalRegion::Deselect() {
  m_selected = false;
  ApplyColor();
}

void vdCriticalRegion::SetStatusFromKey(const std::string& key) {
  if (key == vdRegionStatusKeyNotInspected)
    m_status = vdGetRegionStatusText(vdRegionStatusIdNotInspected);
  else if (key == vdRegionStatusKeyRelevant)
    m_status = vdGetRegionStatusText(vdRegionStatusIdRelevant);
  else if (key == vdRegionStatusKeyIrrelevant)
    m_status = vdGetRegionStatusText(vdRegionStatusIdIrrelevant);
}

// Compares with the texts the source gives now. A status set before the source changed its
// language may match none of them and is then returned as it stands.
std::string vdCriticalRegion::GetStatusKey() const {
  if (m_status == vdGetRegionStatusText(vdRegionStatusIdNotInspected)) return vdRegionStatusKeyNotInspected;
  if (m_status == vdGetRegionStatusText(vdRegionStatusIdRelevant)) return vdRegionStatusKeyRelevant;
  if (m_status == vdGetRegionStatusText(vdRegionStatusIdIrrelevant)) return vdRegionStatusKeyIrrelevant;
  return m_status;
}

void vdCriticalRegion::SetBlinkPhase(bool phase) { g_blinkPhase = phase; }

void vdCriticalRegion::GetHighlightColour(float* rgba) const {
  if (m_blink) {
    // Each call on a blinking region flips the phase, although the method is const. Two such calls
    // in a row give red (0.8, 0.2, 0.2) and magenta (0.8, 0.2, 0.8) in turn.
    const bool wasSet = g_blinkPhase;
    g_blinkPhase = !g_blinkPhase;
    rgba[0] = 0.8f;
    rgba[1] = 0.2f;
    rgba[2] = wasSet ? 0.2f : 0.8f;
  } else {
    rgba[0] = m_drawColor[0];
    rgba[1] = m_drawColor[1];
    rgba[2] = m_drawColor[2];
  }
  rgba[3] = 1.0f;
}

double vdCriticalRegion::GetExtremeValue() const { return m_extreme ? m_extreme->GetDisplayValue() : -1.0; }

bool vdCriticalRegion::Contains(const rwtklEntity* item) const {
  return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

void vdCriticalRegion::GrowBox(const double* p) {
  for (int k = 0; k < 3; ++k) {
    // The two tests are independent, with no else, because the first point must move both sides of
    // an inside-out box.
    if (p[k] < m_box[k]) m_box[k] = p[k];
    if (p[k] > m_box[k + 3]) m_box[k + 3] = p[k];
  }
}

void vdCriticalRegion::ComputeMin() { ComputeExtreme(true); }
void vdCriticalRegion::ComputeMax() { ComputeExtreme(false); }

void vdCriticalRegion::ComputeExtreme(bool smallest) {
  // The box takes in every item, including those skipped below for a negative value.
  for (rwtklEntity* item : m_items) GrowBoxBy(item);

  rwtklEntity* best = nullptr;
  float bestValue = smallest ? 1e9f : -1e9f;
  for (rwtklEntity* item : m_items) {
    const float v = static_cast<float>(item->GetDisplayValue());
    if (v < 0.0f) continue;
    // The strict comparison keeps the first item on equal values: for 3, -1, 2, 2 the minimum is
    // 2, held by the third item. MergeDetected depends on this order.
    if (smallest ? v < bestValue : v > bestValue) {
      bestValue = v;
      best = item;
    }
  }
  // With no items, or only negative values, the result is -1 and the extreme item becomes null.
  const float result = best ? bestValue : -1.0f;
  if (smallest)
    m_minimum = result;
  else
    m_maximum = result;
  m_extreme = best;
  CaptureView();
}

void vdCriticalRegion::CaptureView() {
  if (m_host && m_host->IsToolRunning()) {
    double centre[3], half = -1.0;
    // If the camera cannot be read, the view captured earlier stays.
    if (m_host->GetCamera(centre, &half)) {
      m_view[0] = centre[0];
      m_view[1] = centre[1];
      m_view[2] = centre[2];
      m_view[3] = half;
    }
  }
}

void vdCriticalRegion::MergeFrom(const vdCriticalRegion& other, int operation) {
  // Items are appended first because the steps after Reset work over the joined list.
  m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
  // Reset keeps the user's settings out of it: a merge happens inside one detection pass, before
  // the user has seen the regions.
  Reset();
  ComputeArea();
  // Must follow Reset, which is virtual and in a derived class may drop drawing arrays that no
  // longer match the items.
  PrepareDraw();
  // Each compute call replaces the extreme item, so operation 0 ends on the smallest value and any
  // other on the largest.
  if (operation == 0) {
    ComputeMax();
    ComputeMin();
  } else {
    ComputeMin();
    ComputeMax();
  }
}

void vdCriticalRegion::ExportCommon(vdCriticalRegionRecord* record) const {
  using namespace vdRegionBytes;
  uint8_t* b = record->bytes.data();
  record->bytes.fill(0);
  PutText(b, vdCriticalRegionRecord::kName, vdCriticalRegionRecord::kNameSize, m_name);
  PutFloat(b, vdCriticalRegionRecord::kMinimum, m_minimum);
  // The key is stored instead of the displayed text, so a record written under one language can be
  // read under another.
  PutText(b, vdCriticalRegionRecord::kStatus, vdCriticalRegionRecord::kStatusSize, GetStatusKey());
  PutText(b, vdCriticalRegionRecord::kComment, vdCriticalRegionRecord::kCommentSize, m_comment);
  for (int i = 0; i < 6; ++i) PutDouble(b, vdCriticalRegionRecord::kBox + 8 * i, m_box[i]);
  for (int i = 0; i < 3; ++i) PutDouble(b, vdCriticalRegionRecord::kCameraCentre + 8 * i, m_view[i]);
  PutDouble(b, vdCriticalRegionRecord::kCameraHalfSize, m_view[3]);
  PutDouble(b, vdCriticalRegionRecord::kArea, m_area);
  PutInt32(b, vdCriticalRegionRecord::kColor, static_cast<int32_t>(m_color));
  PutInt32(b, vdCriticalRegionRecord::kItemCount, static_cast<int32_t>(m_items.size()));
  PutFloat(b, vdCriticalRegionRecord::kMaximum, m_maximum);
}

void vdCriticalRegion::ImportCommon(const vdCriticalRegionRecord& record, bool withExtremes) {
  using namespace vdRegionBytes;
  const uint8_t* b = record.bytes.data();
  // An unknown status word leaves the present status unchanged. The record's name is not taken
  // here.
  SetStatusFromKey(GetText(b, vdCriticalRegionRecord::kStatus, vdCriticalRegionRecord::kStatusSize));
  m_comment = GetText(b, vdCriticalRegionRecord::kComment, vdCriticalRegionRecord::kCommentSize);
  for (int i = 0; i < 6; ++i) m_box[i] = GetDouble(b, vdCriticalRegionRecord::kBox + 8 * i);
  for (int i = 0; i < 3; ++i) m_view[i] = GetDouble(b, vdCriticalRegionRecord::kCameraCentre + 8 * i);
  m_view[3] = GetDouble(b, vdCriticalRegionRecord::kCameraHalfSize);
  m_area = GetDouble(b, vdCriticalRegionRecord::kArea);
  // Only the stored colour changes; the drawing colour follows at the next ApplyColor, and Reset
  // still returns to the constructor's colour.
  m_color = static_cast<uint32_t>(GetInt32(b, vdCriticalRegionRecord::kColor));
  // Without this flag the minimum and maximum keep their former values, so the importing class has
  // to provide them.
  if (withExtremes) {
    m_minimum = GetFloat(b, vdCriticalRegionRecord::kMinimum);
    m_maximum = GetFloat(b, vdCriticalRegionRecord::kMaximum);
  }
}
