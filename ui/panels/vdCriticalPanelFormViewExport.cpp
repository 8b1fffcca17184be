// The critical-regions panel's export of the critical-thickness XML and its settings record.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/vdUtils.h"
#include "controls/vdCriticalRegionListCtrl.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdCriticalPanelFormView.h"
#include "panels/vdCriticalPanelSettings.h"
#include "panels/vdICriticalPanelHost.h"
#include "regions/vdCriticalRegion.h"
#include "regions/vdCriticalThicknessXml.h"
#include "regions/vdICriticalRegionList.h"
#include "vdDisplayPrecision.h"
#include "vdMessageBox.h"

namespace {
// The framework's "ask before overwriting" flag of the save dialog.
constexpr unsigned kOverwritePrompt = 0x2;
}  // namespace

void vdCriticalPanelFormView::OnExportRegions() {
  // Leaving the dialog without a path ends the export before anything is collected.
  QString path;
  // The dialog seam checks the extension (exactly "xml") and shows 61546 itself.
  if (!vdRunFileDialog(false, kOverwritePrompt, &path, QStringLiteral("xml"), QString())) return;
  WriteExport(path);
}

// Gathers the document's figures, the user's choices and the listed regions into one record and
// passes them to the XML writer.
void vdCriticalPanelFormView::WriteExport(const QString& path) {
  vdCriticalThicknessExportInputs in;
  in.cadName = m_host ? m_host->GetCadName() : QString();
  in.summaryOnly = m_summaryOnly->isChecked();
  in.precision = vdGetDisplayPrecision();
  in.unit = vdGetModelUnitName();
  // With no active document the minimum, maximum and average keep the values the record was
  // created with.
  if (pmMetaDoc* doc = m_host ? m_host->GetActiveToolDoc() : nullptr) {
    doc->GetResultRange(&in.minimum, &in.maximum);
    in.average = doc->GetAverageValue();
  }
  // These flags must be read first: the user name and the date are filled in only when their flag
  // is set.
  if (m_host) m_host->GetPlmSettings(&in.plmTracking, &in.logUserInfo, &in.logDateTime);
  if (in.logUserInfo) in.userName = vdGetUserName();
  if (in.logDateTime) in.dateTime = vdFormatDateTime(QStringLiteral("English"));
  std::vector<vdCriticalRegion*> rows;
  // The regions come from the list control, so the file follows the order the user sees.
  m_list->GetRegionsInDisplayOrder(&rows);
  QString error;
  // A save that fails says so, with the path; the old file (if any) is left as it was.
  if (!vdWriteCriticalThicknessXml(path, rows, in, &error)) vdMessageBox(error, vdMB_OK | vdMB_ICONERROR);
}

void vdCriticalPanelFormView::SaveSettings(vdCriticalPanelSettings* settings) {
  if (!settings) return;
  // The file fields hold 15, 15 and 18 bytes with their terminating zero.
  settings->firstCutOff = m_first->text().left(14);
  // Longer text is cut, not refused: a 15-character entry is stored as its first 14 characters.
  settings->secondCutOff = m_second->text().left(14);
  settings->area = m_area->text().left(17);
  settings->rangeIndex = m_range->currentIndex();
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  settings->regionCount = list ? list->GetCount() : 0;
  // For the other kinds these three fields keep whatever the caller put in them.
  if (IsSectionKind()) {
    settings->multiplePlanes = m_multiplePlanes != 0;
    settings->offsetStep = m_offset->text().left(14);
    settings->planeNumber = m_plane;
  }
  settings->regions = list ? list->ExportRegions() : std::vector<vdCriticalRegionRecord>();
}

// Rebuilds the panel from a saved record. The regions are imported as stored, not searched for
// again, so no analysis results are needed here.
void vdCriticalPanelFormView::RestoreSettings(const vdCriticalPanelSettings& settings) {
  m_first->setText(settings.firstCutOff);
  m_second->setText(settings.secondCutOff);
  m_area->setText(settings.area);
  // A stored index outside the four ranges is brought to the nearest one: -1 becomes 0 and 7
  // becomes 3.
  m_range->setCurrentIndex(std::clamp(settings.rangeIndex, 0, 3));
  if (IsSectionKind()) {
    m_multiplePlanes = settings.multiplePlanes ? 1 : 0;
    m_multiple->setChecked(settings.multiplePlanes);
    m_offset->setText(settings.offsetStep);
    m_plane = settings.planeNumber;
  }
  // Clearing must come before the import, or the imported regions would be wiped; FillAll follows
  // the import so that the rows show them.
  ClearRegions();
  vdICriticalRegionList* list = m_host ? m_host->GetRegionList() : nullptr;
  if (list) list->ImportRegions(settings.regions);
  m_list->SetupColumns();
  m_list->FillAll();
  if (m_list->IsSortAscending()) m_list->SetSortArrow(1);
  m_list->SetSortArrow(1);
  // setCurrentIndex did not run OnRangeChange, so the second field is enabled here to fit the
  // restored range.
  const int r = m_range->currentIndex();
  m_second->setEnabled(r == kBetween || r == kOutside);
  ShowRegionCount();
  if (IsSectionKind()) m_planeNumber->setText(QString::number(m_plane));
  // Comes after the list is filled, because export depends on its row count.
  UpdateExportState();
}
