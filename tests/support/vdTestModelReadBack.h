// Reads a .vd file back with the program's own reader (document/vdModelFileReader) into a
// toolkit session and sums up what came out: header fields, faces with their attributes, facet
// counts, the enclosed volume and edge lengths. Header-only: include it only in test programs that
// link the application's document library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "api/rwtklInterface.h"
#include "document/vdModelFileReader.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace vdtest {

// One face of a .vd file as the program's reader made it.
struct ReadFace {
  int type = 0;
  int group = -1;
  int analysisFlag = -1;
  int convexity = -1;
  double radius = 0.0;
  int facets = 0;
  double area = 0.0;
  double maxEdge = 0.0;
  double centre[3] = {0, 0, 0};  // mean of the facet centroids
};

struct ReadModel {
  bool ok = false;
  std::string error;
  std::string cadName, cadVersion, unit;
  int mode = 0;
  double resolution = 0, step = 0, sag = 0;
  int bodies = 0;
  int facets = 0;
  double volume = 0.0;   // enclosed by the triangles as the file orients them (outward: positive)
  double maxEdge = 0.0;  // longest facet edge
  long long edges = 0;      // facet edges (each facet's three, shared ones twice)
  long long longEdges = 0;  // of them 1.25 steps or longer
  std::vector<ReadFace> faces;
};

// Reads the .vd file into a fresh session; ok is false (and error says why) when the reader refuses it.
inline ReadModel ReadVd(const std::string& path) {
  ReadModel out;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    out.error = "cannot open " + path;
    return out;
  }
  rwtklSession* sessionVar = nullptr;
  rwtklHandle session = rwtklCreateSession(&sessionVar);
  vdModelFileReader reader(file);
  try {
    out.ok = reader.ReadModel(session);
  } catch (int code) {
    out.error = "reader code " + std::to_string(code);
  }
  std::fclose(file);
  const vdModelHeader& h = reader.GetHeader();
  out.cadName = h.GetCadName();
  out.cadVersion = h.GetCadVersion();
  out.unit = h.GetUnit();
  out.mode = h.GetMode();
  out.resolution = h.GetResolution();
  out.step = h.GetStep();
  out.sag = h.GetSag();
  out.bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < out.bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      ReadFace rf;
      rf.type = face->GetSurfaceType();
      rf.group = face->GetSurfaceId();
      rf.analysisFlag = face->GetAnalysisFlag();
      rf.convexity = face->GetConvexity();
      rf.radius = face->GetRadius();
      rf.facets = face->GetFacetCount();
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        double p[3][3];
        for (int k = 0; k < 3; ++k) facet->GetVertices()[k]->GetPosition(p[k]);
        // Facets run against the file's triangles (their normal points into the material).
        const double* a = p[0];
        const double* bb = p[1];
        const double* c = p[2];
        const double cross[3] = {bb[1] * c[2] - bb[2] * c[1], bb[2] * c[0] - bb[0] * c[2], bb[0] * c[1] - bb[1] * c[0]};
        out.volume -= (a[0] * cross[0] + a[1] * cross[1] + a[2] * cross[2]) / 6.0;
        for (int k = 0; k < 3; ++k) {
          const double* u = p[k];
          const double* v = p[(k + 1) % 3];
          const double length =
              std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
          out.maxEdge = std::max(out.maxEdge, length);
          ++out.edges;
          if (length >= 1.25 * out.step) ++out.longEdges;
          rf.maxEdge = std::max(rf.maxEdge, length);
          rf.centre[k] += (p[0][k] + p[1][k] + p[2][k]) / 3.0;
        }
        rf.area += facet->GetArea();
        ++out.facets;
      }
      if (rf.facets > 0)
        for (double& c : rf.centre) c /= rf.facets;
      out.faces.push_back(rf);
    }
  }
  rwtklDestroySession(session);
  return out;
}

}  // namespace vdtest
