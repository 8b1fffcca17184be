// vdFolderSelectionDlg: chooses a folder (the folder the user has browsed into when "Select" is
// pressed), through the folder-dialog seam; the title is a string id.
#pragma once

#include <QString>

class vdFolderSelectionDlg {
 public:
  vdFolderSelectionDlg(QString* result, unsigned titleId, const QString& startFolder = QString());
  // 1 (IDOK) with the folder in the result, 2 (IDCANCEL) with the result unchanged.
  int DoModal();

 private:
  QString* m_result;
  unsigned m_titleId;
  QString m_startFolder;
};
