/*
 * Builds a menu tree from a flat table of template entries and keeps its pictures and accelerator
 * column up to date. Each item keeps its unpadded text in the property "vdText", because alignment
 * changes the visible text. Clicks and openings anywhere in the tree are emitted from the root,
 * found through the parent links that Adopt sets. LoadMenu has to come before LoadToolbar, which
 * takes pictures only for commands already in the tree; items appended later pick up pictures
 * already in the shared table.
 */
#include "frames/vdMenu.h"

#include "controls/vdBitmapResource.h"
#include "frames/vdMenuResources.h"
#include "frames/vdToolBar.h"
#include "frames/vdToolBarIcons.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSet>

namespace {

// Every menu that vdMenu made, for IsOwnMenu.
QSet<const QMenu*>& OwnMenus() {
  static QSet<const QMenu*> menus;
  return menus;
}

// The program-wide command pictures: one per command, whichever bar gave it first.
QHash<unsigned, QImage>& CommandImages() {
  static QHash<unsigned, QImage> images;
  return images;
}

// The text the user sees, without the alignment blanks before the tab.
QString PlainText(const QAction* action) {
  // An action without the property, such as one added directly through QMenu, falls back to its
  // visible text.
  QString text = action->property("vdText").toString();
  return text.isNull() ? action->text() : text;
}

}  // namespace

vdMenu::vdMenu(QWidget* parent) : QMenu(parent) { OwnMenus().insert(this); }

// The entry must go with the menu, or another menu created later at the same address would pass
// for one of these.
vdMenu::~vdMenu() { OwnMenus().remove(this); }

bool vdMenu::IsOwnMenu(const QMenu* menu) { return menu && OwnMenus().contains(menu); }

vdMenu* vdMenu::Root() {
  vdMenu* m = this;
  while (m->m_parentMenu) m = m->m_parentMenu;
  return m;
}

void vdMenu::Clear() {
  // The list is a snapshot, so removing actions from the menu does not disturb the loop.
  const QList<QAction*> items = actions();
  for (QAction* a : items) {
    removeAction(a);
    // A pop-up\'s action belongs to the pop-up and goes with it.
    if (QMenu* sub = a->menu())
      delete sub;
    else
      delete a;
  }
  m_loaded = false;
}

// Links the pop-up to its parent so that Root can climb from it. On opening, the accelerators are
// aligned first and then the root tells the owner. The root is looked up at that moment, not when
// the connection is made.
void vdMenu::Adopt(vdMenu* popup) {
  popup->m_parentMenu = this;
  connect(popup, &QMenu::aboutToShow, popup, [popup] {
    UpdateMenu(popup);
    emit popup->Root()->AboutToShowPopup(popup);
  });
}

QAction* vdMenu::AppendItem(const QString& text, unsigned commandId) {
  if (commandId == 0) return addSeparator();
  QAction* action = addAction(text);
  action->setProperty("vdText", text);
  action->setData(commandId);
  action->setObjectName(QStringLiteral("cmd%1").arg(commandId));
  // Null until a tool bar has supplied the picture; LoadToolbar then sets the icon on the existing
  // action.
  const QImage image = GetCommandImage(commandId);
  if (!image.isNull()) action->setIcon(QIcon(QPixmap::fromImage(image)));
  connect(action, &QAction::triggered, this, [this, commandId] { emit Root()->CommandTriggered(commandId); });
  return action;
}

QAction* vdMenu::InsertItem(int position, const QString& text, unsigned commandId) {
  const QList<QAction*> items = actions();
  QAction* action = AppendItem(text, commandId);
  // The item was appended first and is now moved. The list was taken before that, so its size is
  // the old count: with 3 items, position 1 lands before the old second item, while 3 or a
  // negative position stays at the end.
  if (position >= 0 && position < items.size()) {
    removeAction(action);
    insertAction(items[position], action);
  }
  AlignAccelerators();
  return action;
}

vdMenu* vdMenu::AppendPopup(const QString& text) {
  auto* popup = new vdMenu(this);
  popup->setTitle(text);
  QAction* action = addMenu(popup);
  action->setProperty("vdText", text);
  action->setData(0u);
  Adopt(popup);
  return popup;
}

bool vdMenu::LoadMenu(int resourceId) {
  Clear();
  std::size_t count = 0;
  const vdMenuTemplateEntry* entries = vdMenuResources::Find(resourceId, &count);
  if (!entries) return false;
  // A stack of open levels: each level remembers whether its pop-up entry was the last of the
  // level below, so that an end mark may close several levels at once.
  struct Level {
    vdMenu* menu;
    bool closesParent;
  };
  // The bottom level is this menu. Once its end mark has popped it, the stack is empty and the
  // loop stops even if entries remain.
  std::vector<Level> stack{{this, false}};
  for (std::size_t i = 0; i < count && !stack.empty(); ++i) {
    const vdMenuTemplateEntry& e = entries[i];
    vdMenu* top = stack.back().menu;
    if (e.kind == vdMenuTemplateEntry::Popup) {
      vdMenu* popup = top->AppendPopup(QString::fromUtf8(e.text));
      // The pop-up's own last mark is kept for later, because its children follow it in the table
      // and must be read before the parent level can close.
      stack.push_back({popup, e.last});
      continue;
    }
    top->AppendItem(e.kind == vdMenuTemplateEntry::Separator ? QString() : QString::fromUtf8(e.text),
                    e.kind == vdMenuTemplateEntry::Separator ? 0u : e.id);
    if (!e.last) continue;
    // The end mark closes this level and every level whose pop-up was the last of its parent.
    bool close = true;
    while (close && !stack.empty()) {
      Level level = stack.back();
      stack.pop_back();
      level.menu->AlignAccelerators();
      close = level.closesParent;
    }
  }
  // Also reaches pop-ups whose level was still open when the entries ran out.
  for (vdMenu* m : findChildren<vdMenu*>()) m->AlignAccelerators();
  m_loaded = true;
  return true;
}

bool vdMenu::LoadToolbar(int toolbarResourceId) {
  std::vector<unsigned> buttons;
  if (!vdToolBar::GetResourceButtons(toolbarResourceId, &buttons)) return false;
  // The bar's bitmap when one is registered, else the drawn pictures, in button order.
  const QSize size(kImageWidth, kImageHeight);
  QImage strip = vdLoadBitmapResource(toolbarResourceId);
  int nonSeparators = 0;
  for (unsigned id : buttons)
    if (id) ++nonSeparators;
  // A missing or too small bitmap is replaced as a whole: 5 command buttons need a strip at least
  // 80 pixels wide and 15 high.
  if (strip.width() < nonSeparators * kImageWidth || strip.height() < kImageHeight)
    strip = vdToolBarIcons::DrawStrip(buttons, size, vdToolBarIcons::State::Normal);
  int index = 0;
  for (unsigned id : buttons) {
    if (id == 0) continue;
    // The index advances for every command button, even one the menu lacks, so that later pictures
    // stay in step. The third command button is cut from x = 32.
    const QImage image = strip.copy(index++ * kImageWidth, 0, kImageWidth, kImageHeight);
    if (!HasCommand(id)) continue;
    // The first picture stored for a command wins; a later bar reuses it instead of its own.
    if (!CommandImages().contains(id)) CommandImages().insert(id, image);
    const QIcon icon(QPixmap::fromImage(CommandImages().value(id)));
    for (QAction* a : FindCommand(id)) a->setIcon(icon);
  }
  return true;
}

bool vdMenu::LoadToolbars(const int* toolbarResourceIds, int count) {
  bool all = true;
  for (int i = 0; i < count; ++i)
    if (!LoadToolbar(toolbarResourceIds[i])) all = false;
  return all;
}

QImage vdMenu::GetCommandImage(unsigned commandId) { return CommandImages().value(commandId); }

bool vdMenu::DeleteItem(int position) {
  const QList<QAction*> items = actions();
  if (position < 0 || position >= items.size()) return false;
  QAction* a = items[position];
  removeAction(a);
  // A pop-up\'s action belongs to the pop-up and goes with it.
  if (QMenu* sub = a->menu())
    delete sub;
  else
    delete a;
  return true;
}

vdMenu* vdMenu::GetSubMenu(int position) const {
  const QList<QAction*> items = actions();
  if (position < 0 || position >= items.size()) return nullptr;
  return qobject_cast<vdMenu*>(items[position]->menu());
}

QString vdMenu::GetItemText(int position) const {
  const QList<QAction*> items = actions();
  if (position < 0 || position >= items.size() || items[position]->isSeparator()) return QString();
  return PlainText(items[position]);
}

// Searches depth first, so the actions come in menu order. Pop-up entries are entered but never
// returned themselves.
std::vector<QAction*> vdMenu::FindCommand(unsigned commandId) const {
  std::vector<QAction*> found;
  for (QAction* a : actions()) {
    if (QMenu* sub = a->menu()) {
      if (auto* own = qobject_cast<vdMenu*>(sub)) {
        const std::vector<QAction*> more = own->FindCommand(commandId);
        found.insert(found.end(), more.begin(), more.end());
      }
      continue;
    }
    if (!a->isSeparator() && a->data().toUInt() == commandId) found.push_back(a);
  }
  return found;
}

void vdMenu::AlignAccelerators() {
  std::vector<QAction*> items;
  std::vector<QString> texts;
  for (QAction* a : actions()) {
    if (a->isSeparator() || a->menu()) continue;
    items.push_back(a);
    texts.push_back(PlainText(a));
  }
  // Padding starts from the plain texts each time, so repeated calls do not pile up blanks.
  const std::vector<QString> aligned = InsertSpaces(texts, fontMetrics());
  for (size_t i = 0; i < items.size(); ++i) items[i]->setText(aligned[i]);
}

void vdMenu::UpdateMenu(QMenu* menu) {
  if (auto* own = qobject_cast<vdMenu*>(menu); own && IsOwnMenu(menu)) own->AlignAccelerators();
}

int vdMenu::FindKeyboardShortcut(QChar character, QMenu* menu) {
  if (!IsOwnMenu(menu)) return -1;
  const QString key = QStringLiteral("&") + QString(character).toUpper();
  const QList<QAction*> items = menu->actions();
  // Separators never match but still count, so the result is an index into the menu's actions.
  for (int i = 0; i < items.size(); ++i) {
    if (items[i]->isSeparator()) continue;
    if (PlainText(items[i]).toUpper().contains(key)) return i;
  }
  return -1;
}

std::vector<QString> vdMenu::InsertSpaces(const std::vector<QString>& texts, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& t : texts) {
    const int tab = t.indexOf(QLatin1Char('\t'));
    if (tab < 0) continue;
    // The extra blank keeps a gap after the widest text too. If every character were 7 pixels
    // wide, "Open" (28) and "Save As" (49) would give 56, so they get 4 blanks and 1. In a
    // proportional font a text may overshoot by less than one blank.
    widest = qMax(widest, metrics.horizontalAdvance(t.left(tab) + QLatin1Char(' ')));
  }
  std::vector<QString> out;
  out.reserve(texts.size());
  for (const QString& t : texts) {
    const int tab = t.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
      out.push_back(t);
      continue;
    }
    QString head = t.left(tab);
    while (metrics.horizontalAdvance(head) < widest) head += QLatin1Char(' ');
    out.push_back(head + t.mid(tab));
  }
  return out;
}

namespace {
uint32_t MoveChannels(uint32_t c, double f, bool towardWhite) {
  // Written as a negated range test so that a NaN fraction also returns the colour unchanged.
  if (!(f > 0.0 && f <= 1.0)) return c;
  uint32_t out = c & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int v = static_cast<int>((c >> shift) & 0xFF);
    // The cast drops the fraction of the step: channel 100 with f = 0.5 becomes 100 + 77 = 177
    // toward white and 100 - 50 = 50 toward black. The top byte is carried over as it was.
    const int moved = towardWhite ? v + static_cast<int>((255 - v) * f) : v - static_cast<int>(v * f);
    out |= static_cast<uint32_t>(qBound(0, moved, 255)) << shift;
  }
  return out;
}
}  // namespace

uint32_t vdMenu::LightenColor(uint32_t colorRef, double fraction) { return MoveChannels(colorRef, fraction, true); }

uint32_t vdMenu::DarkenColor(uint32_t colorRef, double fraction) { return MoveChannels(colorRef, fraction, false); }
