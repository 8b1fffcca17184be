// Sec3DDoc: the Section Thickness block of the exchange record, the colour-band presets and the
// diagnostic table ".sec3d".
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
#include "section3d/Sec3DDoc.h"
#include "sections/rwtklSectionFace.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdTempFolder.h"

void Sec3DDoc::WriteExportParameters(rwtklImpExpData* data) {
  if (!data || !data->m_section) return;
  if (m_planePanel) m_planePanel->SaveState(data);
  std::fill(std::begin(data->m_section->m_partA), std::end(data->m_section->m_partA), 0);
  if (m_colorBandPanel) {
    vdColorBandLegend legend;
    m_colorBandPanel->FillLegend(&legend);
    legend.Write(data->m_section->m_colorBand);
  }
}

void Sec3DDoc::ReadImportParameters(rwtklImpExpData* data) {
  if (!data || !data->m_section) return;
  if (CTarvixDoc* doc = GetDocument()) doc->BuildDisplayMesh();
  rwtklStoreSectionValues(GetSession());
  StartAnalysis();
  if (m_planePanel) {
    m_planePanel->RestoreState(data);
    m_planePanel->InitFromModel();
  }
  ComputeRange();
  SetHasResults(true);
  UpdateViews();
  if (m_colorBandPanel) {
    vdColorBandLegend legend = vdColorBandLegend::Read(data->m_section->m_colorBand);
    m_colorBandPanel->SetIntervals(&legend);
  }
  UpdateViews();
}

void Sec3DDoc::GetColorBandOptions(double* minimum, double* maximum) {
  CTarvixApp* app = vdGetApp();
  vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
  constexpr int kSection3DPreset = 4;
  if (!sheet || !minimum || !maximum || !sheet->m_colorBandPage.m_presetStatus[kSection3DPreset]) return;
  *minimum = sheet->m_colorBandPage.m_presetMin[kSection3DPreset];
  *maximum = sheet->m_colorBandPage.m_presetMax[kSection3DPreset];
}

QByteArray Sec3DDoc::BuildDebugTable() {
  QByteArray out;
  const auto line = [&out](const QString& s) { out += s.toLocal8Bit(); };
  QString type, resolution;
  double p1[3] = {0, 0, 0}, p2[3] = {1e9, 0, 0}, p3[3] = {1e9, 0, 0};
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  if (m_planePanel) {
    m_planePanel->GetPlaneTypeText(&type);
    m_planePanel->GetThreePoints(p1, p2, p3);
    m_planePanel->GetPlanePoint(point);
    m_planePanel->GetPlaneNormal(normal);
    m_planePanel->GetResolutionName(&resolution);
  }
  const QString unit = vdGetModelUnitName();
  line(QString::asprintf("Plane Creation\t\t: %s\n", type.toLocal8Bit().constData()));
  line(QString::asprintf("Point1\t\t\t: %f\t%f\t%f\n", float(p1[0]), float(p1[1]), float(p1[2])));
  if (p2[0] != 1e9 && p3[0] != 1e9) {
    line(QString::asprintf("Point2\t\t\t: %f\t%f\t%f\n", float(p2[0]), float(p2[1]), float(p2[2])));
    line(QString::asprintf("Point3\t\t\t: %f\t%f\t%f\n", float(p3[0]), float(p3[1]), float(p3[2])));
  }
  line(QString::asprintf("Plane Point\t\t: %f\t%f\t%f\n", point[0], point[1], point[2]));
  line(QString::asprintf("Plane Normal\t\t: %f\t%f\t%f\n", normal[0], normal[1], normal[2]));
  line(QString::asprintf("Profile Resolution\t: %s\n", resolution.toLocal8Bit().constData()));
  const QByteArray dashes66(66, '-'), dashes64(64, '-');
  out += "\n" + dashes66 + "\n";
  line(QString::asprintf("Tabular value in %s \n", unit.toLocal8Bit().constData()));
  out += dashes66 + "\n";
  out += "BodyID\tSecFaceID\tFacetId\t\tThickness";
  out += "\n\n";
  int rows = 0, valid = 0;
  double sum = 0.0;
  rwtklHandle session = GetSession();
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      for (int t = 0; face && t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        const double v = facet->GetValue();
        line(QString::asprintf("%4d\t%4d\t\t%4d\t\t%10.5f\n", body->GetId(), face->GetId(), facet->GetId(), v));
        ++rows;
        if (v > 0.0) {
          ++valid;
          sum += v;
        }
      }
    }
  }
  out += dashes64 + "\n" + "\n";
  line(QString::asprintf("Total Triangle Count\t\t: %-8d\n", rows));
  line(QString::asprintf("Valid Thickness Triangle Count\t: %-8d\n", valid));
  const QByteArray u = unit.toLocal8Bit();
  line(QString::asprintf("Minimum Thickness\t\t: %10.5f %s\n", m_minimum, u.constData()));
  line(QString::asprintf("Maximum Thickness\t\t: %10.5f %s\n", m_maximum, u.constData()));
  line(QString::asprintf("Average Thickness\t\t: %10.5f %s\n", valid ? sum / valid : 0.0, u.constData()));
  out += dashes64 + "\n";
  return out;
}

void Sec3DDoc::WriteDebugTable() {
  if (!vdDebugIsEnabled()) return;
  const QString path = vdDebugSec3dPath();
  if (path.isEmpty()) return;
  vdWriteFileReplacing(path, BuildDebugTable());
}
