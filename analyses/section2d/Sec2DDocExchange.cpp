// Sec2DDoc: the method change, the Section 2D block of the exchange record, the colour-band
// presets and the diagnostic tables ".sec2d" and ".sec2dl".
#include <QByteArray>
#include <algorithm>

#include "common/vdDebugLog.h"
#include "common/vdWaitCursor.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdColorBandLegend.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section/SecSectionFaces.h"
#include "section2d/Sec2DDoc.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"
#include "vdTempFolder.h"

namespace {

// Stores the value low byte first whatever the host's byte order. The cast to uint32_t keeps the
// shifts well defined for negative values: 258 becomes the bytes 2, 1, 0, 0 and -1 becomes four
// bytes of 255.
void PutInt32(unsigned char* at, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Inverse of PutInt32. Each byte is widened to uint32_t before the shift, because a byte of 128 or
// more moved up by 24 bits would not fit a signed int.
int32_t GetInt32(const unsigned char* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

// ---- method change ---------------------------------------------------------------------------

void Sec2DDoc::ChangeMethod() {
  vdSelectMethodDlg* dlg = GetMethodDlg();
  dlg->SetOkEnabled(false);
  // Both choices are read before the dialog runs, since the same dialog object is asked again
  // afterwards and would then only give the new ones.
  const int method = dlg->GetMethodChoice();
  const bool contact = dlg->IsContactDistance();
  if (dlg->DoModalFor(vdLoadString(61494)) != 1) return;
  // An unchanged method needs no new analysis, but only when results exist. Without results,
  // confirming the same method still goes on to Recompute.
  if (dlg->GetMethodChoice() == method && m_results) {
    // The same method again: only the sphere's result choice may change what is shown.
    if (method == vdSelectMethodDlg::kSphere && dlg->IsContactDistance() != contact) OnDisplayOptionChanged();
    return;
  }
  Recompute();
}

// Refreshes what is shown from results that already exist, without running the analysis. The edge
// values are selected first and the views are updated last, after the critical thickness, the
// statistics and the colour range have been brought up to date.
void Sec2DDoc::OnDisplayOptionChanged() {
  vdWaitCursor wait;
  SelectEdgeValues();
  CTarvixApp* app = vdGetApp();
  if (vdICriticalPanelFormView* panel = app ? app->GetActiveCriticalPanel() : nullptr)
    panel->ApplyCriticalThickness();
  ComputeStatistics();
  double minimum = 0.0, maximum = 0.0;
  GetDisplayRange(&minimum, &maximum);
  // The range is computed even without a colour band panel; only handing it over depends on the
  // panel.
  if (m_colorBandPanel) m_colorBandPanel->ApplyRange(minimum, maximum);
  UpdateViews();
}

// ---- exchange block --------------------------------------------------------------------------

void Sec2DDoc::WriteSectionOptions(unsigned char* partA) {
  // Uses the first four bytes of partA, which the caller must provide. ReadImportParameters takes
  // any non-zero number there as contact distance.
  PutInt32(partA, GetMethodDlg()->IsContactDistance() ? 1 : 0);
}

// Restores a stored Section 2D state. The steps build on each other: display mesh, sphere result
// choice, edge values, analysis start, plane panel, statistics, legend and finally the views. A
// record without a section block returns before anything is touched.
void Sec2DDoc::ReadImportParameters(rwtklImpExpData* data) {
  if (!data || !data->m_section) return;
  if (CTarvixDoc* doc = GetDocument()) doc->BuildDisplayMesh();
  // Set before SelectEdgeValues, the same order as in ChangeMethod, where the new choice is
  // already in the dialog when the edge values are selected again.
  GetMethodDlg()->SetContactDistance(GetInt32(data->m_section->m_partA) != 0);
  SelectEdgeValues();
  StartAnalysis();
  if (m_planePanel) {
    m_planePanel->RestoreState(data);
    // The stored faces know the plane they were cut with; the first one gives its normal.
    rwtklHandle session = GetSession();
    // Only face 0 of each body is looked at, and the search ends at the first one found. If no
    // body has one, the normal is left as RestoreState set it.
    for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
      rwtklLibBody* body = rwtklGetBody(session, b);
      rwtklSectionFace* face = body && body->GetSectionFaceCount() > 0 ? body->GetSectionFace(0) : nullptr;
      if (!face) continue;
      double normal[3];
      face->GetPlaneNormal(normal);
      m_planePanel->SetPlaneNormal(normal);
      break;
    }
    // Runs whether or not a stored face supplied a normal, and after SetPlaneNormal when one did.
    m_planePanel->InitFromModel();
  }
  {
    vdWaitCursor wait;
    ComputeBitWidths();
    ComputeStatistics();
    SetHasResults(true);
  }
  ReadStoredLegend(data);
  UpdateViews();
}

// Writes both outputs or neither. They stay untouched without an options sheet, with a null
// pointer or when the preset's status is zero, so the caller must fill in defaults beforehand.
void Sec2DDoc::GetColorBandOptions(double* minimum, double* maximum) {
  CTarvixApp* app = vdGetApp();
  vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
  if (!sheet || !minimum || !maximum) return;
  constexpr int kRayPreset = 2, kSpherePreset = 3;
  // Every choice other than kRay takes the sphere preset.
  const int preset =
      GetMethodDlg()->GetMethodChoice() == vdSelectMethodDlg::kRay ? kRayPreset : kSpherePreset;
  if (!sheet->m_colorBandPage.m_presetStatus[preset]) return;
  *minimum = sheet->m_colorBandPage.m_presetMin[preset];
  *maximum = sheet->m_colorBandPage.m_presetMax[preset];
}

// ---- diagnostic tables -----------------------------------------------------------------------

namespace {

// The tables are written byte for byte in the C locale: QString::asprintf formats numbers with a
// point whatever the process locale says.
void Add(QByteArray* out, const QString& text) { *out += text.toUtf8(); }

// The extremes start far outside on the wrong side, so the first valid value replaces both. A loop
// without a valid edge keeps 1e9 and -1e9, with an average of 0.
struct LoopSummary {
  double minimum = 1e9, maximum = -1e9, average = 0.0;
  int edges = 0, valid = 0;
};

// Counts every edge but measures only those with a value above 0. Values 2, -1 and 4 give 3 edges,
// 2 valid, minimum 2, maximum 4 and average 3.
LoopSummary Summarise(rwtklLoop* loop) {
  LoopSummary s;
  double sum = 0.0;
  for (int e = 0; e < loop->GetEdgeCount(); ++e) {
    rwtklEdge* edge = loop->GetEdge(e);
    if (!edge) continue;
    ++s.edges;
    const double v = edge->GetValue();
    // Written as a negated comparison so that a NaN is skipped together with zero and negative
    // values.
    if (!(v > 0.0)) continue;
    ++s.valid;
    sum += v;
    s.minimum = std::min(s.minimum, v);
    s.maximum = std::max(s.maximum, v);
  }
  if (s.valid > 0) s.average = sum / s.valid;
  return s;
}

// The point count is a parameter because it comes from the section face, while the id is the
// loop's own and the other numbers come from Summarise.
void AddLoopLines(QByteArray* out, const char* title, rwtklLoop* loop, int points, const LoopSummary& s) {
  const QByteArray dashes61(61, '-');
  Add(out, QString::asprintf("LoopID (%s)\t\t:%4d\n", title, loop->GetId()));
  Add(out, QString::asprintf("Min\t\t\t:%8.5f\n", s.minimum));
  Add(out, QString::asprintf("Max\t\t\t:%8.5f\n", s.maximum));
  Add(out, QString::asprintf("Avg\t\t\t:%8.5f\n", s.average));
  Add(out, QString::asprintf("Total Points\t\t:%d\n", points));
  Add(out, QString::asprintf("Total Edges\t\t:%d\n", s.edges));
  Add(out, QString::asprintf("Valid\tEdges\t\t:%d\n", s.valid));
  *out += dashes61 + "\n";
}

}  // namespace

// Fills both tables in one walk over the section faces: t receives a row per edge, l a block per
// loop, and the totals gathered on the way close each table. Either output may be null.
void Sec2DDoc::BuildDebugTables(QByteArray* edges, QByteArray* loops) {
  QByteArray t, l;
  const QByteArray unit = vdGetModelUnitName().toUtf8();
  // A method number outside 0 to 2 leaves the method line out; the rest of the table is
  // unaffected.
  switch (GetMethodDlg()->GetMethod()) {
    case 0:
      t += "Method\t\t\t: Ray-Method\n";
      break;
    case 1:
      t += "Method\t\t\t: Multi-Ray\n";
      break;
    case 2:
      t += "Method\t\t\t: Sphere-Method\n";
      break;
    default:
      break;
  }
  Add(&t, QString::asprintf("Sphere Accuracy\t\t: %6.5f\n", 0.01));
  t += BuildPlaneTableHeader();
  const QByteArray dashes64(64, '-'), dashes61(61, '-');
  t += "BodyID\tSecFaceID\tLoopID\t\tEdgeId\t\tThickness";
  t += "\n\n";

  int rows = 0, validRows = 0;
  int outerPoints = 0, outerEdges = 0, outerValid = 0, innerPoints = 0, innerEdges = 0, innerValid = 0;
  // Edges without a valid thickness get a row too, so the table accounts for every edge; only
  // validRows leaves them out. The counters are captured by reference and run on across all loops.
  const auto addRows = [&](int bodyIndex, rwtklSectionFace* face, rwtklLoop* loop) {
    for (int e = 0; e < loop->GetEdgeCount(); ++e) {
      rwtklEdge* edge = loop->GetEdge(e);
      if (!edge) continue;
      const double v = edge->GetValue();
      Add(&t, QString::asprintf("%4d\t%4d\t\t%4d\t\t%4d\t\t%10.5f\n", bodyIndex, face->GetId(), loop->GetId(),
                                edge->GetId(), v));
      ++rows;
      if (v > 0.0) ++validRows;
    }
  };
  SecForEachSectionFace(GetSession(), [&](int b, rwtklLibBody*, rwtklSectionFace* face) {
    Add(&l, QString::asprintf("Section ID \t\t:%4d\n", face->GetId()));
    l += dashes61 + "\n";
    // Points are added before the loop is checked, so they count even when the loop has no edge
    // list and gets no block or rows.
    outerPoints += face->GetOuterLoopPointCount();
    rwtklLoop* outer = face->GetOuterLoop();
    if (outer && outer->GetEdges()) {
      const LoopSummary s = Summarise(outer);
      AddLoopLines(&l, "Outer", outer, face->GetOuterLoopPointCount(), s);
      outerEdges += s.edges;
      outerValid += s.valid;
      addRows(b, face, outer);
    }
    Add(&l, QString::asprintf("Total Inner Loops \t:%4d\n", face->GetInnerLoopCount()));
    l += dashes61 + "\n";
    for (int k = 0; k < face->GetInnerLoopCount(); ++k) {
      innerPoints += face->GetInnerLoopPointCount(k);
      rwtklLoop* inner = face->GetInnerLoop(k);
      if (!inner || !inner->GetEdges()) continue;
      const LoopSummary s = Summarise(inner);
      AddLoopLines(&l, "Inner", inner, face->GetInnerLoopPointCount(k), s);
      innerEdges += s.edges;
      innerValid += s.valid;
      addRows(b, face, inner);
    }
  });
  t += dashes64 + "\n" + "\n";
  Add(&t, QString::asprintf("Total Edge Count\t\t: %-8d\n", rows));
  Add(&t, QString::asprintf("Valid Thickness Edge Count\t: %-8d\n", validRows));
  // The three overall figures are the document's own statistics, not values derived from the loop
  // summaries, so they must be current before the tables are built.
  Add(&t, QString::asprintf("Minimum Thickness\t\t: %10.5f %s\n", m_minimum, unit.constData()));
  Add(&t, QString::asprintf("Maximum Thickness\t\t: %10.5f %s\n", m_maximum, unit.constData()));
  Add(&t, QString::asprintf("Average Thickness\t\t: %10.5f %s\n", m_average, unit.constData()));
  t += dashes64 + "\n";

  l += "\n" + dashes61 + "\n";
  Add(&l, QString::asprintf("Min Thickness of the Sections\t\t\t:%8.5f %s\n", m_minimum, unit.constData()));
  Add(&l, QString::asprintf("Max Thickness of the Sections\t\t\t:%8.5f %s\n", m_maximum, unit.constData()));
  Add(&l, QString::asprintf("Avg Thickness of the Sections\t\t\t:%8.5f %s\n", m_average, unit.constData()));
  Add(&l, QString::asprintf("Total Outer Loop Points on the Sections\t\t:%8d\n", outerPoints));
  Add(&l, QString::asprintf("Total Outer Loop Edges on the Sections\t\t:%8d\n", outerEdges));
  Add(&l, QString::asprintf("Total Valid Outer Loop Edges on the Sections\t:%8d\n", outerValid));
  Add(&l, QString::asprintf("Total Inner Loop Points on the Sections\t\t:%8d\n", innerPoints));
  Add(&l, QString::asprintf("Total Inner Loop Edges on the Sections\t\t:%8d\n", innerEdges));
  Add(&l, QString::asprintf("Total Valid Inner Loop Edges on the Sections\t:%8d\n", innerValid));
  l += dashes61 + "\n";
  if (edges) *edges = t;
  if (loops) *loops = l;
}

void Sec2DDoc::WriteDebugTables() {
  if (!vdDebugIsEnabled()) return;
  // The path of the edge table decides for both: when it is empty, the loop table is not written
  // either, and no table is built.
  const QString edgesPath = vdDebugSec2dPath();
  if (edgesPath.isEmpty()) return;
  QByteArray edges, loops;
  BuildDebugTables(&edges, &loops);
  // Each table is complete or absent; one that cannot be written leaves the other and the run.
  vdWriteFileReplacing(edgesPath, edges);
  const QString loopsPath = vdDebugSec2dlPath();
  if (!loopsPath.isEmpty()) vdWriteFileReplacing(loopsPath, loops);
}
