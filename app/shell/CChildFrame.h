// CChildFrame: the window of one open document inside the main window's MDI area.
//
// Its client is a 1 x 2 splitter (vdSplitterWnd): pane (0, 0) holds the left-pane views
// (alternative view 1 the form view CNativeFormView; 2 to 5 the critical-regions panels of the
// thickness checker, Section 2D, Section Thickness and the gap analysis), pane (0, 1) the 3-D view CTarvixView. The left pane starts closed (width 0).
// Creating the client shows the main window's general tool bars (and the QA bar in QA mode);
// destroying any child frame hides all of them. Activation tells every tool to drop the results
// of its running parts (CTarvixApp::ClearActiveToolDocs), on activation and deactivation alike.
// While the application is in critical-regions mode the splitter bar can be dragged and shows
// its collapse button. (Passing the frame's height to the running analysis' panel stack joins
// when the panel stack exists.)
//
// A frame whose 3-D view cannot be created is never left behind: OnCreateClient answers false
// and the main window destroys the frame (CMainFrame::CreateChildFrame).
//
// Owned by the main window's MDI area (deleted on close). The document is not owned: the close
// handler (SetCloseDocumentHandler, installed by the document side) closes it when the frame
// goes. User-interface thread only.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>

class CMainFrame;
class CNativeFormView;
class CTarvixDoc;
class CTarvixView;
class vdSplitterWnd;

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  // Window style of the frame (child, visible, maximised, caption, sizing border, minimise and
  // maximise boxes; no system menu, so no close box of its own).
  static constexpr unsigned kStyle = 0x51C78000;
  // Makes the 3-D view with the parent it is given (the pane widget; null on a platform without
  // OpenGL, where the frame keeps the view outside the window); null when it cannot be made.
  using ViewFactory = std::function<CTarvixView*(QWidget* pane)>;
  using CloseDocumentHandler = std::function<void(CTarvixDoc*)>;

  CChildFrame(CMainFrame* mainFrame, CTarvixDoc* document);
  ~CChildFrame() override;

  // Builds the splitter and its views; false when the splitter or the 3-D view cannot be made.
  bool OnCreateClient();

  CTarvixDoc* GetDocument() const { return m_document; }
  void SetDocument(CTarvixDoc* document) { m_document = document; }
  vdSplitterWnd* GetSplitter() const { return m_splitter; }
  // The view shown in pane (0, 0).
  QWidget* GetFormView() const;
  CNativeFormView* GetNativeFormView() const { return m_formView; }
  CTarvixView* Get3DView() const { return m_view; }
  // The view that last had the focus (the form view or the 3-D view); the 3-D view by default.
  QWidget* GetActiveView() const;

  // Routes a command nothing else handled to the 3-D view; true when it was handled.
  bool OnCmdMsg(unsigned commandId);
  // The application (de)activated the frame.
  void OnMDIActivate(bool activate);
  // The splitter bar follows the application's critical-regions mode.
  void SyncCriticalMode();

  // Replaces how 3-D views are made (tests); an empty factory restores the default.
  static ViewFactory SetViewFactory(ViewFactory factory);
  static CloseDocumentHandler SetCloseDocumentHandler(CloseDocumentHandler handler);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);

  QPointer<CMainFrame> m_mainFrame;
  CTarvixDoc* m_document;
  vdSplitterWnd* m_splitter = nullptr;
  CNativeFormView* m_formView = nullptr;
  CTarvixView* m_view = nullptr;
  QPointer<QWidget> m_activeView;
  bool m_documentClosed = false;
  bool m_viewOutsideWindow = false;  // no OpenGL: the view is not a child of the window (owned)
};
