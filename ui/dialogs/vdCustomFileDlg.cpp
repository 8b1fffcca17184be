/*
 * Runs a file dialog through the platform seam and works out from the answer whether the extra
 * check box counts. The constructor turns the framework filter text into Qt entries; DoModal sends
 * them out in a request, then replays the returned filter and box state through OnTypeChange and
 * OnFileNameOK, which settle the result flag. That order matters, because OnFileNameOK relies on
 * the filter index that OnTypeChange has just stored.
 */
#include "dialogs/vdCustomFileDlg.h"

#include "vdSeams.h"
#include "vdStrings.h"

vdCustomFileDlg::vdCustomFileDlg(bool open, const QString& defaultExtension, const QString& fileName,
                                 unsigned flags, const QString& filter, QWidget*)
    : m_open(open), m_defaultExtension(defaultExtension), m_fileName(fileName), m_flags(flags),
      m_filters(QtFilters(filter)) {}

QStringList vdCustomFileDlg::QtFilters(const QString& frameworkFilter) {
  const QStringList parts = frameworkFilter.split(u'|');
  QStringList filters;
  // For example, "XML|*.xml;*.xsl||" splits into four parts: the first pair becomes "XML (*.xml
  // *.xsl)" and the empty second pair ends the list.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString text = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed();
    if (text.isEmpty() && patterns.isEmpty()) break;
    QString qtPatterns = patterns;
    qtPatterns.replace(u';', u' ');
    filters.append(text.contains(u'(') ? text : text + QStringLiteral(" (") + qtPatterns + u')');
  }
  return filters;
}

void vdCustomFileDlg::OnTypeChange(int filterIndex) {
  m_filterIndex = filterIndex;
  m_boxEnabled = filterIndex == 1;
  if (!m_boxEnabled) m_openWithXsl = false;
}

bool vdCustomFileDlg::OnFileNameOK(bool boxChecked) {
  if (m_filterIndex == 1 && m_boxEnabled && boxChecked) m_openWithXsl = true;
  return true;
}

int vdCustomFileDlg::DoModal() {
  m_openWithXsl = false;
  m_filterIndex = 1;
  m_boxEnabled = true;
  vdFileDialogRequest request;
  request.open = m_open;
  request.defaultExtension = m_defaultExtension;
  request.filter = m_filters.join(QStringLiteral(";;"));
  request.flags = m_flags;
  request.checkBoxText = vdLoadString(61576);
  request.checkBoxChecked = true;
  request.checkBoxFilter = m_filters.isEmpty() ? QString() : m_filters.front();
  bool boxChecked = false;
  QString selected;
  request.checkBoxResult = &boxChecked;
  request.selectedFilter = &selected;
  QString path = m_fileName;
  if (!vdRunPlatformFileDialog(request, &path)) return 2;
  // A handler that names no filter leaves the first one selected.
  const int index = selected.isEmpty() ? 1 : int(m_filters.indexOf(selected)) + 1;
  // A returned name that is not in the list gives index 0 and is passed on as 2, so it counts as a
  // filter without the box.
  OnTypeChange(index <= 0 ? 2 : index);
  OnFileNameOK(boxChecked);
  m_path = path;
  return 1;
}
