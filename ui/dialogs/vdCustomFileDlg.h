// vdCustomFileDlg: the file dialog with the check box "Open using default XSL" (control 178),
// enabled while the first filter is selected and checked at the start. After OK,
// OpenWithDefaultXsl tells whether the box was checked with the first filter selected.
//
// The dialog runs through the file-dialog seam (vdRunPlatformFileDialog), so tests answer it,
// the box and the filter in code. Filters are given in the framework form
// "text|patterns|text|patterns||".
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class vdCustomFileDlg {
 public:
  static constexpr int kCheckBoxId = 178;

  vdCustomFileDlg(bool open, const QString& defaultExtension, const QString& fileName, unsigned flags,
                  const QString& filter, QWidget* parent = nullptr);

  // 1 (OK) with the chosen path, 2 (Cancel).
  int DoModal();
  const QString& GetPathName() const { return m_path; }
  bool OpenWithDefaultXsl() const { return m_openWithXsl; }

  // The selected filter changed (index from 1): the box is enabled for the first filter only;
  // another filter also clears the result flag.
  void OnTypeChange(int filterIndex);
  // OK pressed with the box in the given state: with the first filter selected and the box
  // checked the result flag becomes true. The name is always accepted.
  bool OnFileNameOK(bool boxChecked);
  bool IsCheckBoxEnabled() const { return m_boxEnabled; }

  // The Qt filter entries of a framework filter text.
  static QStringList QtFilters(const QString& frameworkFilter);

 private:
  bool m_open;
  QString m_defaultExtension;
  QString m_fileName;
  unsigned m_flags;
  QStringList m_filters;
  QString m_path;
  int m_filterIndex = 1;
  bool m_boxEnabled = true;
  bool m_openWithXsl = false;
};
