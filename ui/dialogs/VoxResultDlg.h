// VoxResultDlg: the voxel comparator's modeless result dialog (143, "Voxel Comparator", group
// "&Thickness"): a colour band (vdColorBandStaticCtrl 1032, in its initial state), the minimum
// text at its top (edit 1033), the maximum text at its bottom (edit 1034) and seven legend texts
// between them (statics 1035 to 1041, top to bottom).
//
// At construction the owner (the comparison's document part) gives the range of the cell values;
// the two edits show minimum and maximum with the display precision ("%4.*f") and legend text k
// the value minimum + k (maximum - minimum) / 8 as "%4.*f <unit>". Without a range (no cell
// counted a triangle) every text stays empty. Calculate (1030) ends the dialog as OK does, reads
// the two edits, rewrites them and the legend from the typed values and has the owner show the
// dialog again and redraw; Close (1031) minimises the dialog, which lives on.
//
// Owned by its document part; the owner outlives the dialog. User-interface thread only.
#pragma once

#include <QString>

#include "dialogs/vdDialog.h"

class QLabel;
class QLineEdit;
class vdColorBandStaticCtrl;

class VoxResultDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 143;
  static constexpr int kCalculateId = 1030, kCloseId = 1031, kBandId = 1032;
  static constexpr int kMinimumId = 1033, kMaximumId = 1034, kFirstLegendId = 1035;
  static constexpr int kLegendCount = 7;

  // What the dialog asks of the comparison that owns it.
  class Owner {
   public:
    virtual ~Owner() = default;
    // The range of the cell values; false when there is none.
    virtual bool GetRange(double* minimum, double* maximum) = 0;
    // Shows the result dialog in its normal state.
    virtual void ShowResultDialog() = 0;
    // Has the comparison drawn again.
    virtual void DrawComparison() = 0;
  };

  explicit VoxResultDlg(Owner* owner, QWidget* parent = nullptr);
  ~VoxResultDlg() override;

  QString GetMinimumText() const;
  QString GetMaximumText() const;
  // Legend text k, 1 to 7 (top to bottom).
  QString GetLegendText(int k) const;
  vdColorBandStaticCtrl* GetColorBand() const { return m_band; }

  // The legend texts for the range: the two edits and the seven values between them.
  void SetLegend(double minimum, double maximum);
  // The button handlers.
  void OnCalculate();
  void OnClose();

  // "%4.*f <unit>" with the display precision and the model unit.
  static QString LegendText(double value);

 private:
  Owner* m_owner;  // not owned
  vdColorBandStaticCtrl* m_band = nullptr;
  QLineEdit* m_minimum = nullptr;
  QLineEdit* m_maximum = nullptr;
  QLabel* m_legend[kLegendCount] = {};
};
