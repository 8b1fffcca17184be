/*
 * Builds the main window in two steps: the constructor makes the MDI area, menus, bars and bar
 * groups, then OnCreate fills them from resources, restores the docking state and sets up the
 * shortcuts. Menus, bars and the Ctrl+O action feed OnCommand, while GetCommandState supplies the
 * enabling and check marks for the same ids, so the two have to agree on what is handled. The
 * hotkeys take another path, through CMainFrameHotKeys and HotKeyTarget straight to the tool
 * registry or the view. DestroyWindow saves the docking state and then deletes the child frames,
 * and it has to do so while the bars still exist.
 */
#include "shell/CMainFrame.h"

#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "common/vdUtils.h"
#include "dialogs/vdCloseWarningMsgDlg.h"
#include "frames/vdMenu.h"
#include "frames/vdStatusBar.h"
#include "frames/vdToolBar.h"
#include "framework/vdToolRegistry.h"
#include "shell/CChildFrame.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

namespace {

// The index of a row is its CMainFrame::Bar value: OnCreate pairs kBarSpecs[i] with m_bars[i], so
// a new bar needs the same place in both the enum and the table.
struct BarSpec {
  int resource;
  // Also the id written to the saved "BarIds" list. If it changes, VerifyBarState finds no bar for
  // the old number and the user's saved docking is ignored.
  int controlId;
  unsigned title;
  int bitmaps[3];  // normal, hot, disabled
};

// In creation order. Clip and QA Testing list their hot and disabled bitmaps the other way round.
constexpr BarSpec kBarSpecs[CMainFrame::kBarCount] = {
    {290, 59392, 61677, {273, 274, 275}},  // Standard
    {364, 59424, 33008, {360, 361, 362}},  // Report
    {292, 59425, 61678, {277, 278, 279}},  // Analyze
    {298, 59426, 61679, {281, 282, 283}},  // View
    {300, 59427, 61680, {285, 286, 287}},  // Standard Views
    {302, 59428, 61681, {306, 308, 310}},  // Probe
    {304, 59429, 61682, {307, 309, 311}},  // Locate
    {313, 59430, 61683, {315, 317, 316}},  // Clip
    {323, 59431, 61688, {326, 325, 327}},  // QA Testing
};

// The toggle commands of the bars.
struct ToggleSpec {
  unsigned command;
  CMainFrame::Bar bar;
};
// Read by both OnOwnCommand and GetOwnCommandState, so a command and its check mark refer to the
// same bar. Locate and QA Testing have no entry and cannot be toggled this way.
constexpr ToggleSpec kToggles[] = {
    {32981, CMainFrame::kStandard}, {33009, CMainFrame::kReport},        {32989, CMainFrame::kAnalyze},
    {32982, CMainFrame::kView},     {32987, CMainFrame::kStandardViews}, {32990, CMainFrame::kClip},
    {32988, CMainFrame::kProbe},
};

// Nine entries, the number OnCreate also passes to SetPaneCount; keep the two in step.
constexpr std::array<unsigned, 9> kIndicators = {0, 104, 105, 61657, 61658, 61659, 61660, 61663, 61664};

constexpr unsigned kFileOpen = 57601;
constexpr unsigned kAppExit = 57665;

// What the hotkeys ask of the running program.
class HotKeyTarget : public CMainFrameHotKeys::Target {
 public:
  explicit HotKeyTarget(CTarvixApp* app) : m_app(app) {}
  // Looked up anew on each call, so no view pointer is kept across a command that may close the
  // view.
  CTarvixView* View() { return m_app ? m_app->GetActive3DView() : nullptr; }
  bool HasActive3DView() override { return View() != nullptr; }
  // The adapters that track held buttons and keys (CATIA, NX) forget them: the key combination
  // that fired the hotkey never reaches the view as key-up.
  void ClearHeldInput() override {
    if (CTarvixView* view = View())
      if (vdICadSys* adapter = view->GetCadSys()) adapter->ClearEvents();
  }
  bool NoHotKeys() override { return m_app && m_app->GetAutomationData().NoHotKeys(); }
  bool IsPrintPreview() override { return View() && View()->IsPrintPreview(); }
  bool HasActiveTool() override { return m_app && m_app->HasActiveTool(); }
  QString GetActiveToolName() override { return m_app ? m_app->GetActiveToolName() : QString(); }
  bool ActiveToolDocHasResults() override { return m_app && m_app->GetToolRegistry()->ActiveToolHasResults(); }
  bool IsCriticalMode() override { return m_app && m_app->GetCriticalMode(); }
  bool UsesCtrlDReset() override { return View() && View()->UsesCtrlDReset(); }
  // Uses m_app without a null test: the dispatcher gets here only after HasActive3DView answered
  // true, which needs an application.
  void Run(CMainFrameHotKeys::Action action) override {
    using A = CMainFrameHotKeys::Action;
    vdToolRegistry* tools = m_app->GetToolRegistry();
    switch (action) {
      case A::ChangeMethod:
        if (pmMetaDoc* part = tools->GetActiveToolDoc()) m_app->SendPanelCommand(part, 32806);
        break;
      case A::ThicknessChecker: tools->OnThicknessChecker(); break;
      case A::Section2D: tools->OnSection2D(); break;
      case A::SectionThickness: tools->OnSectionThickness(); break;
      case A::AddToReport: tools->OnAddToReport(); break;
      case A::PrintPreview:
        if (CTarvixView* view = View()) view->OnFilePrintPreview();
        break;
      case A::Print:
        if (CTarvixView* view = View()) view->OnFilePrint();
        break;
      case A::ResetView:
        if (CTarvixView* view = View()) view->ResetView();
        break;
    }
    // Hotkey actions bypass CMainFrame::OnCommand, so the AfterCommand call made there is repeated
    // here. It runs even when the action found no view or part to work on.
    m_app->AfterCommand();
  }

 private:
  CTarvixApp* m_app;
};

}  // namespace

// Only creates and connects objects; whatever can fail is left to OnCreate, which can report it.
// Until then m_statusBar and the shortcut slots are null.
CMainFrame::CMainFrame() : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("CMainFrame"));
  // The caption stays the program's name; CTarvixApp::UpdateCaption may set a title.
  setWindowTitle(QStringLiteral("Vandrel"));
  m_mdi = new QMdiArea(this);
  m_mdi->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(m_mdi);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
  m_documentMenu = new vdMenu(this);
  m_documentMenu->setObjectName(QStringLiteral("DocumentMenu"));
  m_noDocumentMenu = new vdMenu(this);
  m_noDocumentMenu->setObjectName(QStringLiteral("NoDocumentMenu"));
  // Connected once for the life of the window: later reloads fill these same two menu objects, so
  // the connections stay valid.
  for (vdMenu* m : {m_documentMenu, m_noDocumentMenu}) {
    connect(m, &vdMenu::CommandTriggered, this, [this](unsigned id) { OnCommand(id); });
    connect(m, &vdMenu::AboutToShowPopup, this, &CMainFrame::OnPopupAboutToShow);
  }
  for (int i = 0; i < kBarCount; ++i) m_bars[i] = new vdToolBar(this);
  // The groups only steer showing and hiding. m_bars keeps the full set, so emptying a group does
  // not lose a bar.
  m_generalGroup = {m_bars[kStandard], m_bars[kReport], m_bars[kAnalyze], m_bars[kView], m_bars[kStandardViews], m_bars[kClip]};
  m_toolGroup = {m_bars[kProbe], m_bars[kLocate]};
  m_qaGroup = {m_bars[kQATesting]};
  // ShowToolToolBars treats tag 9 as a match for whatever group it is given.
  m_bars[kProbe]->SetToolGroup(9);
  m_bars[kLocate]->SetToolGroup(9);
}

CMainFrame::~CMainFrame() {
  // Does nothing if DestroyWindow already ran. Otherwise the child frames have to go here, because
  // the base class would delete them only after the members of this class are gone.
  DestroyWindow();
}

// The order matters: the bars need their control ids and a place in the window before a saved
// state can be checked and restored. A false return leaves the remaining steps undone, so the
// window has no hotkeys or menu.
bool CMainFrame::OnCreate() {
  for (int i = 0; i < kBarCount; ++i) {
    const BarSpec& s = kBarSpecs[i];
    if (!m_bars[i]->CreateToolBar(this, s.resource, s.controlId, s.title)) return false;
    m_bars[i]->SetImageLists(s.bitmaps[0], s.bitmaps[1], s.bitmaps[2]);
    connect(m_bars[i], &vdToolBar::CommandTriggered, this, [this](unsigned id) { OnCommand(id); });
  }
  // Default docking: one row at the top, Locate and Probe on the right.
  for (Bar b : {kStandard, kReport, kAnalyze, kView, kStandardViews, kClip, kQATesting})
    addToolBar(Qt::TopToolBarArea, m_bars[b]);
  // Locate is added before Probe, the reverse of their creation order, so it comes first in the
  // right-hand area.
  addToolBar(Qt::RightToolBarArea, m_bars[kLocate]);
  addToolBar(Qt::RightToolBarArea, m_bars[kProbe]);

  m_statusBar = new vdStatusBar(this);
  setStatusBar(m_statusBar);
  if (!m_statusBar->SetIndicators(std::vector<unsigned>(kIndicators.begin(), kIndicators.end()))) return false;
  m_statusBar->SetPaneCount(9);
  m_statusBar->SetBackgroundColor(0xE6CFCF);
  m_statusBar->SetPaneStyles(vdStatusBar::kNoBorders);

  const QString key = vdGetBarStateKey();
  // When the check or the restore fails, the default docking set up above simply stays.
  if (VerifyBarState(key)) LoadBarState(key);
  // Must follow LoadBarState: the state record also holds which bars were visible, so restoring it
  // after the hiding could bring bars back.
  HideGeneralToolBars();
  HideToolToolBars();
  HideQAToolBars();

  // The nine hotkeys, in the order H, T, M, N, I, P, A, R, D.
  for (int k = CMainFrameHotKeys::kCtrlH; k <= CMainFrameHotKeys::kCtrlD; ++k) {
    const auto key = static_cast<CMainFrameHotKeys::Key>(k);
    const QKeySequence seq(QStringLiteral("Ctrl+%1").arg(QLatin1Char(CMainFrameHotKeys::KeyLetter(key))));
    auto* shortcut = new QShortcut(seq, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setObjectName(QStringLiteral("HotKey%1").arg(QLatin1Char(CMainFrameHotKeys::KeyLetter(key))));
    connect(shortcut, &QShortcut::activated, this, [this, key] { OnHotKey(key); });
    // Key ids start at 1 and slots at 0: Ctrl+H (1) goes to slot 0, Ctrl+D (9) to slot 8.
    m_shortcuts[k - 1] = shortcut;
  }
  RegisterHotKeys();

  // Accelerator table 128: Ctrl+O opens a file whether or not the menu lists Open.
  auto* open = new QAction(this);
  open->setObjectName(QStringLiteral("AccelFileOpen"));
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  open->setShortcutContext(Qt::WindowShortcut);
  connect(open, &QAction::triggered, this, [this] {
    vdCommandState state;
    // A menu item is brought up to date when its pop-up opens, but this action never is, so the
    // state is asked at the moment of the key press.
    if (GetCommandState(kFileOpen, &state) && state.enabled) OnCommand(kFileOpen);
  });
  // Adding the action to the window itself makes its shortcut work without the action being in a
  // menu or bar.
  addAction(open);

  // The frame's default menu, before start-up prepares the owner-drawn ones.
  m_noDocumentMenu->LoadMenu(128);
  ShowMenu(m_noDocumentMenu);
  return true;
}

// ---- menus ------------------------------------------------------------------------------------

void CMainFrame::BuildNoDocumentMenu() {
  m_noDocumentMenu->LoadMenu(128);
  m_noDocumentMenu->LoadToolbar(128);  // no such bar: the menu shows no pictures
  // The menu bar shows the actions DrawMenuBar last gave it, so a reload of the visible menu needs
  // a redraw. A menu that is not current must not be drawn.
  if (m_currentMenu == m_noDocumentMenu) DrawMenuBar();
}

void CMainFrame::BuildDocumentMenu() {
  m_documentMenu->LoadMenu(8002);
  const int bars[] = {227};
  m_documentMenu->LoadToolbars(bars, 1);
  SetRecentFiles(m_recentTexts);
  if (m_currentMenu == m_documentMenu) DrawMenuBar();
}

void CMainFrame::SetRecentFiles(const QStringList& menuTexts) {
  // BuildDocumentMenu passes m_recentTexts itself, so this can be a self-assignment, which
  // QStringList allows.
  m_recentTexts = menuTexts;
  vdMenu* file = m_documentMenu->GetSubMenu(0);
  if (!file) return;
  constexpr unsigned kFirst = 57616, kLast = 57619;
  int position = -1;
  // Goes backwards so that a deletion does not shift the entries still to be visited. With recent
  // files at 7 and 8, 8 goes first, then 7, and position ends at 7, where the new entries start.
  for (int i = file->GetItemCount() - 1; i >= 0; --i) {
    const QAction* a = file->actions().at(i);
    // Separators and sub-menus get 0, which lies outside the recent-file range, so they are never
    // deleted.
    const unsigned id = a->isSeparator() || a->menu() ? 0u : a->data().toUInt();
    if (id < kFirst || id > kLast) continue;
    file->DeleteItem(i);
    position = i;
  }
  if (position < 0) return;  // the entry was taken out of this menu
  if (menuTexts.isEmpty()) {
    // The placeholder carries the first recent-file id, so the next call finds it, removes it and
    // learns the position from it.
    file->InsertItem(position, QStringLiteral("Recent File"), kFirst);
    return;
  }
  // Four entries use up the ids 57616 to 57619. A fifth would fall outside the range and would not
  // be removed by the next call.
  for (int i = 0; i < menuTexts.size() && i < 4; ++i)
    file->InsertItem(position + i, menuTexts[i], kFirst + static_cast<unsigned>(i));
}

void CMainFrame::ShowMenu(vdMenu* menu) {
  m_currentMenu = menu;
  DrawMenuBar();
}

void CMainFrame::DrawMenuBar() {
  QMenuBar* bar = menuBar();
  // Removing an action from the bar does not delete it; it stays with its menu. The loop runs over
  // a copy of the list, so removing while looping is fine.
  for (QAction* a : bar->actions()) bar->removeAction(a);
  if (m_currentMenu && !m_menuRemoved) bar->addActions(m_currentMenu->actions());
}

void CMainFrame::RemoveMenu() {
  // Stays set until RestoreDocumentMenu. Meanwhile ShowMenu and UpdateFrameMenu still change
  // m_currentMenu, but the menu bar stays empty.
  m_menuRemoved = true;
  DrawMenuBar();
}

void CMainFrame::RestoreDocumentMenu() {
  // Has to be cleared first, because DrawMenuBar puts nothing in the bar while the flag is set.
  m_menuRemoved = false;
  BuildDocumentMenu();
  ShowMenu(m_documentMenu);
}

// A closing frame can still be in the MDI list, so the caller names it. With that frame as the
// only one, menu 128 is chosen.
void CMainFrame::UpdateFrameMenu(const CChildFrame* leaving) {
  bool any = false;
  for (CChildFrame* f : GetChildFrames())
    if (f != leaving) any = true;
  vdMenu* wanted = any ? m_documentMenu : m_noDocumentMenu;
  if (wanted != m_currentMenu) ShowMenu(wanted);
}

void CMainFrame::OnPopupAboutToShow(vdMenu* popup) {
  for (QAction* a : popup->actions()) {
    if (a->isSeparator() || a->menu()) continue;
    vdCommandState state;
    const bool handled = GetCommandState(a->data().toUInt(), &state);
    a->setEnabled(handled && state.enabled);
    // Checkable has to be set before checked, since Qt ignores setChecked on an action that is not
    // checkable. Unchecked items are made non-checkable, so they show no empty check box.
    a->setCheckable(handled && state.checked);
    a->setChecked(handled && state.checked);
  }
}

// ---- tool bars --------------------------------------------------------------------------------

vdToolBar* CMainFrame::FindToolBar(int controlId) const {
  for (vdToolBar* b : m_bars)
    if (b && b->GetControlId() == controlId) return b;
  return nullptr;
}

void CMainFrame::ShowBar(vdToolBar* bar, bool show) {
  if (bar) bar->setVisible(show);
}

// Tests isHidden rather than isVisible, because isVisible is false for a bar whenever the main
// window itself is not shown.
bool CMainFrame::IsBarShown(Bar bar) const { return m_bars[bar] && !m_bars[bar]->isHidden(); }

void CMainFrame::HideGeneralToolBars() {
  for (vdToolBar* b : m_generalGroup) ShowBar(b, false);
}
void CMainFrame::ShowGeneralToolBars() {
  for (vdToolBar* b : m_generalGroup) ShowBar(b, true);
}
void CMainFrame::HideToolToolBars() {
  for (vdToolBar* b : m_toolGroup) ShowBar(b, false);
}
// Only shows bars: those of another group stay as they are until HideToolToolBars. Both present
// bars are tagged 9, so group 2, for instance, shows Probe and Locate.
void CMainFrame::ShowToolToolBars(unsigned group) {
  for (vdToolBar* b : m_toolGroup)
    if (b->GetToolGroup() == group || b->GetToolGroup() == 9) ShowBar(b, true);
}
void CMainFrame::HideQAToolBars() {
  for (vdToolBar* b : m_qaGroup) ShowBar(b, false);
}
void CMainFrame::ShowQAToolBars() {
  for (vdToolBar* b : m_qaGroup) ShowBar(b, true);
}
void CMainFrame::HideAllToolBars() {
  HideGeneralToolBars();
  HideToolToolBars();
  HideQAToolBars();
}

void CMainFrame::HideStatusBar() {
  if (m_statusBar) m_statusBar->hide();
}

void CMainFrame::DisableToolBars() {
  // Has to come before the groups are emptied, because the hide methods work through those same
  // lists.
  HideAllToolBars();
  m_generalGroup.clear();
  m_toolGroup.clear();
  m_qaGroup.clear();
}

void CMainFrame::ToggleBar(Bar bar) { ShowBar(m_bars[bar], m_bars[bar]->isHidden()); }

// ---- saved bar state --------------------------------------------------------------------------

void CMainFrame::SaveBarState() const {
  const QString key = vdGetBarStateKey();
  QStringList ids;
  for (vdToolBar* b : m_bars) ids << QString::number(b->GetControlId());
  vdRegistry::WriteProfileString(key, QStringLiteral("BarIds"), ids.join(QLatin1Char(',')));
  // The state is binary and the profile takes text, hence Base64. The 2 is a version number that
  // must equal the one in LoadBarState; restoreState refuses a record with another version.
  vdRegistry::WriteProfileString(key, QStringLiteral("State"), QString::fromLatin1(saveState(2).toBase64()));
}

// Accepts a state only if both values exist and each listed id is a number that fits a bar of this
// window; one misfit rejects the whole state. A bar missing from the list does no harm.
bool CMainFrame::VerifyBarState(const QString& key) const {
  const QString ids = vdRegistry::GetProfileString(key, QStringLiteral("BarIds"));
  const QString state = vdRegistry::GetProfileString(key, QStringLiteral("State"));
  if (ids.isEmpty() || state.isEmpty()) return false;
  for (const QString& text : ids.split(QLatin1Char(','))) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok) return false;
    // For example, 124960 is 65536 + 59424 and so counts as 59424, the Report bar.
    const int id = static_cast<int>(value & 0xFFFF);  // ids above 0xFFFF count by their low word
    if (id == 0) continue;                           // a row break
    if (!FindToolBar(id)) return false;
  }
  return true;
}

bool CMainFrame::LoadBarState(const QString& key) {
  const QByteArray state =
      QByteArray::fromBase64(vdRegistry::GetProfileString(key, QStringLiteral("State")).toLatin1());
  return !state.isEmpty() && restoreState(state, 2);
}

// ---- hotkeys ----------------------------------------------------------------------------------

void CMainFrame::RegisterHotKeys() {
  // A slot is null until OnCreate has made its shortcut, and an activation change can arrive
  // before that.
  for (QShortcut* s : m_shortcuts)
    if (s) s->setEnabled(true);
  m_hotKeysRegistered = true;
}

void CMainFrame::UnregisterHotKeys() {
  for (QShortcut* s : m_shortcuts)
    if (s) s->setEnabled(false);
  m_hotKeysRegistered = false;
}

int CMainFrame::OnHotKey(CMainFrameHotKeys::Key key) {
  // Disabling the shortcuts does not stop direct calls to this public method, so the flag is
  // tested as well.
  if (!m_hotKeysRegistered) return 0;
  HotKeyTarget target(vdGetApp());
  if (!vdGetApp()) return 0;
  return m_hotKeys.OnHotKey(key, target);
}

void CMainFrame::OnActivate() {
  // The keys belong to this program only while its window is active and not minimised.
  if (isActiveWindow() && !isMinimized())
    RegisterHotKeys();
  else
    UnregisterHotKeys();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Activation and minimising arrive as separate events, so either one makes OnActivate test both
  // conditions again.
  if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) OnActivate();
}

// ---- child frames -----------------------------------------------------------------------------

CChildFrame* CMainFrame::CreateChildFrame(CTarvixDoc* document) {
  auto* frame = new CChildFrame(this, document);
  if (!frame->OnCreateClient()) {
    // The frame is abandoned before it ever joined the MDI area; the document stays the
    // caller's.
    frame->SetDocument(nullptr);
    delete frame;
    vdMessageBoxId(61700, vdMB_OK | vdMB_ICONERROR);
    return nullptr;
  }
  m_mdi->addSubWindow(frame);
  // Needs the frame in the MDI area already, since the child frames are counted there. The first
  // document switches the menu from 128 to 8002.
  UpdateFrameMenu();
  frame->showMaximized();
  if (CTarvixApp* app = vdGetApp()) app->ActivateChildFrame(frame);
  // Recorded so that a later activation signal for this frame is not handled a second time.
  m_lastActive = frame;
  UpdateToolBarStates();
  return frame;
}

std::vector<CChildFrame*> CMainFrame::GetChildFrames() const {
  std::vector<CChildFrame*> frames;
  for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
    if (auto* f = qobject_cast<CChildFrame*>(w)) frames.push_back(f);
  return frames;
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
  // An empty answer (the window hidden or inactive) keeps the application's own record.
  auto* frame = qobject_cast<CChildFrame*>(window);
  // m_lastActive is a QPointer and turns null when its frame is deleted, so a new frame at the
  // same address is not mistaken for the old one.
  if (!frame || frame == m_lastActive) return;
  m_lastActive = frame;
  if (CTarvixApp* app = vdGetApp()) app->ActivateChildFrame(frame);
  UpdateToolBarStates();
}

// ---- commands ---------------------------------------------------------------------------------

bool CMainFrame::OnOwnCommand(unsigned commandId) {
  for (const ToggleSpec& t : kToggles) {
    if (t.command == commandId) {
      ToggleBar(t.bar);
      return true;
    }
  }
  switch (commandId) {
    case 32992:  // Show All
      // Covers the general group only, and does nothing once DisableToolBars has emptied it.
      ShowGeneralToolBars();
      return true;
    case 57650:
      m_mdi->cascadeSubWindows();
      return true;
    case 57651:
      m_mdi->tileSubWindows();
      return true;
    case kAppExit:
      // Goes through closeEvent, so the user is asked for confirmation here too.
      close();
      return true;
    default:
      return false;
  }
}

bool CMainFrame::GetOwnCommandState(unsigned commandId, vdCommandState* state) const {
  for (const ToggleSpec& t : kToggles) {
    if (t.command == commandId) {
      state->enabled = true;
      state->checked = IsBarShown(t.bar);
      return true;
    }
  }
  switch (commandId) {
    case 32992:
    case kAppExit:
      state->enabled = true;
      state->checked = false;
      return true;
    case 57650:
    case 57651:
      state->enabled = !GetChildFrames().empty();
      state->checked = false;
      return true;
    default:
      return false;
  }
}

bool CMainFrame::OnCommand(unsigned commandId) {
  CTarvixApp* app = vdGetApp();
  bool handled = false;
  // The first receiver that returns true ends the search. Without an application there is no child
  // frame to ask, and only the window's own commands work.
  if (CChildFrame* frame = app ? app->GetActiveChildFrame() : nullptr) handled = frame->OnCmdMsg(commandId);
  if (!handled) handled = OnOwnCommand(commandId);
  if (!handled && app) handled = app->OnCommand(commandId);
  if (app) app->AfterCommand();
  return handled;
}

bool CMainFrame::GetCommandState(unsigned commandId, vdCommandState* state) const {
  *state = vdCommandState();
  CTarvixApp* app = vdGetApp();
  // The 3-D view's own commands first; without a document they are nobody's, so disabled.
  if (CTarvixView* view = app ? app->GetActive3DView() : nullptr)
    if (view->GetCommandState(commandId, state)) return true;
  if (GetOwnCommandState(commandId, state)) return true;
  return app && app->GetCommandState(commandId, state);
}

// Covers hidden bars too, so they are right when shown. Buttons have no moment like a pop-up
// opening, so this must be called whenever the active document changes.
void CMainFrame::UpdateToolBarStates() {
  for (vdToolBar* bar : m_bars) {
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      vdCommandState state;
      const bool handled = GetCommandState(a->data().toUInt(), &state);
      a->setEnabled(handled && state.enabled);
      a->setCheckable(handled && state.checked);
      a->setChecked(handled && state.checked);
    }
  }
}

// ---- closing ----------------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Once DestroyWindow has begun, a close request is accepted without asking the user.
  if (m_destroying) {
    event->accept();
    return;
  }
  vdCloseWarningMsgDlg dialog(nullptr);
  if (dialog.DoModal() != 1) {
    event->ignore();  // "&No" (or anything but Yes) keeps the program running
    return;
  }
  // Yes: the documents close, then the program ends.
  m_mdi->closeAllSubWindows();
  event->accept();
  // The docking state is not saved here; DestroyWindow does that.
  if (CTarvixApp* app = vdGetApp()) app->OnMainFrameClosed();
}

void CMainFrame::DestroyWindow() {
  if (m_destroying) return;
  if (!m_stateSaved) {
    m_stateSaved = true;
    SaveBarState();
  }
  // Set before the frames are deleted, so that IsDestroying answers true to code running during
  // their destruction and a nested DestroyWindow call returns at once.
  m_destroying = true;
  UnregisterHotKeys();
  // The child frames go while every bar and the status bar still exist (also those closed
  // and waiting for their deferred deletion).
  for (CChildFrame* f : findChildren<CChildFrame*>()) delete f;
}

// ---- context menu of the dock areas -----------------------------------------------------------

QMenu* CMainFrame::createPopupMenu() { return nullptr; }

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
  // Only the free dock area itself offers the menu: clicks on a bar, the menu bar, the status
  // bar or the documents show nothing.
  QWidget* under = childAt(event->pos());
  if (under && under != this) {
    // childAt gives the innermost widget, such as a button, so its parents are searched for the
    // bar or area it belongs to.
    for (QWidget* w = under; w && w != this; w = w->parentWidget())
      if (qobject_cast<QToolBar*>(w) || w == m_mdi || w == m_statusBar || w == menuBar()) return;
  }
  auto* menu = new vdMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (!menu->LoadMenu(312) || !menu->GetSubMenu(0)) {
    delete menu;
    return;
  }
  vdMenu* popup = menu->GetSubMenu(0);
  connect(menu, &vdMenu::CommandTriggered, this, [this](unsigned id) { OnCommand(id); });
  // Called directly because AboutToShowPopup of this temporary menu is not connected.
  OnPopupAboutToShow(popup);
  // Only the sub-menu is ever shown, so its hiding has to trigger the clean-up of the outer menu.
  // The deletion is deferred because the command of the chosen item may still be on its way.
  connect(popup, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  popup->popup(event->globalPos());
}
