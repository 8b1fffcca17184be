// vdPanelDlgCalculateMethod: the "Method" panel (template 208), vdIPanelDlgCalculateMethod: the
// name of the method the document's method dialog holds (centred label 1170) and "C&hange"
// (1019), which asks the document for another method. User-interface thread only.
#pragma once

#include <memory>

#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdPanelDialog.h"

class QLabel;
class QPushButton;
class vdToolTipCtrl;

class vdPanelDlgCalculateMethod : public vdPanelDialog, public vdIPanelDlgCalculateMethod {
  Q_OBJECT
 public:
  enum : int { kChangeId = 1019, kMethodLabelId = 1170 };

  explicit vdPanelDlgCalculateMethod(pmMetaDoc* document, QWidget* parent = nullptr);
  ~vdPanelDlgCalculateMethod() override;

  void AddToPanel(const QString& caption, int bitmapId, int templateId) override;
  void ShowPanel(bool expand) override;
  bool UpdateData(bool) override { return true; }
  void ChangeMethod(intptr_t argument) override;
  void UpdateMethodText() override;

  // "C&hange".
  void OnChange();
  QString GetMethodText() const;
  // The label text of a method choice: 0 ray, 1 sphere (contact distance or diameter), 2
  // multi-ray; empty for any other.
  static QString MethodText(int choice, bool contactDistance);

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  QLabel* m_method;
  QPushButton* m_change;
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
};
