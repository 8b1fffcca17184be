// Plain data of a test part: bodies of faces, each face a point list, triangles indexing it and
// the surface record a CAD tessellator writes with the face.
//
// A Part is what the fixtures of vdTestParts.h build and what the .vd / STL writers and the toolkit
// filler consume. Lengths are in model units (the writers put "mm" in the header unless told
// otherwise). Triangles are wound counter-clockwise seen from outside the material, as a CAD
// tessellator writes them; the toolkit reverses them when it makes facets. Everything is owned by
// value; no object here is shared between threads by the support code.
#pragma once

#include <string>
#include <vector>

namespace vdtest {

struct Point {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Triangle {
  int a = 0;
  int b = 0;
  int c = 0;
};

// The 80-byte surface record of a face, field by field. The defaults are those of a plane face:
// every double -1.0, type 1, no surface id, analysed, convexity not classified.
struct SurfaceRecord {
  double axis[3] = {-1.0, -1.0, -1.0};    // cylinder/torus axis direction (any length)
  double origin[3] = {-1.0, -1.0, -1.0};  // a point on the axis
  double radius = -1.0;                   // cylinder radius; torus tube radius
  double secondRadius = -1.0;             // -1.0 marks a cylinder
  int type = 1;                           // 1 plane, 2 cylinder or torus, 0 any other surface
  int surfaceId = -1;                     // shared by the faces cut from one CAD surface; -1 none
  int analysisFlag = 1;                   // 1: the face is to be analysed
  int convexity = -1;                     // cylinder/torus: 0 material on the axis side (outer
                                          // mantle), 1 axis outside the material (bore); -1 not set
};

struct Face {
  std::vector<Point> points;
  std::vector<Triangle> triangles;
  SurfaceRecord surface;
  // The thickness a ray crosses when fired from the centroid of any triangle of this face along
  // its inward normal to the first wall it meets; -1 where it differs across the face. For a
  // curved wall it holds within the part's wallTolerance.
  double rayWall = -1.0;
};

struct Body {
  std::vector<Face> faces;
};

// A part with the exact answer its fixture documents: `wall` is the wall thickness between the
// part's main opposite faces (the one the fixture's comment names), `wallTolerance` the largest
// deviation a facet of those faces may show from it because the tessellation is only a chord
// approximation (0 for flat walls), `gap` the distance between bodies where the fixture has one.
struct Part {
  std::string name;
  std::vector<Body> bodies;
  double wall = 0.0;
  double wallTolerance = 0.0;
  double gap = 0.0;
};

}  // namespace vdtest
