// A tool document part for the panel tests: answers what the panels ask of their document with
// plain values and counts what they report back.
#pragma once

#include <functional>
#include <vector>

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaHost.h"
#include "framework/pmMetaTool.h"
#include "panels/vdPanelEnvironment.h"

// A host whose one document has the given session; a tool on it for the document part.
struct vdPanelTestHost : pmMetaHost {
  rwtklHandle session = nullptr;
  rwtklHandle GetDocumentSession(CTarvixDoc*) override { return session; }
};
struct vdPanelTestTool : pmMetaTool {
  explicit vdPanelTestTool(pmMetaHost* host) : pmMetaTool(host) {}
  QString GetName() override { return QStringLiteral("Panel Test"); }
  void RunCommand(int) override {}
};

class vdPanelTestDoc : public pmMetaDoc {
 public:
  // Without a session: a part with neither tool nor document.
  vdPanelTestDoc() : pmMetaDoc(nullptr, nullptr) {}
  // With a session: the part of a tool (not owned) for a stand-in document that only the host
  // compares.
  vdPanelTestDoc(pmMetaTool* tool, CTarvixDoc* document) : pmMetaDoc(tool, document) {}

  vdICollapsiblePanel* GetCollapsiblePanel() override { return stack; }
  vdIPanelDlgColorBand* GetColorBandPanel() override { return colorBand; }
  vdIPanelDlgSummary* GetSummaryPanel() override { return summary; }
  bool IsSectionAnalysis() override { return section; }
  void GetResultRange(double* min, double* max) override {
    if (!hasRange) return;
    *min = rangeMin;
    *max = rangeMax;
  }
  double GetAverageValue() override { return average; }
  double GetAverageInRange(double lo, double hi) override {
    averageQueries.push_back({lo, hi});
    return averageInRange;
  }
  int GetComputationTime() override { return seconds; }
  void RefreshResultColors(int) override { ++refreshes; }
  vdSelectMethodDlg* GetMethodDlg() override { return methodDlg; }
  void ChangeMethod() override {
    ++methodChanges;
    if (onChangeMethod) onChangeMethod();
  }

  vdICollapsiblePanel* stack = nullptr;
  vdIPanelDlgColorBand* colorBand = nullptr;
  vdIPanelDlgSummary* summary = nullptr;
  bool section = false;
  bool hasRange = false;
  double rangeMin = 0, rangeMax = 0, average = 0, averageInRange = 0;
  int seconds = 0;
  int refreshes = 0;
  vdSelectMethodDlg* methodDlg = nullptr;
  int methodChanges = 0;
  std::function<void()> onChangeMethod;
  std::vector<std::pair<double, double>> averageQueries;
};

// The panels' environment for a test: no application; records the left pane's requests.
struct vdPanelTestEnvironment {
  std::vector<int> widths;
  std::vector<int> tabsAdded, tabsRemoved;
  bool preview = false;
  bool view3d = false;
  vdPanelEnvironment previous;

  vdPanelTestEnvironment() {
    vdPanelEnvironment env;
    env.addLeftPaneTab = [this](QWidget*, int id, const QString&) {
      tabsAdded.push_back(id);
      return true;
    };
    env.removeLeftPaneTab = [this](QWidget*, int id) { tabsRemoved.push_back(id); };
    env.showPanelsView = [] {};
    env.setLeftColumnWidth = [this](int w) { widths.push_back(w); };
    env.stackColors = [](vdPanelStackColors*) { return false; };
    env.isPrintPreview = [this] { return preview; };
    env.hasActive3DView = [this] { return view3d; };
    previous = vdSetPanelEnvironment(env);
  }
  ~vdPanelTestEnvironment() { vdSetPanelEnvironment(previous); }
};
