// vdCommandLineInfo: the batch options of the command line, with which the CAD-side tessellators
// start a batch job, their validation and the batch run itself.
//
// Tokens arrive one by one through ParseParam, as the command-line walk reports them: a flag
// without its leading "-" or "/", or a parameter. A flag that takes a value makes it pending; a
// parameter applies to the pending flag (the last one wins; plane points fill further slots) or,
// when nothing is pending, appends "bad arg option\n" to the error text. Flags compare without
// case. Parse and validation messages collect in the error text, which a failed run writes to
// the standard output.
//
// RunBatch drives the job through vdBatchHost (the application in the program, a recording fake
// in tests) and answers the process exit status (vdBatchStatus). It never waits for a user.
//
// A plain object that lives on the stack of start-up; user-interface thread only.
#pragma once

#include <QString>
#include <QStringList>

struct vdBatchOptions;

// Exit statuses of a batch run. 0 only when the job ran and, where asked, the export was written.
enum vdBatchStatus {
  kBatchOk = 0,
  kBatchNoInput = 3,         // no input model was given
  kBatchInvalidOptions = 5,  // parse or validation errors (written to the standard output)
  kBatchInputFailed = 6,     // the input model did not open
  kBatchToolFailed = 7,      // the analysis did not start (or the section plane was not applied)
  kBatchComputeFailed = 8,   // the analysis started but its computation failed or was cancelled
  kBatchExportFailed = 9,    // the exchange file was not written
};

// What the batch run asks of the application. Each answer says whether the step worked; the
// implementation reports its own failures (message seam, standard error in batch mode).
class vdBatchHost {
 public:
  virtual ~vdBatchHost() = default;

  enum class Outcome { kDone, kNotStarted, kFailed };

  // The open road for the input model; true when a document resulted.
  virtual bool OpenInputDocument(const QString& path) = 0;
  // The thickness checker's method for the active document before it runs: ray (0) or sphere
  // (1) with the ignore-thickness-at-edges flag and its threshold text. False when the tool or its
  // method settings do not exist (the run goes on to the export).
  virtual bool SetThicknessMethod(int method, bool ignoreEdges, const QString& edgeThreshold) = 0;
  virtual Outcome RunThicknessChecker() = 0;
  // Section 2D's method (ray 0, sphere 1); false when there is none to set.
  virtual bool SetSection2DMethod(int method) = 0;
  virtual Outcome RunSection2D() = 0;
  virtual Outcome RunSectionThickness() = 0;
  // The active tool's section-plane panel: SelectPlaneType(command), then Apply.
  virtual Outcome ApplySectionPlane(int planeCommand) = 0;
  // The exchange-file export to the path (the batch options carry it as well).
  virtual bool ExportResults(const QString& path) = 0;
};

class vdCommandLineInfo {
 public:
  enum PlaneKind { kNoPlane = 0, kXYPlane = 1, kYZPlane = 2, kXZPlane = 3, kFaceSelection = 4, kThreePoint = 6 };
  enum Tool { kTcRay = 1, kTcSphere = 2, k2DRay = 3, k2DSphere = 4, k3D = 5 };

  // The batch options record the pass fills (the application's).
  explicit vdCommandLineInfo(vdBatchOptions* options);

  // One token of the command-line walk: a flag (its name without "-" or "/") or a parameter.
  void ParseParam(const QString& text, bool flag, bool last);
  // The whole argument list (after the program name), walked with the program's flag rule: "-"
  // always starts a flag, "/" only before a known flag name, so absolute paths stay parameters.
  void ParseArguments(const QStringList& arguments);

  bool Validate();
  int RunBatch(vdBatchHost& host);
  // The plane command the section-plane panel gets for a plane kind (0: keep its own plane).
  static int PlaneCommand(int planeKind);

  int PlaneKind() const { return m_planeKind; }
  int GetTool() const { return m_tool; }
  const QString& InputPath() const { return m_inputPath; }
  const QString& ExportPath() const { return m_exportPath; }
  const QString& ErrorText() const { return m_errorText; }
  const QString& EdgeThicknessText() const { return m_edgeThicknessText; }
  bool HasResolution() const { return m_hasResolution; }
  double Resolution() const { return m_resolution; }
  double Sag() const { return m_sag; }
  bool HasStep() const { return m_hasStep; }
  double Step() const { return m_step; }
  bool EdgeThicknessFlag() const { return m_edgeThicknessFlag; }
  bool Uniform() const { return m_uniform; }

 private:
  enum Pending { kNone, kToolValue, kResValue, kInputValue, kSagValue, kStepValue, kPlaneValue, kExportValue, kEdgeValue };

  void ParseFlag(const QString& name);
  void ParseValue(const QString& text);
  void ParsePlanePoint(const QString& text);

  vdBatchOptions* m_options;
  int m_planeKind = kNoPlane;
  int m_tool = kTcRay;
  Pending m_pending = kNone;
  QString m_inputPath;
  QString m_exportPath;
  QString m_errorText;
  QString m_edgeThicknessText;
  double m_resolution = 0.0;
  bool m_hasResolution = false;
  double m_sag = 0.1;
  double m_step = 0.0;
  bool m_hasStep = false;
  bool m_edgeThicknessFlag = false;
  bool m_uniform = false;
};
