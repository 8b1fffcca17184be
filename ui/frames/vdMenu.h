// vdMenu: the program's menus: a menu resource loaded into QMenus whose items show the picture of
// the same command on a tool bar, a check mark when checked, and accelerators aligned in a column.
//
// A loaded vdMenu is the root of a menu bar: its own actions are the top-level pop-ups (each a
// vdMenu), which the main window puts into its menu bar. Every item's action carries its command
// id as data (pop-ups 0); a triggered item is reported through CommandTriggered of the root, and
// AboutToShowPopup fires before a pop-up opens so that the owner can update its items (enabling
// and check marks). Accelerator texts are shown only; the key bindings belong to the main window.
//
// Program-wide: the list of menus made by vdMenu (IsOwnMenu) and the command pictures taken from
// tool bars (16 x 15 pixels, shared by every menu: a command has one picture wherever it appears).
//
// Pop-ups are Qt children of their parent menu. User-interface thread only.
#pragma once

#include <QImage>
#include <QMenu>
#include <QString>

#include <cstdint>
#include <vector>

class vdMenu : public QMenu {
  Q_OBJECT
 public:
  static constexpr int kImageWidth = 16;
  static constexpr int kImageHeight = 15;

  explicit vdMenu(QWidget* parent = nullptr);
  ~vdMenu() override;

  // Replaces the menu by the menu resource; false (menu emptied) for an unknown id.
  bool LoadMenu(int resourceId);
  bool IsLoadedFromResource() const { return m_loaded; }
  // Gives every command of the menu tree that is also on the tool bar the bar's picture; false
  // when the program has no such tool bar (the menu keeps no pictures then).
  bool LoadToolbar(int toolbarResourceId);
  // The same for each bar; true only when every bar loaded.
  bool LoadToolbars(const int* toolbarResourceIds, int count);
  // Appends an item (id 0: a separator); returns its action.
  QAction* AppendItem(const QString& text, unsigned commandId);
  // Inserts an item before the position (at the end when the position is past it); id 0 makes
  // a separator. Returns its action.
  QAction* InsertItem(int position, const QString& text, unsigned commandId);
  // Appends a pop-up (a new vdMenu) with the text; returns it.
  vdMenu* AppendPopup(const QString& text);
  // Removes (and deletes) the item at the position; false when there is none.
  bool DeleteItem(int position);
  int GetItemCount() const { return static_cast<int>(actions().size()); }
  // The pop-up at the position; null when the item there is no pop-up.
  vdMenu* GetSubMenu(int position) const;
  // The item text at the position (without alignment blanks); empty for separators.
  QString GetItemText(int position) const;
  // Every action of the command in the menu tree.
  std::vector<QAction*> FindCommand(unsigned commandId) const;
  // True when the command is somewhere in the menu tree.
  bool HasCommand(unsigned commandId) const { return !FindCommand(commandId).empty(); }
  // Refreshes a pop-up that is about to open: accelerators aligned again after run-time changes.
  static void UpdateMenu(QMenu* menu);
  // The position of the first item whose upper-cased text holds "&" and the character, for a
  // menu made by vdMenu; -1 when none matches or the menu is not one of vdMenu's.
  static int FindKeyboardShortcut(QChar character, QMenu* menu);
  static bool IsOwnMenu(const QMenu* menu);

  // Pads the part before the tab of every text that has one with blanks until it is at least as
  // wide as the widest such part plus one blank, measured with the metrics.
  static std::vector<QString> InsertSpaces(const std::vector<QString>& texts, const QFontMetrics& metrics);
  // Moves each channel of a COLORREF toward white (Lighten) or black (Darken) by the fraction;
  // unchanged unless 0 < fraction <= 1.
  static uint32_t LightenColor(uint32_t colorRef, double fraction);
  static uint32_t DarkenColor(uint32_t colorRef, double fraction);
  // The shared picture of a command; null when no tool bar gave one.
  static QImage GetCommandImage(unsigned commandId);

 signals:
  void CommandTriggered(unsigned commandId);
  void AboutToShowPopup(vdMenu* popup);

 private:
  void Clear();
  vdMenu* Root();
  void AlignAccelerators();
  void Adopt(vdMenu* popup);

  bool m_loaded = false;
  vdMenu* m_parentMenu = nullptr;
};
