// rwtklFacetRayRecord: the recorded ray of a per-facet operation, kept by its facet.
//
// The operations fill it when the record-rays switch is set; the facet owns the record and frees
// it on reset, replacement or destruction. Lengths and points in model units; 1e9 marks an
// unused point. Plain data, no ownership; not thread-safe.
#pragma once

struct rwtklFacetRayRecord {
  int faceId = -1;       // id of the facet's face
  int facetId = -1;      // the facet's id
  int rayIndex = -1;     // index of the accepted ray; -1 for the sphere and section operations
  int reserved = -1;
  double length = 0.0;   // the facet's new value, a sphere's diameter or a section distance
  double angle = -1.0;   // 180 - angle between the facet's and the hit facet's normals; -1 none
  double start[3] = {0.0, 0.0, 0.0};
  double end[3] = {1e9, 1e9, 1e9};
  double centre[3] = {1e9, 1e9, 1e9};
  double direction[3] = {1e9, 1e9, 1e9};        // the accepted ray's unit direction
  double normal[3] = {1e9, 1e9, 1e9};           // the facet's normal
  double secondDirection[3] = {1e9, 1e9, 1e9};  // the second ray's direction (five rays)
};
