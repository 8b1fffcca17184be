// Add to Report and the Report Manager of the application.
#include <QApplication>
#include <QImage>

#include "CTarvixView.h"
#include "dialogs/vdReportAddAnalysisDlg.h"
#include "dialogs/vdReportManagerDlg.h"
#include "document/CTarvixDoc.h"
#include "report/vdReportCollect.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"

void CTarvixApp::RunAddToReport() {
  CTarvixDoc* doc = GetActiveDoc();
  CTarvixView* view = GetActive3DView();
  QImage snapshot;
  // Without a view or a GL context there is nothing to put into the report.
  if (!doc || !view || !view->CaptureImage(&snapshot) || snapshot.isNull()) {
    vdMessageBoxId(61530, vdMB_OK | vdMB_ICONERROR);
    return;
  }
  const double scale = m_optionsSheet ? m_optionsSheet->m_displayPage.GetReportImageScaleFactor() : 2.0;
  vdReportAddAnalysisDlg dialog(&snapshot, vdReportGatherSource(), &doc->GetReportList(), scale,
                                QApplication::activeWindow());
  dialog.DoModal();
}

bool CTarvixApp::IsReportListEmpty(CTarvixDoc* doc) {
  return !doc || !CTarvixDoc::IsDocument(doc) || doc->IsReportListEmpty();
}

void CTarvixApp::RunReportManager(CTarvixDoc* doc) {
  if (!doc || !CTarvixDoc::IsDocument(doc)) return;
  vdReportManagerDlg dialog(&doc->GetReportList(), QApplication::activeWindow());
  dialog.DoModal();
}
