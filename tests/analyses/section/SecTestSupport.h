// What the tests of the two section analyses share: walks over a session's section faces (their
// triangles, their loop edges), a file's bytes, the tool host and fixture of the tool tests (a
// part opened as a document with the analysis tools on it, no window), typing a plane into the
// Create Plane dialog, and the running program of the exchange tests.
//
// User-interface thread only.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "api/rwtklInterface.h"
#include "dialogs/vdDialog.h"
#include "document/CTarvixDoc.h"
#include "framework/vdToolRegistry.h"
#include "framework/vdToolRegistryHost.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "vdTestPart.h"

class pmMetaDoc;
class pmMetaTool;
class rwtklEdge;
class rwtklLibFacet;
class rwtklSectionFace;
class vdPanelDlgSectionPlane;

namespace sectest {

// Every section triangle of the session, body by body, face by face.
std::vector<rwtklLibFacet*> SectionFacets(rwtklHandle h);

// One loop edge with where it lies.
struct LoopEdge {
  rwtklEdge* edge;
  rwtklSectionFace* face;
  int body, faceIndex, loop;  // loop 0 outer, k + 1 inner loop k
};

// Every loop edge of the session: body by body, face by face, the outer loop before the inner.
std::vector<LoopEdge> LoopEdges(rwtklHandle h);

// The file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// The tool registry's host: the active document is the test's.
class Host : public vdToolRegistryHost {
 public:
  CTarvixDoc* GetActiveDoc() override { return activeDoc; }
  rwtklHandle GetDocumentSession(CTarvixDoc* doc) override { return doc ? doc->GetSession() : nullptr; }
  CTarvixDoc* activeDoc = nullptr;
};

// Point 1 typed into the panel's Create Plane dialog in the mode, then OK; what OK answered.
bool TypePlane(vdPanelDlgSectionPlane* panel, int mode, const QString& point1);

// A part written as a .vd file of the test's folder and opened as a document, with a tool
// registry of the test's host; the derived fixture adds its tools, then ActivateDocument gives
// every tool its part of the document.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void OpenDocument(const vdtest::Part& model, const QString& fileName);
  void ActivateDocument();

  QTemporaryDir dir;
  Host host;
  std::unique_ptr<CTarvixDoc> doc;
  std::unique_ptr<vdToolRegistry> tools;
  vdPanelDlgSectionPlane* panel = nullptr;
  vdMessageRecorder messages;
};

// The running program (offscreen, no splash) with a plate of 40 x 30 x 2.5 opened from
// "plate.vd" in a folder of its own, every dialog cancelled and messages recorded; Start runs the
// tool's command on it. The program ends, and the dialog runner comes back, with the object.
class RunningApp {
 public:
  RunningApp();
  ~RunningApp();
  RunningApp(const RunningApp&) = delete;
  RunningApp& operator=(const RunningApp&) = delete;

  // The tool of the command is active, has that name and a part for the plate.
  void Start(int command, const QString& toolName);
  // Exports the results to the file of the folder, then opens that file: a new document, the
  // same tool running there with results; its part.
  void ExportAndImport(const QString& fileName, pmMetaDoc** imported);
  // Exports the results again, to the file of the folder.
  void Export(const QString& fileName);
  QString FilePath(const QString& fileName) const { return m_dir.filePath(fileName); }

  std::unique_ptr<CTarvixApp> app;
  CTarvixDoc* source = nullptr;
  pmMetaTool* tool = nullptr;
  pmMetaDoc* part = nullptr;
  std::unique_ptr<vdMessageRecorder> messages;

 private:
  QTemporaryDir m_dir;
  vdDialog::ModalRunner m_previous;
  bool m_runnerSet = false;
};

// Applies the panel's plane (after prepare, when given) with the progress window on, the user
// cancelling as soon as the run's second stage (61528) shows; how many progress windows were
// made.
int ApplyCancellingInSecondStage(vdPanelDlgSectionPlane* panel, const std::function<void()>& prepare = {});

// Both parts give the same result range.
void ExpectSameRange(pmMetaDoc* a, pmMetaDoc* b);

}  // namespace sectest
