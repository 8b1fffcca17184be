// gaTool: the tool of the gap analysis, one object for the whole run.
//
// Run (command 175) asks for the two files in the gap files dialog (unless the command line says
// "nomodaldialogs"), opens the compare file as a new document titled after the reference file,
// loads the reference file into it as a second model and starts the analysis there. In gap-command
// mode the paths are the command line's "ref" and "com" values; a missing one gives 61566 or 61567
// before any document opens. A reference that cannot be loaded ends the run after the loader's
// message and closes the compare document. The kind-3 critical-region list searches the reference
// facets for small gaps; its panel is the frame's left-pane view 5.
//
// Ownership: owned by the application's tool list; owns its per-document parts, its region list
// and the gap files dialog. Thread-safety: user-interface thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "framework/pmMetaTool.h"

class gaDoc;
class vdICriticalRegionList;
class vdIRegionHost;
class vdOpenGapFilesDlg;

class gaTool : public pmMetaTool {
 public:
  static constexpr unsigned kAlreadyRunning = 61556;
  static constexpr unsigned kReferenceEmpty = 61566, kCompareEmpty = 61567;

  explicit gaTool(pmMetaHost* app);
  ~gaTool() override;

  QString GetName() override;
  void RunCommand(int commandId) override;
  void ClearActiveDocs() override {}
  pmMetaDoc* CreateToolDoc(CTarvixDoc* doc) override;
  vdICriticalRegionList* GetCriticalRegionList() override { return m_regionList; }
  vdICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
  int GetCriticalPanelIndex() override;
  void GetAreaLabel(QString* label) override;
  void GetReferenceTitle(QString* title) override;
  void GetCompareTitle(QString* title) override;

  // The analysis' own start (command 175).
  void Run();
  // Opens the compare document and loads the reference into it; the part of the new document,
  // or null when the run ends here.
  gaDoc* OpenModels();

  // Made on first use with the main window as parent (which may delete it first at exit).
  vdOpenGapFilesDlg* GetFilesDialog();

 private:
  std::unique_ptr<vdIRegionHost> m_regionHost;
  vdICriticalRegionList* m_regionList = nullptr;
  QString m_referencePath;
  QString m_comparePath;
  QPointer<vdOpenGapFilesDlg> m_dialog;  // owned (or by the main window, whichever goes first)
};
