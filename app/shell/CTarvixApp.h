// CTarvixApp: the one application object of the program.
//
// It owns the QApplication (or uses the one that already runs, in tests), the main window, the
// tool registry with the five analysis tools, the options sheet and its settings road, and the
// automation data of the command line. InitInstance runs the start-up sequence; the accessors
// below are the program's shared entry point to the running state (active document, view, tool)
// and keep their null results: no main window, no active child frame or no tool gives null,
// false or an empty text, never a failure.
//
// The application tracks the active child frame itself: the MDI area answers nothing while the
// main window is hidden (batch runs, tests), so child frames report their activation here.
//
// The document side (the open road, File New, File Open's dialog, the exchange-file commands)
// plugs in through hooks (SetDocumentHooks), so that this class needs none of their headers. A
// batch start runs the command line's batch job (vdCommandLineInfo) unless a test installed its
// own batch runner (SetBatchRunner).
//
// Exactly one object exists at a time (vdGetApp). User-interface thread only.
#pragma once

#include "framework/vdToolRegistryHost.h"
#include "shell/CTarvixAppArgs.h"
#include "shell/CTarvixAppRecentFiles.h"
#include "shell/vdBatchOptions.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CChildFrame;
class CMainFrame;
class CTarvixDoc;
class CTarvixView;
class QApplication;
class QEvent;
class pmMetaDoc;
class pmMetaTool;
class vdICriticalPanelFormView;
class vdOptionsSheet;
class vdSettingsRoad;
class vdToolRegistry;
struct vdCommandState;

class CTarvixApp : public QObject, public vdToolRegistryHost {
  Q_OBJECT
 public:
  // Exit statuses of the program.
  enum ExitCode {
    kExitOk = 0,
    kExitStartUpFailed = 1,    // main window, settings (cancelled) or the file on the command line
    kExitNoDisplay = 2,        // an interactive start without any display
    kExitBatchNoInput = 3,     // a batch start without an input model
    // A batch run ends with its own statuses (vdBatchStatus, shell/vdCommandLineInfo.h): 0 done,
    // 3 no input, 5 invalid options, 6 input not opened, 7 analysis not started, 8 computation
    // failed, 9 export failed.
  };

  struct DocumentHooks {
    // Opens the model file as a new document (messages shown by the hook); true on success.
    std::function<bool(CTarvixApp&, const QString& path)> openDocumentFile;
    std::function<void(CTarvixApp&)> fileOpen;  // command 57601 (the file dialog and the open)
    std::function<void(CTarvixApp&)> fileNew;   // command 57600
    std::function<void(CTarvixApp&)> importResults;  // 32948
    std::function<void(CTarvixApp&)> exportResults;  // 32946
  };
  // The batch run: runs the job and answers the exit status.
  using BatchRunner = std::function<int(CTarvixApp&)>;

  static DocumentHooks SetDocumentHooks(DocumentHooks hooks);  // returns the previous hooks
  static BatchRunner SetBatchRunner(BatchRunner runner);
  // Start-up waits this long with the splash shown (2,000 ms; tests set 0).
  static void SetSplashDelay(int milliseconds);

  // How the process reaches a screen: the value QT_QPA_PLATFORM gets before the QApplication
  // exists (empty: leave the environment alone) and whether an offscreen platform after start
  // means that no display was reached.
  struct PlatformChoice {
    bool ok = true;                // false: an interactive start without any display named
    QByteArray platforms;          // Qt's platform list, tried in order; empty: unchanged
    bool offscreenIsFallback = false;
  };
  // qpa, display and wayland are the environment values (null or empty when unset).
  static PlatformChoice ChoosePlatform(bool batch, const char* qpa, const char* display, const char* wayland);

  // Before the QApplication exists: chooses the platform (a batch start falls back to the
  // offscreen platform when no display is reachable). Answers false, with a message on standard
  // error, when an interactive start has no display at all (nothing started).
  static bool PrepareProcess(int argc, char** argv);
  // After the QApplication exists: false, with a message on standard error, when an interactive
  // start could not connect to the display it named (Qt fell back to the offscreen platform).
  // Takes back the QT_QPA_PLATFORM value that PrepareProcess wrote.
  static bool CheckDisplayReached();

  // The program: creates the QApplication from the arguments when none runs yet.
  CTarvixApp(int& argc, char** argv);
  // Tests: the running QApplication and these arguments (without the program name).
  explicit CTarvixApp(const QStringList& arguments);
  ~CTarvixApp() override;

  // F1 anywhere in the program runs Help Topics; the key still reaches the focused widget.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The start-up sequence; false ends the program (exit status kExitStartUpFailed).
  bool InitInstance();
  // The message loop (skipped after a batch run); answers the exit status.
  int Run();
  // Deletes the options sheet and frees the resource strings; answers the exit status.
  int ExitInstance();
  int GetExitCode() const { return m_exitCode; }
  void SetExitCode(int code) { m_exitCode = code; }

  // ---- accessors ----------------------------------------------------------------------------
  CTarvixDoc* GetActiveDoc() override;
  // The active view of the active child frame (its left-pane form view or its 3-D view).
  QWidget* GetActiveView();
  CTarvixView* GetActive3DView();
  pmMetaTool* GetActiveTool() const;
  bool HasActiveTool() const;
  QString GetActiveToolName() const;
  void GetActiveToolName(QString* name) const { *name = GetActiveToolName(); }
  vdICriticalPanelFormView* GetActiveCriticalPanel() const;
  // The options sheet's re-focus of the active critical-regions panel's selected region.
  void RefocusCriticalRegion();
  bool GetActiveToolCriticalMode() const;
  pmMetaTool* FindTool(const QString& name) const;
  bool GetCriticalMode() const;

  CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
  vdToolRegistry* GetToolRegistry() const { return m_tools.get(); }
  vdOptionsSheet* GetOptionsSheet() const { return m_optionsSheet.get(); }
  const CTarvixAppArgs& GetAutomationData() const { return m_args; }
  bool IsBatchMode() const { return m_args.Batch(); }
  // The batch job's options (the command line's second pass fills them).
  vdBatchOptions& GetBatchOptions() { return m_batchOptions; }
  bool GetImportMode() const { return m_importMode; }
  void SetImportMode(bool on) { m_importMode = on; }
  bool GetGapCommand() const { return m_gapCommand; }
  bool IsSettingsShown() const;

  // ---- documents ----------------------------------------------------------------------------
  bool OpenDocumentFile(const QString& path);
  // Closes a document an analysis opened for itself: through its frames when it has any, as the
  // user would, else directly. Nothing happens when doc is not a live document.
  void CloseDocument(CTarvixDoc* doc);
  // The open road: the opened path enters the recent-file list (saved at once).
  void AddToRecentFileList(const QString& path);
  const CTarvixAppRecentFiles& GetRecentFiles() const { return m_recentFiles; }
  // File New: an empty document (the voxel comparator's); nothing without the document side.
  void NewDocument();
  // The caption after a document opened: the "title" value when one was given.
  void UpdateCaption();
  // Replaces the path in the text by its file name without extension.
  static void GetFileTitle(QString* text);
  void AddToolDocs(CTarvixDoc* doc);
  void RemoveToolDocs(CTarvixDoc* doc);
  void ClearActiveToolDocs();

  // ---- child frames (called by the frames) ----------------------------------------------------
  CChildFrame* GetActiveChildFrame() override;
  // The frame became the active one (the previous one is told it was deactivated).
  void ActivateChildFrame(CChildFrame* frame);
  void ChildFrameDestroyed(CChildFrame* frame);

  // ---- commands -------------------------------------------------------------------------------
  bool OnCommand(unsigned commandId);
  bool GetCommandState(unsigned commandId, vdCommandState* state) const;
  // After every routed command: the frames follow critical mode, the bars their states.
  void AfterCommand();
  // Section at the selection stores the clip plane's three corners as the application's three
  // plane points: the batch options' "threepoint" record (points 1, 2 and 3 in this order, with
  // their flags set), which the section-plane panel takes. A test may watch them with a hook.
  using ThreePointHook = std::function<void(const float points[3][3])>;
  static ThreePointHook SetThreePointHook(ThreePointHook hook);  // returns the previous hook
  void SetThreePlanePoints(const float points[3][3]);
  // Command 32806 and other panel commands to a tool's part.
  void SendPanelCommand(pmMetaDoc* part, int commandId);
  // The main window's close was confirmed: the message loop ends.
  void OnMainFrameClosed();

  // ---- help (CTarvixAppHelp.cpp) ----------------------------------------------------------------
  // Help Topics (32796, also F1) and Tutorials (32953): the index page of the active adapter's
  // help or tutorials folder. Nothing without an active 3-D view. True when a page was opened.
  bool OnHelpTopics();
  bool OnTutorials();
  // A named page of the help folder's HelpFiles (the options pages' help buttons).
  bool ShowHelpTopic(const QString& page);

  // ---- vdToolRegistryHost -----------------------------------------------------------------------
  bool GetActiveView(CTarvixView** view3d) override;
  std::vector<CTarvixView*> GetDocumentViews(CTarvixDoc* doc) override;
  void ResetViewCamera(CTarvixView* view) override;
  void RedrawView(CTarvixView* view) override;
  // The framework's questions about documents and 3-D views (CTarvixAppHost.cpp).
  rwtklHandle GetDocumentSession(CTarvixDoc* doc) override;
  void UpdateDocumentViews(CTarvixDoc* doc) override;
  bool CenterCameraAt(CTarvixView* view, int x, int y) override;
  bool GetPlaneWidget(CTarvixView* view, double origin[3], double normal[3]) override;
  void SetPlaneWidget(CTarvixView* view, const double origin[3], const double normal[3]) override;
  void ShowScene(CTarvixView* view, bool resultScene) override;
  bool GetCameraOrientation(CTarvixView* view, double matrix[16]) override;
  void SetCameraOrientation(CTarvixView* view, const double matrix[16]) override;
  void ClearStatusValues() override;
  void ShowToolBarGroup(int group) override;
  void ShowLeftPaneView(int viewId) override;
  void NotifyActiveToolChanged() override;
  void RedrawActive3DView() override;
  // The critical-regions panel's side of routing (CTarvixAppCritical.cpp).
  bool ValidateCriticalPanel(vdICriticalPanelFormView* panel) override;
  void InitializeCriticalPanel(vdICriticalPanelFormView* panel) override;
  void EnableCriticalPanelMode(vdICriticalPanelFormView* panel, bool enable) override;
  void UpdateCriticalPanelList(vdICriticalPanelFormView* panel) override;
  void RunThicknessAtCoordinates() override;
  // Add to Report and the Report Manager (CTarvixAppReport.cpp).
  void RunAddToReport() override;
  bool IsReportListEmpty(CTarvixDoc* doc) override;
  void RunReportManager(CTarvixDoc* doc) override;

 private:
  // Empties every tool's region list and the rows of every frame's panels. A region holds
  // facets of the session it was found in, so it must not outlive its document's running
  // analysis: called before the running parts close (another frame activated) and before a
  // document goes.
  void ClearAllCriticalRegions();
  void Construct();
  void CreateTools();
  void PrepareMenus();
  int RunBatch();
  void ShowRecentFiles();

  std::unique_ptr<QApplication> m_ownedApp;
  QStringList m_arguments;
  CTarvixAppArgs m_args;
  vdBatchOptions m_batchOptions;
  CTarvixAppRecentFiles m_recentFiles;
  std::unique_ptr<vdOptionsSheet> m_optionsSheet;
  std::unique_ptr<vdSettingsRoad> m_settingsRoad;
  std::unique_ptr<vdToolRegistry> m_tools;
  std::unique_ptr<CMainFrame> m_mainFrame;
  QPointer<CChildFrame> m_activeFrame;
  bool m_importMode = false;
  bool m_gapCommand = false;
  bool m_resourceModule = false;
  bool m_initialised = false;
  bool m_batchDone = false;
  int m_exitCode = kExitOk;
};

// The running application object; null before it exists and after it is gone.
CTarvixApp* vdGetApp();
