// vdStatusBar: the main window's status bar: the message pane and eight fixed panes, with
// read-only value boxes in which the probes show a thickness or sphere result and the probed
// point.
//
// Pane 0 is the message pane; panes 1 to count-1 take their widths from their indicator strings
// (runs of blanks) and show captions (panes 1, 3, 5) or value boxes (panes 2, 4, 6, 7, 8). The
// boxes exist only after the first value was shown; ClearValues empties them but never creates
// them. Numbers use the display precision: values "%0.*f", coordinates "%4.*f". Colours are
// COLORREF values (0x00BBGGRR); the background is (192, 192, 192) until set.
//
// Owned by its main window (Qt parent). User-interface thread only.
#pragma once

#include <QStatusBar>

#include <cstdint>
#include <vector>

class QLabel;
class vdEdit;

class vdStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  // The framework's no-borders pane style.
  static constexpr unsigned kNoBorders = 0x100;
  static constexpr int kValuePanes[5] = {2, 4, 6, 7, 8};

  explicit vdStatusBar(QWidget* parent = nullptr);

  // The panes from their indicator ids (0 is the message pane); false when an indicator has no
  // string.
  bool SetIndicators(const std::vector<unsigned>& indicatorIds);
  void SetPaneCount(int count) { m_paneCount = count; }
  int GetPaneCount() const { return m_paneCount; }
  void SetPaneStyles(unsigned style);
  unsigned GetPaneStyle(int pane) const;
  void SetBackgroundColor(uint32_t colorRef);
  uint32_t GetBackgroundColor() const { return m_background; }

  void ShowThickness(double value, const double point[3]);
  void ShowSphere(double contactDistance, double diameter, const double point[3]);
  void ClearValues();

  // The caption text of pane 1..8 (empty for the message pane or outside).
  QString GetPaneText(int pane) const;
  // The value box of a pane (2, 4, 6, 7, 8); null before the boxes exist.
  vdEdit* GetValueBox(int pane) const;
  bool HasValueBoxes() const { return m_boxesCreated; }
  // The pane's rectangle in the bar's coordinates (pane 1..8).
  QRect GetPaneRect(int pane) const;
  // Places the boxes over their panes.
  void LayoutBoxes();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateBoxes();
  void SetPaneText(int pane, const QString& text);
  void SetBoxText(int pane, const QString& text);

  int m_paneCount = 0;
  uint32_t m_background = 0x00C0C0C0;
  uint32_t m_textColor = 0x00000000;
  std::vector<QLabel*> m_panes;      // index 0 unused: the message pane is the bar's own
  std::vector<unsigned> m_styles;
  std::vector<vdEdit*> m_boxes;      // parallel to kValuePanes
  bool m_boxesCreated = false;
};
