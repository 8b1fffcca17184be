// vdPanelDlgTransparency: the "Model Visibility" panel (template 226), vdIPanelDlgTransparency: a
// slider (1173) from "Transparent" (0) to "Opaque" (100) whose position / 100 becomes the model
// transparency of the active document, its view part and the active 3-D view.
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "panels/vdIPanelDlgTransparency.h"
#include "panels/vdPanelDialog.h"

class QSlider;
class vdToolTipCtrl;

class vdPanelDlgTransparency : public vdPanelDialog, public vdIPanelDlgTransparency {
  Q_OBJECT
 public:
  enum : int { kSliderId = 1173 };
  // Where the transparency goes: the active document, its view part and the active 3-D view. The
  // default sink is the application's; tests install their own. Returns the previous sink.
  using Sink = std::function<void(pmMetaDoc* document, float transparency)>;
  static Sink SetSink(Sink sink);

  explicit vdPanelDlgTransparency(pmMetaDoc* document, QWidget* parent = nullptr);
  ~vdPanelDlgTransparency() override;

  void AddToPanel(const QString& caption, int bitmapId, int templateId) override;
  void ShowPanel(bool expand) override;
  bool UpdateData(bool) override { return true; }
  void ResetTransparency() override;
  void ApplyTransparency() override;

  QSlider* GetSlider() const { return m_slider; }
  QString GetTipText() const;

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  QSlider* m_slider;
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
};
