/*
 * Supplies neutral defaults for the per-document operations, plus the view lookups, session access
 * and range calculations that the analyses share. The host is reached through the tool, and
 * session access and view updates go through it. Per-view parts enter the list through AddView,
 * are searched there in creation order and are deleted with this object. GetDisplayRange calls the
 * virtual GetResultRange and GetColorBandOptions, so an analysis overriding those two feeds the
 * shared calculation without replacing it.
 */
#include "framework/pmMetaDoc.h"

#include <cmath>
#include <memory>

#include "common/vdUtils.h"
#include "framework/pmMetaHost.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklLibBody.h"

namespace {

// Half a unit of the last displayed decimal place: a result range narrower than this shows as
// one number, so the colour-band options are not applied to it.
double DisplayTolerance() { return 0.5 * std::pow(10.0, -vdGetUtilsDisplayPrecision()); }

}  // namespace

pmMetaDoc::pmMetaDoc(pmMetaTool* tool, CTarvixDoc* doc)
    : m_views(10, 1), m_tool(tool), m_doc(doc), m_showOutOfRange(0) {}

pmMetaDoc::~pmMetaDoc() {
  // The array stores untyped pointers; the cast is what lets the virtual destructor run for
  // per-view classes derived by the analyses.
  for (int i = 0; i < m_views.GetCount(); ++i) delete static_cast<pmMetaView*>(m_views[i]);
}

vdICollapsiblePanel* pmMetaDoc::GetCollapsiblePanel() { return nullptr; }
vdIPanelDlgCalculateMethod* pmMetaDoc::GetMethodPanel() { return nullptr; }
vdIPanelDlgColorBand* pmMetaDoc::GetColorBandPanel() { return nullptr; }
vdIPanelDlgGaTransparency* pmMetaDoc::GetGapTransparencyPanel() { return nullptr; }
vdIPanelDlgSectionPlane* pmMetaDoc::GetSectionPlanePanel() { return nullptr; }
vdIPanelDlgSummary* pmMetaDoc::GetSummaryPanel() { return nullptr; }
vdIPanelDlgTransparency* pmMetaDoc::GetTransparencyPanel() { return nullptr; }
void* pmMetaDoc::GetUniformPanel() { return nullptr; }
void pmMetaDoc::SetHasResults(bool) {}
void pmMetaDoc::ChangeMethod() {}
void pmMetaDoc::OnPanelCommand(int, intptr_t) {}

// When pmMetaTool::AddToolDoc calls this, the part is not yet in the tool's list, so an override
// cannot find it through FindDoc.
pmMetaView* pmMetaDoc::CreateView(CTarvixView* view) { return AddView(new pmMetaView(this, view)); }

bool pmMetaDoc::IsRunning() { return false; }
bool pmMetaDoc::Compute() { return false; }
bool pmMetaDoc::ComputeTimed() { return false; }
void pmMetaDoc::GetResultRange(double*, double*) {}
double pmMetaDoc::GetAverageValue() { return 0.0; }
double pmMetaDoc::GetAverageInRange(double, double) { return 0.0; }
int pmMetaDoc::GetComputationTime() { return 0; }
void pmMetaDoc::ShowPlaneDefinition(bool) {}
QString pmMetaDoc::GetResolutionLabel() { return QString(); }
bool pmMetaDoc::IsSectionAnalysis() { return false; }
bool pmMetaDoc::HasResults() { return false; }
void pmMetaDoc::SetShowOutOfRange(int show) { m_showOutOfRange = show; }
int pmMetaDoc::GetShowOutOfRange() { return m_showOutOfRange; }
void pmMetaDoc::ResetAnalysis() {}
void pmMetaDoc::OnSectionPlaneChanged(intptr_t) {}
bool pmMetaDoc::ConfirmMethod() { return false; }
vdSelectMethodDlg* pmMetaDoc::GetMethodDlg() { return nullptr; }
int pmMetaDoc::Recompute() { return 0; }
double pmMetaDoc::GetValueAt(const rwtklVector&) { return -1.0; }
void pmMetaDoc::WriteExportParameters(rwtklImpExpData*) {}
void pmMetaDoc::ReadImportParameters(rwtklImpExpData*) {}
int pmMetaDoc::GetIgnoreEdges() { return 0; }
double pmMetaDoc::GetIgnoreEdgesValue() { return 0.0; }
void pmMetaDoc::OnDisplayOptionChanged() {}
// Unlike the other yes/no queries here this defaults to true, so an analysis has to override it to
// refuse the cap.
bool pmMetaDoc::CanShowCap() { return true; }
void pmMetaDoc::SetTransparency(unsigned) {}
void pmMetaDoc::RefreshResultColors(int) {}
void pmMetaDoc::SetMinimumDeviation(double) {}
void pmMetaDoc::GetMinimumDeviation(double*) {}
void pmMetaDoc::ApplyTransparency() {}
void pmMetaDoc::GetColorBandOptions(double*, double*) {}

pmMetaHost* pmMetaDoc::GetApp() const { return m_tool ? m_tool->GetApp() : nullptr; }

pmMetaView* pmMetaDoc::GetActiveView() {
  pmMetaHost* app = GetApp();
  if (!app) return nullptr;
  CTarvixView* view3d = nullptr;
  if (!app->GetActiveView(&view3d)) return nullptr;
  // Another kind of view (the left-pane form view) is focused: the analyses still want a 3-D
  // view to work on, so they get the first one.
  if (!view3d) return GetViewAt(0);
  // A 3-D view that has no part here gives null; the fallback to the first part applies only when
  // the active view is not 3-D.
  return FindView(view3d);
}

pmMetaView* pmMetaDoc::FindView(const CTarvixView* view) const {
  for (int i = 0; i < m_views.GetCount(); ++i) {
    pmMetaView* part = static_cast<pmMetaView*>(m_views[i]);
    if (part->IsForView(view)) return part;
  }
  return nullptr;
}

pmMetaView* pmMetaDoc::GetViewAt(int index) const { return static_cast<pmMetaView*>(m_views.GetAt(index)); }

rwtklHandle pmMetaDoc::GetSession() const {
  pmMetaHost* app = GetApp();
  if (!app || !m_doc) return nullptr;
  return app->GetDocumentSession(m_doc);
}

void pmMetaDoc::UpdateViews() {
  pmMetaHost* app = GetApp();
  if (app && m_doc) app->UpdateDocumentViews(m_doc);
}

void pmMetaDoc::GetModelBox(double* box) const {
  if (!box) return;
  rwtklHandle session = GetSession();
  const int count = rwtklGetBodyCount(session);
  // The caller's box may hold anything on entry, so the first body overwrites it and only later
  // bodies are merged. Null bodies are skipped without using up this flag.
  bool first = true;
  for (int i = 0; i < count; ++i) {
    rwtklLibBody* body = rwtklGetBody(session, i);
    if (!body) continue;
    double bodyBox[6];
    body->GetBox(bodyBox);
    if (first) {
      for (int k = 0; k < 6; ++k) box[k] = bodyBox[k];
      first = false;
      continue;
    }
    // Index k is a minimum and k + 3 its maximum: x ranges 0 to 4 and 2 to 9 merge to 0 to 9.
    for (int k = 0; k < 3; ++k) {
      if (bodyBox[k] < box[k]) box[k] = bodyBox[k];
      if (bodyBox[k + 3] > box[k + 3]) box[k + 3] = bodyBox[k + 3];
    }
  }
}

void pmMetaDoc::GetDisplayRange(double* minimum, double* maximum) {
  double resultMin = 0.0;
  double resultMax = 0.0;
  GetResultRange(&resultMin, &resultMax);
  // Written before the width test, so the early return below still delivers the plain result
  // range. With the base GetResultRange that is 0 to 0.
  if (minimum) *minimum = resultMin;
  if (maximum) *maximum = resultMax;
  // With two decimals the tolerance is 0.005: 1.000 to 1.004 stops here, 1.00 to 1.02 goes on. The
  // negated form also stops when either end is NaN.
  if (!(resultMax - DisplayTolerance() > resultMin)) return;

  double optionMin = -1.0;
  double optionMax = -1.0;
  GetColorBandOptions(&optionMin, &optionMax);
  double rangeMin = resultMin;
  double rangeMax = resultMax;
  // -1.0 is the options' "not set"; any other value replaces its end of the range.
  if (optionMin != -1.0) rangeMin = optionMin;
  if (optionMax != -1.0) rangeMax = optionMax;
  // One inverted pair discards both options. For results 0 to 5, a minimum of 7 with no maximum
  // gives 7 to 5, so 0 to 5 is returned; options 2 and 8 pass and give 2 to 8.
  if (rangeMin > rangeMax) {
    rangeMin = resultMin;
    rangeMax = resultMax;
  }
  if (minimum) *minimum = rangeMin;
  if (maximum) *maximum = rangeMax;
}

pmMetaView* pmMetaDoc::AddView(pmMetaView* view) {
  if (!view) return nullptr;
  // Holds the part while the array takes it: if Add throws, the part is deleted, and release then
  // leaves the list as sole owner.
  std::unique_ptr<pmMetaView> owned(view);
  m_views.Add(view);
  return owned.release();
}
