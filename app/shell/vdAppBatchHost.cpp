/*
 * Carries out the steps of a batch run by setting up the tools' dialogs and panels and sending the
 * tools' own commands. A method setter writes into the dialog of its tool, so it has to come after
 * the document is opened and before the matching run call. Applying a plane and exporting then
 * work on whichever tool that run left active. Outcomes are read from the state of the tool
 * afterwards.
 */
#include "shell/vdAppBatchHost.h"

#include "dialogs/vdSelectMethodDlg.h"
#include "document/vdExchangeCommands.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"

namespace {

// Null as soon as one link is missing: the tool, its part for the active document, or the part's
// dialog. The setters turn that null into false.
vdSelectMethodDlg* MethodOf(CTarvixApp& app, const char* toolName) {
  pmMetaTool* tool = app.FindTool(QString::fromLatin1(toolName));
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  return part ? part->GetMethodDlg() : nullptr;
}

}  // namespace

bool vdAppBatchHost::OpenInputDocument(const QString& path) { return m_app.OpenDocumentFile(path); }

bool vdAppBatchHost::SetThicknessMethod(int method, bool ignoreEdges, const QString& edgeThreshold) {
  vdSelectMethodDlg* dialog = MethodOf(m_app, vdToolName::ThicknessChecker);
  if (!dialog) return false;
  // 0 means ray and leaves both edge arguments unused; any other number means sphere.
  if (method == 0) {
    dialog->SetMethodChoice(vdSelectMethodDlg::kRay);
  } else {
    dialog->SetMethodChoice(vdSelectMethodDlg::kSphere);
    dialog->SetIgnoreEdges(ignoreEdges);
    dialog->SetIgnoreValueText(edgeThreshold);
    // The job's own edge setting holds, not the one stored for interactive runs.
    dialog->SetReadRegistryAtOpening(false);
  }
  return true;
}

vdBatchHost::Outcome vdAppBatchHost::RunTool(int commandId, const char* name) {
  vdToolRegistry* registry = m_app.GetToolRegistry();
  // Checked before the command is sent, so that a missing analysis is named in a message.
  if (!registry || !registry->FindTool(QString::fromLatin1(name))) {
    vdMessageBox(QStringLiteral("Batch run: the analysis \"%1\" is not available.").arg(QString::fromLatin1(name)),
                 vdMB_OK | vdMB_ICONERROR);
    return Outcome::kNotStarted;
  }
  registry->OnCommand(commandId);
  pmMetaTool* active = m_app.GetActiveTool();
  // A tool from an earlier run may still be active, so having an active tool is not enough: its
  // name must match too, without regard to case.
  if (!active || active->GetName().compare(QString::fromLatin1(name), Qt::CaseInsensitive) != 0)
    return Outcome::kNotStarted;
  pmMetaDoc* part = active->GetActiveDoc();
  // A section analysis computes nothing at its start: it is ready once it runs, and its plane
  // command computes.
  if (part && part->IsSectionAnalysis()) return part->IsRunning() ? Outcome::kDone : Outcome::kNotStarted;
  // An active tool without a part also ends here and counts as failed, not as not started.
  return part && part->HasResults() ? Outcome::kDone : Outcome::kFailed;
}

vdBatchHost::Outcome vdAppBatchHost::RunThicknessChecker() {
  return RunTool(vdToolCommand::ThicknessChecker, vdToolName::ThicknessChecker);
}

bool vdAppBatchHost::SetSection2DMethod(int method) {
  vdSelectMethodDlg* dialog = MethodOf(m_app, vdToolName::Section2D);
  if (!dialog) return false;
  dialog->SetMethodChoice(method == 0 ? vdSelectMethodDlg::kRay : vdSelectMethodDlg::kSphere);
  return true;
}

vdBatchHost::Outcome vdAppBatchHost::RunSection2D() { return RunTool(vdToolCommand::Section2D, vdToolName::Section2D); }

vdBatchHost::Outcome vdAppBatchHost::RunSectionThickness() {
  return RunTool(vdToolCommand::SectionThickness, vdToolName::SectionThickness);
}

vdBatchHost::Outcome vdAppBatchHost::ApplySectionPlane(int planeCommand) {
  pmMetaTool* tool = m_app.GetActiveTool();
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  vdIPanelDlgSectionPlane* panel = part ? part->GetSectionPlanePanel() : nullptr;
  if (!panel) {
    vdMessageBox(QStringLiteral("Batch run: the section plane cannot be applied: no section analysis runs."),
                 vdMB_OK | vdMB_ICONERROR);
    return Outcome::kNotStarted;
  }
  // The plane type has to be chosen first, because Apply takes no argument and works on the
  // panel's current choice.
  panel->SelectPlaneType(planeCommand);
  panel->Apply();
  return part->HasResults() ? Outcome::kDone : Outcome::kFailed;
}

bool vdAppBatchHost::ExportResults(const QString& path) {
  // Only an active tool is required, not results: a tool whose computation failed still gets as
  // far as the export.
  if (!m_app.GetActiveTool()) {
    vdMessageBox(QStringLiteral("Batch run: no analysis ran, so there are no results to export to %1.").arg(path),
                 vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  return vdExportResultsTo(m_app, path);
}
