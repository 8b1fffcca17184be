// vdCursor: the cursors of the 3-D view's mouse modes.
//
// Mode 0 cross, 1 rotate (bitmap 188), 2 pan (size-all), 3 zoom dynamic (size north-south),
// 4 zoom window (bitmap 219), 6 probe (bitmap 320), 7 centre on point (bitmap 321); 5 select and
// every other value the arrow. A bitmap cursor is built from its bitmap with exactly white pixels
// transparent and the hot spot at (0, 0); the holder keeps the cursor it built until it is given
// another one (a missing bitmap falls back to the arrow). User-interface thread only.
#pragma once

#include <QCursor>
#include <QImage>

#include <optional>

class QWidget;

class vdCursor {
 public:
  vdCursor() = default;

  // Sets the mode's cursor on the target widget (when given) and returns it.
  QCursor SetForMode(int mode, QWidget* target = nullptr);

  bool HoldsBitmapCursor() const { return m_held.has_value(); }
  const std::optional<QCursor>& GetHeldCursor() const { return m_held; }

  // The bitmap id of a mode's cursor, 0 for the system cursors.
  static int BitmapIdForMode(int mode);
  // The cursor picture: white pixels transparent, every other pixel opaque in its colour.
  static QImage BuildCursorImage(const QImage& bitmap);

 private:
  std::optional<QCursor> m_held;
};
