/*
 * Runs the folder chooser and hands the choice back through a pointer that must stay valid until
 * DoModal returns.
 */
#include "dialogs/vdFolderSelectionDlg.h"

#include "vdSeams.h"
#include "vdStrings.h"

vdFolderSelectionDlg::vdFolderSelectionDlg(QString* result, unsigned titleId, const QString& startFolder)
    : m_result(result), m_titleId(titleId), m_startFolder(startFolder) {}

int vdFolderSelectionDlg::DoModal() {
  QString folder;
  // An empty folder counts as cancelled too.
  if (!vdRunFolderDialog(vdLoadString(m_titleId), m_startFolder, &folder) || folder.isEmpty()) return 2;
  if (m_result) *m_result = folder;
  return 1;
}
