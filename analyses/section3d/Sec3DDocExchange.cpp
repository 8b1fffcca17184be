// Sec3DDoc: reading the Section Thickness block of the exchange record, the colour-band presets
// and the diagnostic table ".sec3d".
#include <QByteArray>

#include "common/vdDebugLog.h"
#include "document/CTarvixDoc.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "panels/vdColorBandLegend.h"
#include "panels/vdICriticalPanelFormView.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section/SecSectionFaces.h"
#include "section3d/Sec3DDoc.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdTempFolder.h"

// Takes over values that came with the import instead of running a section. Without a record or a
// section block nothing is touched, not even the tool's state.
void Sec3DDoc::ReadImportParameters(rwtklImpExpData* data) {
  if (!data || !data->m_section) return;
  if (CTarvixDoc* doc = GetDocument()) doc->BuildDisplayMesh();
  rwtklStoreSectionValues(GetSession());
  StartAnalysis();
  // The panel is looked at only after StartAnalysis; when it is absent the plane is not restored,
  // but the values are still taken over.
  if (m_planePanel) {
    m_planePanel->RestoreState(data);
    m_planePanel->InitFromModel();
  }
  // The range is recomputed from the facets before results are flagged and the views refreshed.
  // The legend is read after that first refresh, so a second one is needed to show it.
  ComputeRange();
  SetHasResults(true);
  UpdateViews();
  ReadStoredLegend(data);
  UpdateViews();
}

void Sec3DDoc::GetColorBandOptions(double* minimum, double* maximum) {
  CTarvixApp* app = vdGetApp();
  vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
  constexpr int kSection3DPreset = 4;
  // Both outputs are tested together, so one null pointer leaves the other unwritten as well.
  if (!sheet || !minimum || !maximum || !sheet->m_colorBandPage.m_presetStatus[kSection3DPreset]) return;
  *minimum = sheet->m_colorBandPage.m_presetMin[kSection3DPreset];
  *maximum = sheet->m_colorBandPage.m_presetMax[kSection3DPreset];
}

QByteArray Sec3DDoc::BuildDebugTable() {
  QByteArray out;
  const auto line = [&out](const QString& s) { out += s.toLocal8Bit(); };
  out += BuildPlaneTableHeader();
  const QByteArray dashes64(64, '-');
  out += "BodyID\tSecFaceID\tFacetId\t\tThickness";
  out += "\n\n";
  // Rows counts every triangle listed, valid only those above 0, and the average divides by valid:
  // thicknesses 2, 0 and 4 give a total of 3, a valid count of 2 and an average of 3.
  int rows = 0, valid = 0;
  double sum = 0.0;
  SecForEachSectionFace(GetSession(), [&](int, rwtklLibBody* body, rwtklSectionFace* face) {
    for (int t = 0; t < face->GetFacetCount(); ++t) {
      rwtklLibFacet* facet = face->GetFacet(t);
      const double v = facet->GetValue();
      line(QString::asprintf("%4d\t%4d\t\t%4d\t\t%10.5f\n", body->GetId(), face->GetId(), facet->GetId(), v));
      ++rows;
      if (v > 0.0) {
        ++valid;
        sum += v;
      }
    }
  });
  out += dashes64 + "\n" + "\n";
  line(QString::asprintf("Total Triangle Count\t\t: %-8d\n", rows));
  line(QString::asprintf("Valid Thickness Triangle Count\t: %-8d\n", valid));
  // The unit text is kept in a named variable because the format calls below take a raw pointer
  // into it.
  const QByteArray u = vdGetModelUnitName().toLocal8Bit();
  line(QString::asprintf("Minimum Thickness\t\t: %10.5f %s\n", m_minimum, u.constData()));
  line(QString::asprintf("Maximum Thickness\t\t: %10.5f %s\n", m_maximum, u.constData()));
  line(QString::asprintf("Average Thickness\t\t: %10.5f %s\n", valid ? sum / valid : 0.0, u.constData()));
  out += dashes64 + "\n";
  return out;
}

void Sec3DDoc::WriteDebugTable() {
  // With the switch off the function leaves before the walk over all facets, so the table costs
  // nothing then.
  if (!vdDebugIsEnabled()) return;
  const QString path = vdDebugSec3dPath();
  if (path.isEmpty()) return;
  vdWriteFileReplacing(path, BuildDebugTable());
}
