/*
 * Keeps the settings and surface id lists of a tessellation run and chooses the route that
 * produces the .vd file. Callers fill in the settings first; Tessellate then reads the colour and
 * the model, builds the output path and hands over to TesselateGranite or TessellateWithToolkit.
 * The path must be set before the external route starts, because that route passes it on as an
 * argument.
 */
#include "tessellation/MainDoc.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <ctime>
#include <string>

#include "api/rwmshInterface.h"
#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "vdTempPath.h"

MainDoc::MainDoc() { vdDebugLogOpen("pro"); }

MainDoc::~MainDoc() { vdDebugLogClose(); }

void MainDoc::SetCadInfo(const char* name, const char* version, const char* build) {
  m_cadName = name ? name : "";
  m_cadVersion = version ? version : "";
  m_cadBuild = build ? build : "";
}

void MainDoc::ClearSurfaceLists() {
  m_solidSurfaces.clear();
  m_allSurfaces.clear();
  m_hiddenItems.clear();
}

void MainDoc::AllocSurfaceLists() { ClearSurfaceLists(); }

// Ids are appended without a check for duplicates, so one added twice also counts twice in
// SameSurfaceCounts.
int MainDoc::AddSolidSurface(int id) {
  m_solidSurfaces.push_back(id);
  return 1;
}
int MainDoc::AddSurface(int id) {
  m_allSurfaces.push_back(id);
  return 1;
}
int MainDoc::AddHiddenItem(int id) {
  m_hiddenItems.push_back(id);
  return 1;
}
int MainDoc::IsHidden(int id) const {
  return std::find(m_hiddenItems.begin(), m_hiddenItems.end(), id) != m_hiddenItems.end();
}
int MainDoc::IsSolidSurface(int id) const {
  return std::find(m_solidSurfaces.begin(), m_solidSurfaces.end(), id) != m_solidSurfaces.end();
}
int MainDoc::IsListedSurface(int id) const {
  return std::find(m_allSurfaces.begin(), m_allSurfaces.end(), id) != m_allSurfaces.end();
}

// The diagonal of the box: corners (0, 0, 0) and (3, 4, 12) give 13.
double vdBoundingBoxLength(const double outline[2][3]) {
  double d[3];
  rwmshSubtract(d, outline[1], outline[0]);
  return rwmshLength(d);
}

void MainDoc::SetBoundingBoxLength() {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return;
  // The outline is read and measured in the C numeric locale, whatever the host has set.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr) ? std::setlocale(LC_NUMERIC, nullptr) : "C";
  std::setlocale(LC_NUMERIC, "C");
  double outline[2][3];
  // When the outline cannot be read, the length from an earlier call stays in place.
  if (ProSolidOutlineGet(model, outline) == PROHOST_OK) m_boundingBoxLength = vdBoundingBoxLength(outline);
  std::setlocale(LC_NUMERIC, saved.c_str());
  vdDebugLogDouble("Bounding Box Length", m_boundingBoxLength);
}

void vdStepSagFromResolution(int resolution, double length, double* step, double* sag) {
  vdUnitFactor();
  // For resolution 100 and length 100 the factor is 10^-3, so the step is 0.4 and the sag is 100 /
  // (9990 + 10) = 0.01. A higher resolution makes both smaller.
  const double factor = std::pow(10.0, -(resolution / 100.0 + 2.0));
  *step = 4.0 * factor * length;
  *sag = length / (resolution * 9990 / 100.0 + 10.0);
  vdDebugLogInt("Resolution", resolution);
  vdDebugLogDouble("Bounding Box Length", length);
  vdDebugLogDouble("Step Value", *step);
  vdDebugLogDouble("Sag Value", *sag);
}

bool MainDoc::BuildVdPath(ProMdl model) {
  wchar_t name[PROHOST_NAME_SIZE] = {0};
  if (ProMdlNameGet(model, name) != PROHOST_OK) return false;
  // Stays 0 if the type cannot be read, and the file name then goes without ".prt".
  int type = 0;
  ProMdlTypeGet(model, &type);
  m_vdPath = vdTempFolderPath() + "/" + vdNarrow(name) + (type == PROHOST_MDL_PART ? ".prt" : "") + "." +
             std::to_string(static_cast<long long>(std::time(nullptr))) + ".vd";
  vdDebugLogString("VD File", m_vdPath.c_str());
  return true;
}

void MainDoc::Tessellate() {
  vdShowInfo("Tessellation begins");
  int colour = 0;
  ProColormap rgb{};
  if (ProGraphicsColorModify(-1, &colour) == PROHOST_OK && ProColormapGet(colour, &rgb) == PROHOST_OK) {
    m_colour[0] = rgb.red;
    m_colour[1] = rgb.green;
    m_colour[2] = rgb.blue;
  }
  ProMdl model = nullptr;
  const int status = vdGetModel(&model);
  if (status != PROHOST_OK) {
    vdDebugLogInt("Model not found", status);
    return;
  }
  m_model = model;
  if (!BuildVdPath(model)) {
    vdDebugLogWrite("Model name not read");
    return;
  }
  int id = 0;
  ProMdlIdGet(model, &id);
  // The external route needs the whole part as the only selection: for model id 7 the list must
  // hold just one entry, named "7", with quilts excluded.
  if (m_selectedItems.size() == 1 && m_selectedItems[0].name == std::to_string(id) && m_excludeQuilts) {
    // A nonzero result means the external route did not take the job, so the host route below runs
    // instead.
    if (TesselateGranite(model) == 0) return;
  }
  TessellateWithToolkit(model);
}
