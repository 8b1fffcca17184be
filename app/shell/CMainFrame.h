// CMainFrame: the program's one main window: the MDI area of the document windows, the two
// menus (no document: resource 128; with a document: 8002 with the pictures of tool bar 227),
// the nine tool bars in three groups, the status bar, the saved docking state of the bars, the
// nine Ctrl hotkeys and the confirmation asked before the program closes.
//
// Tool bars (creation order, control ids 59392, 59424 ... 59431): Standard, Report, Analyze,
// View, Standard Views, Probe, Locate, Clip, QA Testing. Groups: general (Standard, Report,
// Analyze, View, Standard Views, Clip), per-tool (Probe, Locate, both tagged 9 = every tool) and
// QA (QA Testing). All groups start hidden; child frames, tools and the user show them.
//
// The docking state is saved when the window is destroyed under the profile section
// vdGetBarStateKey() ("VandrelControlBarState-2.5"): the ids of the bars it holds and the
// window's own state record; a saved state naming a bar the window does not have is ignored.
//
// Hotkeys are window shortcuts, enabled while the window is active and not minimised; the
// rules live in CMainFrameHotKeys. Commands from menus, tool bars and shortcuts go to
// OnCommand, which offers them to the active child frame (its 3-D view), the window itself and
// the application, in that order; an item nothing handles is shown disabled.
//
// Owned by the application. User-interface thread only.
#pragma once

#include "shell/CMainFrameHotKeys.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class CChildFrame;
class CTarvixDoc;
class QMdiArea;
class QMdiSubWindow;
class QShortcut;
class vdMenu;
class vdStatusBar;
class vdToolBar;
struct vdCommandState;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  enum Bar { kStandard, kReport, kAnalyze, kView, kStandardViews, kProbe, kLocate, kClip, kQATesting, kBarCount };
  static constexpr unsigned kStatusBarId = 59393;

  CMainFrame();
  ~CMainFrame() override;

  // Creates bars, status bar, loads the saved bar state, hides the groups, sets up the hotkeys
  // and loads the default menu (128). False when a bar or the status bar cannot be made.
  bool OnCreate();

  // ---- menus --------------------------------------------------------------------------------
  // Loads menu 128 into the no-document menu (asking for the pictures of tool bar 128, which
  // does not exist) and makes it the menu shown while no document is open.
  void BuildNoDocumentMenu();
  // Loads menu 8002 with the pictures of tool bar 227: the menu shown while a document is open.
  void BuildDocumentMenu();
  // The frame then shows no menu (print preview).
  void RemoveMenu();
  // Reloads menu 8002 and shows it again (end of printing).
  void RestoreDocumentMenu();
  // The menu shown now; null when none (RemoveMenu).
  vdMenu* GetCurrentMenu() const { return m_currentMenu; }
  vdMenu* GetDocumentMenu() const { return m_documentMenu; }
  vdMenu* GetNoDocumentMenu() const { return m_noDocumentMenu; }
  // Shows the menu that fits the open documents (8002 with a child frame, else 128); a frame
  // that is going does not count.
  void UpdateFrameMenu(const CChildFrame* leaving = nullptr);
  // The recent-file entries of the document menu's File pop-up (menu texts, newest first; an
  // empty list shows the disabled "Recent File" entry). Kept and applied again whenever menu
  // 8002 is reloaded.
  void SetRecentFiles(const QStringList& menuTexts);
  // Puts the current menu's pop-ups into the menu bar again after items were deleted.
  void DrawMenuBar();

  // ---- tool bars and status bar -------------------------------------------------------------
  vdToolBar* GetToolBar(Bar bar) const { return m_bars[bar]; }
  vdToolBar* FindToolBar(int controlId) const;
  vdStatusBar* GetStatusBar() const { return m_statusBar; }
  void HideGeneralToolBars();
  void ShowGeneralToolBars();
  void HideToolToolBars();
  void ShowToolToolBars(unsigned group);
  void HideQAToolBars();
  void ShowQAToolBars();
  void HideAllToolBars();
  void ShowThicknessCheckerToolBars() { ShowToolToolBars(1); }
  void ShowSection2DToolBars() { ShowToolToolBars(2); }
  void ShowSectionThicknessToolBars() { ShowToolToolBars(3); }
  void ShowGapAnalysisToolBars() { ShowToolToolBars(4); }
  void HideStatusBar();
  // "notoolbar": every bar is hidden and the groups are emptied, so that no group operation
  // shows a bar again (the user's toggle commands still can).
  void DisableToolBars();
  // True when the bar is shown in the window (not hidden by a group or the user).
  bool IsBarShown(Bar bar) const;

  // The saved docking state: written by DestroyWindow, checked and applied by OnCreate.
  void SaveBarState() const;
  bool VerifyBarState(const QString& key) const;
  bool LoadBarState(const QString& key);

  // ---- hotkeys --------------------------------------------------------------------------------
  void RegisterHotKeys();
  void UnregisterHotKeys();
  bool AreHotKeysRegistered() const { return m_hotKeysRegistered; }
  // A hotkey press (also what the shortcuts call).
  int OnHotKey(CMainFrameHotKeys::Key key);
  const CMainFrameHotKeys& GetHotKeyDispatcher() const { return m_hotKeys; }

  // ---- documents ------------------------------------------------------------------------------
  QMdiArea* GetMdiArea() const { return m_mdi; }
  // Creates the document's child frame with its splitter and views and makes it active. When
  // the frame or its 3-D view cannot be made, shows 61700 "Failed to create empty document.",
  // leaves no frame behind and answers null (the caller then deletes the document).
  CChildFrame* CreateChildFrame(CTarvixDoc* document);
  std::vector<CChildFrame*> GetChildFrames() const;

  // ---- commands -----------------------------------------------------------------------------
  // Routes a command; true when something handled it.
  bool OnCommand(unsigned commandId);
  // The enabled and checked state; false when nothing handles the command.
  bool GetCommandState(unsigned commandId, vdCommandState* state) const;
  // Brings the tool-bar buttons' enabling and check marks up to date.
  void UpdateToolBarStates();

  // Saves the bar state; the window then goes (the application deletes it).
  void DestroyWindow();
  bool IsDestroying() const { return m_destroying; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  bool OnOwnCommand(unsigned commandId);
  bool GetOwnCommandState(unsigned commandId, vdCommandState* state) const;
  void OnPopupAboutToShow(vdMenu* popup);
  void ShowMenu(vdMenu* menu);
  void OnActivate();
  void OnSubWindowActivated(QMdiSubWindow* window);
  void ToggleBar(Bar bar);
  void ShowBar(vdToolBar* bar, bool show);

  QMdiArea* m_mdi;
  vdMenu* m_documentMenu;
  vdMenu* m_noDocumentMenu;
  vdMenu* m_currentMenu = nullptr;
  std::array<vdToolBar*, kBarCount> m_bars{};
  vdStatusBar* m_statusBar = nullptr;
  std::vector<vdToolBar*> m_generalGroup;
  std::vector<vdToolBar*> m_toolGroup;
  std::vector<vdToolBar*> m_qaGroup;
  CMainFrameHotKeys m_hotKeys;
  std::array<QShortcut*, CMainFrameHotKeys::kKeyCount> m_shortcuts{};
  bool m_hotKeysRegistered = false;
  bool m_menuRemoved = false;
  bool m_destroying = false;
  bool m_stateSaved = false;
  QPointer<QMdiSubWindow> m_lastActive;
  QStringList m_recentTexts;
};
