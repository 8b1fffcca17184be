/*
 * Measures one facet against the search grid and stores the outcome on the facet as a value and,
 * depending on the operation and the params, a hit facet and a ray record. Ray firing takes its
 * directions from the virtual BuildRays and keeps the nearest accepted hit; the sphere thickness
 * uses that ray's length to bound its sphere. The value already on the facet is also an input: the
 * sphere and section searches take 1e-5 or more as a first guess, so they read it before anything
 * overwrites it. Afterwards -2 stands for no wall, and 0 for a thickness under the minimum or a
 * clearance sphere that fits.
 */
#include "compute/rwtklOperation.h"

#include <cmath>

#include "grids/rwtklGrid.h"
#include "grids/rwtklUniformGrid.h"
#include "mesh/rwtkl3DEdge.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"

namespace {

constexpr double kNone = 1e9;  // the ray record's mark for an unused point or direction

void SetTriple(double* out, const double* v) {
  out[0] = v[0];
  out[1] = v[1];
  out[2] = v[2];
}

void SetNone(double* out) { out[0] = out[1] = out[2] = kNone; }

rwtklLibBody* BodyOf(rwtklLibFacet* facet) {
  rwtklLibFace* face = facet ? facet->GetFace() : nullptr;
  return face ? face->GetBody() : nullptr;
}

// A new ray record with the fields every operation fills the same way.
rwtklFacetRayRecord* NewRecord(rwtklLibFacet* facet) {
  // The length is not filled here, so each caller sets it. A rayIndex of -1 stays for spheres and
  // section distances; ray firing replaces it with the index of the winning ray.
  rwtklFacetRayRecord* record = new rwtklFacetRayRecord();
  rwtklLibFace* face = facet->GetFace();
  record->faceId = face ? face->GetId() : -1;
  record->facetId = facet->GetId();
  record->rayIndex = -1;
  record->reserved = -1;
  record->angle = -1.0;
  SetNone(record->start);
  SetNone(record->end);
  SetNone(record->centre);
  SetNone(record->direction);
  facet->GetNormal(record->normal);
  SetNone(record->secondDirection);
  return record;
}

// The record of a sphere of radius r touching the facet at its ray origin.
void RecordSphere(rwtklLibFacet* facet, double r) {
  rwtklFacetRayRecord* record = NewRecord(facet);
  record->length = 2.0 * r;
  // The start is the centroid even when the ray origin has been moved to a vertex, as the
  // concave-corner pass does; the centre below follows the ray origin.
  facet->GetCentroid(record->start);
  double origin[3];
  double n[3];
  facet->GetRayOrigin(origin);
  facet->GetNormal(n);
  for (int a = 0; a < 3; ++a) record->centre[a] = origin[a] + r * n[a];
  facet->SetRayRecord(record);
}

}  // namespace

void rwtklOperation::GetRayOrigin(rwtklLibFacet* facet, double* out) { facet->GetRayOrigin(out); }

int rwtklOperation::ResetFacet(rwtklOperationParams*, rwtklGrid*, rwtklLibFacet* facet) {
  facet->SetRayRecord(nullptr);
  return 0;
}

int rwtklOperation::ComputeSection(rwtklOperationParams*, rwtklGrid*, rwtklLibFacet*) { return 0; }

int rwtklRayFiring::AcceptHit(rwtklLibFacet* facet, rwtklLibFacet* hit, rwtklOperationParams* params) {
  double n[3];
  double m[3];
  facet->GetNormal(n);
  hit->GetNormal(m);
  // Walls that face each other squarely have a dot product of -1. With a maximum angle of 60 the
  // limit is -0.50001, so a product of -0.8 passes, while 0 (a perpendicular wall) and exactly
  // -0.5 fail.
  const double limit = -std::cos(params->m_maxAngle * M_PI / 180.0) - 1e-5;
  return rwtklDot(n, m) < limit ? 1 : 0;
}

int rwtklRayFiring::Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) {
  ResetFacet(params, grid, facet);
  rwtklRayDirections directions;
  BuildRays(facet, &directions);
  double origin[3];
  GetRayOrigin(facet, origin);
  if (directions.m_count == 0) {
    facet->SetValue(-2.0);
    facet->SetHitFacet(nullptr);
    return 0;
  }

  // Squared distance, like d2, so no root is needed until a winner is known. A hit counts only
  // below 1e9, which is a distance of about 31623 units.
  double best = 1e9;
  rwtklLibFacet* bestHit = nullptr;
  int bestIndex = -1;
  // A later ray counts only when it hits nearer than the best so far, so on the uniform grid its
  // walk stops where that best hit lies (the same answer as the full walk).
  rwtklUniformGrid* uniform = grid->GetType() == 0 ? static_cast<rwtklUniformGrid*>(grid) : nullptr;
  for (int i = 0; i < directions.m_count; ++i) {
    double d2 = 1e9;
    rwtklLibFacet* hit = uniform && bestHit
                             ? uniform->FirstHitBelow(origin, directions.m_dir[i].Data(), best, &d2, facet)
                             : grid->FirstHit(origin, directions.m_dir[i].Data(), params, &d2, facet);
    // The strict comparison keeps the earlier ray on a tie. A hit refused here or by AcceptHit
    // leaves best unchanged, so it cannot hide a farther wall that a later ray finds.
    if (!hit || !(d2 < best)) continue;
    // The normal ray is taken as it is; the tilted ones only against a wall facing back.
    if (i != 0 && !AcceptHit(facet, hit, params)) continue;
    best = d2;
    bestHit = hit;
    bestIndex = i;
  }

  if (!bestHit) {
    // No opposite wall: no value and no hit facet (a stale hit of an earlier run would
    // otherwise feed the hit classification).
    facet->SetValue(-2.0);
    facet->SetHitFacet(nullptr);
    return 0;
  }
  const double value = std::sqrt(best);
  facet->SetValue(value);
  facet->SetHitFacet(bestHit);
  if (params->m_recordRays) {
    rwtklFacetRayRecord* record = NewRecord(facet);
    const double* dir = directions.m_dir[bestIndex].Data();
    record->rayIndex = bestIndex;
    record->length = value;
    double normal[3];
    double hitNormal[3];
    facet->GetNormal(normal);
    bestHit->GetNormal(hitNormal);
    // Zero when the two walls are parallel and face each other: their normals are then 180 degrees
    // apart.
    record->angle = 180.0 - rwtklAngleDegrees(normal, hitNormal);
    SetTriple(record->start, origin);
    for (int a = 0; a < 3; ++a) record->end[a] = origin[a] + value * dir[a];
    SetTriple(record->direction, dir);
    if (directions.m_count >= 2) SetTriple(record->secondDirection, directions.m_dir[1].Data());
    facet->SetRayRecord(record);
  }
  return 0;
}

void rwtkl1RayThickness::BuildRays(rwtklLibFacet* facet, rwtklRayDirections* directions) {
  directions->Clear();
  double n[3];
  facet->GetNormal(n);
  directions->Add(rwtklVector(n));
}

void rwtkl5RayThickness::BuildRays(rwtklLibFacet* facet, rwtklRayDirections* directions) {
  directions->Clear();
  double n[3];
  facet->GetNormal(n);
  const rwtklVector normal(n);
  // The normal must be added first, because Compute exempts index 0 from the AcceptHit test.
  directions->Add(normal);

  auto nearUnit = [](double c) {
    const double a = std::fabs(c);
    return a > 0.99999 && a < 1.00001;
  };
  rwtklVector u;
  rwtklVector v;
  // Normals along an axis get fixed side directions. The general formula would divide by zero for
  // a normal such as (1, 0, 0), where both other components vanish.
  if (nearUnit(n[0])) {
    u.Set(0.0, 1.0, 0.0);
    v.Set(0.0, 0.0, 1.0);
  } else if (nearUnit(n[1])) {
    u.Set(1.0, 0.0, 0.0);
    v.Set(0.0, 0.0, 1.0);
  } else if (nearUnit(n[2])) {
    u.Set(1.0, 0.0, 0.0);
    v.Set(0.0, 1.0, 0.0);
  } else {
    // Picks a divisor that is not near zero and makes u perpendicular to the normal. For (0.6,
    // 0.8, 0) u is (1, -0.75, 0), normalized to (0.8, -0.6, 0), and the product with the normal is
    // 0.48 - 0.48 = 0.
    if (std::fabs(n[2]) < 1e-5)
      u.Set(1.0, -n[0] / n[1], 0.0);
    else
      u.Set(1.0, 0.0, -n[0] / n[2]);
    rwtklNormalize(u.Data());
    double w[3];
    if (rwtklUnitCross(u.Data(), n, w))
      v.Set(w[0], w[1], w[2]);
  }
  // Adding a unit vector perpendicular to the unit normal gives the 45 degree tilt and a length of
  // about 1.414, hence the normalizing below. The first entry becomes direction 1, which ray
  // records store as secondDirection.
  const rwtklVector tilted[4] = {normal + u, normal + v, normal - u, normal - v};
  for (const rwtklVector& t : tilted) {
    rwtklVector d = t;
    rwtklNormalize(d.Data());
    directions->Add(d);
  }
}

int rwtklSphereThickness::Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) {
  const double minimum = params->m_minThickness + 1e-5;
  double origin[3];
  double n[3];
  GetRayOrigin(facet, origin);
  facet->GetNormal(n);

  auto sphereFrom = [&](double length) {
    double end[3];
    for (int a = 0; a < 3; ++a) end[a] = origin[a] + length * n[a];
    return grid->LargestFreeSegment(params, facet, origin, end);
  };
  auto setFromRadius = [&](double r) {
    // The value is the diameter, not the radius. With a minimum thickness of 2, a radius of 1.5
    // gives 3, while a radius of 1 gives 0 because 2 is below 2.00001.
    facet->SetValue(minimum > 2.0 * r ? 0.0 : 2.0 * r);
    if (params->m_recordRays) RecordSphere(facet, r);
  };

  // A neighbour's value is a good first guess for the sphere's size.
  const double preset = facet->GetValue();
  if (preset >= 1e-5) {
    const double r = sphereFrom(preset);
    // A result of -1.0 rejects the guess, and the search starts again from a ray of its own.
    if (r != -1.0) {
      setFromRadius(r);
      return 0;
    }
  }

  // This overwrites the facet's value and hit facet, so the preset had to be read before it.
  rwtkl1RayThickness::Compute(params, grid, facet);
  // Drops the ray's record but keeps its value, which is read next. The early returns below
  // therefore leave no record, and a later one describes the sphere.
  ResetFacet(params, grid, facet);
  const double ray = facet->GetValue();
  if (ray < 1e-5) return 0;  // no wall (-2) or contact: the ray's answer stands
  // A sphere touching at the origin cannot be wider than the free length along the normal, so a
  // ray under the minimum settles the result without a sphere search.
  if (ray < minimum) {
    facet->SetValue(0.0);
    return 0;
  }
  setFromRadius(sphereFrom(ray));
  return 0;
}

int rwtklSphereClearance::Compute(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) {
  const double diameter = params->m_sphereDiameter;
  // Without a usable diameter the facet keeps its previous value.
  if (diameter < 1e-5) return 0;
  double origin[3];
  double n[3];
  GetRayOrigin(facet, origin);
  facet->GetNormal(n);
  const double r = diameter / 2.0;
  double centre[3];
  // The centre lies against the normal, on the opposite side from the thickness sphere, which
  // grows along it.
  for (int a = 0; a < 3; ++a) centre[a] = origin[a] - r * n[a];
  if (grid->IsSphereEmpty(facet, origin, centre, r)) {
    facet->SetValue(0.0);
  } else {
    facet->SetValue(diameter);
    if (params->m_recordRays) RecordSphere(facet, r);
  }
  return 0;
}

// Section distances start at the centroid, so moving the facet's ray origin does not affect them.
void rwtklSectionThickness::GetRayOrigin(rwtklLibFacet* facet, double* out) { facet->GetCentroid(out); }

int rwtklSectionThickness::BoxSearch(rwtklOperationParams* params, rwtklGrid* grid,
                                     rwtklLibFacet* facet, double* radius) {
  const double minimum = params->m_minThickness + 1e-5;
  rwtklLibBody* body = BodyOf(facet);
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (body) body->GetBox(box);
  // Half the diagonal of the body's box is the starting radius: sides of 2, 3 and 6 give 7 / 2 =
  // 3.5. Without a body the box stays zero, and so does the radius.
  double r = 0.5 * std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                             (box[5] - box[2]) * (box[5] - box[2]));
  ResetFacet(params, grid, facet);
  if (r < minimum) {
    facet->SetValue(0.0);
    *radius = r;
    return 0;
  }
  double origin[3];
  GetRayOrigin(facet, origin);
  rwtklLibFacet* hit = nullptr;
  // The radius goes in as the search limit and is read back as the distance. A failed search
  // clears the hit facet, so none from an earlier run remains.
  if (!grid->NearestFacetWithin(origin, &r, &hit, params->m_minThickness)) hit = nullptr;
  facet->SetHitFacet(hit);
  facet->SetValue(r < minimum ? 0.0 : r);
  if (params->m_recordRays) {
    rwtklFacetRayRecord* record = NewRecord(facet);
    record->length = r;
    SetTriple(record->start, origin);
    SetTriple(record->centre, origin);
    facet->SetRayRecord(record);
  }
  *radius = r;
  return 0;
}

int rwtklSectionThickness::ComputeSection(rwtklOperationParams* params, rwtklGrid* grid, rwtklLibFacet* facet) {
  const double minimum = params->m_minThickness + 1e-5;
  const double preset = facet->GetValue();
  double r = 0.0;
  // Values such as 0 and -2 give no usable bound, so the search starts from the body's box
  // instead.
  if (preset < 1e-5) return BoxSearch(params, grid, facet, &r);

  // A neighbour's value bounds the search: the nearest wall lies within twice that distance.
  r = 2.0 * preset;
  double origin[3];
  GetRayOrigin(facet, origin);
  rwtklLibFacet* hit = nullptr;
  if (grid->NearestFacetWithin(origin, &r, &hit, params->m_minThickness)) {
    facet->SetHitFacet(hit);
    facet->SetValue(r);
    if (params->m_recordRays) {
      rwtklFacetRayRecord* record = NewRecord(facet);
      record->length = r;
      SetTriple(record->start, origin);
      SetTriple(record->centre, origin);
      facet->SetRayRecord(record);
    }
  } else {
    double boxRadius = 0.0;
    BoxSearch(params, grid, facet, &boxRadius);
    r = 2.0 * preset;
  }
  if (minimum > 2.0 * r) facet->SetValue(0.0);
  return 0;
}
