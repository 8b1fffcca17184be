/*
 * Turns a table of command ids into tool-bar actions and gives each action three pictures cut from
 * image strips. CreateToolBar looks up the ids, makes one action per non-zero id and ends with
 * drawn pictures. A later SetImageLists call can replace these with bitmaps. Strips, m_actions and
 * GetButtonImage share one index that does not count separators, so the order of ids in the table
 * must match the order of pictures in a bitmap.
 */
#include "frames/vdToolBar.h"

#include "controls/vdBitmapResource.h"
#include "frames/vdToolBarIcons.h"
#include "vdStrings.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPalette>
#include <QPixmap>

namespace {

// One tool-bar resource: its id and its command ids from left to right, with 0 standing for a
// separator.
struct ResourceEntry {
  int id;
  std::vector<unsigned> buttons;
};

const std::vector<ResourceEntry>& Resources() {
  static const std::vector<ResourceEntry> table = {
      {290, {57609, 57607}},
      {364, {33010, 33011}},
      {292, {32790, 32883, 32803}},
      {298, {32780, 0, 32777, 32773, 32774, 32775, 32776, 32784}},
      {300, {32845, 32846, 32847, 32848, 32849, 32850, 0, 32844}},
      {302, {32976, 32925}},
      {304, {32956}},
      {313, {32993, 32995, 32997, 32994, 32998}},
      {323, {33007}},
      // The menu image bar: print, analysis, view, probe, clip and help commands.
      {227, {57607, 57609, 32790, 32883, 32803, 32780, 32777, 32773, 32774, 32775, 32776, 32784,
             32976, 32925, 32993, 32995, 32997, 32994, 32998, 32796}},
  };
  return table;
}

}  // namespace

vdToolBar::vdToolBar(QWidget* parent) : QToolBar(parent) {}

bool vdToolBar::GetResourceButtons(int resourceId, std::vector<unsigned>* buttons) {
  for (const ResourceEntry& e : Resources()) {
    if (e.id != resourceId) continue;
    // The output pointer may be null when the caller only wants to know whether the resource
    // exists.
    if (buttons) *buttons = e.buttons;
    return true;
  }
  return false;
}

QImage vdToolBar::ReplaceMaskColor(const QImage& image, const QColor& buttonFace) {
  // Work is done on a converted copy, and scanLine detaches it, so the caller's image is never
  // changed. Only fully opaque pixels are replaced; a half-transparent (192, 192, 192) pixel stays
  // as it is.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb mask = qRgb(192, 192, 192);
  const QRgb face = buttonFace.rgb();
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] | 0xFF000000u) == mask && qAlpha(row[x]) == 255) row[x] = face;
  }
  return out;
}

bool vdToolBar::CreateToolBar(QMainWindow* frame, int resourceId, int controlId, unsigned titleStringId) {
  std::vector<unsigned> buttons;
  // The lookup comes before any change, so an unknown resource leaves the bar as it was.
  if (!GetResourceButtons(resourceId, &buttons)) return false;
  if (frame && parent() != frame) setParent(frame);
  m_resourceId = resourceId;
  m_controlId = controlId;
  m_buttons = buttons;
  setObjectName(QStringLiteral("vdToolBar%1").arg(controlId));
  setWindowTitle(vdLoadString(titleStringId));
  setMovable(true);
  setFloatable(true);
  setAllowedAreas(Qt::AllToolBarAreas);
  setIconSize(QSize(kImageWidth, kImageHeight));
  clear();
  m_actions.clear();
  for (unsigned id : m_buttons) {
    if (id == 0) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(QString());
    action->setData(id);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    // A command's string holds its status prompt and, after a line break, its tool tip.
    const QString prompt = vdLoadString(id);
    // For "Open a part\nOpen" the status tip is "Open a part" and the tool tip "Open". Without a
    // line break the whole prompt serves as both.
    const QString tip = prompt.section(QLatin1Char('\n'), 1).trimmed();
    action->setText(tip.isEmpty() ? prompt.trimmed() : tip);
    action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0).trimmed());
    // The id is captured by value, since the loop variable is gone when the button is pressed.
    connect(action, &QAction::triggered, this, [this, id] { emit CommandTriggered(id); });
    m_actions.push_back(action);
  }
  SetImageLists(0, 0, 0);  // drawn pictures until the bitmaps are given
  return true;
}

QImage vdToolBar::LoadStrip(int bitmapId, int list) const {
  QImage bitmap = bitmapId > 0 ? vdLoadBitmapResource(bitmapId) : QImage();
  if (!bitmap.isNull()) {
    // The face colour is read when the strip is loaded, so a changed palette shows only after
    // SetImageLists has run again.
    const QColor face = QApplication::palette().color(QPalette::Button);
    return ReplaceMaskColor(bitmap, face);
  }
  const vdToolBarIcons::State state = list == 1   ? vdToolBarIcons::State::Hot
                                      : list == 2 ? vdToolBarIcons::State::Disabled
                                                  : vdToolBarIcons::State::Normal;
  return vdToolBarIcons::DrawStrip(m_buttons, QSize(kImageWidth, kImageHeight), state);
}

bool vdToolBar::SetImageLists(int normalBitmapId, int hotBitmapId, int disabledBitmapId) {
  const int ids[3] = {normalBitmapId, hotBitmapId, disabledBitmapId};
  bool ok = true;
  // Separators take no space in a strip. Resource 298 has eight entries, one of them 0, so its
  // strip needs 7 * 24 = 168 pixels.
  const int needed = static_cast<int>(m_actions.size()) * kImageWidth;
  for (int list = 0; list < 3; ++list) {
    QImage strip = LoadStrip(ids[list], list);
    if (strip.width() < needed || strip.height() < kImageHeight) {
      ok = false;  // a bitmap that does not hold every button: keep the drawn pictures
      // Id 0 selects the drawn strip, which is made from the same button list and so is always
      // large enough. The other lists keep their bitmaps.
      strip = LoadStrip(0, list);
    }
    m_strips[list] = strip;
  }
  for (int i = 0; i < static_cast<int>(m_actions.size()); ++i) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(GetButtonImage(0, i)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(GetButtonImage(1, i)), QIcon::Active);
    icon.addPixmap(QPixmap::fromImage(GetButtonImage(2, i)), QIcon::Disabled);
    m_actions[i]->setIcon(icon);
  }
  return ok;
}

QImage vdToolBar::GetButtonImage(int list, int index) const {
  if (list < 0 || list > 2 || index < 0 || index >= static_cast<int>(m_actions.size())) return QImage();
  // Button 2, for example, is the 24 pixels starting at x = 48. Indexes outside the bar were
  // answered with a null image above.
  return m_strips[list].copy(index * kImageWidth, 0, kImageWidth, kImageHeight);
}

QAction* vdToolBar::FindCommand(unsigned commandId) const {
  for (QAction* a : m_actions)
    if (a->data().toUInt() == commandId) return a;
  return nullptr;
}
