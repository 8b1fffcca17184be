/*
 * Builds plates with bosses as separate bodies and turns such a part into a live region list for
 * the panel tests. The constructor fills a toolkit session, computes thickness body by body, and
 * then creates the list over a host that points at the session and the painter. When regions are
 * drawn, the painter turns each facet call into a line of text that a test can compare.
 */
#include "vdRegionUiTestSupport.h"

#include <cstdio>

#include "api/rwtklInterface.h"
#include "regions/vdCriticalRegion.h"
#include "vdTestParts.h"
#include "vdTestToolkitFill.h"

namespace vdregionui {

vdtest::Part MakeTwoBossPlate(double wallA, double wallB) {
  vdtest::Part part = vdtest::MakePlate(60.0, 20.0, 3.0);
  vdtest::Part a = vdtest::MakeBox(wallA, 4.0, 6.0);
  vdtest::Translate(a, 10.0, 8.0, 3.0);
  vdtest::Part b = vdtest::MakeBox(wallB, 8.0, 6.0);
  vdtest::Translate(b, 40.0, 6.0, 3.0);
  part.bodies.push_back(a.bodies[0]);
  part.bodies.push_back(b.bodies[0]);
  return part;
}

vdtest::Part MakeBossPlate(const std::vector<double>& walls) {
  const double spacing = 8.0;
  // The length leaves one spacing free past the last boss: three walls give a plate 32 long with
  // bosses placed at 8, 16 and 24. Walls must stay under 8 for neighbours not to touch.
  vdtest::Part part = vdtest::MakePlate(spacing * (walls.size() + 1), 20.0, 3.0);
  for (std::size_t i = 0; i < walls.size(); ++i) {
    vdtest::Part boss = vdtest::MakeBox(walls[i], 4.0, 6.0);
    vdtest::Translate(boss, spacing * (i + 1), 8.0, 3.0);
    part.bodies.push_back(boss.bodies[0]);
  }
  return part;
}

void ReadingPainter::DrawFacetRegion(const float* vertices, const float* normals, int facetCount,
                                     const float rgb[3], float regionAlpha, bool cap, bool highlighted) {
  // Nine floats per facet, three corners of three coordinates, in both arrays; two facets read 18
  // of each. Adding them to a member makes the result of the reads observable.
  for (int i = 0; i < 9 * facetCount; ++i) checksum += vertices[i] + normals[i];
  char line[160];
  std::snprintf(line, sizeof line, "%s %d rgb %.2f %.2f %.2f alpha %.2f cap %d",
                highlighted ? "highlight" : "facets", facetCount, rgb[0], rgb[1], rgb[2], regionAlpha,
                cap ? 1 : 0);
  calls.push_back(line);
}

RegionWorld::RegionWorld(const vdtest::Part& part) {
  rwtklCreateSession(&m_session);
  vdtest::FillSession(&m_session, part);
  rwtklOperationParams params;
  params.m_hitMarking = 0;
  for (int b = 0; b < rwtklGetBodyCount(&m_session); ++b)
    rwtklComputeThickness(&m_session, &params, rwtklOp1Ray, b, 0, nullptr, nullptr);
  rwtklSetDisplayFlags(&m_session, 0);
  rwtklApplyDisplayValues(&m_session, &params);
  // The host gets its session and painter before the list is created with it.
  regionHost.session = &m_session;
  regionHost.painter = &painter;
  vdCreateCriticalRegionList(&list, 0, &regionHost);
}

// The list goes before the session its host refers to. Members are destroyed after this body, so
// host and painter still exist while the list is cleared.
RegionWorld::~RegionWorld() {
  if (list) list->Clear();
  vdDeleteCriticalRegionList(&list, 0);
  rwtklDestroySession(&m_session);
}

std::vector<std::string> RegionWorld::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < list->GetCount(); ++i) names.push_back(list->GetAt(i)->GetName());
  return names;
}

}  // namespace vdregionui
