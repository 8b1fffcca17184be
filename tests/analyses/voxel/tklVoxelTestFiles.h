// Input files of the voxel comparator's tests, written as the toolkit writes them
// (rwtklWriteXmlFile for triangles with a value each, rwtklWriteStlFile for plain STL).
#pragma once

#include <string>
#include <vector>

#include "vdTestPart.h"

namespace tkltest {

// A triangle with its value, corners as the file stores them.
struct ValuedTriangle {
  vdtest::Point a, b, c;
  double value;
};

// Every triangle of the part with the same value, as an ".xml" triangle file. True when written.
bool WriteValuedPart(const vdtest::Part& part, double value, const std::string& path);
// The part as an ASCII STL (no values).
bool WriteStlPart(const vdtest::Part& part, const std::string& path);
// Loose triangles with their own values, as an ".xml" triangle file.
bool WriteTriangles(const std::vector<ValuedTriangle>& triangles, const std::string& path);
// The triangles of the part with their values (one per triangle in the part's order, faces first
// to last), as an ".xml" file.
bool WritePartWithValues(const vdtest::Part& part, const std::vector<double>& values, const std::string& path);

}  // namespace tkltest
