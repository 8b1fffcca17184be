// vdToolBarIcons: the pictures of the tool-bar buttons and menu images, drawn in code.
//
// The program ships no bitmap artwork of its own. When a bitmap resource of a bar (or of the menu
// image bar 227) is registered or lies beside the program (vdLoadBitmapResource) it is used;
// otherwise each command's picture is drawn here: a small tile in the colour of the command's
// family (print, report, analysis, view, standard views, probe, clip, help) with a short glyph.
// A strip is the row of a bar's button pictures, one per button (separators take no picture),
// in the layout of a tool-bar bitmap.
//
// Free of state; user-interface thread (QPainter on QImage is safe elsewhere too).
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

class vdToolBarIcons {
 public:
  enum class State { Normal, Hot, Disabled };

  // The picture of one command.
  static QImage DrawCommand(unsigned commandId, QSize size, State state);
  // The pictures of the commands side by side (0 entries, separators, are skipped).
  static QImage DrawStrip(const std::vector<unsigned>& commands, QSize size, State state);
};
