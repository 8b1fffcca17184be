// vdColorFormView: a form view with a solid background colour.
//
// Base of the left-pane form view and the critical-regions panels. The background is the system
// button-face colour until SetBackgroundColor; static texts on it keep the system window-text
// colour. The form's template id is kept as its control id. User-interface thread only; Qt parent
// ownership.
#pragma once

#include <QColor>
#include <QWidget>

class vdColorFormView : public QWidget {
  Q_OBJECT
 public:
  explicit vdColorFormView(int templateId, QWidget* parent = nullptr);

  int GetTemplateId() const { return m_templateId; }
  void SetBackgroundColor(const QColor& color);
  QColor GetBackgroundColor() const { return m_background; }
  QWidget* GetDlgItem(int id) const;
  virtual void OnInitialUpdate() {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyColors();

  int m_templateId;
  QColor m_background;
};
