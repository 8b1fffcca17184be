// vdCriticalPanelFormView: the critical-regions panel (form 268), shown in place of the analysis
// panels in critical-regions mode. It takes the cut-offs and the smallest region size, asks the
// active tool's region list for the regions ("Less Than", "Greater Than", "Between",
// "Outside"), lists them (vdCriticalRegionListCtrl), filters them by status, sets the model's
// visibility while they are inspected, and exports them as the critical-thickness XML.
//
// One class with four kinds (the thickness checker, Section 2D, Section Thickness, gap), which
// differ in their captions (GetLabelTexts) and, for the section kinds, in the multiple-planes
// controls. AddViewsToSplitter puts one of each into a child frame's left pane as views 2 to 5.
//
// The program is reached through the host (the application's by default). Every failing input
// check shows its message and computes nothing. Split by concern: vdCriticalPanelFormView.cpp
// (controls, inputs, apply), vdCriticalPanelFormViewExport.cpp (the XML export, settings).
// User-interface thread only; Qt parent ownership.
#pragma once

#include "frames/vdColorFormView.h"
#include "panels/vdICriticalPanelFormView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class vdCriticalRegionListCtrl;
class vdICriticalPanelHost;
class vdSplitterWnd;

class vdCriticalPanelFormView : public vdColorFormView, public vdICriticalPanelFormView {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 268;
  enum Id {
    kMinCaption = 1237,
    kMaxCaption = 1238,
    kMinValue = 1239,
    kMaxValue = 1240,
    kUnit1 = 1241,
    kUnit2 = 1242,
    kUnit3 = 1214,
    kUnit4 = 1263,
    kRange = 1212,
    kFirstCutOff = 1213,
    kSecondCutOff = 1264,
    kSizeCaption = 1360,
    kArea = 1261,
    kSizeUnit = 1262,
    kMultiplePlanes = 1361,
    kOffsetCaption = 1362,
    kOffsetStep = 1363,
    kOffsetUnit = 1364,
    kApply = 1219,
    kStatusFilter = 1222,
    kRegionCount = 1221,
    kList = 1216,
    kPrevious = 1365,
    kNext = 1366,
    kPlaneCaption = 1367,
    kPlaneNumber = 1368,
    kExport = 1378,
    kSummaryOnly = 1383,
    kVisibility = 1245,
    kDeselect = 1209,
    kReset = 1208,
  };
  enum Range { kLessThan = 0, kGreaterThan = 1, kBetween = 2, kOutside = 3 };

  vdCriticalPanelFormView(int kind, QWidget* parent = nullptr);
  ~vdCriticalPanelFormView() override;

  // Adds the four kinds to the splitter's pane (0, 0) in the order thickness, Section 2D,
  // Section Thickness, gap (view ids 2 to 5 after the analysis panels).
  static void AddViewsToSplitter(vdSplitterWnd* splitter);

  int GetKind() const { return m_kind; }
  void SetHost(vdICriticalPanelHost* host);
  vdCriticalRegionListCtrl* GetListCtrl() const { return m_list; }

  // ---- vdICriticalPanelFormView ---------------------------------------------------------------
  void EnableCriticalMode() override;
  void InitializePanel() override;
  void SelectRegionAt(const QPoint& point) override;
  void GetSelectedRegion() override;
  void RefreshList() override;
  void GetRangeText(QString* text) override;
  void GetAreaText(QString* text) override;
  void ShowThicknessLimits() override;
  void ResetPanel() override { ResetControls(); }
  void SaveSettings(vdCriticalPanelSettings* settings) override;
  void RestoreSettings(const vdCriticalPanelSettings& settings) override;
  void UpdateListAndView() override;
  void ApplyCriticalThickness() override;
  void SaveRegionSnapshot() override;
  void RestoreRegionSnapshot() override;
  void ClearRegions() override;
  bool ValidateInputs() override;

  // ---- handlers -------------------------------------------------------------------------------
  void OnApply();
  void OnReset();
  void OnDeselect();
  void OnExportRegions();
  void OnFilterChange();
  void OnRangeChange();
  void OnMultiplePlanes();
  void OnPreviousPlane() { MovePlane(-1); }
  void OnNextPlane() { MovePlane(1); }
  void UpdateApplyState();
  void OnInitialUpdate() override;
  // The slider moved.
  void ApplyModelVisibility();
  void ResetModelVisibility();
  void ResetControls();

  // The four kind texts: min and max captions, size caption, size unit.
  virtual void GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                             QString* sizeUnit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool IsSectionKind() const { return m_kind == 1 || m_kind == 2; }

 private:
  void LocateRegions();
  bool ValidateOffsetStep();
  void ShowPlaneNavigation(bool show);
  void MovePlane(int direction);
  void ResetMultiplePlanes();
  void ShowRegionCount();
  void UpdateExportState();
  bool IsSecondEnabled() const;
  // The XML export's document part (Creo summary) and settings.
  void WriteExport(const QString& path);

  int m_kind;
  vdICriticalPanelHost* m_host;
  QLabel* m_minCaption;
  QLabel* m_maxCaption;
  QLabel* m_minValue;
  QLabel* m_maxValue;
  QLabel* m_units[4];
  QComboBox* m_range;
  QLineEdit* m_first;
  QLineEdit* m_second;
  QLabel* m_sizeCaption;
  QLineEdit* m_area;
  QLabel* m_sizeUnit;
  QCheckBox* m_multiple;
  QLabel* m_offsetCaption;
  QLineEdit* m_offset;
  QLabel* m_offsetUnit;
  QPushButton* m_apply;
  QComboBox* m_filter;
  QLabel* m_count;
  vdCriticalRegionListCtrl* m_list;
  QPushButton* m_previous;
  QPushButton* m_next;
  QLabel* m_planeCaption;
  QLabel* m_planeNumber;
  QPushButton* m_export;
  QCheckBox* m_summaryOnly;
  QSlider* m_visibility;
  QPushButton* m_deselect;
  QPushButton* m_reset;

  int m_multiplePlanes = 0;
  int m_plane = 0;
  float m_offsetStep = 5.0f;
  int m_noted = 0;
  int m_autoApply = 0;
  bool m_initializing = false;
};
