// vdAppBatchHost: the batch run's steps on the running application: the open road, the tools'
// commands, the section-plane panel and Export Results.
//
// A tool "did not start" when its command left no active tool; its computation "failed" when the
// tool is active but its part for the active document has no results. A section analysis is
// ready once it runs; its plane command computes, and a plane without a section fails.
// User-interface thread only.
#pragma once

#include "shell/vdCommandLineInfo.h"

class CTarvixApp;

class vdAppBatchHost : public vdBatchHost {
 public:
  explicit vdAppBatchHost(CTarvixApp& app) : m_app(app) {}

  bool OpenInputDocument(const QString& path) override;
  bool SetThicknessMethod(int method, bool ignoreEdges, const QString& edgeThreshold) override;
  Outcome RunThicknessChecker() override;
  bool SetSection2DMethod(int method) override;
  Outcome RunSection2D() override;
  Outcome RunSectionThickness() override;
  Outcome ApplySectionPlane(int planeCommand) override;
  bool ExportResults(const QString& path) override;

 private:
  Outcome RunTool(int commandId, const char* name);

  CTarvixApp& m_app;
};
