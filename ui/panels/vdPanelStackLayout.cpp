/*
 * Computes the stack's geometry from plain numbers and keeps no state. ContentHeight gives the
 * total that Update turns into a range of scroll steps; Step turns a request into a change of
 * position, and Offset turns the position back into pixels.
 */
#include "panels/vdPanelStackLayout.h"

#include <algorithm>

namespace vdPanelStackLayout {

int ContentHeight(int itemCount, int expandedHeights) {
  return kSlotHeight * itemCount - 1 + kTopMargin + expandedHeights;
}

int SlotOffset(int index) { return kSlotHeight * index - 1; }

Scroll Update(int contentHeight, int panelHeight, int position) {
  Scroll s;
  s.overflow = (contentHeight - panelHeight) / kScrollUnit;
  s.maximum = std::max(s.overflow, 0);
  s.position = std::clamp(position, 0, s.maximum);
  return s;
}

int Step(int code, int trackPosition, const Scroll& s) {
  int d = 0;
  switch (code) {
    case kLineUp:
      d = -1;
      break;
    case kLineDown:
      d = 1;
      break;
    case kPageUp:
      // A page is the whole overflow, so one request reaches the end: with overflow 24 at position
      // 5, page down asks for 24 and the final clamp leaves 19.
      d = -std::max(s.overflow, 1);
      break;
    case kPageDown:
      d = std::max(s.overflow, 1);
      break;
    case kThumbTrack:
      d = trackPosition - s.position;
      break;
    case kTop:
      d = -s.position;
      break;
    case kBottom:
      d = s.maximum - s.position;
      break;
    default:
      d = 0;
      break;
  }
  return std::clamp(d, -s.position, s.maximum - s.position);
}

int Offset(int contentHeight, int panelHeight, int position, int maximum) {
  if (maximum == 0) return 0;
  // Scaling recovers the pixels that the division by 4 dropped: with 99 pixels too many and
  // maximum 24, position 24 gives 99, not 96.
  return (contentHeight - panelHeight) * position / maximum;
}

QRect CaptionRect(int clientLeft, int clientRight, int y, int slot) {
  const int top = y + slot + kTopMargin;
  // A QRect made from two points includes both corners, hence the two - 1.
  return QRect(QPoint(clientLeft + kSideMargin, top),
               QPoint(clientRight - kSideMargin - 1, top + kCaptionHeight - 1));
}

}  // namespace vdPanelStackLayout
