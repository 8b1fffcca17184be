/*
 * Walks bodies, faces and facets and hands each usable facet to a sink as three corners, a value
 * and a no-colour bit. For a new mesh the sink is the builder; for a refresh it is a collector
 * that gathers the values and the geometry key, which the mesh then checks against its record.
 * Both go through FeedBody, so skipped items and triangle order are the same in each, and the key
 * can match.
 */
#include "display/vdDisplayMeshFeed.h"

#include "display/vdDisplayMesh.h"
#include "display/vdDisplayMeshBuilder.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
enum class Road { Session, Loader };

// The values of a feed and the key of its geometry, for a mesh that already has that geometry.
struct ValueCollector {
  vdDisplayGeometryKey key;
  std::vector<float> values;
  std::vector<uint8_t> noColour;
  void NextFace() { key.NextFace(); }
  void AddTriangle(const vdDisplayVertex& c0, const vdDisplayVertex& c1, const vdDisplayVertex& c2, float value,
                   bool grey) {
    key.AddTriangle(c0, c1, c2);
    values.push_back(value);
    noColour.push_back(grey ? 1 : 0);
  }
};

// Sink: the builder, or a ValueCollector (the same calls in the same order).
template <typename Sink>
void FeedBody(rwtklLibBody* body, Sink& builder, Road road) {
  if (!body) return;
  const int faces = body->GetFaceCount();
  for (int f = 0; f < faces; ++f) {
    rwtklLibFace* face = body->GetFace(f);
    // A null face is skipped before NextFace, so it neither takes a face number nor enters the
    // key.
    if (!face) continue;
    builder.NextFace();
    const int facets = face->GetFacetCount();
    for (int t = 0; t < facets; ++t) {
      rwtklLibFacet* facet = face->GetFacet(t);
      if (!facet) continue;
      rwtklLibVertex* const* vertices = facet->GetVertices();
      if (!vertices || !vertices[0] || !vertices[1] || !vertices[2]) continue;
      double n[3] = {0, 0, 0};
      facet->GetNormal(n);
      float normal[3] = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
      // The builder compares dot products with the crease cosine, which needs unit length: (0, 0,
      // 2) becomes (0, 0, 1). A zero normal stays zero rather than being divided.
      const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
      if (length > 0.0f)
        for (float& c : normal) c /= length;
      vdDisplayVertex corners[3];
      for (int i = 0; i < 3; ++i) {
        double p[3] = {0, 0, 0};
        vertices[i]->GetPosition(p);
        const float position[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        // All three corners start with the facet normal; smoothing across facets happens in the
        // builder.
        corners[i].SetNormalAndPosition(normal, position);
      }
      const bool session = road == Road::Session;
      const float value = static_cast<float>(session ? facet->GetDisplayValue() : facet->GetValue());
      const bool noColour = facet->IsDone() != 0 || (session && facet->GetFlagC() != 0);
      builder.AddTriangle(corners[0], corners[1], corners[2], value, noColour);
    }
  }
}
}  // namespace

std::unique_ptr<vdDisplayMesh> vdBuildSessionDisplayMesh(rwtklHandle session, vdDisplayMeshBuilder& builder) {
  builder.Reset();
  // A null session feeds no bodies, so the result is a mesh with one empty chunk.
  const int bodies = session ? rwtklGetBodyCount(session) : 0;
  for (int b = 0; b < bodies; ++b) FeedBody(rwtklGetBody(session, b), builder, Road::Session);
  return builder.Finish();
}

bool vdRefreshSessionDisplayMesh(rwtklHandle session, vdDisplayMesh& mesh) {
  ValueCollector collector;
  const int count = mesh.GetRecord().triangleCount;
  // The record's triangle count only sizes the arrays here; whether the geometry matches is
  // decided in RefreshValues.
  collector.values.reserve(static_cast<size_t>(count));
  collector.noColour.reserve(static_cast<size_t>(count));
  const int bodies = session ? rwtklGetBodyCount(session) : 0;
  for (int b = 0; b < bodies; ++b) FeedBody(rwtklGetBody(session, b), collector, Road::Session);
  return mesh.RefreshValues(collector.key.Get(), collector.values, collector.noColour);
}

std::unique_ptr<vdDisplayMesh> vdBuildBodiesDisplayMesh(const std::vector<rwtklLibBody*>& bodies,
                                                        vdDisplayMeshBuilder& builder) {
  builder.Reset();
  for (rwtklLibBody* body : bodies) FeedBody(body, builder, Road::Loader);
  return builder.Finish();
}
