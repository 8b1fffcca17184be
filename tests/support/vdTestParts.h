// Closed parts of known wall thickness, built in code.
//
// Every fixture returns a Part (vdTestPart.h) whose bodies are closed, consistently oriented
// triangle shells: each edge is shared by exactly two triangles of its body, wound counter-clockwise
// seen from outside. `cell` is the target edge length of the tessellation (<= 0 picks a default
// that keeps every triangle well shaped, i.e. longest edge squared below 60 times the area, so the
// toolkit never flags a fixture facet as a sliver); a small cell makes a large part for benchmarks.
// Positions shared by two faces are computed by the same expression, so they are bit-identical.
// Surface ids count from 0 per part and are given to cylinder faces only (planes and spheres -1).
// The functions are pure: thread-safe, no state.
#pragma once

#include "vdTestPart.h"

namespace vdtest {

// Box from (0,0,0) to (lx,ly,lz), one plane face per side in the order -x, +x, -y, +y, -z, +z.
// Wall: lz between the two z faces (a ray from an x face crosses lx, from a y face ly).
Part MakeBox(double lx, double ly, double lz, double cell = 0.0);

// Plate length x width x thickness: MakeBox(length, width, thickness). Wall: thickness.
Part MakePlate(double length, double width, double thickness, double cell = 0.0);

// Cube of the given edge from the origin. Wall: edge, across every pair of opposite faces.
Part MakeCube(double edge, double cell = 0.0);

// Rod along +z from z = 0 to length: a prism over a regular `sides`-gon with its corners on the
// circle of `radius` (first corner on +x). Faces: the mantle as two cylinder faces (same surface id
// 0, radius, axis (0,0,1), origin (0,0,0), convexity 0), then the end caps z = 0 and z = length.
// Wall: for an even number of sides the distance across flats, 2 * radius * cos(pi / sides)
// (for odd ones a flat faces a corner and the mantle's rayWall is -1); axially `length`.
// Cap triangles near the centre get thin when sides * lateral divisions exceed about 150.
Part MakeRod(double radius, double length, int sides, double cell = 0.0);

// Tube along +z: outer and inner prisms over aligned regular `sides`-gons (corners at the same
// angles on the circles outerRadius and innerRadius). Faces: outer mantle (two faces, surface
// id 0, radius outerRadius, convexity 0), inner mantle (two faces, surface id 1, radius
// innerRadius, convexity 1), end annuli z = 0 and z = length.
// Wall: (outerRadius - innerRadius) * cos(pi / sides) between the mantles, exactly: the flats
// of the two polygons are parallel. Rays fired along a facet normal (Face::rayWall) cross it from
// the inner mantle always; from the outer mantle only while every triangle centroid faces the
// inner flat, innerRadius >= outerRadius * (1 - 2 / (3 d)) with d lateral divisions per flat
// (d = 1 by default: innerRadius >= outerRadius / 3), else the outer rayWall is -1. The annuli
// cross `length`.
Part MakeTube(double innerRadius, double outerRadius, double length, int sides, double cell = 0.0);

// Spherical shell about the origin: two spheres tessellated as cubes of `subdivision` x
// `subdivision` quads per side projected onto the radius (outer one outward, inner one facing the
// centre), six type-0 faces each (outer first). 12 * subdivision^2 triangles per sphere.
// Wall: outerRadius - innerRadius, within wallTolerance (the sum of both spheres' chord heights).
Part MakeSphericalShell(double innerRadius, double outerRadius, int subdivision);

// Two plates length x width x thickness, body 0 from z = 0 to thickness, body 1 from
// thickness + gap to 2 * thickness + gap. Wall: thickness; gap: the distance between the facing
// faces (+z face of body 0, -z face of body 1).
Part MakeParallelPlates(double length, double width, double thickness, double gap, double cell = 0.0);

// Step plate: one body of two steps along x, each stepLength long, width wide: from x = 0 to
// stepLength it is thinWall thick, from stepLength to 2 * stepLength thickWall (both on z = 0).
// Faces: bottom z = 0, thin top z = thinWall, riser x = stepLength (facing -x), thick top z = thickWall, end
// x = 0, end x = 2 * stepLength, sides y = 0 and y = width (L-shaped). Wall: thinWall under the thin
// top, thickWall under the thick top (`wall` holds thinWall).
Part MakeStepPlate(double stepLength = 20.0, double width = 20.0, double thinWall = 2.0,
                   double thickWall = 5.0, double cell = 0.0);

// Ribbed bracket of boxes, one box per body: a base plate 200 x 100 x 6, a back wall 200 x 6 x 80
// standing on it along y = 0, and `ribs` ribs 4 thick (x) reaching 54 along y and z from the wall
// and the base. Walls: 6 (base, back wall), 4 (ribs); `wall` holds 6.
Part MakeRibbedBracket(int ribs = 5, double cell = 0.0);

// Moves every point of the part (and the cylinder origins) by (dx, dy, dz).
void Translate(Part& part, double dx, double dy, double dz);

// Scales every length of the part by factor > 0 (points, cylinder origins and radii, wall, gap).
void Scale(Part& part, double factor);

// Rotates the part about the origin by the rotation matrix m (rows), points, axes and origins.
void Rotate(Part& part, const double m[3][3]);

// Number of triangles of every face of every body.
long long TriangleCount(const Part& part);

}  // namespace vdtest
