// vdThicknessAtCoordDlg: "Thickness at Coordinates" (dialog 328), run modally by the command of
// the same name: the user types a point "x, y, z" and OK shows the active analysis' value there
// (-1 when the point lies on no facet); the dialog stays open for the next point.
//
// The point must be exactly three whole numbers separated by commas; any other text gives no
// result and no message (the Thickness edit is emptied, so no value of an earlier point stands
// next to a point the user did not type). User-interface thread only; Qt parent ownership.
#pragma once

#include <functional>

#include "dialogs/vdDialog.h"

class QLineEdit;
class rwtklVector;

class vdThicknessAtCoordDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 328;
  static constexpr int kPointId = 1250;
  static constexpr int kThicknessId = 1227;
  // The value at a point; false when there is no active analysis document.
  using ValueSource = std::function<bool(const rwtklVector& point, double* value)>;

  explicit vdThicknessAtCoordDlg(QWidget* parent = nullptr);

  // Every character is a decimal digit (an empty text counts as digits).
  static bool IsDigitString(const QString& text);
  // Tests and the application may give the value source; by default the active tool's document.
  void SetValueSource(ValueSource source) { m_source = std::move(source); }
  // OK: reads the point and shows the value; false when the text is no point.
  bool OnOK();
  const double* GetPoint() const { return m_point; }

 private:
  QLineEdit* m_pointEdit;
  QLineEdit* m_thicknessEdit;
  double m_point[3] = {0.0, 0.0, 0.0};
  ValueSource m_source;
};
