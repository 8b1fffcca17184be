// rwmshTriangulation3d: the triangle set handed to the mesh refiner and returned by it.
//
// A plain record with no operations of its own: points are x, y, z triples of doubles (model
// units), triangles are triples of indices into the points of the same record. The caller owns
// an input record and its arrays. An output record made by the refiner, and both of its arrays,
// belong to the caller after the call; free them with rwmshDeleteTriangulation (the arrays are
// new[] arrays, the record a plain new).
#pragma once

struct rwmshTriangulation3d {
  double* points = nullptr;  // 3 * pointCount doubles
  int pointCount = 0;
  int* triangles = nullptr;  // 3 * triangleCount point indices
  int triangleCount = 0;
};

// Deletes a record the refiner made, with its two arrays; null is accepted.
void rwmshDeleteTriangulation(rwmshTriangulation3d* record);
