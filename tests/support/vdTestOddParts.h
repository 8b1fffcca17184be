// Odd but valid meshes that hostile or careless exporters produce, for the tests and benchmarks
// that make sure they cost linear time: a fan of many triangles round one point, a body made
// almost wholly of slivers, and many copies of one triangle. Unlike the fixtures of
// vdTestParts.h these break the "well shaped" promise on purpose (the toolkit flags most of
// their facets as slivers). Pure functions; thread-safe.
#pragma once

#include "vdTestPart.h"

namespace vdtest {

// A coin of `sectors` sectors (at least 3) and the given radius, from z = 0 to z = thickness.
// Faces: top disc (z = thickness), bottom disc (z = 0), each a fan of `sectors` triangles round
// its centre point, then the mantle of 2 * sectors triangles joining the two rims. Closed,
// 4 * sectors triangles; the two centre points belong to `sectors` triangles each. Above about
// 190 sectors the disc triangles are slivers. Wall: thickness (`wall`); across the mantle, for an
// even number of sectors, 2 * radius * cos(pi / sectors) (the mantle face's rayWall).
Part MakeFanCoin(int sectors, double radius = 50.0, double thickness = 4.0);

// A plate length x width x thickness whose four long faces are strips of `strips` slivers each
// way: every face is cut across its length into `strips` rectangles of two triangles, so each
// triangle is length / strips wide and as long as the face is wide. Faces: -y, +y, -z, +z
// (strips), then the two ends -x and +x (two triangles each). Closed, 8 * strips + 4 triangles;
// no point belongs to more than six of them. Wall: thickness between the z faces.
Part MakeSliverPlate(int strips, double length = 100.0, double width = 100.0, double thickness = 4.0);

// One face holding `copies` copies of the triangle (0,0,0), (1,0,0), (0,1,0): three points, every
// triangle on them. Not closed.
Part MakeDuplicateTriangles(int copies);

}  // namespace vdtest
