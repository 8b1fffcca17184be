// MainDoc: turns the host's part into a tessellated-model file (.vd, version "2.5") in the temp
// folder and starts the main program on it. Two routes:
//   - external: the whole part with quilt surfaces excluded and "ENV_VD_PROE" set: the part's
//     model file is handed to the console tessellator "Ostrel", which writes the file itself;
//   - host: every other case (and when the external route cannot start): the host tessellates the
//     part with the chord height (sag), each face is refined to the chord length (step), the
//     file is written and the main program started.
// The main dialog and the batch arguments each own one; they fill step, sag, resolution and
// selection before Tessellate. Creating one opens the debug log as "pro", deleting one closes it.
//
// The .vd file is "<temp>/<model>.prt.<seconds since 1970>.vd"; its name is taken exclusively
// (the next number when a file of that name exists), the data go to a temporary file beside it
// that is renamed over it when complete, and a file that could not be completed is removed.
//
// Host user-interface thread only.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ProHost.h"
#include "ui/hvsProUIComponent.h"

class MainDoc {
 public:
  MainDoc();
  ~MainDoc();
  MainDoc(const MainDoc&) = delete;
  MainDoc& operator=(const MainDoc&) = delete;

  void Tessellate();
  int TesselateGranite(ProMdl model);
  int TessellateWithToolkit(ProMdl model);

  void SetCadInfo(const char* name, const char* version, const char* build);
  void SetUnitName(const std::string& name) { m_unitName = name; }
  void SetExcludeQuilts(int exclude) { m_excludeQuilts = exclude == 1 ? 1 : 0; }
  void SetBoundingBoxLength();
  double GetBoundingBoxLength() const { return m_boundingBoxLength; }
  void ClearSurfaceLists();
  void AllocSurfaceLists();

  int AddSolidSurface(int id);
  int AddSurface(int id);
  int AddHiddenItem(int id);
  int IsHidden(int id) const;
  int IsSolidSurface(int id) const;
  int IsListedSurface(int id) const;
  unsigned char HasSolidSurfaces() const { return !m_solidSurfaces.empty(); }
  unsigned char HasSurfaces() const { return !m_allSurfaces.empty(); }
  unsigned char SameSurfaceCounts() const { return m_solidSurfaces.size() == m_allSurfaces.size(); }

  void SetSag(double sag) { m_sag = sag; }
  void SetStep(double step) { m_step = step; }
  double GetSag() const { return m_sag; }
  double GetStep() const { return m_step; }
  void SetResolutionMode(unsigned char mode) { m_resolutionMode = mode; }
  void SetResolution(int resolution) { m_resolution = resolution; }
  void SetSelectedItems(const std::vector<hvsProUIListEntry>& items) { m_selectedItems = items; }
  void SetWholePart(unsigned char whole) { m_wholePart = whole; }
  unsigned char GetExcludeQuilts() const { return m_excludeQuilts; }
  const std::string& GetVdPath() const { return m_vdPath; }

 private:
  struct Writer;
  bool BuildVdPath(ProMdl model);
  bool WriteModel(Writer& w, bool* faceWritten);
  bool WriteBody(Writer& w, ProMdl model, bool* faceWritten);
  bool WriteRefinedFace(Writer& w, const ProSurfaceTessellationData& record, int surfaceId);
  void WriteFaceRecord(Writer& w, ProSurface surface, int surfaceId, int vertexCount, int triangleCount);
  int SiblingGroup(ProMdl model, ProSurface surface, int id);
  bool CheckModelOnIntraLinkAndCopy(ProMdl model, std::string* copyPath);
  bool CopyFromWorkspace(const std::string& pathWithoutVersion, const std::string& name, const std::string& version,
                         const std::string& pathWithVersion, std::string* out);
  bool CopyModelToTemp(ProMdl model, const std::string& name, std::string* out);

  double m_sag = 0.0;
  double m_step = 0.0;
  unsigned char m_resolutionMode = 0;
  int m_resolution = 0;
  std::vector<hvsProUIListEntry> m_selectedItems;
  std::vector<int> m_solidSurfaces;
  std::vector<int> m_allSurfaces;
  std::vector<std::pair<int, int>> m_siblingPairs;
  int m_groupCount = 0;
  std::vector<int> m_hiddenItems;
  std::string m_cadName;
  std::string m_cadVersion;
  std::string m_cadBuild;
  std::string m_unitName;
  double m_colour[3] = {0.0, 0.0, 0.0};
  unsigned char m_wholePart = 1;
  unsigned char m_excludeQuilts = 0;
  std::string m_vdPath;
  double m_boundingBoxLength = 0.0;
  ProMdl m_model = nullptr;
};

// Step and sag from the resolution r (1 to 100) and the outline diagonal L:
// step = 4 L 10^-(r/100 + 2), sag = L / (r 9990 / 100 + 10).
void vdStepSagFromResolution(int resolution, double length, double* step, double* sag);
// The length of the difference of the two outline corners.
double vdBoundingBoxLength(const double outline[2][3]);
// The axis-side flag of a cylinder or torus face: 1 when its outward normal points toward the
// axis (a cylinder) or toward the tube's centre circle (a torus), else 0.
int vdSurfaceConvexity(ProSurface surface, const ProSurfacedata& data);

// Start the main program "$ENV_VD_PROE/Executable/Vandrel" on the .vd file, interactively or with
// the batch arguments' options in front of "-input" and the path. Each word is one argument; no
// shell sees them.
void vdStartMainProgram(const std::string& vdPath);
void vdStartMainProgramBatch(const std::string& vdPath);
// The launch error for the errno of a failed start.
void vdShowLaunchError(int error);
