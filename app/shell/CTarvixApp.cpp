/*
 * Runs the program from start-up through the message loop to teardown. The constructors publish
 * the object and build the tool registry; InitInstance must come next, because it creates the main
 * frame, the options sheet and the settings road, in that order, before menus and tools. A batch
 * start does its whole job inside InitInstance, which leaves Run only pending events to process.
 * Commands go to the tool registry first, then to the application's own handlers, which reach the
 * document side through replaceable hooks. The tracked active child frame is the starting point
 * for finding the active document and view.
 */
#include "shell/CTarvixApp.h"
#include "shell/vdAppBatchHost.h"
#include "shell/vdCommandLineInfo.h"
#include "panels/vdICriticalPanelFormView.h"

#include "CTarvixView.h"
#include "common/vdPath.h"
#include "dialogs/options/vdOptionsSheetDlg.h"
#include "dialogs/vdSettingsErrMsgDlg.h"
#include "document/CTarvixDoc.h"
#include "frames/vdMainWindowLookup.h"
#include "frames/vdMenu.h"
#include "frames/vdSplashScreen.h"
#include "frames/vdSplitterWnd.h"
#include "frames/vdStatusBar.h"
#include "regions/vdRegionStatusStrings.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/vdToolRegistry.h"
#include "settings/vdOptionsSheet.h"
#include "settings/vdSettingsRoad.h"
#include "shell/CAboutDlg.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "vdAnalysisTools.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
// Set in Construct and cleared near the end of the destructor; the object is not owned through
// this pointer.
CTarvixApp* g_app = nullptr;

// A function-local static is built on first use, so hooks can be installed before an application
// object exists, and they stay in place after it is gone.
CTarvixApp::DocumentHooks& Hooks() {
  static CTarvixApp::DocumentHooks hooks;
  return hooks;
}
CTarvixApp::BatchRunner& Batch() {
  static CTarvixApp::BatchRunner runner;
  return runner;
}
int g_splashDelay = 2000;
}  // namespace

CTarvixApp* vdGetApp() { return g_app; }

CTarvixApp::DocumentHooks CTarvixApp::SetDocumentHooks(DocumentHooks hooks) {
  DocumentHooks old = std::move(Hooks());
  Hooks() = std::move(hooks);
  return old;
}

CTarvixApp::BatchRunner CTarvixApp::SetBatchRunner(BatchRunner runner) {
  BatchRunner old = std::move(Batch());
  Batch() = std::move(runner);
  return old;
}

// Negative delays are clamped to 0, and 0 makes InitInstance skip the wait altogether.
void CTarvixApp::SetSplashDelay(int milliseconds) { g_splashDelay = qMax(0, milliseconds); }

CTarvixApp::CTarvixApp(int& argc, char** argv) {
  // Qt keeps references to argc and argv, so the caller's variables must outlive this object.
  if (!QCoreApplication::instance()) m_ownedApp = std::make_unique<QApplication>(argc, argv);
  // The first entry is the program name. Dropping it gives the same form of list that the other
  // constructor takes.
  m_arguments = QCoreApplication::arguments().mid(1);
  Construct();
}

CTarvixApp::CTarvixApp(const QStringList& arguments) : m_arguments(arguments) { Construct(); }

void CTarvixApp::Construct() {
  // Published before the registry is built, so vdGetApp already answers while the registry's
  // constructor runs.
  g_app = this;
  m_tools = std::make_unique<vdToolRegistry>(this);
}

CTarvixApp::~CTarvixApp() {
  // The filter goes first, so that no event is sent to an object that is being taken apart.
  if (QCoreApplication* core = QCoreApplication::instance()) core->removeEventFilter(this);
  // Covers a caller that never called ExitInstance. After an explicit call the flag is already
  // false, and the resets further down find empty pointers.
  if (m_initialised) ExitInstance();
  // The documents close with their frames while the tools still exist; then the tools delete
  // their parts before they go themselves.
  m_mainFrame.reset();
  m_tools->DeleteAllTools();
  m_tools.reset();
  // The lookup function captured the raw main frame pointer, so it is replaced once that frame is
  // gone.
  vdSetMainWindowLookup({});
  m_settingsRoad.reset();
  m_optionsSheet.reset();
  // Cleared only after frames and tools are destroyed, so vdGetApp still answers during their
  // destructors.
  g_app = nullptr;
  // Last of all, because widgets must not outlive the QApplication. The pointer is empty when the
  // application object belonged to someone else.
  m_ownedApp.reset();
}

// ---- start-up ---------------------------------------------------------------------------------

bool CTarvixApp::InitInstance() {
  // Set before anything can fail, so a start-up that returns false halfway is still cleaned up by
  // ExitInstance.
  m_initialised = true;
  m_args.Parse(m_arguments);
  // Switched before the first step that could show a message.
  if (m_args.Batch()) vdSetMessageMode(vdMessageMode::Batch);

  // Resource strings: the Japanese string file when the locale asks for it.
  m_resourceModule = vdLoadResourceModule();
  // The regions show their status in the string table's (possibly translated) words.
  vdInstallRegionStatusStrings();
  m_recentFiles.Load();

  // A batch start creates the main frame too and merely keeps it hidden, since menus, tools and
  // accessors work through it.
  m_mainFrame = std::make_unique<CMainFrame>();
  if (!m_mainFrame->OnCreate()) return false;
  CMainFrame* frame = m_mainFrame.get();
  vdSetMainWindowLookup([frame] { return static_cast<QWidget*>(frame); });

  m_optionsSheet = std::make_unique<vdOptionsSheet>();
  // The views share one static sheet pointer, which ExitInstance sets back to null before the
  // sheet is deleted.
  CTarvixView::SetOptionsSheet(m_optionsSheet.get());

  // First pass: the automation tokens.
  m_gapCommand = m_args.GapCommand();
  if (m_args.NoToolBar()) m_mainFrame->DisableToolBars();
  if (m_args.NoStatusBar()) m_mainFrame->HideStatusBar();
  if (m_gapCommand)
    if (vdMenu* menu = m_mainFrame->GetCurrentMenu()) {
      // Each deletion moves the remaining entries down, so position 0 is removed until DeleteItem
      // reports that nothing is left.
      while (menu->DeleteItem(0)) {
      }
      m_mainFrame->DrawMenuBar();
    }

  if (!m_args.Batch()) {
    vdSplashScreen::EnableSplashScreen(true);
    vdSplashScreen::ShowSplashScreen(nullptr);
    if (g_splashDelay > 0) {
      // A local event loop keeps events flowing during the delay, so the splash screen can paint,
      // which a plain sleep would prevent. The main window is shown only afterwards.
      QEventLoop wait;
      QTimer::singleShot(g_splashDelay, &wait, &QEventLoop::quit);
      wait.exec();
    }
    m_mainFrame->showMaximized();
  } else {
    m_mainFrame->hide();
  }
  m_mainFrame->update();
  // F1 is looked at before the splash screen sees the key (the filter installed last runs first).
  if (QCoreApplication* core = QCoreApplication::instance()) core->installEventFilter(this);

  m_settingsRoad = std::make_unique<vdSettingsRoad>(*m_optionsSheet);
  m_settingsRoad->SetBatchMode(m_args.Batch());
  vdSettingsRoad::Hooks hooks;
  // In a batch run this hook stays empty, so there is no error dialog to wait for a user.
  if (!m_args.Batch())
    hooks.runErrorDialog = [this] {
      vdSettingsErrMsgDlg dialog(*m_optionsSheet);
      return dialog.DoModal();
    };
  // Changes reported by the road itself go to the active 3-D view, while a page applied in the
  // open sheet goes to the last created one.
  hooks.optionsChanged = [this] {
    if (CTarvixView* view = GetActive3DView()) view->OnOptionsChanged();
  };
  hooks.isSheetOpen = [] { return vdOptionsSheetDlg::Current() != nullptr; };
  hooks.cancelOpenSheet = [] {
    if (vdOptionsSheetDlg* open = vdOptionsSheetDlg::Current()) open->reject();
  };
  hooks.runSheet = [this] {
    vdOptionsSheetDlg::Hooks sheetHooks;
    // A page apply tells the most recently created 3-D view, while it exists.
    sheetHooks.optionsChanged = [] {
      if (CTarvixView* view = CTarvixView::GetLastCreated()) view->OnOptionsChanged();
    };
    sheetHooks.refocusCriticalRegion = [this] { RefocusCriticalRegion(); };
    sheetHooks.showHelpTopic = [this](const QString& page) { ShowHelpTopic(page); };
    // The sheet dialog lives only for this call; DoModal returns its result to the road after the
    // user has closed it.
    vdOptionsSheetDlg dialog(*m_optionsSheet, std::move(sheetHooks), m_mainFrame.get());
    return dialog.DoModal();
  };
  m_settingsRoad->SetHooks(std::move(hooks));
  // Settings must be loaded before menus and tools are made; a false answer ends the start-up
  // here.
  if (!m_settingsRoad->LoadSettings()) return false;

  PrepareMenus();
  CreateTools();

  if (m_args.Batch()) {
    // The job's status is kept in the exit code, and InitInstance still returns true when the job
    // failed. The caller learns the outcome from Run or GetExitCode.
    m_exitCode = RunBatch();
    m_batchDone = true;
    return true;
  }

  const QString file = m_args.FileName();
  // With the CATIA V6 flag the file name is not opened here. Otherwise a failed open ends the
  // start-up.
  if (!file.isEmpty() && !m_args.OnCatiaV6()) {
    if (!OpenDocumentFile(file)) return false;
  }
  // A temporary results copy handed over on the command line is not kept.
  if (!file.isEmpty() && file.endsWith(QLatin1String(".vdr"))) QFile::remove(file);

  if (m_args.NoMenuBar())
    if (vdMenu* menu = m_mainFrame->GetCurrentMenu()) {
      // Positions run from high to low, because deleting an entry shifts those after it. Deleting
      // 1 first would turn the old 2 into 1 and make the later positions hit the wrong pop-ups.
      for (int position : {5, 4, 2, 1}) menu->DeleteItem(position);
      m_mainFrame->DrawMenuBar();
    }

  // Started after the command line's file has been opened, so the analysis can find an active
  // document.
  if (m_gapCommand) m_tools->OnGapAnalysis();
  AfterCommand();
  return true;
}

void CTarvixApp::PrepareMenus() {
  // With the gap command InitInstance has emptied the current menu, and building this one would
  // fill it again.
  if (!m_gapCommand) m_mainFrame->BuildNoDocumentMenu();
  m_mainFrame->BuildDocumentMenu();
  ShowRecentFiles();
  m_mainFrame->UpdateFrameMenu();
  vdMenu* menu = m_mainFrame->GetCurrentMenu();
  if (!menu) return;
  // No document yet: no Tools pop-up, no recent-file entry, and Open only for a start from the
  // CATIA V6 integration (Ctrl+O stays bound in every case).
  menu->DeleteItem(1);
  if (vdMenu* file = menu->GetSubMenu(0)) {
    // Deleted from the bottom up (4, 3, 0), so that each position still means the entry it had in
    // the full menu.
    file->DeleteItem(4);
    file->DeleteItem(3);
    if (!m_args.OnCatiaV6()) file->DeleteItem(0);
  }
  m_mainFrame->DrawMenuBar();
}

void CTarvixApp::CreateTools() { vdCreateAnalysisTools(this, m_tools.get()); }

int CTarvixApp::RunBatch() {
  // An installed runner replaces the command line's job completely; the batch options are then not
  // parsed here.
  if (Batch()) return Batch()(*this);
  // The second pass over the command line: the batch options.
  vdCommandLineInfo info(&m_batchOptions);
  // Reads the same argument list that m_args was parsed from, this time writing into
  // m_batchOptions, which the host and the job then use.
  info.ParseArguments(m_arguments);
  vdAppBatchHost host(*this);
  return info.RunBatch(host);
}

int CTarvixApp::Run() {
  if (m_batchDone) {
    // The batch run has posted its end; let pending work finish and leave.
    QCoreApplication::processEvents();
    return m_exitCode;
  }
  const int result = QCoreApplication::exec();
  // A status set earlier wins over the loop's result: with m_exitCode 1 and exec returning 0, the
  // program still ends with 1.
  if (m_exitCode == kExitOk) m_exitCode = result;
  return m_exitCode;
}

int CTarvixApp::ExitInstance() {
  // A second call changes nothing and just repeats the exit code, so the destructor and an
  // explicit call can both come here.
  if (!m_initialised) return m_exitCode;
  m_initialised = false;
  CTarvixView::SetOptionsSheet(nullptr);
  // The road was built on the sheet and its hooks refer to it, so it goes before the sheet.
  m_settingsRoad.reset();
  m_optionsSheet.reset();
  if (m_resourceModule) {
    vdFreeResourceModule();
    m_resourceModule = false;
  }
  return m_exitCode;
}

void CTarvixApp::OnMainFrameClosed() {
  if (m_mainFrame) m_mainFrame->hide();
  // Makes exec in Run return with this status; the main frame itself is only hidden and lives
  // until the destructor.
  QCoreApplication::exit(m_exitCode);
}

// ---- accessors --------------------------------------------------------------------------------

CChildFrame* CTarvixApp::GetActiveChildFrame() { return m_mainFrame ? m_activeFrame.data() : nullptr; }

CTarvixDoc* CTarvixApp::GetActiveDoc() {
  CChildFrame* frame = GetActiveChildFrame();
  return frame ? frame->GetDocument() : nullptr;
}

QWidget* CTarvixApp::GetActiveView() {
  CChildFrame* frame = GetActiveChildFrame();
  return frame ? frame->GetActiveView() : nullptr;
}

CTarvixView* CTarvixApp::GetActive3DView() {
  CChildFrame* frame = GetActiveChildFrame();
  return frame ? frame->Get3DView() : nullptr;
}

pmMetaTool* CTarvixApp::GetActiveTool() const { return m_tools ? m_tools->GetActiveTool() : nullptr; }
bool CTarvixApp::HasActiveTool() const { return GetActiveTool() != nullptr; }
QString CTarvixApp::GetActiveToolName() const { return m_tools ? m_tools->GetActiveToolName() : QString(); }

void CTarvixApp::RefocusCriticalRegion() {
  // The options' region view or view angle changed: the active critical-regions panel brings its
  // selected region into view again (through the tool's view part; nothing without a selection).
  if (vdICriticalPanelFormView* panel = GetActiveCriticalPanel()) panel->GetSelectedRegion();
}

vdICriticalPanelFormView* CTarvixApp::GetActiveCriticalPanel() const {
  if (!m_mainFrame || !m_tools) return nullptr;
  return m_tools->GetActiveCriticalPanel();
}

bool CTarvixApp::GetActiveToolCriticalMode() const { return m_tools && m_tools->GetActiveToolCriticalMode() != 0; }

pmMetaTool* CTarvixApp::FindTool(const QString& name) const { return m_tools ? m_tools->FindTool(name) : nullptr; }

bool CTarvixApp::GetCriticalMode() const { return m_tools && m_tools->GetCriticalMode(); }

bool CTarvixApp::IsSettingsShown() const { return m_settingsRoad && m_settingsRoad->IsSettingsShown(); }

// ---- documents --------------------------------------------------------------------------------

void CTarvixApp::CloseDocument(CTarvixDoc* doc) {
  // The pointer is checked against the live documents first, so a document that has already gone
  // is ignored.
  if (!doc || !CTarvixDoc::IsDocument(doc)) return;
  if (m_mainFrame)
    for (CChildFrame* frame : m_mainFrame->GetChildFrames())
      if (frame->GetDocument() == doc) {
        frame->close();
        // Closing a frame can take the document with it, so its life is checked again before the
        // next frame is compared with it.
        if (!CTarvixDoc::IsDocument(doc)) return;
      }
  // Reached with a live document when no frame showed it or when it outlived the closing of its
  // frames.
  if (CTarvixDoc::IsDocument(doc)) doc->OnCloseDocument();
}

bool CTarvixApp::OpenDocumentFile(const QString& path) {
  // Without a hook the user gets a message and the caller gets false, which at start-up ends the
  // program.
  if (!Hooks().openDocumentFile) {
    vdMessageBox(QStringLiteral("This build cannot open model files."), vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  return Hooks().openDocumentFile(*this, path);
}

void CTarvixApp::ShowRecentFiles() {
  if (!m_mainFrame) return;
  QStringList texts;
  for (int i = 0; i < m_recentFiles.GetCount(); ++i) texts << m_recentFiles.MenuText(i);
  m_mainFrame->SetRecentFiles(texts);
}

void CTarvixApp::AddToRecentFileList(const QString& path) {
  m_recentFiles.Add(path);
  m_recentFiles.Save();
  ShowRecentFiles();
}

void CTarvixApp::NewDocument() {
  if (Hooks().fileNew) Hooks().fileNew(*this);
}

void CTarvixApp::UpdateCaption() {
  // Without a title on the command line the caption is left alone. A title flag without a value
  // counts as given and sets an empty caption.
  if (m_mainFrame && m_args.HasTitle()) m_mainFrame->setWindowTitle(m_args.Title());
}

void CTarvixApp::GetFileTitle(QString* text) {
  // The text is both input and output: the path is read from it and then overwritten. A null
  // pointer is ignored.
  if (text) *text = vdPath(*text).GetName();
}

void CTarvixApp::AddToolDocs(CTarvixDoc* doc) { m_tools->AddToolDocs(doc); }

void CTarvixApp::RemoveToolDocs(CTarvixDoc* doc) {
  // Done while the document's tool parts still exist, since the regions refer to their session.
  ClearAllCriticalRegions();
  m_tools->RemoveToolDocs(doc);
}

void CTarvixApp::ClearActiveToolDocs() {
  ClearAllCriticalRegions();
  m_tools->ClearActiveToolDocs();
}

// ---- child frames -----------------------------------------------------------------------------

void CTarvixApp::ActivateChildFrame(CChildFrame* frame) {
  // Repeated reports of the same frame stop here, so a frame is not deactivated and activated
  // again. A null frame is accepted and leaves no frame active.
  if (frame == m_activeFrame) return;
  CChildFrame* previous = m_activeFrame.data();
  // Changed before either frame is told, so code run by the two notifications already sees the new
  // frame as active.
  m_activeFrame = frame;
  if (previous) previous->OnMDIActivate(false);
  if (frame) frame->OnMDIActivate(true);
}

void CTarvixApp::ChildFrameDestroyed(CChildFrame* frame) {
  if (!m_mainFrame) return;
  CChildFrame* next = nullptr;
  // There is no break, so the last other frame in the list wins: of A, B and C, destroying B picks
  // C, and destroying C picks B.
  for (CChildFrame* f : m_mainFrame->GetChildFrames())
    if (f != frame) next = f;
  if (m_activeFrame == frame) {
    // Cleared first, so that ActivateChildFrame has no previous frame and does not send a
    // deactivation to the one being destroyed.
    m_activeFrame = nullptr;
    if (next && !m_mainFrame->IsDestroying()) ActivateChildFrame(next);
  }
  // The dying frame is passed along to the menu update. While the main window itself is being
  // destroyed, neither a new activation nor a menu update takes place.
  if (!m_mainFrame->IsDestroying()) m_mainFrame->UpdateFrameMenu(frame);
}

// ---- commands ---------------------------------------------------------------------------------

namespace {
CTarvixApp::ThreePointHook& ThreePoints() {
  static CTarvixApp::ThreePointHook hook;
  return hook;
}
}  // namespace

CTarvixApp::ThreePointHook CTarvixApp::SetThreePointHook(ThreePointHook hook) {
  ThreePointHook old = std::move(ThreePoints());
  ThreePoints() = std::move(hook);
  return old;
}

void CTarvixApp::SetThreePlanePoints(const float points[3][3]) {
  // The points are stored before the hook is called, so a hook that reads the batch options finds
  // the new values.
  for (int i = 0; i < 3; ++i) m_batchOptions.SetPoint(i, points[i][0], points[i][1], points[i][2]);
  if (ThreePoints()) ThreePoints()(points);
}

bool CTarvixApp::OnCommand(unsigned commandId) {
  // The tools have first claim on every id; what follows sees only commands they declined. False
  // at the end means that nobody handled the command.
  if (m_tools->OnCommand(static_cast<int>(commandId))) return true;
  DocumentHooks& hooks = Hooks();
  if (commandId >= CTarvixAppRecentFiles::kFirstCommand &&
      commandId < CTarvixAppRecentFiles::kFirstCommand + CTarvixAppRecentFiles::kMaxEntries) {
    // A copy of the path, so it stays valid when opening the file changes the list. An empty text
    // means that the slot is unused.
    const QString path = m_recentFiles.EntryForCommand(commandId);
    if (path.isEmpty()) return false;
    // A file that cannot be opened any more leaves the list (the open road said why).
    if (!OpenDocumentFile(path)) {
      // The list index is the distance from the first id: kFirstCommand + 2 removes entry 2, the
      // third one. The command still counts as handled.
      m_recentFiles.Remove(static_cast<int>(commandId - CTarvixAppRecentFiles::kFirstCommand));
      m_recentFiles.Save();
      ShowRecentFiles();
    }
    return true;
  }
  switch (commandId) {
    case 57601:
      if (!hooks.fileOpen) return false;
      hooks.fileOpen(*this);
      return true;
    case 57600:
      if (!hooks.fileNew) return false;
      hooks.fileNew(*this);
      return true;
    case 32948:
      if (!hooks.importResults) return false;
      hooks.importResults(*this);
      return true;
    case 32946:
      if (!hooks.exportResults) return false;
      hooks.exportResults(*this);
      return true;
    case 32829:
      // The answer is ignored here, unlike at start-up: a reload that returns false leaves the
      // program running.
      if (m_settingsRoad) m_settingsRoad->LoadSettings();
      return true;
    case 57664: {
      CAboutDlg about(m_mainFrame.get());
      about.DoModal();
      return true;
    }
    case 32796:
      OnHelpTopics();
      return true;
    case 32953:
      OnTutorials();
      return true;
    default:
      return false;
  }
}

bool CTarvixApp::GetCommandState(unsigned commandId, vdCommandState* state) const {
  // Asks in the same order as OnCommand, so the state shown comes from the party that would run
  // the command. The two must be changed together.
  if (m_tools->GetCommandState(static_cast<int>(commandId), state)) return true;
  DocumentHooks& hooks = Hooks();
  // GetActiveDoc is not const, although the application only reads through it here.
  CTarvixApp* self = const_cast<CTarvixApp*>(this);
  if (commandId >= CTarvixAppRecentFiles::kFirstCommand &&
      commandId < CTarvixAppRecentFiles::kFirstCommand + CTarvixAppRecentFiles::kMaxEntries) {
    state->enabled = !m_recentFiles.EntryForCommand(commandId).isEmpty();
    return true;
  }
  switch (commandId) {
    case 57601:
      if (!hooks.fileOpen) return false;
      // Opening is offered only while no document is active.
      state->enabled = self->GetActiveDoc() == nullptr;
      return true;
    case 57600:
      // Where only true is returned, state is not written, so the caller's initial value stands.
      return static_cast<bool>(hooks.fileNew);
    case 32948:
      return static_cast<bool>(hooks.importResults);
    case 32946:
      if (!hooks.exportResults) return false;
      state->enabled = m_tools->ActiveToolHasResults();
      return true;
    case 32829:
    case 57664:
    case 32796:
    case 32953:
      return true;
    default:
      return false;
  }
}

void CTarvixApp::AfterCommand() {
  if (!m_mainFrame) return;
  // Frames are brought into line before the tool bars are refreshed.
  for (CChildFrame* f : m_mainFrame->GetChildFrames()) f->SyncCriticalMode();
  m_mainFrame->UpdateToolBarStates();
}

void CTarvixApp::SendPanelCommand(pmMetaDoc* part, int commandId) {
  if (part) part->OnPanelCommand(commandId, 0);
}

// ---- host -------------------------------------------------------------------------------------

bool CTarvixApp::GetActiveView(CTarvixView** view3d) {
  QWidget* view = GetActiveView();
  if (!view) return false;
  // Null when the active view is a left-pane form view; the function still returns true, so
  // callers must check the pointer as well.
  if (view3d) *view3d = qobject_cast<CTarvixView*>(view);
  return true;
}

std::vector<CTarvixView*> CTarvixApp::GetDocumentViews(CTarvixDoc* doc) {
  // One entry per frame that shows the document and has a 3-D view; the list is empty for a null
  // document.
  std::vector<CTarvixView*> views;
  if (!m_mainFrame || !doc) return views;
  for (CChildFrame* f : m_mainFrame->GetChildFrames())
    if (f->GetDocument() == doc && f->Get3DView()) views.push_back(f->Get3DView());
  return views;
}

void CTarvixApp::ResetViewCamera(CTarvixView* view) {
  if (view) view->ResetCamera();
}

void CTarvixApp::RedrawView(CTarvixView* view) {
  // repaint draws at once, before the call returns, whereas update would wait for the event loop.
  if (view) view->repaint();
}

void CTarvixApp::ClearStatusValues() {
  if (m_mainFrame && m_mainFrame->GetStatusBar()) m_mainFrame->GetStatusBar()->ClearValues();
}

void CTarvixApp::ShowToolBarGroup(int group) {
  if (!m_mainFrame) return;
  // The previous group is hidden in every case, so a group of 0 or less simply leaves no tool bars
  // of a tool.
  m_mainFrame->HideToolToolBars();
  if (group > 0) m_mainFrame->ShowToolToolBars(static_cast<unsigned>(group));
}

void CTarvixApp::ShowLeftPaneView(int viewId) {
  if (CChildFrame* frame = GetActiveChildFrame())
    if (vdSplitterWnd* splitter = frame->GetSplitter()) splitter->ShowView(viewId);
}

void CTarvixApp::NotifyActiveToolChanged() {
  if (CTarvixView* view = GetActive3DView()) view->OnActiveToolChanged();
}

void CTarvixApp::RedrawActive3DView() {
  if (CTarvixView* view = GetActive3DView()) view->repaint();
}
