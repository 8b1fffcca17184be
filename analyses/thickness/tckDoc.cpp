// tckDoc: construction, the framework operations and the reset.
#include "thickness/tckDoc.h"

#include <cstdlib>

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "cad/vdICadSys.h"
#include "core/rwtklVector.h"
#include "dialogs/vdDebugToolDlg.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdICollapsiblePanel.h"
#include "panels/vdIPanelDlgCalculateMethod.h"
#include "panels/vdPanelFactory.h"
#include "shell/CTarvixApp.h"
#include "thickness/tckComputation.h"
#include "thickness/tckIComputationClient.h"
#include "thickness/tckView.h"
#include "vdStrings.h"

// The computation's view of the document part: the method dialog's choice, the document's
// display mesh and the active view's adapter.
namespace {

// Forwards each request to the document part at the moment of the call, so a changed dialog choice
// is seen by the next call without any update here. The part owns this object through m_client, so
// the bare back pointer does not outlive its target.
class tckDocClient : public tckIComputationClient {
 public:
  explicit tckDocClient(tckDoc* part) : m_part(part) {}
  rwtklHandle GetSession() override { return m_part->GetDocument()->GetSession(); }
  int GetMethod() override { return m_part->GetMethodDlg()->GetMethod(); }
  bool IsContactDistance() override { return m_part->GetMethodDlg()->IsContactDistance(); }
  float GetIgnoreValue() override { return m_part->GetIgnoreValue(); }
  void BuildDisplayMesh() override {
    tckMarkUncolouredFacets(GetSession());
    m_part->GetDocument()->BuildDisplayMesh();
  }
  void ShowResultColors() override { m_part->GetDocument()->ShowResultColors(); }
  void SetProbeModeDefault() override {
    if (vdICadSys* cad = tckDoc::GetActiveCadSys()) cad->SetProbeModeDefault();
  }

 private:
  tckDoc* m_part;
};

}  // namespace

tckDoc::tckDoc(pmMetaTool* tool, CTarvixDoc* doc)
    : pmMetaDoc(tool, doc), m_client(std::make_unique<tckDocClient>(this)) {}

vdSelectMethodDlg* tckDoc::GetMethodDlg() {
  if (!m_methodDlg) m_methodDlg = std::make_unique<vdSelectMethodDlg>();
  return m_methodDlg.get();
}

// The computation was given the raw pointer of m_client, so it is deleted here in the body, while
// that member still exists; members are destroyed only after the body ends.
tckDoc::~tckDoc() {
  DeletePanels();
  vdDeleteCollapsiblePanel(m_collapsiblePanel);
  DeleteComputation();
  m_methodDlg.reset();
  vdDebugToolDlg::DestroyFor(this);
}

void tckDoc::DeletePanels() {
  vdDeletePanelDlg(m_methodPanel);
  vdDeletePanelDlg(m_colorBandPanel);
  vdDeletePanelDlg(m_summaryPanel);
}

// Release runs before the object is freed. Afterwards HasResults reports false, and the range and
// average queries give their answers for no results.
void tckDoc::DeleteComputation() {
  if (!m_computation) return;
  m_computation->Release();
  m_computation.reset();
}

vdICadSys* tckDoc::GetActiveCadSys() {
  CTarvixApp* app = vdGetApp();
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  return view ? view->GetCadSys() : nullptr;
}

void tckDoc::OnPanelCommand(int commandId, intptr_t argument) {
  if (commandId == 32806 && m_methodPanel) m_methodPanel->ChangeMethod(argument);
}

pmMetaView* tckDoc::CreateView(CTarvixView* view) { return AddView(new tckView(this, view)); }

// Without a computation the outputs keep what the caller put in them, so callers must set them
// first; Compute passes -1 and -1 for its log record.
void tckDoc::GetResultRange(double* minimum, double* maximum) {
  if (m_computation && minimum && maximum) m_computation->GetRange(*minimum, *maximum);
}

double tckDoc::GetAverageValue() { return m_computation ? m_computation->GetAverage() : 0.0; }

double tckDoc::GetAverageInRange(double minimum, double maximum) {
  return m_computation ? m_computation->GetAverageInRange(minimum, maximum) : 0.0;
}

double tckDoc::GetValueAt(const rwtklVector& point) {
  const double p[3] = {point.x, point.y, point.z};
  rwtklLibFacet* facet = rwtklFindNearestFacet(GetDocument()->GetSession(), p);
  return facet ? facet->GetDisplayValue() : -1.0;
}

int tckDoc::GetIgnoreEdges() { return GetMethodDlg()->GetIgnoreEdges() ? 1 : 0; }

// atof reads only the leading number: the text "2 units" gives 2, and text that starts with no
// number gives 0.
double tckDoc::GetIgnoreEdgesValue() {
  return std::atof(GetMethodDlg()->GetIgnoreValueText().toLatin1().constData());
}

float tckDoc::GetIgnoreValue() {
  return GetMethodDlg()->GetIgnoreEdges() ? static_cast<float>(GetIgnoreEdgesValue()) : 0.0f;
}

int tckDoc::CountSelectedFaces(int bodyId) {
  return tckCountSelectedFaces(GetDocument()->GetSession(), bodyId);
}

void tckDoc::GetSelectedFaces(int bodyId, int* indices, int capacity) {
  tckGetSelectedFaces(GetDocument()->GetSession(), bodyId, indices, capacity);
}

void tckDoc::ApplyDisplayValues() {
  tckApplyDisplayValues(GetDocument()->GetSession(), GetMethodDlg()->GetMethod(),
                        GetMethodDlg()->IsContactDistance());
}

// The question is skipped in batch mode and when a kind-0 snapshot exists, because
// StartComputation then tries to restore results before it computes any.
bool tckDoc::ConfirmMethod() {
  CTarvixApp* app = vdGetApp();
  if ((app && app->IsBatchMode()) || rwtklHasReserve(GetDocument()->GetSession(), 0)) return true;
  // The code 2 is the one the last line of this method treats as cancelled, so the first call,
  // still waiting in DoModalFor, returns false as well.
  if (GetMethodDlg()->isVisible()) {
    // A second start while the question is open: the question ends as cancelled.
    GetMethodDlg()->done(2);
    return false;
  }
  return GetMethodDlg()->DoModalFor(vdLoadString(61493)) != 2;
}

void tckDoc::ResetAnalysis() {
  rwtklHandle session = GetDocument()->GetSession();
  // Only results that are on the facets now are stored: a second reset (the tool list closes the
  // active tool after a frame switch has reset it already) must not store the reset model over
  // the snapshot.
  if (m_results && m_computation) rwtklSaveReserve(session, 0);
  GetDocument()->HideResultColors();
  // Must follow the snapshot above, which is taken only while a computation exists. Its absence is
  // also what stops a second reset from storing again, since m_results is not cleared here.
  DeleteComputation();
  vdDebugToolDlg::HideFor(this);
  if (pmMetaView* view = GetActiveView()) view->SaveClipPlane();
  if (m_collapsiblePanel) m_collapsiblePanel->RemoveFromLeftPane();
  if (vdICadSys* cad = GetActiveCadSys()) cad->ResetMouseMode();
  SwitchScene(1);
  m_running = 0;
  UpdateViews();
}

// The camera is read before the scene changes and written back after it, so the new scene appears
// with the old rotation. Without an active view nothing happens.
void tckDoc::SwitchScene(int flag) {
  pmMetaView* view = GetActiveView();
  if (!view) return;
  double record[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  view->SaveCamera(record);
  if (flag == 0)
    view->ShowResultScene();
  else
    view->ShowModelScene();
  // Places 3, 7, 11 and 12, 13, 14 are the last column and the last row of the 4 x 4 record.
  // Clearing both removes the shift whichever way the matrix is laid out; the 3 x 3 rotation block
  // and element 15 stay.
  for (int i : {3, 7, 11, 12, 13, 14}) record[i] = 0.0;
  view->RestoreCamera(record);
  // The cast relies on the active view being a tckView, which is what CreateView adds.
  static_cast<tckView*>(view)->ClearProbe();
}
