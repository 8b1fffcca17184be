// vdMenuResources: the program's menu templates by resource id (128 the menu while no document
// is open, 8002 the document menu, 8001 the 3-D view's right-button menu, 312 the tool-bar
// context menu).
//
// A template is a flat list of entries in the framework's resource order: a pop-up opens a level,
// an entry with the end mark closes the level it belongs to. Texts hold "&" mnemonics and an
// optional tab followed by the accelerator text. Static data; reentrant.
#pragma once

#include <cstddef>

struct vdMenuTemplateEntry {
  enum Kind { Item, Separator, Popup };
  Kind kind;
  const char* text;  // null for a separator
  unsigned id;       // command id; 0 for separators and pop-ups
  bool last;         // the end mark: the last entry of its level
};

class vdMenuResources {
 public:
  // The entries of a menu resource; null (and count 0) when the program has no such menu.
  static const vdMenuTemplateEntry* Find(int resourceId, std::size_t* count);
};
