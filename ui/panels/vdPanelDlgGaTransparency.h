// vdPanelDlgGaTransparency: the gap analysis' "Transparency" panel (template 240): slider 1109
// under "Reference Surface :" and slider 1110 under "Compare Surface :", each 0..20, starting at
// 18 and 14 (opacities 0.9 and 0.7). Moving either hands both opacities to the document's active
// view part (SetSurfaceOpacity) and redraws it. The tips show the positions as percent.
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "panels/vdIPanelDlgGaTransparency.h"
#include "panels/vdPanelDialog.h"

class QSlider;
class vdToolTipCtrl;

class vdPanelDlgGaTransparency : public vdPanelDialog, public vdIPanelDlgGaTransparency {
  Q_OBJECT
 public:
  enum : int { kReferenceSliderId = 1109, kCompareSliderId = 1110 };
  static constexpr int kRange = 20;
  // Where the opacities go; by default the document's active view part, which then redraws.
  // Tests install their own. Returns the previous sink.
  using Sink = std::function<void(pmMetaDoc* document, double reference, double compare)>;
  static Sink SetSink(Sink sink);

  explicit vdPanelDlgGaTransparency(pmMetaDoc* document, QWidget* parent = nullptr);
  ~vdPanelDlgGaTransparency() override;

  void AddToPanel(const QString& caption, int bitmapId, int templateId) override;
  void ShowPanel(bool expand) override;
  bool UpdateData(bool) override { return true; }
  double GetReferenceOpacity() override;
  double GetCompareOpacity() override;

  QSlider* GetReferenceSlider() const { return m_reference; }
  QSlider* GetCompareSlider() const { return m_compare; }
  // "%d%%" of the slider's position times 5.
  QString GetTipText(int sliderId) const;

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  void Apply();

  QSlider* m_compare;
  QSlider* m_reference;
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
};
