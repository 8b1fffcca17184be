// SecDocBase: the section block of the exchange record and the plane lines of the diagnostic
// tables.
#include <QByteArray>
#include <algorithm>
#include <iterator>

#include "io/rwtklImpExpData.h"
#include "panels/vdColorBandLegend.h"
#include "panels/vdIPanelDlgColorBand.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "section/SecDocBase.h"
#include "vdDisplayPrecision.h"

// Fills only the section block and the panel's own state. Without a record or a section block
// nothing is written, and a missing panel leaves out just its share.
void SecDocBase::WriteExportParameters(rwtklImpExpData* data) {
  if (!data || !data->m_section) return;
  if (m_planePanel) m_planePanel->SaveState(data);
  // Zeroed first because an analysis may fill only some of these bytes; the rest then hold 0
  // instead of whatever the record held before.
  std::fill(std::begin(data->m_section->m_partA), std::end(data->m_section->m_partA), 0);
  WriteSectionOptions(data->m_section->m_partA);
  if (m_colorBandPanel) {
    vdColorBandLegend legend;
    m_colorBandPanel->FillLegend(&legend);
    legend.Write(data->m_section->m_colorBand);
  }
}

void SecDocBase::ReadStoredLegend(rwtklImpExpData* data) {
  if (!m_colorBandPanel || !data || !data->m_section) return;
  // Reads the same m_colorBand block that WriteExportParameters writes, so vdColorBandLegend's
  // Write and Read have to agree on its layout.
  vdColorBandLegend legend = vdColorBandLegend::Read(data->m_section->m_colorBand);
  m_colorBandPanel->SetIntervals(&legend);
}

QByteArray SecDocBase::BuildPlaneTableHeader() {
  // The tables are written byte for byte in the C locale: QString::asprintf formats numbers with
  // a point whatever the process locale says.
  QByteArray out;
  const auto line = [&out](const QString& s) { out += s.toUtf8(); };
  QString type, resolution;
  // An x of 1e9 marks a point as not given. If either the second or the third point still has it
  // after GetThreePoints, both lines are left out; the first point is printed in every case, as
  // zeros without a panel.
  double p1[3] = {0, 0, 0}, p2[3] = {1e9, 0, 0}, p3[3] = {1e9, 0, 0};
  double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  if (m_planePanel) {
    m_planePanel->GetPlaneTypeText(&type);
    m_planePanel->GetThreePoints(p1, p2, p3);
    m_planePanel->GetPlanePoint(point);
    m_planePanel->GetPlaneNormal(normal);
    m_planePanel->GetResolutionName(&resolution);
  }
  line(QString::asprintf("Plane Creation\t\t: %s\n", type.toUtf8().constData()));
  // The cast to float rounds the three points before printing, unlike the plane point and normal
  // below: 1234.56789 appears here as 1234.567871, there as 1234.567890. Dropping the cast would
  // change the table's bytes.
  line(QString::asprintf("Point1\t\t\t: %f\t%f\t%f\n", float(p1[0]), float(p1[1]), float(p1[2])));
  if (p2[0] != 1e9 && p3[0] != 1e9) {
    line(QString::asprintf("Point2\t\t\t: %f\t%f\t%f\n", float(p2[0]), float(p2[1]), float(p2[2])));
    line(QString::asprintf("Point3\t\t\t: %f\t%f\t%f\n", float(p3[0]), float(p3[1]), float(p3[2])));
  }
  line(QString::asprintf("Plane Point\t\t: %f\t%f\t%f\n", point[0], point[1], point[2]));
  line(QString::asprintf("Plane Normal\t\t: %f\t%f\t%f\n", normal[0], normal[1], normal[2]));
  line(QString::asprintf("Profile Resolution\t: %s\n", resolution.toUtf8().constData()));
  const QByteArray dashes66(66, '-');
  out += "\n" + dashes66 + "\n";
  line(QString::asprintf("Tabular value in %s \n", vdGetModelUnitName().toUtf8().constData()));
  out += dashes66 + "\n";
  return out;
}
