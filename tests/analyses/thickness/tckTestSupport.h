// Shared pieces of the Thickness Checker tests: a computation client with plain values over a
// session filled from a test part, a recording progress window, and facet helpers.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "api/rwtklInterface.h"
#include "common/vdIProgressWindow.h"
#include "common/vdMultiProgressIndicator.h"
#include "thickness/tckIComputationClient.h"
#include "vdTestPart.h"

class rwtklLibFacet;
class rwtklLibFace;
class vdProgressRun;

namespace tcktest {

// A session of its own with the part filled in; the client answers with its fields.
class Client : public tckIComputationClient {
 public:
  explicit Client(const vdtest::Part& part);
  Client();  // an empty session
  ~Client() override;

  rwtklHandle GetSession() override { return handle; }
  int GetMethod() override { return method; }
  bool IsContactDistance() override { return contactDistance; }
  float GetIgnoreValue() override { return ignoreValue; }
  bool IsImportMode() override { return importMode; }
  bool IsDetail() override { return detail; }
  QString GetFacetTablePath() override { return facetTable; }
  QString GetFaceTablePath() override { return faceTable; }
  QString GetModelUnitName() override { return QStringLiteral("mm"); }
  bool IsPlainAverage() override { return plainAverage; }
  double GetDisplayTolerance() override { return 0.005; }
  void BuildDisplayMesh() override { ++meshBuilds; }
  void ShowResultColors() override { ++colourShows; }
  void SetProbeModeDefault() override { ++probeModes; }

  rwtklSession* session = nullptr;
  rwtklHandle handle = nullptr;
  int method = 0;
  bool contactDistance = false;
  float ignoreValue = 0.0f;
  bool importMode = false;
  bool detail = false;
  bool plainAverage = false;
  QString facetTable, faceTable;
  int meshBuilds = 0, colourShows = 0, probeModes = 0;
};

// Every facet of every face of every body, with its face.
void ForEachFacet(rwtklHandle session, const std::function<void(rwtklLibFace*, rwtklLibFacet*)>& fn);
void Centroid(rwtklLibFacet* facet, double out[3]);

// What the recording progress window saw.
struct WindowLog {
  std::mutex lock;
  std::vector<int> positions;
  std::map<int, QString> texts;
  std::vector<QString> firstRowTexts;  // every text the first row's left control took
  int pumps = 0;
  int pumpsOffUiThread = 0;
  int postsOffUiThread = 0;
  int created = 0;
  std::thread::id uiThread;
  vdProgressRun* run = nullptr;
  // Called at every pump on the user-interface thread (tests cancel from here).
  std::function<void(WindowLog&)> onPump;
};

// Installs a window factory whose windows record into the log, for the object's lifetime.
class ScopedProgressWindow {
 public:
  explicit ScopedProgressWindow(WindowLog& log);
  ~ScopedProgressWindow();

 private:
  vdMultiProgressIndicator::WindowFactory m_previous;
};

}  // namespace tcktest
