// vdColorBandStaticCtrl: the vertical colour band of the colour-band panel, the ColorBand options
// page and the add-to-report dialog: stacked stripes (discrete), the hue ramp (continuous) or two
// stripes in the end colours (outside-range display). A click on a stripe lets the user choose its
// colour (discrete display, editable control); for the Thickness Checker the band becomes the
// texels that colour the facets of the document's display mesh.
//
// The colours and their rules are vdColorBandColors; this class draws them, edits them through the
// colour-dialog seam and hands the facet colours to its sink (the colour-band panel sends them to
// its document). Qt parent ownership. User-interface thread only.
#pragma once

#include <QWidget>
#include <functional>

#include "controls/vdColorBandColors.h"

class vdColorBandStaticCtrl : public QWidget {
  Q_OBJECT
 public:
  // Receives the facet colours; textureOnly is set in the 3-D view's print preview.
  using FacetColorSink = std::function<void(const vdFacetColorBand& band, bool textureOnly)>;

  explicit vdColorBandStaticCtrl(QWidget* parent = nullptr);

  // Mode and count set, editable, no selection, two-colour mode off, default colours.
  void Initialize(int discrete, int count);
  void SetColors(const std::vector<vdColorRef>& colors);
  void GetColors(std::vector<vdColorRef>* colors) const { *colors = m_colors.GetColors(); }
  void SetIntervalCount(int n) { m_colors.SetIntervalCount(n); }
  void GetIntervalColor(int i, double rgb[3]) const { m_colors.GetIntervalColor(i, rgb); }
  void GetEndColor(int i, double rgb[3]) const { m_colors.GetEndColor(i, rgb); }
  void SetDiscrete(int discrete);
  int IsDiscrete() const { return m_colors.IsDiscrete(); }
  void SetEditable(bool editable);
  bool IsEditable() const { return m_editable; }
  void SetTwoColorMode(bool on) { m_colors.SetTwoColorMode(on); }
  int GetSelectedBand() const { return m_selected; }
  const vdColorBandColors& GetBandColors() const { return m_colors; }

  // In discrete display: the colour dialog for the band under client row y; true when the colour
  // changed. False in continuous display (no dialog opens).
  bool EditColorAt(int y);
  // The colour dialog for band i (seam vdRunColorDialog); true when a colour was chosen.
  bool EditColor(int i);

  void SetFacetColorSink(FacetColorSink sink) { m_sink = std::move(sink); }
  // The ramp over values[0]..values[table size], one texel per pixel row of the control.
  void ApplyContinuousColors(const std::vector<double>& values, bool preview);
  void ApplyDiscreteColors(const std::vector<double>& values, bool outside, bool preview);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateCursor();

  vdColorBandColors m_colors;
  int m_selected = -1;
  bool m_editable = true;
  FacetColorSink m_sink;
};
