/*
 * Gives the panels their access to the left pane, the splitter, the 3-D view and the band settings
 * through one replaceable set of callable hooks. The application's hooks look up the active frame
 * or view at the time of each call, so they follow a change of window, and they do nothing or
 * report false when it is missing. A replacement set may be partial: its empty hooks are filled
 * with the application's.
 */
#include "panels/vdPanelEnvironment.h"

#include <algorithm>

#include "CNativeFormView.h"
#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "cad/vdICadUIParameters.h"
#include "frames/vdSplitterWnd.h"
#include "settings/vdColorBandPage.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CChildFrame.h"
#include "shell/CTarvixApp.h"

namespace {
CChildFrame* ActiveFrame() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActiveChildFrame() : nullptr;
}

// An environment that sets only isPrintPreview keeps that hook and takes the other seven from the
// application. A new hook needs a line here as well as a default in vdApplicationPanelEnvironment,
// or a partial environment would leave it empty.
vdPanelEnvironment Complete(vdPanelEnvironment env) {
  vdPanelEnvironment app = vdApplicationPanelEnvironment();
  if (!env.addLeftPaneTab) env.addLeftPaneTab = app.addLeftPaneTab;
  if (!env.removeLeftPaneTab) env.removeLeftPaneTab = app.removeLeftPaneTab;
  if (!env.showPanelsView) env.showPanelsView = app.showPanelsView;
  if (!env.setLeftColumnWidth) env.setLeftColumnWidth = app.setLeftColumnWidth;
  if (!env.stackColors) env.stackColors = app.stackColors;
  if (!env.isPrintPreview) env.isPrintPreview = app.isPrintPreview;
  if (!env.hasActive3DView) env.hasActive3DView = app.hasActive3DView;
  if (!env.bandSettings) env.bandSettings = app.bandSettings;
  return env;
}

// The set is built on first use, not during static initialisation.
vdPanelEnvironment& Current() {
  static vdPanelEnvironment env = vdApplicationPanelEnvironment();
  return env;
}
}  // namespace

vdPanelEnvironment vdApplicationPanelEnvironment() {
  vdPanelEnvironment env;
  env.addLeftPaneTab = [](QWidget* window, int id, const QString& caption) {
    CChildFrame* frame = ActiveFrame();
    CNativeFormView* form = frame ? frame->GetNativeFormView() : nullptr;
    if (!form) return false;
    const bool ok = form->InsertPanelTab(window, id, caption) != 0;
    form->repaint();
    return ok;
  };
  // The form is searched for among the window's parents, not through the active frame, so the tab
  // leaves the form that holds it even when another frame is active. The search stops at the
  // nearest form.
  env.removeLeftPaneTab = [](QWidget* window, int id) {
    CNativeFormView* form = nullptr;
    for (QWidget* w = window ? window->parentWidget() : nullptr; w && !form; w = w->parentWidget())
      form = qobject_cast<CNativeFormView*>(w);
    if (!form) return;
    form->RemovePanelTab(id);
    form->repaint();
  };
  env.showPanelsView = [] {
    CChildFrame* frame = ActiveFrame();
    if (frame && frame->GetSplitter()) frame->GetSplitter()->ShowView(1);
  };
  env.setLeftColumnWidth = [](int width) {
    CChildFrame* frame = ActiveFrame();
    vdSplitterWnd* splitter = frame ? frame->GetSplitter() : nullptr;
    if (!splitter) return;
    // A negative width becomes 0, so -20 closes the column.
    splitter->SetColumnWidth(0, std::max(0, width));
    splitter->RecalcLayout();
    frame->repaint();
  };
  // On false the colours are untouched, so the caller needs values of its own beforehand.
  env.stackColors = [](vdPanelStackColors* colors) {
    CTarvixApp* app = vdGetApp();
    CTarvixView* view = app ? app->GetActive3DView() : nullptr;
    vdICadSys* sys = view ? view->GetCadSys() : nullptr;
    vdICadUIParameters* ui = sys ? sys->GetUIParameters() : nullptr;
    if (!ui) return false;
    colors->background = ui->GetHeaderColor1();
    colors->caption = ui->GetHeaderColor2();
    colors->text = ui->GetHeaderTextColor();
    // The glyph shows the action on offer: a collapsed panel gets the expand bitmap, an expanded
    // one the collapse bitmap.
    colors->collapsedGlyphId = ui->GetExpandBitmapId();
    colors->expandedGlyphId = ui->GetCollapseBitmapId();
    return true;
  };
  env.isPrintPreview = [] {
    CTarvixApp* app = vdGetApp();
    CTarvixView* view = app ? app->GetActive3DView() : nullptr;
    return view && view->IsPrintPreview();
  };
  env.hasActive3DView = [] {
    CTarvixApp* app = vdGetApp();
    return app && app->GetActive3DView() != nullptr;
  };
  env.bandSettings = [](int* count, std::vector<vdColorRef>* colors) {
    CTarvixApp* app = vdGetApp();
    vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
    if (sheet) {
      *count = sheet->m_colorBandPage.GetIntervalCount();
      sheet->m_colorBandPage.GetBandSettings(*colors);
    } else {
      *count = vdColorBandPage::kDefaultIntervals;
      *colors = vdColorBandPage::DefaultColors(vdColorBandPage::kDefaultIntervals);
    }
  };
  return env;
}

const vdPanelEnvironment& vdGetPanelEnvironment() { return Current(); }

// Passing the returned set back in restores the earlier state. A reference obtained from
// vdGetPanelEnvironment stays valid and sees the new hooks, because the same object is assigned
// to.
vdPanelEnvironment vdSetPanelEnvironment(vdPanelEnvironment environment) {
  vdPanelEnvironment old = Current();
  Current() = Complete(std::move(environment));
  return old;
}

// The outputs always agree: the count is clamped to the page's limits and the list has exactly
// that many colours. If 8 is within the limits and the hook gives 8 with five colours, those five
// stay and entries 5 to 7 come from the default ramp for 8; a list of twelve is cut to its first
// 8.
void vdGetBandDefaults(int* count, std::vector<vdColorRef>* colors) {
  int n = vdColorBandPage::kDefaultIntervals;
  std::vector<vdColorRef> list;
  if (Current().bandSettings) Current().bandSettings(&n, &list);
  n = std::clamp(n, vdColorBandPage::kMinIntervals, vdColorBandPage::kMaxIntervals);
  if (static_cast<int>(list.size()) < n) {
    const std::vector<vdColorRef> ramp = vdColorBandPage::DefaultColors(n);
    for (int i = static_cast<int>(list.size()); i < n; ++i) list.push_back(ramp[static_cast<size_t>(i)]);
  }
  list.resize(static_cast<size_t>(n));
  *count = n;
  *colors = list;
}
