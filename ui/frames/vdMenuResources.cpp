/*
 * Holds four menu templates as constant flat tables and hands one out by resource number. Nesting
 * is carried by order and the end mark alone: a pop-up's children follow it directly, and the
 * entry marked last closes their level. If the closed level belongs to a pop-up that is itself
 * marked last, the level around it ends there too. A reader must therefore walk a table from front
 * to back, keeping track of the open pop-ups. Moving, adding or removing an entry at the end of a
 * level means moving the mark with it, or the entries after it land in another menu.
 */
#include "frames/vdMenuResources.h"

namespace {

using E = vdMenuTemplateEntry;

// While no document is open: File, Tools, Help. Start-up removes the Tools pop-up and the first
// pop-up's recent-file entry and the separator before it (and Open, except for a start from the
// CATIA V6 integration).
const E kMenu128[] = {
    {E::Popup, "&File", 0, false},
    {E::Item, "&Open...\tCtrl+O", 57601, false},
    {E::Item, "&Import Results...", 32948, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "Recent File", 57616, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "E&xit", 57665, true},
    {E::Popup, "&Tools", 0, false},
    {E::Item, "&Gap Analysis...", 32944, false},
    {E::Item, "&Voxel Compare...", 32795, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Options...", 32829, true},
    {E::Popup, "&Help", 0, true},
    {E::Item, "&Help Topics", 32796, false},
    {E::Item, "&Tutorials", 32953, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&About Vandrel ...", 57664, true},
};

// With a document open: File, View, Analysis, Window, Report, Help.
const E kMenu8002[] = {
    {E::Popup, "&File", 0, false},
    {E::Item, "&Open...\tCtrl+O", 57601, false},
    {E::Item, "&Import Results...", 32948, false},
    {E::Item, "&Export Results...", 32946, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Print...\tCtrl+P", 57607, false},
    {E::Item, "Pr&int Preview...\tCtrl+I", 57609, false},
    {E::Item, "P&rint Setup...", 57606, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "Recent File", 57616, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "E&xit", 57665, true},
    {E::Popup, "&View", 0, false},
    {E::Popup, "&Toolbars", 0, false},
    {E::Item, "Standard", 32981, false},
    {E::Item, "Report", 33009, false},
    {E::Item, "Analyze", 32989, false},
    {E::Item, "View", 32982, false},
    {E::Item, "Standard Views", 32987, false},
    {E::Item, "Clip", 32990, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "Show All", 32992, true},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Reset\tCtrl+R", 32780, false},
    {E::Item, "Zoom to &Fit", 32784, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Select", 32777, false},
    {E::Item, "R&otate", 32773, false},
    {E::Item, "&Pan", 32774, false},
    {E::Item, "Zoom &Dynamic", 32775, false},
    {E::Item, "Zoom &Window", 32776, false},
    {E::Separator, nullptr, 0, false},
    {E::Popup, "Standard &Views", 0, false},
    {E::Item, "&Isometric", 32844, false},
    {E::Item, "&Front", 32845, false},
    {E::Item, "&Back", 32846, false},
    {E::Item, "&Left", 32847, false},
    {E::Item, "&Right", 32848, false},
    {E::Item, "&Top", 32849, false},
    {E::Item, "B&ottom", 32850, true},
    {E::Separator, nullptr, 0, false},
    {E::Item, "S&haded View", 32778, false},
    {E::Item, "Point &Cloud View", 32779, false},
    {E::Separator, nullptr, 0, false},
    {E::Popup, "C&lip", 0, true},
    {E::Item, "&Clip", 32993, false},
    {E::Item, "&Flip", 32995, false},
    {E::Item, "Show &Cap", 32997, false},
    {E::Item, "&Hide Plane", 32994, false},
    {E::Item, "Clip At &Selection", 32998, true},
    {E::Popup, "&Analysis", 0, false},
    {E::Item, "&Thickness Checker...\tCtrl+T", 32790, false},
    {E::Item, "&2D Thickness at Section\tCtrl+M", 32883, false},
    {E::Item, "&3D Thickness at Section\tCtrl+N", 32803, false},
    {E::Item, "&Gap Analysis...", 32944, false},
    {E::Item, "&Voxel Compare...", 32795, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Advanced Options...", 32792, false},
    {E::Item, "&Locate Critical Regions", 32956, false},
    {E::Popup, "&Probe", 0, false},
    {E::Item, "&Point Click", 32976, false},
    {E::Item, "&Mouse Hover", 32925, true},
    {E::Item, "Thickness At &Coordinates", 33007, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Options...", 32829, true},
    {E::Popup, "&Window", 0, false},
    {E::Item, "&Cascade", 57650, false},
    {E::Item, "&Tile", 57651, false},
    {E::Item, "&Arrange Icons", 57649, true},
    {E::Popup, "&Report", 0, false},
    {E::Item, "&Add to Report...\tCtrl+A", 33010, false},
    {E::Item, "Report &Manager...", 33011, true},
    {E::Popup, "&Help", 0, true},
    {E::Item, "&Help Topics", 32796, false},
    {E::Item, "&Tutorials", 32953, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&About Vandrel ...", 57664, true},
};

// The 3-D view's right-button menu: one pop-up with the View menu's commands in its order (the
// standard views by their second ids), the draw options, the probe kinds, the sections at the
// selection and the clip commands.
const E kMenu8001[] = {
    {E::Popup, "View", 0, true},
    {E::Item, "&Select", 32777, false},
    {E::Item, "R&otate", 32773, false},
    {E::Item, "&Pan", 32774, false},
    {E::Item, "Zoom &Dynamic", 32775, false},
    {E::Item, "Zoom &Window", 32776, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Reset", 32780, false},
    {E::Item, "Zoom to &Fit", 32784, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Isometric", 32844, false},
    {E::Item, "&Front", 32858, false},
    {E::Item, "&Back", 32857, false},
    {E::Item, "&Left", 32859, false},
    {E::Item, "&Right", 32862, false},
    {E::Item, "&Top", 32864, false},
    {E::Item, "B&ottom", 32863, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "S&haded View", 32778, false},
    {E::Item, "Point &Cloud View", 32779, false},
    {E::Item, "P&erspective", 32772, false},
    {E::Item, "Back Face C&ulling", 32782, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Point Click", 32976, false},
    {E::Item, "&Mouse Hover", 32925, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "Section &2D", 32951, false},
    {E::Item, "Section &3D", 32952, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "&Clip", 32993, false},
    {E::Item, "&Flip", 32995, false},
    {E::Item, "Show &Cap", 32997, false},
    {E::Item, "&Hide Plane", 32994, false},
    {E::Item, "Clip At &Selection", 32998, true},
};

// "TOOLBAR RMB": the context menu of the dock areas.
const E kMenu312[] = {
    {E::Popup, "TOOLBAR RMB", 0, true},
    {E::Item, "Standard", 32981, false},
    {E::Item, "Report", 33009, false},
    {E::Item, "Analyze", 32989, false},
    {E::Item, "View", 32982, false},
    {E::Item, "Standard Views", 32987, false},
    {E::Item, "Clip", 32990, false},
    {E::Separator, nullptr, 0, false},
    {E::Item, "Show All", 32992, true},
};

}  // namespace

// The lookup is a plain switch that hands back a pointer to a table in static storage, so the
// caller neither frees it nor has to copy it, and it stays valid for the whole run. The tables
// have no terminating entry: the count is the sole bound for a loop over them. It is written on
// each path, including the unknown id, so the pointer passed for it must not be null.
const vdMenuTemplateEntry* vdMenuResources::Find(int resourceId, std::size_t* count) {
  switch (resourceId) {
    // The size is worked out here because the array type is still known; once the table is
    // returned it is a bare pointer and its length is lost. Dividing by the size of the first
    // entry keeps the count right when entries are added. This table gives 17: 7 for File, 5 for
    // Tools and 5 for Help, each counting its pop-up entry.
    case 128:
      *count = sizeof(kMenu128) / sizeof(kMenu128[0]);
      return kMenu128;
    // This table has 77 entries and nests two levels deep. Its end marks show how two levels close
    // at once: "C&lip" is the last entry of View, so "Clip At &Selection" ends the clip pop-up and
    // View together, and "&Analysis" is back on the menu bar. "&Mouse Hover" closes only "&Probe",
    // because that pop-up is not marked last, so "Thickness At &Coordinates" still belongs to
    // Analysis.
    case 8002:
      *count = sizeof(kMenu8002) / sizeof(kMenu8002[0]);
      return kMenu8002;
    // A single outer pop-up wraps the other 33 of the 34 entries, so the commands sit one level
    // down and not at the top. Six of the standard views send other command ids than the document
    // menu does, for example 32858 against 32845 for "&Front", while "&Isometric" sends 32844 from
    // both. A handler for those views has to cover both sets.
    case 8001:
      *count = sizeof(kMenu8001) / sizeof(kMenu8001[0]);
      return kMenu8001;
    // Nine entries, again under one outer pop-up. The command ids equal those of the "&Toolbars"
    // pop-up in the document menu, so a change to one list usually belongs in the other.
    case 312:
      *count = sizeof(kMenu312) / sizeof(kMenu312[0]);
      return kMenu312;
    // An unknown id is an ordinary answer and not an error: with a count of 0, a loop over the
    // entries does nothing even if the null pointer is not tested.
    default:
      *count = 0;
      return nullptr;
  }
}
