// CTarvixView: the view's commands (View menu, Probe sub-menu, right-button menu 8001, the view,
// standard-view and clip tool bars) with their enabled and ticked states, the standard views and
// the sections at the selection.
#include "CTarvixView.h"

#include "IPlexaCamera.h"
#include "IPlexaView.h"
#include "cad/vdICadSys.h"
#include "frames/vdMenu.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "framework/vdToolRegistry.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "plane/vdPlaneWidget.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"

#include <QPointer>

namespace {

// Turns numeric command ids into changes to the view, and reports for the same ids whether an item
// is enabled or ticked. OnCommand and GetCommandState look an id up in the same order: standard
// views, mouse modes, then a switch, with false for an unknown id, so a new command needs an entry
// in both. OnCommand does not ask GetCommandState first, which is why some cases test their
// conditions again. The clip commands share m_clipOn and the plane widget. The right-button menu
// does no work itself but sends the chosen id back through the main window or to OnCommand.
constexpr int kDrawPoints = 1;
constexpr int kDrawShaded = 3;

// The standard view of a command id (-1 for other ids).
int StandardViewOf(unsigned id) {
  // Several ids may lead to one view: 32845 and 32858 both give 1. View 0 is valid, so callers
  // must test for >= 0 and not for non-zero.
  switch (id) {
    case 32844: return 0;
    case 32845: case 32858: return 1;
    case 32846: case 32857: return 2;
    case 32849: case 32864: return 3;
    case 32850: case 32863: return 4;
    case 32848: case 32862: return 5;
    case 32847: case 32859: return 6;
    default: return -1;
  }
}

// The mouse mode of a mode command (0 for other ids).
int ModeOf(unsigned id) {
  switch (id) {
    case 32777: return 5;
    case 32773: return 1;
    case 32775: return 3;
    case 32776: return 4;
    case 32774: return 2;
    default: return 0;
  }
}

// One menu is remembered for all views. The QPointer turns null by itself when Qt deletes the
// menu, for example together with its parent view.
QPointer<vdMenu>& LastContextMenu() {
  static QPointer<vdMenu> menu;
  return menu;
}

}  // namespace

// The result only tells whether kind lies in 0 to 6; a null view with a valid kind still gives 1.
int vdSetStandardView(int kind, CTarvixView* view) {
  if (kind < 0 || kind > 6) return 0;
  if (view) view->ShowStandardView(kind);
  return 1;
}

// Without an application the name stays empty, so this counts as "no tool" and gives true.
bool CTarvixView::IsThicknessCheckerOrNone() const {
  CTarvixApp* app = vdGetApp();
  const QString name = app ? app->GetActiveToolName() : QString();
  return name.isEmpty() || name == QLatin1String("Thickness Checker");
}

bool CTarvixView::OnCommand(unsigned id) {
  IPlexaCamera* camera = GetCamera();
  if (const int kind = StandardViewOf(id); kind >= 0) {
    vdSetStandardView(kind, this);
    return true;
  }
  if (const int mode = ModeOf(id)) {
    if (m_adapter) m_adapter->SetMouseMode(mode);
    // BindAdapter fails without an adapter, so it also guards the call behind it.
    if (BindAdapter()) m_adapter->OnSetCursor();
    return true;
  }
  switch (id) {
    case 32772:
      if (camera) camera->TogglePerspective();
      RedrawScene(0);
      return true;
    case 32778:
      if (m_viewer) m_viewer->SetDrawMode(kDrawShaded);
      RedrawScene(0);
      return true;
    case 32779:
      // Disabled while a tool runs: the analyses draw shaded only.
      if (m_viewer && !HasActiveTool()) m_viewer->SetDrawMode(kDrawPoints);
      RedrawScene(0);
      return true;
    case 32782:
      if (m_viewer) m_viewer->ToggleBackFaceCulling();
      RedrawScene(0);
      return true;
    case 32976: {  // Point Click
      // The adapter gets the value held before this command, as m_probeMode changes only on the
      // next line: coming from hover it is passed 0.
      if (m_adapter) m_adapter->SetProbeMode(6, m_probeMode);
      m_probeMode = 1;
      if (BindAdapter()) m_adapter->OnSetCursor();
      return true;
    }
    case 32925: {  // Mouse Hover
      if (m_adapter) m_adapter->SetProbeMode(6, m_probeMode == 0 ? 1 : 0);
      // 0 is what lets OnMouseMovePass start the hover timer and OnHover probe.
      m_probeMode = 0;
      if (BindAdapter()) m_adapter->OnSetCursor();
      return true;
    }
    case 32780:
      ResetView();
      return true;
    case 32784:
      if (BindAdapter()) m_adapter->ZoomToFit();
      RedrawScene(0);
      UpdateClipPlane();
      return true;
    case 32951:
    case 32952:
      OnSectionAtSelection(id == 32951);
      return true;
    case 32993:
      OnClip();
      return true;
    case 32995:
      // With clipping off the command still counts as handled, but nothing flips.
      if (!m_clipOn) return true;
      m_widget->Flip();
      UpdateClipPlane();
      RedrawScene(0);
      return true;
    case 32997:
      m_showCap = !m_showCap;
      RedrawScene(0);
      return true;
    case 32994:
      if (IsThicknessCheckerOrNone()) m_widget->ToggleVisible();
      RedrawScene(0);
      return true;
    case 32998:
      OnClipAtSelection();
      return true;
    case 57607:
      OnFilePrint();
      return true;
    case 57608:
      OnFilePrintDirect();
      return true;
    case 57609:
      OnFilePrintPreview();
      return true;
    case 57606:
      OnFilePageSetup();
      return true;
    default:
      return false;
  }
}

// The return value says whether the id is known here; whether the command can be used is in
// state->enabled.
bool CTarvixView::GetCommandState(unsigned id, vdCommandState* state) {
  if (!state) return false;
  *state = vdCommandState();
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  // Without a viewer the view counts as shaded, so 32778 is shown ticked.
  const int drawMode = m_viewer ? m_viewer->GetDrawMode() : kDrawShaded;
  if (StandardViewOf(id) >= 0) return true;
  if (const int mode = ModeOf(id)) {
    if (m_adapter) m_adapter->UpdateModeCheck(state, mode);
    return true;
  }
  switch (id) {
    case 32772:
      state->checked = GetCamera() && GetCamera()->IsPerspective();
      return true;
    case 32778:
      state->checked = drawMode == kDrawShaded;
      return true;
    case 32779:
      if (tool) {
        // A view left in point mode goes back to shaded while a tool runs.
        state->enabled = false;
        // Asking for the state can thus change the draw mode. The test limits this to a view still
        // in point mode, so that repeated queries do not each ask for a repaint.
        if (m_viewer && drawMode == kDrawPoints) {
          m_viewer->SetDrawMode(kDrawShaded);
          update();
        }
      } else {
        state->checked = drawMode == kDrawPoints;
      }
      return true;
    case 32782:
      state->checked = m_viewer && m_viewer->IsBackFaceCulling();
      return true;
    case 32976:
    case 32925:
      state->enabled = part && part->HasResults();
      // The two items pass opposite values: with m_probeMode 1, 32976 passes 1 and 32925 passes 0;
      // with 0 it is the other way round.
      if (m_adapter) m_adapter->UpdateProbeCheck(state, 6, id == 32976 ? m_probeMode : (m_probeMode == 0 ? 1 : 0));
      return true;
    case 32780:
    case 32784:
      return true;
    case 32951:
    case 32952:
      state->enabled = m_clipOn && IsThicknessCheckerOrNone();
      return true;
    case 32993:
      state->checked = m_clipOn;
      return true;
    case 32995:
      state->enabled = m_clipOn;
      return true;
    case 32997:
      // Without a tool clipping alone is enough; a running tool must also have an active document
      // that allows the cap.
      state->enabled = m_clipOn && (!tool || (part && part->CanShowCap()));
      // m_showCap keeps its value while the command is disabled, so the tick comes back with the
      // clipping.
      state->checked = state->enabled && m_showCap;
      return true;
    case 32994:
      state->enabled = IsThicknessCheckerOrNone() && m_clipOn;
      // The tick is inverted: it means that the plane is hidden.
      state->checked = state->enabled && !m_widget->IsPlaneShown();
      return true;
    case 32998: {
      pmMetaView* view = ToolView();
      state->enabled = view && view->HasSelection();
      return true;
    }
    case 57606:
    case 57607:
    case 57608:
    case 57609:
      return true;
    default:
      return false;
  }
}

void CTarvixView::OnClip() {
  if (IsThicknessCheckerOrNone()) {
    m_clipOn = !m_clipOn;
    m_tckClip = m_clipOn;
    // Uses the value just toggled, so the widget appears and disappears with the clipping; in the
    // other branch it is shown whichever way the toggle goes.
    m_widget->SetVisible(m_clipOn, m_clipOn);
  } else {
    m_widget->SetVisible(true, false);
    m_clipOn = !m_clipOn;
  }
  UpdateClipPlane();
  update();
  RedrawScene(0);
}

void CTarvixView::OnSectionAtSelection(bool section2D) {
  if (!m_clipOn) {
    vdMessageBoxId(61684);
    return;
  }
  CTarvixApp* app = vdGetApp();
  if (!app) return;
  double a[3], b[3], c[3];
  // Each corner becomes one row, narrowed to float: points[1][2] is the third coordinate of b.
  m_widget->GetCorners(a, b, c);
  float points[3][3];
  for (int i = 0; i < 3; ++i) {
    points[0][i] = static_cast<float>(a[i]);
    points[1][i] = static_cast<float>(b[i]);
    points[2][i] = static_cast<float>(c[i]);
  }
  // Handed over before the section tool is started below, so the points are in place when it runs.
  app->SetThreePlanePoints(points);
  vdToolRegistry* tools = app->GetToolRegistry();
  if (!tools) return;
  if (section2D)
    tools->OnSection2D();
  else
    tools->OnSectionThickness();
  // Asked for only now, because the call above may have changed the active tool.
  if (pmMetaTool* tool = app->GetActiveTool()) {
    pmMetaDoc* part = tool->GetActiveDoc();
    if (vdIPanelDlgSectionPlane* panel = part ? part->GetSectionPlanePanel() : nullptr) {
      panel->SelectPlaneType(32815);
      // Draws a frame at once and processes pending events except user input, before the panel
      // applies the plane.
      PaintNow();
      panel->Apply();
    }
  }
  if (app->GetActiveToolCriticalMode())
    if (pmMetaView* view = ToolView()) view->SetResultsShown(0);
}

vdMenu* CTarvixView::GetLastContextMenu() const { return LastContextMenu().data(); }

vdMenu* CTarvixView::ShowContextMenu(const QPoint& globalPos) {
  // deleteLater keeps the old menu alive until control is back in the event loop.
  if (LastContextMenu()) LastContextMenu()->deleteLater();
  auto* menu = new vdMenu(this);
  if (!menu->LoadMenu(8001) || !menu->GetSubMenu(0)) {
    // Not yet remembered or shown, so it can be deleted directly.
    delete menu;
    return nullptr;
  }
  LastContextMenu() = menu;
  vdMenu* popup = menu->GetSubMenu(0);
  CTarvixApp* app = vdGetApp();
  CMainFrame* main = app ? app->GetMainFrame() : nullptr;
  // The items route like the main menu's (through the main window) and show its states.
  QPointer<CTarvixView> self(this);
  // The lambda runs after this method has returned, so it captures by value.
  connect(menu, &vdMenu::CommandTriggered, this, [self, main](unsigned id) {
    if (main)
      main->OnCommand(id);
    else if (self)
      self->OnCommand(id);
  });
  for (QAction* a : popup->actions()) {
    if (a->isSeparator() || a->menu()) continue;
    vdCommandState state;
    const unsigned id = a->data().toUInt();
    const bool handled = main ? main->GetCommandState(id, &state) : GetCommandState(id, &state);
    // An id that nobody handles is greyed out, whatever its state says.
    a->setEnabled(handled && state.enabled);
    // Only a ticked item is made checkable; the others stay plain entries.
    a->setCheckable(handled && state.checked);
    a->setChecked(handled && state.checked);
  }
  // Tracking the menu never blocks: it pops up and the event loop goes on.
  if (isVisible()) popup->popup(globalPos);
  // Also returned when the view is hidden and nothing popped up. The view stays its parent, so the
  // caller must not delete it.
  return menu;
}
