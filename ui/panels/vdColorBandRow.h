// vdColorBandRow: one boundary of the colour-band panel: its value, the area (and share of the
// total) of the interval that starts at it, the value label right of the band and the percentage
// label left of it, and the in-place editing of the value.
//
// The last row closes the last interval: its area and percentage stay 0. The row owns its labels
// (children of the panel); the edit belongs to the panel. User-interface thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QString>

class QPoint;
class QWidget;

class vdColorBandRow {
 public:
  static constexpr int kEditId = 103;
  static constexpr int kLabelId = 0xFFFF;

  explicit vdColorBandRow(double value) : m_value(value) {}
  vdColorBandRow(double value, double percentage) : m_value(value), m_percentage(percentage) {}
  ~vdColorBandRow() { DestroyLabels(); }
  vdColorBandRow(const vdColorBandRow&) = delete;
  vdColorBandRow& operator=(const vdColorBandRow&) = delete;

  double GetValue() const { return m_value; }
  void SetValue(double value) { m_value = value; }
  double GetPercentage() const { return m_percentage; }
  double GetArea() const { return m_area; }
  void AddArea(double area) { m_area += area; }
  QLabel* GetValueLabel() const { return m_valueLabel; }
  QLabel* GetPercentLabel() const { return m_percentLabel; }

  void DestroyLabels();
  // percentage = area x 100 / total when total > 1e-5, otherwise unchanged.
  void ComputePercentage(double total);
  // True when the row has a value label and the global point lies strictly inside it.
  bool HitTestValueLabel(const QPoint& globalPoint) const;

  // Opens the in-place edit over the value label (2 pixels taller at top and bottom) with the value
  // as the display precision writes it, all selected, with the focus.
  void BeginEdit(QPointer<QLineEdit>& edit, QWidget* parent, int limit);
  // Closes the edit's window when it has one; true when it did.
  static bool DestroyEdit(QPointer<QLineEdit>& edit);
  // Checks the edited text (vdColorBandBoundaries::CheckEdit). Refused: the message is shown, the
  // edit keeps the focus, false. Accepted: the edit closes, the label shows the text, the row
  // takes the value, true. position: 1 first row, -1 last row, 0 other.
  bool CommitEdit(QPointer<QLineEdit>& edit, int position, double min, double max, bool outside);

  // Labels over rectangles in the parent's coordinates: "%0.*f" of the value; the same after "< "
  // (lower end) or "> " (upper end); "%.2f%%" of the percentage.
  void CreateValueLabel(const QRect& rect, QWidget* parent);
  void CreateEndValueLabel(const QRect& rect, QWidget* parent, bool upper);
  void CreatePercentLabel(const QRect& rect, QWidget* parent);

 private:
  static QLabel* MakeLabel(const QRect& rect, QWidget* parent, const QString& text);

  double m_value = 0.0;
  double m_percentage = 0.0;
  double m_area = 0.0;
  QPointer<QLabel> m_valueLabel;
  QPointer<QLabel> m_percentLabel;
};
