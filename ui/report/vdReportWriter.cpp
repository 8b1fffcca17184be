/*
 * Runs a publish from the file dialog to the opened page. vdReportPublish gets the path and passes
 * it to vdReportWriteFolder, whose shorter form makes a default context for the longer one. The
 * folder must exist before the XML is built, because building it also writes the pictures there.
 * The text goes out last, after the pictures and any support files.
 */
#include "report/vdReportWriter.h"

#include <QFileInfo>

#include "common/vdUtils.h"
#include "dialogs/vdCustomFileDlg.h"
#include "report/vdReportXml.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdTempFolder.h"

namespace {
constexpr unsigned kOFN_OVERWRITEPROMPT = 0x2;
constexpr unsigned kOFN_HIDEREADONLY = 0x4;

struct SupportFile {
  const char* folder;
  const char* name;
};
// right.xsl is the name the XML's stylesheet instruction refers to, and main.htm is the page
// opened at the end, so renaming either means changing that code too.
constexpr SupportFile kSupportFiles[] = {{"images", "Vandrel_logo.gif"}, {"css", "vandrel.css"},
                                         {"xsl", "right.xsl"},           {"htm", "top.htm"},
                                         {"htm", "left.htm"},            {"htm", "main.htm"}};
}  // namespace

bool vdReportChooseFile(QString* path, QString* extension, bool* openWithXsl) {
  vdCustomFileDlg dialog(false, QStringLiteral("xml"), QString(), kOFN_HIDEREADONLY | kOFN_OVERWRITEPROMPT,
                         QStringLiteral("xml (*.xml)|*.xml||"));
  if (dialog.DoModal() != 1) return false;
  *path = dialog.GetPathName();
  *extension = path->right(4);
  *openWithXsl = dialog.OpenWithDefaultXsl();
  return true;
}

int vdReportPublish(const std::vector<vdReportEntry*>& entries) {
  QString path, extension;
  bool openWithXsl = false;
  if (!vdReportChooseFile(&path, &extension, &openWithXsl)) return 0;
  // vdReportWriteFolder cuts four characters off the path without looking at them, so this test
  // must come first: "/r/part.xml" then gives the folder "/r/part".
  if (extension != QLatin1String(".xml")) return 0;
  return vdReportWriteFolder(entries, path, openWithXsl);
}

int vdReportWriteFolder(const std::vector<vdReportEntry*>& entries, const QString& path, bool openWithXsl) {
  const QString folder = path.left(path.size() - 4);
  vdReportWriteContext context = vdReportDefaultContext(folder);
  return vdReportWriteFolder(entries, path, openWithXsl, &context);
}

int vdReportWriteFolder(const std::vector<vdReportEntry*>& entries, const QString& path, bool openWithXsl,
                        vdReportWriteContext* context) {
  const QString folder = path.left(path.size() - 4);
  context->folder = folder;
  // A caller may pass the same context again; stems left from an earlier run would push this run's
  // pictures to "_2" names.
  context->usedStems.clear();
  if (folder.isEmpty() || !vdCreateFolder(folder, vdLoadString(61491))) return 0;
  const QByteArray text = vdReportEncodeLatin1(vdReportBuildXml(entries, context));
  const QString textPath = folder + u'/' + (openWithXsl ? QStringLiteral("right.xml") : QFileInfo(path).fileName());
  if (openWithXsl)
    for (const SupportFile& file : kSupportFiles)
      vdCopyInstallDocument(QLatin1String(file.folder), QLatin1String(file.name), folder);
  // On failure the pictures and support files written so far stay in the folder.
  if (!vdWriteFileReplacing(textPath, text)) {
    vdMessageBox(vdLoadString(61574) + u' ' + textPath, vdMB_OK | vdMB_ICONERROR);
    return 0;
  }
  // Batch runs open nothing (a recording test stands in for the interactive user).
  if (openWithXsl && vdGetMessageMode() != vdMessageMode::Batch) {
    const QString mainPage = folder + QStringLiteral("/main.htm");
    if (QFileInfo::exists(mainPage)) vdShellOpen(mainPage);
  }
  return 1;
}
