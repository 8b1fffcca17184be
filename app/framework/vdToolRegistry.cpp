/*
 * Routes analysis commands to the tools and keeps the state that routing shares: the active tool,
 * the pending name and critical-regions mode. A command id goes through OnCommand to its handler,
 * and the analysis handlers end in SwitchTool, which closes what was active before ActivateTool
 * installs the next tool. That order matters because leaving critical-regions mode and resetting
 * the analysis both work through m_activeTool. The mode is held twice, in m_criticalMode and in a
 * flag on the tool, and the tool's flag is what lets a later activation bring the mode back.
 */
#include "framework/vdToolRegistry.h"

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistryHost.h"
#include "vdMessageBox.h"

namespace {

// The critical-regions panels' view ids start after the analysis panels (view 1).
constexpr int kAnalysisPanelsView = 1;
constexpr unsigned kEmptyReportMessage = 201;

}  // namespace

vdToolRegistry::vdToolRegistry(vdToolRegistryHost* host) : m_host(host) {}

vdToolRegistry::~vdToolRegistry() { DeleteAllTools(); }

// The tool is already in the list when Initialize runs, so a lookup made from inside it succeeds.
// Null is ignored. The same pointer must not be added twice, since DeleteAllTools deletes entry by
// entry.
void vdToolRegistry::AddTool(pmMetaTool* tool) {
  if (!tool) return;
  m_tools.push_back(tool);
  tool->Initialize();
}

pmMetaTool* vdToolRegistry::GetToolAt(int index) const {
  // A negative index has to be turned away before the cast to size_t, which would turn it into a
  // huge offset.
  if (index < 0 || index >= GetToolCount()) return nullptr;
  return m_tools[static_cast<size_t>(index)];
}

pmMetaTool* vdToolRegistry::FindTool(const QString& name) const {
  // The scan follows creation order, so when two tools share a name the later one cannot be
  // reached by name.
  for (pmMetaTool* tool : m_tools) {
    if (tool->GetName().compare(name, Qt::CaseInsensitive) == 0) return tool;
  }
  return nullptr;
}

void vdToolRegistry::DeleteAllTools() {
  m_activeTool = nullptr;
  m_criticalMode = false;
  std::vector<pmMetaTool*> tools;
  // The list is emptied before any tool is destroyed, so a call back into the registry during
  // RemoveAllDocs or a destructor finds no tools instead of half-deleted ones.
  tools.swap(m_tools);
  for (pmMetaTool* tool : tools) {
    tool->RemoveAllDocs();
    delete tool;
  }
}

QString vdToolRegistry::GetActiveToolName() const {
  return m_activeTool ? m_activeTool->GetName() : QString();
}

pmMetaDoc* vdToolRegistry::GetActiveToolDoc() const {
  return m_activeTool ? m_activeTool->GetActiveDoc() : nullptr;
}

vdICriticalPanelFormView* vdToolRegistry::GetActiveCriticalPanel() const {
  // The panel belongs to a tool and a frame together, so the answer is null as soon as the tool,
  // the host or the active child frame is lacking.
  if (!m_activeTool || !m_host) return nullptr;
  CChildFrame* frame = m_host->GetActiveChildFrame();
  return frame ? m_activeTool->GetCriticalPanel(frame) : nullptr;
}

int vdToolRegistry::GetActiveToolCriticalMode() const {
  return m_activeTool ? m_activeTool->GetCriticalMode() : 0;
}

bool vdToolRegistry::ActiveToolHasResults() const {
  pmMetaDoc* part = GetActiveToolDoc();
  return part && part->HasResults();
}

// ---- routing ------------------------------------------------------------------------------

void vdToolRegistry::ActivateTool(int commandId, const QString& name) {
  if (pmMetaTool* tool = FindTool(name)) {
    // Set before RunCommand, so that code called during the run already sees this tool as the
    // active one. An unknown name skips the block and leaves m_activeTool as it was.
    m_activeTool = tool;
    tool->RunCommand(commandId);
    // The tool explains itself when it does not start (no document, a cancelled dialog, a
    // failed computation); it must not stay active then. The tool may also have been closed
    // from within its own run (a document closed): keep the registry's view in that case.
    if (m_activeTool == tool && !tool->IsRunning()) m_activeTool = nullptr;
  }
  AutoLocateCriticalRegions();
}

void vdToolRegistry::CloseActiveTool() {
  // Must run while m_activeTool is still set, because it reaches the part and the panel through
  // it; with the tool already cleared it would only drop the flag.
  LeaveCriticalMode();
  if (m_activeTool) {
    // The analysis stores its results as a snapshot while it is still the active tool.
    if (pmMetaDoc* part = m_activeTool->GetActiveDoc()) part->ResetAnalysis();
  }
  m_activeTool = nullptr;
  if (!m_host) return;
  m_host->ClearStatusValues();
  if (m_host->GetActiveChildFrame()) {
    CTarvixView* view3d = nullptr;
    // The view pointer itself is not used; the call only establishes that an active view exists
    // before the mouse mode is changed.
    if (m_host->GetActiveView(&view3d)) m_host->SetSelectMouseMode();
  }
}

void vdToolRegistry::SwitchTool(int commandId, const QString& name) {
  pmMetaTool* tool = FindTool(name);
  // The running state is read before anything is closed, so the choice rests on the state in which
  // the command arrived. For example, the Section 2D command given while Section 2D runs only
  // closes, and the tool-bar group becomes 0; given while Section Thickness is active, it closes
  // that tool, starts Section 2D and shows group 2.
  if (tool && tool->IsRunning()) {
    CloseActiveTool();
  } else {
    CloseActiveTool();
    ActivateTool(commandId, name);
  }
  ShowActiveToolToolBars();
  if (m_host && m_host->GetActiveChildFrame()) m_host->NotifyActiveToolChanged();
}

void vdToolRegistry::ClearCriticalSelection() {
  if (!m_criticalMode || !m_host) return;
  if (vdICriticalPanelFormView* panel = GetActiveCriticalPanel()) m_host->UpdateCriticalPanelList(panel);
}

bool vdToolRegistry::IsToolRunning(const char* name) const {
  pmMetaTool* tool = FindTool(QString::fromLatin1(name));
  return tool && tool->IsRunning();
}

void vdToolRegistry::OnThicknessChecker() {
  pmMetaTool* checker = FindTool(QString::fromLatin1(vdToolName::ThicknessChecker));
  // Without an open document the command does nothing; the method question needs the
  // checker's part for the active document.
  pmMetaDoc* part = checker ? checker->GetActiveDoc() : nullptr;
  if (!part) return;
  m_pendingToolName = QString::fromLatin1(vdToolName::ThicknessChecker);
  ClearCriticalSelection();
  const QString activeName = GetActiveToolName();
  // The question is put only when the checker is about to start. A running checker skips it,
  // because SwitchTool will close it.
  if (!checker->IsRunning() && !part->ConfirmMethod()) {
    // A cancelled method question leaves the running analysis untouched.
    m_pendingToolName = activeName;
    return;
  }
  SwitchTool(vdToolCommand::ThicknessCheckerRun, m_pendingToolName);
}

void vdToolRegistry::OnSectionThickness() {
  m_pendingToolName = QString::fromLatin1(vdToolName::SectionThickness);
  ClearCriticalSelection();
  SwitchTool(vdToolCommand::SectionThicknessRun, m_pendingToolName);
}

void vdToolRegistry::OnSection2D() {
  m_pendingToolName = QString::fromLatin1(vdToolName::Section2D);
  ClearCriticalSelection();
  SwitchTool(vdToolCommand::Section2DRun, m_pendingToolName);
}

void vdToolRegistry::OnGapAnalysis() {
  m_pendingToolName = QString::fromLatin1(vdToolName::GapAnalysis);
  ClearCriticalSelection();
  SwitchTool(vdToolCommand::GapAnalysisRun, m_pendingToolName);
}

void vdToolRegistry::OnVoxelComparator() {
  m_pendingToolName = QString::fromLatin1(vdToolName::VoxelComparator);
  SwitchTool(vdToolCommand::VoxelComparatorRun, m_pendingToolName);
}

void vdToolRegistry::OnAdvancedOptions() {
  // Runs on the Thickness Checker under its own command id. Unlike the other tool commands it
  // leaves m_pendingToolName alone.
  SwitchTool(vdToolCommand::AdvancedOptions, QString::fromLatin1(vdToolName::ThicknessChecker));
}

bool vdToolRegistry::OnCommand(int commandId) {
  using namespace vdToolCommand;
  // Several ids may share a handler, and the handler passes its own run id to the tool, so the
  // tool does not learn which of them was used.
  switch (commandId) {
    case ThicknessChecker:
    case ThicknessCheckerRun:
      OnThicknessChecker();
      return true;
    case SectionThicknessRun:
    case SectionThickness:
      OnSectionThickness();
      return true;
    case Section2D:
    case Section2DRun:
      OnSection2D();
      return true;
    case GapAnalysis:
    case GapAnalysisAlt:
    case GapAnalysisRun:
      OnGapAnalysis();
      return true;
    case VoxelComparator:
      OnVoxelComparator();
      return true;
    case AdvancedOptions:
      OnAdvancedOptions();
      return true;
    case LocateCriticalRegions:
      OnLocateCriticalRegions();
      return true;
    case AddToReport:
      OnAddToReport();
      return true;
    case ReportManager:
      OnReportManager();
      return true;
    case ThicknessAtCoordinates:
      OnThicknessAtCoordinates();
      return true;
    default:
      return false;
  }
}

bool vdToolRegistry::GetCommandState(int commandId, vdCommandState* state) const {
  if (!state) return false;
  using namespace vdToolCommand;
  // A missing host counts as having no document.
  const bool hasDocument = m_host && m_host->GetActiveDoc() != nullptr;
  const bool gapRunning = IsToolRunning(vdToolName::GapAnalysis);
  const char* toolName = nullptr;
  // The first three groups only choose a tool name and break to the shared rule after the switch;
  // the other cases fill the state and return by themselves. An unknown id returns before anything
  // is written.
  switch (commandId) {
    case ThicknessChecker:
    case ThicknessCheckerRun:
      toolName = vdToolName::ThicknessChecker;
      break;
    case SectionThicknessRun:
    case SectionThickness:
      toolName = vdToolName::SectionThickness;
      break;
    case Section2D:
    case Section2DRun:
      toolName = vdToolName::Section2D;
      break;
    case GapAnalysis:
    case GapAnalysisAlt:
      state->enabled = !hasDocument || gapRunning;
      state->checked = false;
      return true;
    case VoxelComparator:
    case AdvancedOptions:
      state->enabled = true;
      state->checked = false;
      return true;
    case LocateCriticalRegions:
      // The mode itself keeps the command enabled, so it can still be switched off after the
      // results are gone.
      state->enabled = m_activeTool && (ActiveToolHasResults() || m_criticalMode);
      state->checked = m_criticalMode;
      return true;
    case AddToReport:
    case ThicknessAtCoordinates:
      state->enabled = ActiveToolHasResults();
      state->checked = false;
      return true;
    default:
      return false;
  }
  // A running gap analysis disables these three analyses. With a document open and only Section 2D
  // running, all three are enabled and Section 2D alone is checked.
  state->enabled = hasDocument && !gapRunning;
  state->checked = IsToolRunning(toolName);
  return true;
}

// ---- documents ----------------------------------------------------------------------------

void vdToolRegistry::AddToolDocs(CTarvixDoc* doc) {
  for (pmMetaTool* tool : m_tools) tool->CreateToolDoc(doc);
}

void vdToolRegistry::RemoveToolDocs(CTarvixDoc* doc) {
  for (pmMetaTool* tool : m_tools) tool->RemoveDoc(doc);
  // Whichever document closed, no analysis stays active; nor does critical-regions mode, which
  // belongs to the active tool (the tools' own flags are kept).
  m_activeTool = nullptr;
  m_criticalMode = false;
}

void vdToolRegistry::ClearActiveToolDocs() {
  for (pmMetaTool* tool : m_tools) tool->ClearActiveDocs();
}

// ---- critical-regions mode and tool-bar groups ---------------------------------------------

void vdToolRegistry::OnLocateCriticalRegions() {
  // Works as a toggle. With the mode off and a panel index of 3, view 3 is shown, the panel is
  // initialised and both flags are set. With the mode on, a panel that validates gives view 1 and
  // clears both flags, while a refused validation keeps view 3 and the mode.
  pmMetaTool* tool = m_activeTool;
  const int panelIndex = tool ? tool->GetCriticalPanelIndex() : kAnalysisPanelsView;
  vdICriticalPanelFormView* panel = GetActiveCriticalPanel();
  const bool wasOn = m_criticalMode;
  int target = panelIndex;
  bool mayLeave = false;
  if (wasOn) {
    if (panel) {
      mayLeave = m_host && m_host->ValidateCriticalPanel(panel);
      target = mayLeave ? kAnalysisPanelsView : panelIndex;
    } else {
      target = kAnalysisPanelsView;
    }
  }
  // The pane is switched before the panel is initialised, so InitializeCriticalPanel works on the
  // view already chosen.
  if (m_host) m_host->ShowLeftPaneView(target);
  if (!wasOn) {
    if (panel && m_host) m_host->InitializeCriticalPanel(panel);
    m_criticalMode = true;
    if (tool) tool->SetCriticalMode(1);
  } else if (mayLeave) {
    LeaveCriticalMode();
    if (tool) tool->SetCriticalMode(0);
  }
  if (m_host) m_host->RedrawActive3DView();
}

void vdToolRegistry::AutoLocateCriticalRegions() {
  pmMetaTool* tool = m_activeTool;
  if (!tool || !tool->IsRunning()) return;
  pmMetaDoc* part = tool->GetActiveDoc();
  if (!part || !part->HasResults()) return;
  // The call below is a toggle and enters the mode only when m_criticalMode is false. SwitchTool
  // ensures this by closing the active tool before it activates another.
  if (tool->GetCriticalMode()) OnLocateCriticalRegions();
}

void vdToolRegistry::LeaveCriticalMode() {
  // Does its window work only when a tool is active and the mode is on, so callers need not test
  // first. The tool's own flag is not touched: OnLocateCriticalRegions clears it separately, while
  // CloseActiveTool lets it stand for the next activation.
  if (m_activeTool && m_criticalMode) {
    if (pmMetaDoc* part = m_activeTool->GetActiveDoc()) {
      if (vdICollapsiblePanel* stack = part->GetCollapsiblePanel(); stack && m_host)
        m_host->FitPanelWidth(stack);
      part->ApplyTransparency();
    }
    if (vdICriticalPanelFormView* panel = GetActiveCriticalPanel(); panel && m_host) {
      m_host->EnableCriticalPanelMode(panel, false);
    }
  }
  m_criticalMode = false;
}

int vdToolRegistry::GetToolBarGroup(const QString& name) {
  struct Group {
    const char* name;
    int group;
  };
  // The Voxel Comparator has no entry, so it gets group 0, as does the empty name returned when no
  // tool is active.
  static constexpr Group kGroups[] = {
      {vdToolName::ThicknessChecker, 1},
      {vdToolName::Section2D, 2},
      {vdToolName::SectionThickness, 3},
      {vdToolName::GapAnalysis, 4},
  };
  for (const Group& entry : kGroups) {
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.group;
  }
  return 0;
}

void vdToolRegistry::ShowActiveToolToolBars() {
  if (m_host) m_host->ShowToolBarGroup(GetToolBarGroup(GetActiveToolName()));
}

// ---- document-level commands --------------------------------------------------------------

void vdToolRegistry::OnAddToReport() {
  if (m_host) m_host->RunAddToReport();
}

void vdToolRegistry::OnReportManager() {
  if (!m_host) return;
  CTarvixDoc* doc = m_host->GetActiveDoc();
  if (!doc) return;
  // The list is checked here so that the dialog is run only for a document with at least one
  // entry.
  if (m_host->IsReportListEmpty(doc)) {
    vdMessageBoxId(kEmptyReportMessage);
    return;
  }
  m_host->RunReportManager(doc);
}

void vdToolRegistry::OnThicknessAtCoordinates() {
  if (m_host) m_host->RunThicknessAtCoordinates();
}
