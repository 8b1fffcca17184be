// Sec2DDoc: construction, the framework operations, the shown values and the statistics.
#include "section2d/Sec2DDoc.h"

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "common/vdDebugLog.h"
#include "common/vdUtils.h"
#include "core/rwtklVector.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "framework/pmMetaTool.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "panels/vdPanelFactory.h"
#include "section/SecSectionFaces.h"
#include "section2d/Sec2DView.h"
#include "vdStrings.h"

namespace {

const SecDocKind kSection2D = {
    1,                              // snapshot kind
    "Section 2D",                   // panel stack
    61554,                          // no result for the plane nor its reverse
    "Section 2D Computation Time",  // log line of the run's duration
    Sec2DProgressCallback,
    vdAnalysisSection2D,
};

}  // namespace

Sec2DDoc::Sec2DDoc(pmMetaTool* tool, CTarvixDoc* doc) : SecDocBase(tool, doc, kSection2D) {}

Sec2DDoc::~Sec2DDoc() {
  // Every panel goes while the part is whole (the method dialog, a member, goes after them).
  vdDeletePanelDlg(m_methodPanel);
  DeletePanels();
  vdDeleteCollapsiblePanel(m_collapsiblePanel);
}

// Made on the first call, so callers get a dialog even when the method panel is absent.
vdSelectMethodDlg* Sec2DDoc::GetMethodDlg() {
  if (!m_methodDlg) m_methodDlg = std::make_unique<vdSelectMethodDlg>();
  return m_methodDlg.get();
}

Sec2DView* Sec2DDoc::GetActiveSectionView() { return dynamic_cast<Sec2DView*>(GetActiveView()); }

pmMetaView* Sec2DDoc::GetActiveSectionPart() { return GetActiveSectionView(); }

void Sec2DDoc::ClearActivePick() {
  if (Sec2DView* view = GetActiveSectionView()) view->ClearPick();
}

void Sec2DDoc::OnPanelCommand(int commandId, intptr_t argument) {
  if (commandId == 32806 && m_methodPanel) m_methodPanel->ChangeMethod(argument);
}

pmMetaView* Sec2DDoc::CreateView(CTarvixView* view) { return AddView(new Sec2DView(this, view)); }

QString Sec2DDoc::GetResolutionLabel() { return vdLoadString(61525); }

// Returns 1 whatever the outcome; ComputeTimed has already reported a failure to the user.
int Sec2DDoc::Recompute() {
  ComputeTimed();
  return 1;
}

// Answers for the section edge nearest to the point, however far away it is. Without an edge the
// result is -1.0, a value that ComputeStatistics would not count.
double Sec2DDoc::GetValueAt(const rwtklVector& point) {
  const double p[3] = {point.x, point.y, point.z};
  rwtklEdge* edge = rwtklFindNearestSectionEdge(GetSession(), p);
  return edge ? edge->GetDisplayValue() : -1.0;
}

void Sec2DDoc::OnPanelsCreated() {
  if (m_planePanel) m_planePanel->SetResolutionLevel(3);  // Fine
}

void Sec2DDoc::UpdateNewRunPanels() {
  if (m_methodPanel) m_methodPanel->UpdateMethodText();
}

void Sec2DDoc::CreatePanels() {
  vdCreatePanelDlgCalculateMethod(&m_methodPanel, this);
  if (m_methodPanel) m_methodPanel->AddToPanel(vdLoadString(61499), 0, 208);
  SecDocBase::CreatePanels();
}

// The field widths are rebuilt from the restored session before the results are announced, so that
// selection names match the faces now in it.
void Sec2DDoc::AdoptRestoredResults() {
  ComputeBitWidths();
  SetHasResults(true);
}

// Changes only which stored value each edge shows and measures nothing anew. The contact distances
// must already be there, which is why TakeRunValues computes them before calling this.
void Sec2DDoc::SelectEdgeValues() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  rwtklFacetOperation op{};
  vdGetThicknessOperation(dlg->GetMethod(), &op);
  rwtklSelectSectionEdgeValues(GetSession(), dlg->IsContactDistance() ? 1 : 0, op);
}

// Starts from an inverted range so that the first counted value sets both ends. If no edge counts,
// the minimum stays 1e9, the maximum -1e9 and the average 0, so the two fields are no usable range
// by themselves.
void Sec2DDoc::ComputeStatistics() {
  m_minimum = 1e9;
  m_maximum = -1e9;
  m_average = 0.0;
  double sum = 0.0;
  int count = 0;
  // Outer-loop edges count above 0, inner-loop edges from 0.
  const auto take = [&](rwtklLoop* loop, bool inner) {
    if (!loop || !loop->GetEdges()) return;
    for (int e = 0; e < loop->GetEdgeCount(); ++e) {
      rwtklEdge* edge = loop->GetEdge(e);
      if (!edge) continue;
      const double v = edge->GetDisplayValue();
      // The negated comparisons also reject a value that is not a number, which would otherwise
      // spoil the sum. Outer edges showing 2, 0 and 4 with an inner edge showing 0 give three
      // counted values: minimum 0, maximum 4, average 2.
      if (inner ? !(v >= 0.0) : !(v > 0.0)) continue;
      if (v < m_minimum) m_minimum = v;
      if (v > m_maximum) m_maximum = v;
      sum += v;
      ++count;
    }
  };
  // The visitor returns nothing, so the walk cannot end early and covers the faces of all bodies.
  // The average is thus per edge, not weighted by edge length or by face.
  SecForEachSectionFace(GetSession(), [&](int, rwtklLibBody*, rwtklSectionFace* face) {
    take(face->GetOuterLoop(), false);
    for (int k = 0; k < face->GetInnerLoopCount(); ++k) take(face->GetInnerLoop(k), true);
  });
  if (count > 0) m_average = sum / count;
  ComputeBitWidths();
}

// Depends on the session's present faces, so it has to be repeated after each run or restore.
void Sec2DDoc::ComputeBitWidths() { m_widths = Sec2DComputeBitWidths(GetSession()); }

// A method choice other than ray or sphere writes no "Method" line, while the "Display Option"
// line is written for every method, the ray included.
void Sec2DDoc::LogParameters() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  const int method = dlg->GetMethodChoice();
  if (method == vdSelectMethodDlg::kRay)
    vdLogWriteText(QStringLiteral("Method"), QStringLiteral("Ray"));
  else if (method == vdSelectMethodDlg::kSphere)
    vdLogWriteText(QStringLiteral("Method"), QStringLiteral("Sphere"));
  vdLogWriteText(QStringLiteral("Display Option"),
                 dlg->IsContactDistance() ? QStringLiteral("Contact Distance") : QStringLiteral("Diameter"));
}

// The results are withdrawn before the faces they were measured on are removed, and the pick is
// cleared because it may refer to one of those faces.
void Sec2DDoc::OnSectionPlaneChanged(intptr_t) {
  SetHasResults(false);
  RemoveSectionFaces();
  ClearActivePick();
}
