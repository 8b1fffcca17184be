// Sec2DViewMatrix: the camera orientation that looks straight at a section plane.
//
// The view's x axis u, y axis v and viewing axis n (the plane normal) go into the rotation part
// of a 4 x 4 camera matrix (column-major, 16 doubles): elements 0, 1, 2 are u.x, v.x, n.x; 4, 5,
// 6 are u.y, v.y, n.y; 8, 9, 10 are u.z, v.z, n.z; the translation 12, 13, 14 becomes 0 and the
// other elements keep what the matrix held. v is the world z axis projected into the plane (the
// world y axis when the normal is along z), u = unit(v x n). No GL; any thread.
#pragma once

// False (the matrix unchanged) for a zero or non-finite normal; the normal is taken as its unit.
bool Sec2DLookAlongNormal(const double normal[3], double matrix[16]);
