// vdPanelStackLayout: the geometry of the panel stack, without widgets: content height, the scroll
// range in steps of 4 pixels, the step of each scroll request, and the caption bars.
//
// Pixels; y grows downwards. Free functions, reentrant.
#pragma once

#include <QRect>

namespace vdPanelStackLayout {

constexpr int kSlotHeight = 40;  // one caption slot
constexpr int kTopMargin = 20;   // above the first caption bar
constexpr int kCaptionHeight = 20;
constexpr int kSideMargin = 10;      // left and right of the caption bars
constexpr int kScrollUnit = 4;       // pixels per scroll step
constexpr int kScrollBarWidth = 17;  // what FitWidth adds while the content overflows
constexpr int kMaxCaption = 31;      // characters kept of a caption

// The framework's scroll request codes.
enum ScrollCode {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8
};

// 40 x n - 1 + 20 plus the heights of the expanded sub-panels.
int ContentHeight(int itemCount, int expandedHeights);
// The slot offset of the item at an index: 40 x index - 1.
int SlotOffset(int index);

struct Scroll {
  int overflow = 0;  // (content - panel height) / 4, truncated toward zero; may be negative
  int maximum = 0;   // the overflow, at least 0
  int position = 0;  // 0 .. maximum
};
// The scroll state after a change of layout, keeping the position where it still fits.
Scroll Update(int contentHeight, int panelHeight, int position);
// The step of a scroll request, clamped to -position .. maximum - position (a released thumb and
// unknown codes give 0).
int Step(int code, int trackPosition, const Scroll& scroll);
// The drawing offset of a position: (content - panel height) x position / maximum; 0 at maximum 0.
int Offset(int contentHeight, int panelHeight, int position, int maximum);

// The caption bar of an item whose slot offset is `slot`, y being the running top (see Paint).
QRect CaptionRect(int clientLeft, int clientRight, int y, int slot);

}  // namespace vdPanelStackLayout
