/*
 * Draws button pictures as rounded, coloured tiles with one or two letters on them. DrawCommand
 * looks the command up in a fixed table and adapts the tile colour to the state; DrawStrip places
 * such tiles next to each other, skipping separators. Nothing is kept between calls.
 */
#include "frames/vdToolBarIcons.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

// The text is at most two characters long, to fit a tile at half the tile's shorter side in font
// size.
struct Glyph {
  unsigned id;
  const char* text;
  QRgb tile;
};

// Families share a tile colour so that the bars read as groups.
constexpr QRgb kPrint = qRgb(90, 110, 140);
constexpr QRgb kReport = qRgb(150, 100, 60);
constexpr QRgb kAnalysis = qRgb(40, 130, 80);
constexpr QRgb kView = qRgb(60, 90, 170);
constexpr QRgb kStdView = qRgb(110, 80, 160);
constexpr QRgb kProbe = qRgb(170, 60, 60);
constexpr QRgb kClip = qRgb(40, 130, 140);
constexpr QRgb kHelp = qRgb(120, 120, 40);

constexpr Glyph kGlyphs[] = {
    {57609, "Pv", kPrint},   {57607, "Pr", kPrint},    {33010, "+R", kReport},
    {33011, "RM", kReport},  {32790, "TC", kAnalysis}, {32883, "2D", kAnalysis},
    {32803, "3D", kAnalysis}, {32780, "Rs", kView},    {32777, "Se", kView},
    {32773, "Ro", kView},    {32774, "Pa", kView},     {32775, "Zd", kView},
    {32776, "Zw", kView},    {32784, "Zf", kView},     {32845, "Fr", kStdView},
    {32846, "Bk", kStdView}, {32847, "Lf", kStdView},  {32848, "Rt", kStdView},
    {32849, "Tp", kStdView}, {32850, "Bt", kStdView},  {32844, "Is", kStdView},
    {32976, "Pc", kProbe},   {32925, "Mh", kProbe},    {32956, "CR", kProbe},
    {32993, "Cl", kClip},    {32995, "Fl", kClip},     {32997, "Cp", kClip},
    {32994, "Hp", kClip},    {32998, "Cs", kClip},     {33007, "QA", kReport},
    {32796, "?", kHelp},
};

const Glyph* Find(unsigned id) {
  for (const Glyph& g : kGlyphs)
    if (g.id == id) return &g;
  return nullptr;
}

}  // namespace

QImage vdToolBarIcons::DrawCommand(unsigned commandId, QSize size, State state) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const Glyph* g = Find(commandId);
  // An id that is not in the table still gets a picture, a mid-grey tile with a question mark.
  QColor tile = g ? QColor(g->tile) : QColor(128, 128, 128);
  if (state == State::Hot) tile = tile.lighter(135);
  if (state == State::Disabled) {
    // The family colour is reduced to its brightness and then lightened. For (120, 120, 40) qGray
    // gives 107, which lighter(150) raises to about 160.
    const int grey = qGray(tile.rgb());
    tile = QColor(grey, grey, grey).lighter(150);
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The one-pixel margin keeps the smoothed edge of the tile inside the image.
  const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
  QPainterPath path;
  path.addRoundedRect(box, 3, 3);
  p.fillPath(path, tile);
  p.setPen(state == State::Disabled ? QColor(235, 235, 235) : QColor(Qt::white));
  QFont font = p.font();
  font.setBold(true);
  // A 24 x 30 button gives 24 / 2 = 12 pixels; very small sizes stop at 6.
  font.setPixelSize(qMax(6, qMin(size.width(), size.height()) / 2));
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter, QString::fromLatin1(g ? g->text : "?"));
  return image;
}

QImage vdToolBarIcons::DrawStrip(const std::vector<unsigned>& commands, QSize size, State state) {
  int count = 0;
  for (unsigned id : commands)
    if (id != 0) ++count;
  // With no commands the strip is still one button wide, because an image of width 0 would be null
  // and could not be painted on.
  QImage strip(QSize(size.width() * qMax(count, 1), size.height()), QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  int x = 0;
  for (unsigned id : commands) {
    // A separator does not advance x, so picture i starts at i times the button width.
    if (id == 0) continue;
    p.drawImage(QPoint(x, 0), DrawCommand(id, size, state));
    x += size.width();
  }
  return strip;
}
