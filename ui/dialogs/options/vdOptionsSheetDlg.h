// vdOptionsSheetDlg: the window of the options sheet, a modal dialog over the application's
// vdOptionsSheet.
//
// Five tabs in the order Preferences, Color Band, Critical Thickness, Display, PLM Tracking
// (vdOptionsTabCtrl), the page of the current tab below, and the buttons "Load Settings" (1371),
// "Save As" (1376), OK (1) and Cancel (2, string 61674); no Apply. A page's window is made the
// first time its tab is shown; only pages with a window exchange, validate and apply. OK takes the
// shown page's controls, validates every page with a window before any page writes, then applies
// each (a FALSE keeps the sheet open). Cancel, Escape and the close box restore the values the
// sheet opened with. The title is the sheet's title (the settings road sets it).
//
// The application reaches what lies outside the settings through the hooks (the most recent 3-D
// view's options-changed handler, the critical-regions panel's re-focus, help pages; a test may
// inject the read-only check). One window at a time: Current() is the open one. Built on the stack
// of the runSheet hook. User-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"
#include "settings/vdOptionsRules.h"

#include <array>
#include <functional>

class QPushButton;
class QStackedWidget;
class vdOptionsPageDlg;
class vdOptionsSheet;
class vdOptionsTabCtrl;

class vdOptionsSheetDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kLoadSettingsId = 1371;
  static constexpr int kSaveAsId = 1376;

  struct Hooks {
    std::function<void()> optionsChanged;
    std::function<void()> refocusCriticalRegion;
    std::function<void(const QString& page)> showHelpTopic;
    std::function<bool(const QString& path)> isReadOnly;  // empty: the file's mode bits
  };

  explicit vdOptionsSheetDlg(vdOptionsSheet& sheet, Hooks hooks = {}, QWidget* parent = nullptr);
  ~vdOptionsSheetDlg() override;

  static vdOptionsSheetDlg* Current();

  vdOptionsTabCtrl* GetTabCtrl() const { return m_tabs; }
  int GetActivePage() const;
  // Shows the tab (making its page window on first show); false when the shown page refuses to
  // be left (its exchange fails).
  bool SetActivePage(int index);
  // The page's window, null until its tab was shown.
  vdOptionsPageDlg* GetPageWindow(int index) const { return m_pageWindows[index]; }
  QStringList GetTabTexts() const;

  // Every page whose window exists takes its values from its controls.
  bool UpdateAllPagesFromControls();
  void RefreshAllPages();

  void OnOK();
  void OnLoadSettings();
  void OnSaveAs();
  void reject() override;

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  vdOptionsPageDlg* MakePage(int index);
  bool ValidateAll();
  QString StartFolder() const;

  vdOptionsSheet& m_sheet;
  Hooks m_hooks;
  vdOptionsApply m_apply;
  vdOptionsTabCtrl* m_tabs = nullptr;
  QStackedWidget* m_stack = nullptr;
  std::array<vdOptionsPageDlg*, vdOptionsApply::kPageCount> m_pageWindows{};
  std::array<QWidget*, vdOptionsApply::kPageCount> m_slots{};
  QPushButton* m_load = nullptr;
  QPushButton* m_saveAs = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  int m_shown = -1;
};
