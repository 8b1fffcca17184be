// vdToolBar: a flat, dockable tool bar of the main window whose buttons come from a tool-bar
// resource (a list of command ids, 0 for a separator) and whose pictures come from three images
// (normal, hot, disabled) of 24 x 30 pixel buttons.
//
// The bar carries its control id (its object name is "vdToolBar<id>", the key of its saved
// docking state) and a tool-group tag (0 unless set: 1 Thickness Checker, 2 Section 2D,
// 3 Section Thickness, 4 Gap Analysis, 9 every tool). A button press emits CommandTriggered with
// the button's command id; the main window routes it. Bitmaps are looked up as bitmap resources
// (vdLoadBitmapResource); a bar whose bitmap is missing draws its pictures (vdToolBarIcons).
// In a loaded bitmap every pixel of exactly (192, 192, 192) becomes the button-face colour.
//
// Owned by its main window (Qt parent). User-interface thread only.
#pragma once

#include <QImage>
#include <QToolBar>

#include <vector>

class QMainWindow;

class vdToolBar : public QToolBar {
  Q_OBJECT
 public:
  static constexpr int kImageWidth = 24;
  static constexpr int kImageHeight = 30;
  // The framework's tool-bar style value of the bars (flat, dockable, tips, gripper).
  static constexpr unsigned kStyle = 0x50402830;

  explicit vdToolBar(QWidget* parent = nullptr);

  // The buttons of a tool-bar resource; false for an id the program has no bar for.
  static bool GetResourceButtons(int resourceId, std::vector<unsigned>* buttons);
  // The image with every pixel of exactly (192, 192, 192) replaced by the colour.
  static QImage ReplaceMaskColor(const QImage& image, const QColor& buttonFace);

  // Creates the bar's buttons from the resource and takes the title from the string table;
  // false when the resource is unknown. The bar is not yet placed in a dock area.
  bool CreateToolBar(QMainWindow* frame, int resourceId, int controlId, unsigned titleStringId);
  // Loads the normal, hot and disabled pictures; false when a bitmap exists but is too small for
  // the buttons (the bar then keeps drawn pictures).
  bool SetImageLists(int normalBitmapId, int hotBitmapId, int disabledBitmapId);

  int GetControlId() const { return m_controlId; }
  int GetResourceId() const { return m_resourceId; }
  unsigned GetToolGroup() const { return m_toolGroup; }
  void SetToolGroup(unsigned group) { m_toolGroup = group; }
  // The button of a command; null when the bar has none.
  QAction* FindCommand(unsigned commandId) const;
  const std::vector<unsigned>& GetButtons() const { return m_buttons; }
  // The picture of button i (separators not counted) in the list: 0 normal, 1 hot, 2 disabled.
  QImage GetButtonImage(int list, int index) const;

 signals:
  void CommandTriggered(unsigned commandId);

 private:
  QImage LoadStrip(int bitmapId, int list) const;

  int m_controlId = 0;
  int m_resourceId = 0;
  unsigned m_toolGroup = 0;
  std::vector<unsigned> m_buttons;
  std::vector<QAction*> m_actions;  // one per non-separator button
  QImage m_strips[3];
};
