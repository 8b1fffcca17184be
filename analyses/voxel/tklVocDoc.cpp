/*
 * Holds one comparison and its result dialog for a document. SetInput must come before Compute,
 * which turns the comparison's status into a message number. The views and the dialog then read
 * the results through this part, and get nothing while no comparison exists.
 */
#include "voxel/tklVocDoc.h"

#include <QFile>
#include <QMenuBar>

#include "document/CTarvixDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "voxel/tklVocView.h"
#include "voxel/tklVoxelComparison.h"

tklVocDoc::tklVocDoc(pmMetaTool* tool, CTarvixDoc* doc) : pmMetaDoc(tool, doc) {}

tklVocDoc::~tklVocDoc() {
  // The pointer clears itself if the dialog has already been destroyed, so this never deletes
  // twice.
  delete m_resultDlg.data();
  m_comparison.reset();
}

pmMetaView* tklVocDoc::CreateView(CTarvixView* view) { return AddView(new tklVocView(this, view)); }

void tklVocDoc::SetInput(const QString& currentPath, const QString& basePath, double voxelSize) {
  // Freed first, so the old and new meshes are not in memory together.
  m_comparison.reset();
  m_failure = 0;
  // The paths are taken whole, in the file system's encoding.
  m_comparison = std::make_unique<tklVoxelComparison>(QFile::encodeName(currentPath).toStdString(),
                                                      QFile::encodeName(basePath).toStdString(), voxelSize);
}

bool tklVocDoc::Compute() {
  m_failure = 0;
  // Leaves the message at 0; the tool then shows its not-loaded message.
  if (!m_comparison) return false;
  double box[6];
  // One input with triangles is enough for a box, so the views may be framed even if Compute then
  // fails.
  if (m_comparison->GetBox(box))
    if (CTarvixDoc* doc = GetDocument()) doc->AddSceneBox(box);
  const int status = m_comparison->Compute();
  UpdateViews();
  if (status == tklVoxelComparison::kNotLoaded) m_failure = kNotLoadedMessage;
  if (status == tklVoxelComparison::kNoGeometry) m_failure = kGeometryMessage;
  // A grid with nothing counted sets no message and passes as success.
  return m_failure == 0;
}

bool tklVocDoc::IsNothingCounted() const {
  return m_comparison && m_comparison->GetStatus() == tklVoxelComparison::kNothingCounted;
}

bool tklVocDoc::GetRange(double* minimum, double* maximum) {
  return m_comparison && m_comparison->GetRange(minimum, maximum);
}

void tklVocDoc::VisitCells(const std::function<void(const double* box, double value)>& visit) const {
  if (m_comparison) m_comparison->Draw(visit);
}

void tklVocDoc::ShowResultDialog() {
  CTarvixApp* app = vdGetApp();
  CMainFrame* main = app ? app->GetMainFrame() : nullptr;
  if (!m_resultDlg) {
    m_resultDlg = new VoxResultDlg(this, main);
    m_resultDlg->EnsureInitialized();
    // The top-left corner of the main window's client area (below its menu bar), in screen
    // coordinates, 5 pixels to the right; the size stays.
    if (main) {
      const QWidget* menu = main->menuWidget();
      // Qt's bottom is the last row inside: a visible menu at 0, 24 high, ends at 23, giving 24.
      const int top = (menu && menu->isVisible()) ? menu->geometry().bottom() + 1 : 0;
      m_resultDlg->move(main->mapToGlobal(QPoint(5, top)));
    }
  }
  m_resultDlg->showNormal();
  m_resultDlg->raise();
}

void tklVocDoc::DrawComparison() { UpdateViews(); }
