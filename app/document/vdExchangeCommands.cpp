/*
 * Carries an analysis out to an exchange file and back. Export gathers the active tool's
 * parameters and the document's model header into one record and writes it with the session.
 * Import runs in stages: the preparer checks the version and may convert the file, the loader's
 * importer reads it and builds the scene, and the record then selects the tool and restores its
 * settings. A converted copy stays registered in a shared map from preparation until
 * vdRemoveConvertedCopy is called for its path.
 */
#include "document/vdExchangeCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>
#include <string>

#include "CTarvixView.h"
#include "api/rwtklInterface.h"
#include "common/vdUtils.h"
#include "convTempCopy.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "document/CTarvixDoc.h"
#include "document/ModelLoader.h"
#include "document/vdExchangeFileCheck.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "io/rwtklImpExpData.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdTempFolder.h"

namespace {

// Converted copies that are still loaded, by path: each owns its private folder.
std::map<QString, std::unique_ptr<convTempCopy>>& LiveCopies() {
  // The map owns the copies, so a converted file outlives the function that made it. Being
  // function-local, it is built on first use.
  static std::map<QString, std::unique_ptr<convTempCopy>> copies;
  return copies;
}

// The position is the method choice of the dialog, and the text is what goes into the file: choice
// 1 is written as SphereMethod and read back as 1. Reordering or renaming entries breaks the match
// with files already written.
const char* const kMethodNames[] = {"RayMethod", "SphereMethod", "Multi-Ray"};

// Fills the record's header from the document and the tool. TakeHeader is the way back for the
// model fields, so a field added here needs its partner there. The numbers passed with the texts
// are the field sizes.
void FillHeader(rwtklImpExpData* record, const vdModelHeader& header, const QString& toolName,
                const QString& methodName, const QString& modelName, int criticalMode) {
  record->SetVersion("2.5");
  record->SetHeaderText(rwtklHdrToolName, 30, toolName.toLatin1().constData());
  record->SetHeaderText(rwtklHdrMethod, 30, methodName.toLatin1().constData());
  record->SetHeaderText(rwtklHdrCadVersion, 30, header.GetCadVersion().c_str());
  record->SetHeaderText(rwtklHdrCadName, 30, header.GetCadName().c_str());
  record->SetHeaderText(rwtklHdrModelName, 60, modelName.toLocal8Bit().constData());
  record->SetHeaderText(rwtklHdrUnit, 12, header.GetUnit().c_str());
  record->SetHeaderDouble(rwtklHdrStep, header.GetStep());
  record->SetHeaderDouble(rwtklHdrSag, header.GetSag());
  record->SetHeaderDouble(rwtklHdrResolution, header.GetResolution());
  record->m_header[rwtklHdrMode] = header.GetMode();
  record->m_header[rwtklHdrToolFlag] = static_cast<unsigned char>(criticalMode ? 1 : 0);
  const double* color = header.GetColor();
  record->SetHeaderDouble(rwtklHdrValue1, color[0]);
  record->SetHeaderDouble(rwtklHdrValue2, color[1]);
  record->SetHeaderDouble(rwtklHdrValue3, color[2]);
}

// Restores only what describes the model. Tool name, method and critical mode are handled by
// vdApplyImportedResults, and the model name is not taken over.
void TakeHeader(const rwtklImpExpData* record, vdModelHeader* header) {
  header->SetCadVersion(record->GetHeaderText(rwtklHdrCadVersion));
  header->SetCadName(record->GetHeaderText(rwtklHdrCadName));
  header->SetUnit(record->GetHeaderText(rwtklHdrUnit));
  header->SetStep(record->GetHeaderDouble(rwtklHdrStep));
  header->SetSag(record->GetHeaderDouble(rwtklHdrSag));
  header->SetResolution(record->GetHeaderDouble(rwtklHdrResolution));
  header->SetMode(record->m_header[rwtklHdrMode]);
  header->SetColor(record->GetHeaderDouble(rwtklHdrValue1), record->GetHeaderDouble(rwtklHdrValue2),
                   record->GetHeaderDouble(rwtklHdrValue3));
}

// The conversion of a version-2.0 file into a private folder of the temp folder: the code of
// the conversion; *copy names the converted file (empty when none was made).
int ConvertOldExchangeFile(const QString& path, QString* copy) {
  auto converted = std::make_unique<convTempCopy>();
  const int code = converted->ConvertFrom(QFile::encodeName(path).constData());
  copy->clear();
  if (code == 0) {
    *copy = QFile::decodeName(converted->GetPath());
    // The map takes ownership under the path handed to the caller; that same string is the key
    // needed to remove the copy later.
    LiveCopies()[*copy] = std::move(converted);
  }
  return code;
}

// The commands are part of every program that links the document side, as the document
// template's own hooks are.
const bool g_exchangeCommandsInstalled = (vdInstallExchangeCommands(), true);

}  // namespace

// Only blanks are removed and case is kept, so "A B" becomes "AB".
QString vdExchangeToolName(const QString& displayName) {
  QString name = displayName;
  name.remove(QLatin1Char(' '));
  return name;
}

// Instead of a second table, each known display name is converted to its file form and compared,
// so both directions stay in step. A new tool must be added to this list to be importable.
QString vdToolDisplayName(const QString& exchangeName) {
  const char* const names[] = {vdToolName::ThicknessChecker, vdToolName::Section2D, vdToolName::SectionThickness};
  for (const char* display : names) {
    if (vdExchangeToolName(QString::fromLatin1(display)).compare(exchangeName, Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(display);
  }
  return QString();
}

// Needs an active tool, an active document and the tool's own document; if one is absent it
// returns false without a message. The tool's parameters are added after the common header, and
// the session supplies the rest.
bool vdExportResultsTo(CTarvixApp& app, const QString& path) {
  pmMetaTool* tool = app.GetActiveTool();
  CTarvixDoc* doc = app.GetActiveDoc();
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  if (!tool || !doc || !part) return false;
  QString methodName;
  if (vdSelectMethodDlg* method = part->GetMethodDlg()) {
    const int choice = method->GetMethodChoice();
    // A choice outside 0 to 2, or a tool without a method dialog, leaves the method name empty. On
    // import an empty name matches no entry, so the choice stays as it is.
    if (choice >= 0 && choice < 3) methodName = QString::fromLatin1(kMethodNames[choice]);
  }
  rwtklImpExpData record;
  FillHeader(&record, doc->GetModelHeader(), vdExchangeToolName(tool->GetName()), methodName, doc->GetModelName(),
             tool->GetCriticalMode());
  part->WriteExportParameters(&record);
  if (!rwtklWriteResults(doc->GetSession(), QFile::encodeName(path).constData(), &record)) {
    vdMessageBoxId(166, vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  return true;
}

// Both sources of the path meet the same test: an empty path or an extension other than vdx ends
// the command without a message.
bool vdOnExportResults(CTarvixApp& app) {
  QString path;
  if (app.IsBatchMode()) {
    path = app.GetBatchOptions().exportPath;
  } else if (!vdShowFileDialog(false, 0, &path, QStringLiteral("vdx"), QString())) {
    return false;
  }
  if (path.isEmpty() || vdGetExtension(path) != QLatin1String("vdx")) return false;
  return vdExportResultsTo(app, path);
}

void vdOnImportResults(CTarvixApp& app) {
  QString path;
  if (!vdShowFileDialog(true, 0, &path, QStringLiteral("vdx"), QString())) return;
  if (vdGetExtension(path).compare(QLatin1String("vdx"), Qt::CaseInsensitive) != 0) return;
  // Import mode must be on before the open request, since the loader refuses results files without
  // it. The document template's open request switches it off again when it ends.
  app.SetImportMode(true);
  app.OpenDocumentFile(path);
}

// Checks the version first and converts only when the check asks for it. The conversion's code
// then replaces the check's code, so one report covers both outcomes. The header is peeked from
// the converted copy if there is one, otherwise from the original.
bool vdPrepareImport(const QString& path, QString* cadName, QString* cadVersion, QString* convertedCopy) {
  convertedCopy->clear();
  int code = vdCheckExchangeFileVersion(path);
  QString source = path;
  if (code == kExchangeConvert) {
    code = ConvertOldExchangeFile(path, convertedCopy);
    if (!convertedCopy->isEmpty()) source = *convertedCopy;
  }
  if (!vdReportExchangeFileCheck(code, vdGetTempFolder())) return false;
  // Zero-filled buffers keep both names valid empty strings if the peek writes nothing into them.
  char name[32] = {};
  char version[32] = {};
  if (!rwtklPeekResults(nullptr, QFile::encodeName(source).constData(), name, version)) {
    vdMessageBoxId(61695, vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  *cadName = QString::fromLatin1(name);
  *cadVersion = QString::fromLatin1(version);
  return true;
}

// A registered copy is removed through its owner, which also knows the folder; a path not in the
// map is deleted as a plain file.
void vdRemoveConvertedCopy(const QString& copy) {
  auto& copies = LiveCopies();
  auto it = copies.find(copy);
  if (it == copies.end()) {
    QFile::remove(copy);
    return;
  }
  // Removal comes before the erase, because erasing destroys the owner that the iterator points
  // to.
  it->second->Remove();
  copies.erase(it);
}

// The order matters: the session must be filled before the scene is built, and the display mesh
// follows because BuildScene does not make it. The record is handed over last and freed on return.
bool vdImportResults(ModelLoader& loader, const QString& path, rwtklHandle session, IPlexaScene* scene) {
  auto record = std::make_unique<rwtklImpExpData>();
  if (!rwtklReadResults(session, QFile::encodeName(path).constData(), record.get())) {
    vdMessageBoxId(61694, vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  loader.BuildScene(session, scene, false);
  loader.BuildDisplayMesh();
  // Without an application object the import still succeeds; only the analysis is not restored.
  if (CTarvixApp* app = vdGetApp()) vdApplyImportedResults(*app, record.get());
  return true;
}

// Restores the analysis in dependent steps: find the tool by its name in the file, make it active,
// then set method, header, critical mode and parameters. An unknown or unregistered tool ends it
// early, leaving the loaded model without an analysis.
void vdApplyImportedResults(CTarvixApp& app, rwtklImpExpData* record) {
  const QString toolName = QString::fromLatin1(record->GetHeaderText(rwtklHdrToolName));
  const QString display = vdToolDisplayName(toolName);
  if (display.isEmpty()) return;
  // The two section tools get clipping and the cap switched on in the 3-D view; the thickness
  // checker leaves the view as it is.
  if (display != QLatin1String(vdToolName::ThicknessChecker)) {
    if (CTarvixView* view = app.GetActive3DView()) {
      view->SetClipOn(true);
      view->SetShowCap(true);
    }
  }
  vdToolRegistry* registry = app.GetToolRegistry();
  pmMetaTool* tool = registry ? registry->FindTool(display) : nullptr;
  if (!tool) return;
  registry->SetActiveTool(tool);
  pmMetaDoc* part = tool->GetActiveDoc();
  if (part) {
    if (vdSelectMethodDlg* method = part->GetMethodDlg()) {
      const QString name = QString::fromLatin1(record->GetHeaderText(rwtklHdrMethod));
      // A name that matches no entry leaves the dialog's present choice alone.
      for (int i = 0; i < 3; ++i)
        if (name == QLatin1String(kMethodNames[i])) method->SetMethodChoice(i);
    }
  }
  if (CTarvixDoc* doc = app.GetActiveDoc()) TakeHeader(record, &doc->GetModelHeader());
  tool->SetCriticalMode(record->m_header[rwtklHdrToolFlag] != 0 ? 1 : 0);
  if (part) part->ReadImportParameters(record);
  registry->ShowActiveToolToolBars();
  // Critical regions are located only when the tool runs, its document holds results and the flag
  // just restored is set. It comes last because it relies on the parameters read above.
  if (tool->IsRunning() && part && part->HasResults() && tool->GetCriticalMode()) registry->OnLocateCriticalRegions();
}

// Setting empty hooks returns the current ones, which are extended and put back. The document
// template does the same, so the two installers can run in either order without losing each
// other's entries.
void vdInstallExchangeCommands() {
  CTarvixApp::DocumentHooks hooks = CTarvixApp::SetDocumentHooks({});
  hooks.exportResults = [](CTarvixApp& app) { vdOnExportResults(app); };
  hooks.importResults = [](CTarvixApp& app) { vdOnImportResults(app); };
  CTarvixApp::SetDocumentHooks(std::move(hooks));
  CTarvixDoc::SetImportPreparer(&vdPrepareImport);
  ModelLoader::SetResultsImporter(&vdImportResults);
}
