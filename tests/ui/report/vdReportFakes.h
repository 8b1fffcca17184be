// Fake tool, document and view parts and panels for the report tests: plain values in, the
// collectors' questions answered from them.
#pragma once

#include <QString>
#include <vector>

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "core/rwtklVector.h"
#include "core/vdPtrArray.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "report/vdReportCollect.h"

// Answers the report collectors from plain public fields, so a test sets a value and sees it come
// out in the entry. The panel fakes implement the full panel interfaces, but calls that do not
// matter to a report do nothing or return a fixed value. vdFakeAnalysis joins tool, document, view
// and panels with raw pointers, and Source() wraps them in the structure that collecting starts
// from. Changes made to the fakes after Source() are therefore still seen through its pointers,
// except for values it copied, such as the tool name.
struct vdFakeColorBand : vdIPanelDlgColorBand {
  std::vector<double> bounds{1.0, 2.0, 3.0, 4.0, 5.0};  // 4 intervals
  // One amount per interval, so this list has to stay one shorter than bounds.
  std::vector<double> amounts{10.0, 20.0, 30.0, 40.0};
  // Kept apart from the amounts instead of being summed, so that a test can set a zero total while
  // the amounts remain.
  double total = 100.0;
  int discrete = 1;
  double minLimit = 1.0, maxLimit = 5.0;
  std::vector<vdColorRef> colors{0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000};

  void AddToPanel(const QString&, int, int) override {}
  void ShowPanel(bool) override {}
  bool UpdateData(bool) override { return true; }
  void SetRange(double, double) override {}
  void RefreshBand() override {}
  void ValidateRange(double, double) override {}
  void ClearRange() override {}
  void SetIntervalCount(int) override {}
  void ShowOutsideRangeOption(bool) override {}
  void ClearOutsideRange() override {}
  int IsDiscrete() override { return discrete; }
  void GetMinLimit(double* v) override { *v = minLimit; }
  void GetMaxLimit(double* v) override { *v = maxLimit; }
  // Follows from the limits: five bounds make four intervals.
  int GetIntervalCount() override { return int(bounds.size()) - 1; }
  // Valid for i from 0 to GetIntervalCount() - 1, which is not checked; the last one, 3, gives 4.0
  // and 5.0.
  void GetInterval(int i, double* lo, double* hi) override {
    *lo = bounds[size_t(i)];
    *hi = bounds[size_t(i) + 1];
  }
  double GetIntervalValue(int i) override { return amounts[size_t(i)]; }
  double GetTotal() override { return total; }
  void GetColorForValue(double, double*, int*) override {}
  void GetOutsideColor(double, double*, int*) override {}
  void SetIntervals(vdColorBandLegend*) override {}
  void FillLegend(vdColorBandLegend*) override {}
  void GetIntervalColor(int, double*) override {}
  void GetEndColor(int, double*) override {}
  void ApplyRange(double, double) override {}
  void ComputeOutsideAmounts(double*, double*) override {}
  void GetColors(std::vector<vdColorRef>* out) override { *out = colors; }
};

// Only the getters for type, points, resolution name and offset answer from fields. It is not
// connected by default: a test has to set the document's plane pointer to it.
struct vdFakeSectionPlane : vdIPanelDlgSectionPlane {
  QString type = QStringLiteral("Three Point");
  // One row per point, with x, y, z across.
  double points[3][3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  QString resolution = QStringLiteral("Medium");
  float offset = 2.5f;

  void AddToPanel(const QString&, int, int) override {}
  void ShowPanel(bool) override {}
  bool UpdateData(bool) override { return true; }
  void RebuildPlane() override {}
  void InitFromModel() override {}
  void SelectPlaneType(int) override {}
  void Apply() override {}
  void SetPlaneMode(int) override {}
  void RefreshPlaneDlg() override {}
  double GetResolutionStep() override { return 0; }
  void SetResolutionLevel(int) override {}
  void ClearOffsetTexts() override {}
  void DrawPlane() override {}
  void SetPlanePoint(const double*, int, int) override {}
  void ShowPlane(int) override {}
  void DeletePlane() override {}
  void DrawPlaneLabel(const double*, const QString&) override {}
  void GetPlanePoint(double*) override {}
  void GetPlaneNormal(double*) override {}
  void SetPlaneNormal(const double*) override {}
  void ReversePlaneNormal() override {}
  void MoveOffset(const float*, const double*) override {}
  bool IsPlaneDlgVisible() override { return true; }
  void GetPlaneTypeText(QString* t) override { *t = type; }
  // Each output must have room for three doubles.
  void GetThreePoints(double* a, double* b, double* c) override {
    for (int k = 0; k < 3; ++k) {
      a[k] = points[0][k];
      b[k] = points[1][k];
      c[k] = points[2][k];
    }
  }
  void GetResolutionName(QString* t) override { *t = resolution; }
  void GetOffset(float* o) override { *o = offset; }
  void SaveState(rwtklImpExpData*) override {}
  void RestoreState(rwtklImpExpData*) override {}
  void SetOffsetStepText(const QString&) override {}
  float GetOffsetStep() override { return 0; }
  bool StepPlane(int) override { return false; }
};

// Stands alone without an owner. The name matters most, since the collectors choose the kind of
// report by it; regions is borrowed from the test and stays null unless one is set.
struct vdFakeTool : pmMetaTool {
  vdFakeTool() : pmMetaTool(nullptr) {}
  QString name = QStringLiteral("Thickness Checker");
  QString reference, compare;
  vdICriticalRegionList* regions = nullptr;
  QString GetName() override { return name; }
  void RunCommand(int) override {}
  vdICriticalRegionList* GetCriticalRegionList() override { return regions; }
  void GetReferenceTitle(QString* t) override { *t = reference; }
  void GetCompareTitle(QString* t) override { *t = compare; }
};

// Both panels are null until connected, which lets a test take a panel away by resetting the
// pointer. The result range and average are independent fields, so they need not agree with each
// other.
struct vdFakeToolDoc : pmMetaDoc {
  explicit vdFakeToolDoc(pmMetaTool* tool) : pmMetaDoc(tool, nullptr) {}
  vdIPanelDlgColorBand* colorBand = nullptr;
  vdIPanelDlgSectionPlane* plane = nullptr;
  double minimum = 1.25, maximum = 4.5, average = 2.875;
  int ignoreEdges = 0;
  double ignoreEdgesValue = 0.5;
  double minimumDeviation = 0.05;
  bool section = false;
  vdIPanelDlgColorBand* GetColorBandPanel() override { return colorBand; }
  vdIPanelDlgSectionPlane* GetSectionPlanePanel() override { return plane; }
  void GetResultRange(double* lo, double* hi) override {
    *lo = minimum;
    *hi = maximum;
  }
  double GetAverageValue() override { return average; }
  int GetIgnoreEdges() override { return ignoreEdges; }
  double GetIgnoreEdgesValue() override { return ignoreEdgesValue; }
  void GetMinimumDeviation(double* d) override { *d = minimumDeviation; }
  bool IsSectionAnalysis() override { return section; }
};

struct vdFakeToolView : pmMetaView {
  explicit vdFakeToolView(pmMetaDoc* doc) : pmMetaView(doc, nullptr) {}
  bool probed = false;
  rwtklVector point{0, 0, 0};
  double value = 0.0;
  std::vector<double> spheres[5];  // diameters, contact distances, centre x, y, z
  bool GetRegionValues(rwtklVector* p, double* v, double* second) override {
    // Without a probed point the outputs are left untouched, so the caller has to look at the
    // return value first.
    if (!probed) return false;
    *p = point;
    *v = value;
    *second = 99.0;
    // The second value, 99.0, differs from the other defaults, so it stands out if it is written
    // where the first belongs.
    return true;
  }
  bool GetProbeSpheres(vdDoubleArray* d, vdDoubleArray* c, vdDoubleArray* x, vdDoubleArray* y,
                       vdDoubleArray* z) override {
    // Values are appended without clearing, so the caller passes empty arrays. Only the diameters
    // decide the return value; the other four lists should be given the same length.
    vdDoubleArray* lists[5] = {d, c, x, y, z};
    for (int i = 0; i < 5; ++i)
      for (double v : spheres[i]) lists[i]->Add(v);
    return !spheres[0].empty();
  }
};

// A complete analysis of the Thickness Checker by the ray method on "plate" (mm, step 0.1, sag
// 0.01), display precision 2.
struct vdFakeAnalysis {
  // The order of these members matters: the document takes the tool's address and the view the
  // document's, and members are built from top to bottom and destroyed in reverse.
  vdFakeTool tool;
  vdFakeToolDoc doc{&tool};
  vdFakeToolView view{&doc};
  vdFakeColorBand colorBand;
  vdFakeSectionPlane plane;

  // The document now points into this same object, so a copy would still refer to the original's
  // panel. The plane is left out, as the ray method has none.
  vdFakeAnalysis() { doc.colorBand = &colorBand; }

  // Returns a new source on each call, whose pointers are good only while this object lives. The
  // method is 0, the ray method, and critical mode is left as the source's own default.
  vdReportSource Source() {
    vdReportSource s;
    s.header.SetCadName("CATIA");
    s.header.SetCadVersion("V5");
    s.header.SetUnit("mm");
    s.header.SetMode(0);
    s.header.SetStep(0.1);
    s.header.SetSag(0.01);
    s.modelName = QStringLiteral("plate");
    s.cadName = QStringLiteral("CATIA");
    s.toolName = tool.name;
    s.tool = &tool;
    s.toolDoc = &doc;
    s.toolView = &view;
    s.method = 0;
    s.settingsPath = QStringLiteral("/home/u/.local/share/Vandrel/Options/tarnsettings.vdopt");
    s.intelligentModeText = QStringLiteral("OFF");
    s.displayPrecision = 2;
    return s;
  }
};
