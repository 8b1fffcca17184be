// Sec3DDoc: construction, the framework operations, the range and the cap.
#include "section3d/Sec3DDoc.h"

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "core/rwtklVector.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdPanelFactory.h"
#include "section/SecSectionFaces.h"
#include "section3d/Sec3DView.h"
#include "vdStrings.h"

namespace {

// The constructor hands this record to SecDocBase, which runs the shared start, run and reset with
// it. The entries are positional, so their order has to stay.
const SecDocKind kSectionThickness = {
    2,                              // snapshot kind
    "Section 3D",                   // panel stack
    61560,                          // no result for the plane nor its reverse
    "Section 3D Computation Time",  // log line of the run's duration
    Sec3DProgressCallback,
    vdAnalysisSectionThickness,
};

}  // namespace

Sec3DDoc::Sec3DDoc(pmMetaTool* tool, CTarvixDoc* doc) : SecDocBase(tool, doc, kSectionThickness) {}

Sec3DDoc::~Sec3DDoc() {
  // Every panel goes while the part is whole, then the session's section results.
  DeletePanels();
  vdDeleteCollapsiblePanel(m_collapsiblePanel);
  if (rwtklHandle session = GetSession()) rwtklResetResults(session);
}

Sec3DView* Sec3DDoc::GetActiveSectionView() { return dynamic_cast<Sec3DView*>(GetActiveView()); }

pmMetaView* Sec3DDoc::GetActiveSectionPart() { return GetActiveSectionView(); }

void Sec3DDoc::ClearActivePick() {
  if (Sec3DView* view = GetActiveSectionView()) view->ClearPick();
}

pmMetaView* Sec3DDoc::CreateView(CTarvixView* view) { return AddView(new Sec3DView(this, view)); }

// Plain mean over triangles, not weighted by area. Values of 0 or below are left out of both sum
// and count, so 2, 4 and -1 give 3; with nothing counted the result is 0.
double Sec3DDoc::GetAverageValue() {
  double sum = 0.0;
  int count = 0;
  SecForEachSectionFace(GetSession(), [&](int, rwtklLibBody*, rwtklSectionFace* face) {
    for (int t = 0; t < face->GetFacetCount(); ++t) {
      const double v = face->GetFacet(t)->GetValue();
      if (v > 0.0) {
        sum += v;
        ++count;
      }
    }
  });
  return count ? sum / count : 0.0;
}

void Sec3DDoc::ComputeRange() {
  // The limits start reversed so that the first value above 0 replaces both; 3, 0 and 5 end as 3
  // and 5.
  m_minimum = 1e9;
  m_maximum = -1e9;
  SecForEachSectionFace(GetSession(), [&](int, rwtklLibBody*, rwtklSectionFace* face) {
    for (int t = 0; t < face->GetFacetCount(); ++t) {
      const double v = face->GetFacet(t)->GetValue();
      if (v <= 0.0) continue;
      if (v < m_minimum) m_minimum = v;
      if (v > m_maximum) m_maximum = v;
    }
  });
}

rwtklLibFacet* Sec3DDoc::FindSectionFacet(int id) {
  rwtklLibFacet* found = nullptr;
  SecForEachSectionFace(GetSession(), [&](int, rwtklLibBody*, rwtklSectionFace* face) {
    // Each visited face overwrites the result, so a hit survives only if the walk ends there;
    // returning true on a hit asks for that.
    found = face->FindFacet(id);
    return found != nullptr;
  });
  return found;
}

double Sec3DDoc::GetValueAt(const rwtklVector& point) {
  const double p[3] = {point.x, point.y, point.z};
  rwtklLibFacet* facet = rwtklFindNearestSectionFacet(GetSession(), p);
  // -1 stands for no facet near the point, which keeps it apart from a stored value of 0.
  return facet ? facet->GetValue() : -1.0;
}

QString Sec3DDoc::GetResolutionLabel() { return vdLoadString(61524); }

void Sec3DDoc::HideCapForResults() {
  if (CTarvixView* view = Active3DView()) {
    // The flag has to be read before the cap is hidden, otherwise the later restore would leave
    // the cap off.
    m_savedCap = view->IsShowCap() ? 1 : 0;
    view->SetShowCap(false);
  }
}

void Sec3DDoc::SelectShownValues() { rwtklStoreSectionValues(GetSession()); }

void Sec3DDoc::AdoptRestoredResults() {
  SetHasResults(true);
  HideCapForResults();
}

void Sec3DDoc::RestoreViewAfterRun(CTarvixView* view) {
  if (m_results) view->SetShowCap(m_savedCap != 0);
}

void Sec3DDoc::OnSectionPlaneChanged(intptr_t) {
  SetHasResults(false);
  if (CTarvixView* view = Active3DView()) view->SetShowCap(m_savedCap != 0);
  // The active view's pick holds a facet pointer into the section faces, so it is cleared in the
  // same step that removes them, and nothing may read it in between.
  rwtklResetResults(GetSession());
  RemoveSectionFaces();
  ClearActivePick();
}
