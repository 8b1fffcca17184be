// vdPanelDlgColorBand: the "Results" panel (template 204), vdIPanelDlgColorBand.
//
// Holds the band's rows (one vdColorBandRow per boundary, lowest first), the stored boundary values
// that survive rebuilds, the display mode and the outside-range display, and the colour-band object
// of its analysis (owned), which measures the area per interval and says whether the band colours
// go to the document's display mesh. The band control (1015) keeps the colours. The arithmetic is
// vdColorBandBoundaries; this class keeps the state, the controls and the hand-overs.
//
// Files: vdPanelDlgColorBand.cpp (controls, range, colours, record), vdPanelDlgColorBandRows.cpp
// (rows, labels, editing of boundaries). The document is not owned; it may be null (nothing is
// then reported). User-interface thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <vector>

#include "panels/vdColorBandRow.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdPanelDialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class pmMetaDoc;
class vdColorBand;
class vdColorBandStaticCtrl;
class vdToolTipCtrl;

class vdPanelDlgColorBand : public vdPanelDialog, public vdIPanelDlgColorBand {
  Q_OBJECT
 public:
  enum : int {
    kContinuousId = 1146,
    kDiscreteId = 1147,
    kBandId = 1015,
    kOutsideId = 1196,
    kIntervalsLabelId = 1124,
    kIntervalsId = 1100,
    kPreserveId = 1359,
    kUnitsId = 1332,
  };
  static constexpr int kEditLimit = 10;

  // Takes ownership of the band (which may be null: a band that measures nothing).
  vdPanelDlgColorBand(vdColorBand* band, pmMetaDoc* document, QWidget* parent = nullptr);
  ~vdPanelDlgColorBand() override;

  // ---- vdIPanelDlg ----
  void AddToPanel(const QString& caption, int bitmapId, int templateId) override;
  void ShowPanel(bool expand) override;
  bool UpdateData(bool save) override;
  // ---- vdIPanelDlgColorBand ----
  void SetRange(double min, double max) override;
  void RefreshBand() override;
  void ValidateRange(double min, double max) override;
  void ClearRange() override { SetRange(0, 0); }
  void SetIntervalCount(int count) override;
  void ShowOutsideRangeOption(bool show) override;
  void ClearOutsideRange() override;
  int IsDiscrete() override { return m_mode; }
  void GetMinLimit(double* min) override;
  void GetMaxLimit(double* max) override;
  int GetIntervalCount() override;
  void GetInterval(int i, double* lower, double* upper) override;
  double GetIntervalValue(int i) override;
  double GetTotal() override;
  void GetColorForValue(double value, double rgb[3], int* found) override;
  void GetOutsideColor(double value, double rgb[3], int* found) override;
  void SetIntervals(vdColorBandLegend* legend) override;
  void FillLegend(vdColorBandLegend* legend) override;
  void GetIntervalColor(int i, double rgb[3]) override;
  void GetEndColor(int i, double rgb[3]) override;
  void ApplyRange(double min, double max) override;
  void ComputeOutsideAmounts(double* below, double* above) override;
  void GetColors(std::vector<vdColorRef>* colors) override;

  // ---- handlers (public for the tests that drive them as the controls do) ----
  void OnIntervalsChanged();
  void OnContinuous();
  void OnDiscrete();
  void OnOutsideRange();
  // A left button press over the band control at the control's row y.
  void OnBandClicked(int y);
  // Mouse over the panel (panel coordinates): the hover row; a press there: commit, then edit.
  void HitTestRows(const QPoint& globalPoint);
  void OnLButtonDown();
  void CommitEdit();
  void CancelEdit();

  // ---- state, for the tests ----
  vdColorBandStaticCtrl* GetBandCtrl() const { return m_bandCtrl; }
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  const vdColorBandRow* GetRow(int i) const;
  std::vector<double> GetRowValues() const;
  const std::vector<double>& GetStoredValues() const { return m_stored; }
  int GetStoredFlag() const { return m_storedFlag; }
  bool IsOutsideRange() const { return m_outside; }
  bool IsBandDisabled() const { return m_disabled; }
  int GetHoverRow() const { return m_hoverRow; }
  int GetEditingRow() const { return m_editRow; }
  QLineEdit* GetEdit() const { return m_edit.data(); }
  // The number of the item selected in the Intervals box (1..10).
  int GetSelectedCount() const;

 protected:
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildRows(double min, double max, int count);
  void DeleteRows();
  void PlaceValueLabels();
  void PlacePercentLabels();
  void UpdateStoredValue(int k, double x);
  void EnableControls();
  void DisableControls();
  void SetBandEnabled(bool enable);
  void SelectCount(int n);
  void FillDefaultLegend(vdColorBandLegend* legend);
  void UpdateHoverCursor();
  static int DefaultCount();
  static std::vector<vdColorRef> DefaultColors();

  QComboBox* m_intervals = nullptr;
  vdColorBandStaticCtrl* m_bandCtrl = nullptr;
  QRadioButton* m_continuous = nullptr;
  QRadioButton* m_discrete = nullptr;
  QCheckBox* m_outsideCheck = nullptr;
  QCheckBox* m_preserve = nullptr;
  QLabel* m_units = nullptr;
  int m_mode = 1;  // 0 continuous, 1 discrete
  std::unique_ptr<vdColorBand> m_band;
  std::unique_ptr<vdToolTipCtrl> m_toolTips;
  bool m_outside = false;
  bool m_disabled = false;
  int m_storedFlag = 0;
  int m_hoverRow = -1;
  std::vector<std::unique_ptr<vdColorBandRow>> m_rows;
  std::vector<double> m_stored;
  QPointer<QLineEdit> m_edit;
  int m_editRow = -1;
};
