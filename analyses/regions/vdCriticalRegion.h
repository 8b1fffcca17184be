// vdCriticalRegion: one connected set of result items whose values passed the cut-off of a
// detection pass: facets of the part (thickness, gap), facets of section faces (Section
// Thickness) or edges of section loops (Section 2D).
//
// A region keeps its items in the order they joined, its name ("Area." and a number), the
// inspection status the user gives it (the displayed text of "Not Inspected", "Relevant" or
// "Irrelevant"), a comment, a colour, its area (the sum of facet areas or edge lengths), the
// smallest and largest value (-1 until computed or when no item has a value of at least 0), the
// item with the extreme value, the box of its item vertices, and the camera centre and half size
// of the view in which it was found. It draws itself through the host's painter, tells where it
// lies, and writes itself to and reads itself from its exchange record (vdCriticalRegionRecord).
//
// Units: model units. Items belong to the toolkit session: plain pointers, valid while the
// session's bodies and section faces exist. The host is not owned and may be null (no view,
// no session: nothing is captured, drawn or imported). Regions are owned by their list and
// deleted through this base. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/vdColorRef.h"
#include "regions/vdAnalysisKind.h"

class rwtklEntity;
class vdIRegionHost;
struct vdCriticalRegionRecord;
struct vdCriticalRegionState;

// The three status words of the exchange record and the export, and their string-table ids.
inline constexpr const char* vdRegionStatusKeyNotInspected = "Not Inspected";
inline constexpr const char* vdRegionStatusKeyRelevant = "Relevant";
inline constexpr const char* vdRegionStatusKeyIrrelevant = "Irrelevant";
inline constexpr unsigned vdRegionStatusIdNotInspected = 61651;
inline constexpr unsigned vdRegionStatusIdRelevant = 61652;
inline constexpr unsigned vdRegionStatusIdIrrelevant = 61653;

// The displayed status text of a string id (61651 to 61653). Without an installed source the
// English texts are used; the program installs its string table (which may be a translation).
void vdSetRegionStatusTextSource(std::function<std::string(unsigned id)> source);
std::string vdGetRegionStatusText(unsigned id);


class vdCriticalRegion {
 public:
  virtual ~vdCriticalRegion();
  vdCriticalRegion(const vdCriticalRegion&) = delete;
  vdCriticalRegion& operator=(const vdCriticalRegion&) = delete;

  virtual vdAnalysisKind GetKind() const = 0;

  // Sets the selected flag and, when there is an extreme item, its normal; applies the colour.
  virtual void Select(double* normal) = 0;
  // The point and normal at which the region lies; false (outputs unchanged) without an
  // extreme item.
  virtual bool GetLocation(double* point, double* normal) = 0;
  // Fills the exchange record and its item records.
  virtual void ExportTo(vdCriticalRegionRecord* record) = 0;
  // Takes the record: finds its items again in the host's session (items that cannot be found
  // are skipped), takes its texts, values and colour, and prepares the drawing. False when no
  // item was found (such a region is to be dropped).
  virtual bool ImportFrom(const vdCriticalRegionRecord& record) = 0;
  virtual void ComputeArea() = 0;
  // Grow the box over the items, set the minimum (maximum) and the extreme item, and capture
  // the view while the tool runs. The one called last decides the extreme item.
  virtual void ComputeMin();
  virtual void ComputeMax();
  virtual void PrepareDraw();
  virtual void Draw(bool cap) = 0;
  virtual void DrawHighlighted(bool cap) = 0;
  // Every member back to its reset value; name, host and items stay.
  virtual void Reset();
  // Section kinds: their indices and items as a state, and back from one.
  virtual void SaveState(vdCriticalRegionState* state);
  virtual void RestoreState(const vdCriticalRegionState& state);

  // Drawing colour = colour / 255.
  void ApplyColor();
  void Deselect();
  bool IsSelected() const { return m_selected; }
  double GetArea() const { return m_area; }
  void SetArea(double area) { m_area = area; }

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  // The displayed status text.
  const std::string& GetStatus() const { return m_status; }
  void SetStatus(const std::string& text) { m_status = text; }
  // "Not Inspected", "Relevant", "Irrelevant" set the status; any other text changes nothing.
  void SetStatusFromKey(const std::string& key);
  // The status word of the status text; an unknown text comes back as it stands.
  std::string GetStatusKey() const;
  const std::string& GetComment() const { return m_comment; }
  void SetComment(const std::string& comment) { m_comment = comment; }
  uint32_t GetColor() const { return m_color; }
  void SetColor(uint32_t colorRef) { m_color = colorRef; }
  float GetMinimum() const { return m_minimum; }
  float GetMaximum() const { return m_maximum; }
  const double* GetBox() const { return m_box; }
  bool GetBlink() const { return m_blink; }
  void SetBlink(bool blink) { m_blink = blink; }
  float GetAlpha() const { return m_alpha; }
  void SetAlpha(float alpha) { m_alpha = alpha; }
  const float* GetDrawColor() const { return m_drawColor; }
  // The blink colour while the blink flag is set (advancing the program-wide phase), else the
  // drawing colour; alpha 1.
  void GetHighlightColour(float* rgba) const;
  // Camera centre x, y, z and half size at the time the extremes were computed (half size -1
  // when none was captured).
  const double* GetCapturedView() const { return m_view; }

  // The extreme item (facet or edge), null when none.
  rwtklEntity* GetExtremeItem() const { return m_extreme; }
  // Its displayed value; -1 without an extreme item.
  double GetExtremeValue() const;
  const std::vector<rwtklEntity*>& GetItems() const { return m_items; }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  void AddItem(rwtklEntity* item) { m_items.push_back(item); }
  // Linear search.
  bool Contains(const rwtklEntity* item) const;
  // Appends the other region's items, then Reset, ComputeArea, PrepareDraw and the extremes in
  // the order of the detection operation (0 below: max then min; else min then max).
  void MergeFrom(const vdCriticalRegion& other, int operation);

  vdIRegionHost* GetHost() const { return m_host; }

  // The program-wide blink phase (tests start from a known phase).
  static void SetBlinkPhase(bool phase);

 protected:
  vdCriticalRegion(const std::string& name, vdIRegionHost* host, uint32_t color);

  // Grows the box by the item's points (facet corners, edge ends).
  virtual void GrowBoxBy(rwtklEntity* item) = 0;
  // Record fields every kind shares: name, minimum, status, comment, box, view, area, colour,
  // item count, maximum.
  void ExportCommon(vdCriticalRegionRecord* record) const;
  // Takes status, comment, box, view, area and colour; minimum and maximum too when asked.
  void ImportCommon(const vdCriticalRegionRecord& record, bool withExtremes);
  void SetExtreme(rwtklEntity* item) { m_extreme = item; }
  void SetSelectedFlag() { m_selected = true; }
  void SetExtremes(float minimum, float maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
  }
  // Copies the active view's camera while the tool runs (what ComputeMin and ComputeMax do).
  void CaptureView();
  // Lowers the box minimum and raises the box maximum by the point.
  void GrowBox(const double* p);
  void ClearItems() { m_items.clear(); }
  std::vector<rwtklEntity*>& Items() { return m_items; }
  uint32_t ResetColor() const { return m_resetColor; }

 private:
  void ComputeExtreme(bool smallest);

  float m_minimum = -1.0f;
  float m_maximum = -1.0f;
  std::string m_name;
  std::string m_status;
  std::string m_comment;
  uint32_t m_color;
  double m_box[6];
  bool m_blink = false;
  float m_drawColor[3] = {1.0f, 0.0f, 0.0f};
  float m_alpha = 1.0f;
  bool m_selected = false;
  rwtklEntity* m_extreme = nullptr;
  std::vector<rwtklEntity*> m_items;
  vdIRegionHost* m_host;
  double m_view[4] = {0.0, 0.0, 0.0, -1.0};
  double m_area = 0.0;
  uint32_t m_resetColor;
};
