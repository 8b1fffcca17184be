#include "shell/CChildFrame.h"

#include "CNativeFormView.h"
#include "CTarvixView.h"
#include "frames/vdSplitterWnd.h"
#include "panels/vdCriticalPanelFormView.h"
#include "settings/vdAppConfig.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"

#include <QApplication>
#include <QCloseEvent>

namespace {
CChildFrame::ViewFactory& Factory() {
  static CChildFrame::ViewFactory factory;
  return factory;
}
CChildFrame::CloseDocumentHandler& CloseHandler() {
  static CChildFrame::CloseDocumentHandler handler;
  return handler;
}
}  // namespace

CChildFrame::ViewFactory CChildFrame::SetViewFactory(ViewFactory factory) {
  ViewFactory old = std::move(Factory());
  Factory() = std::move(factory);
  return old;
}

CChildFrame::CloseDocumentHandler CChildFrame::SetCloseDocumentHandler(CloseDocumentHandler handler) {
  CloseDocumentHandler old = std::move(CloseHandler());
  CloseHandler() = std::move(handler);
  return old;
}

CChildFrame::CChildFrame(CMainFrame* mainFrame, CTarvixDoc* document)
    : QMdiSubWindow(nullptr), m_mainFrame(mainFrame), m_document(document) {
  setObjectName(QStringLiteral("CChildFrame"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Caption, sizing border, minimise and maximise boxes; no system menu and no close box.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint);
  connect(qApp, &QApplication::focusChanged, this, &CChildFrame::OnFocusChanged);
}

CChildFrame::~CChildFrame() {
  // Focus moves while the window's children go; the frame no longer listens then.
  disconnect(qApp, &QApplication::focusChanged, this, &CChildFrame::OnFocusChanged);
  if (!m_documentClosed && m_document && CloseHandler()) {
    m_documentClosed = true;
    CloseHandler()(m_document);
  }
  CTarvixApp* app = vdGetApp();
  if (app) app->ChildFrameDestroyed(this);
  if (m_viewOutsideWindow) delete m_view;
  m_view = nullptr;
  // Whichever document closes and however many stay open, every group is hidden. The main
  // window is asked through the application, which no longer answers it once it is going.
  CMainFrame* mainFrame = app ? app->GetMainFrame() : nullptr;
  if (mainFrame && mainFrame == m_mainFrame.data() && !mainFrame->IsDestroying()) mainFrame->HideAllToolBars();
}

bool CChildFrame::OnCreateClient() {
  if (m_mainFrame) {
    m_mainFrame->ShowGeneralToolBars();
    if (vdIsQATestingMode()) m_mainFrame->ShowQAToolBars();
  }
  m_splitter = new vdSplitterWnd(1, 2, this);
  setWidget(m_splitter);
  m_splitter->ReserveViews(5);
  m_splitter->AddView(0, 0, [this](QWidget* pane) -> QWidget* {
    m_formView = new CNativeFormView(pane);
    return m_formView;
  });
  // The critical-regions panels of the four analyses with regions: views 2 to 5.
  vdCriticalPanelFormView::AddViewsToSplitter(m_splitter);
  // Adding a view shows it; the frame starts on the analysis panels.
  m_splitter->ShowView(1);
  const bool viewMade = m_splitter->CreateView(0, 1, [this](QWidget* pane) -> QWidget* {
    // Without OpenGL (offscreen: batch runs, widget tests) a GL widget inside the window would
    // make the whole window compose through a GL context that cannot exist; the view then lives
    // outside the window, never shown, and a plain widget holds its pane.
    QWidget* parent = CTarvixView::IsGlAvailable() ? pane : nullptr;
    m_view = Factory() ? Factory()(parent) : new CTarvixView(parent);
    if (!m_view || parent) return m_view;
    m_view->setParent(nullptr);
    m_viewOutsideWindow = true;
    auto* holder = new QWidget(pane);
    holder->setObjectName(QStringLiteral("ViewPane"));
    return holder;
  });
  if (!viewMade || !m_view) {
    if (m_viewOutsideWindow) delete m_view;
    m_view = nullptr;
    m_viewOutsideWindow = false;
    return false;
  }
  m_splitter->SetColumnWidth(0, 0);
  m_splitter->RecalcLayout();
  m_activeView = m_view;
  SyncCriticalMode();
  return true;
}

QWidget* CChildFrame::GetFormView() const { return m_splitter ? m_splitter->GetPane(0, 0) : nullptr; }

QWidget* CChildFrame::GetActiveView() const {
  if (m_activeView) return m_activeView.data();
  return m_view;
}

void CChildFrame::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
  if (!now || !m_splitter) return;
  if (m_view && (now == m_view || m_view->isAncestorOf(now))) {
    m_activeView = m_view;
    return;
  }
  QWidget* form = GetFormView();
  if (form && (now == form || form->isAncestorOf(now))) m_activeView = form;
}

bool CChildFrame::OnCmdMsg(unsigned commandId) {
  if (!m_view) return false;
  return m_view->OnCommand(commandId);
}

void CChildFrame::OnMDIActivate(bool /*activate*/) {
  if (CTarvixApp* app = vdGetApp()) app->ClearActiveToolDocs();
}

void CChildFrame::SyncCriticalMode() {
  if (!m_splitter) return;
  CTarvixApp* app = vdGetApp();
  const bool critical = app && app->GetCriticalMode();
  if (m_splitter->IsResizable() != critical) m_splitter->SetResizable(critical);
  if (m_splitter->IsCollapseButtonEnabled() != critical) m_splitter->EnableCollapseButton(critical);
}

bool CChildFrame::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Enter:
      SyncCriticalMode();
      break;
    default:
      break;
  }
  return QMdiSubWindow::event(event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  QMdiSubWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  if (!m_documentClosed && m_document && CloseHandler()) {
    m_documentClosed = true;
    CloseHandler()(m_document);
  }
}
