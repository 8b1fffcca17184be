// Reader of .vd files into a Part, for benchmarks that load a generated file and for tests that
// read back what the writer made. It checks every count and index against the bytes that are
// really there before using it, so a truncated or corrupt file gives false and a message, never a
// read past the data. Vertices come back as the file's float32 values widened to double.
// Stateless functions; thread-safe.
#pragma once

#include <string>

#include "vdTestPart.h"
#include "vdTestVdWriter.h"

namespace vdtest {

// Bodies of every part of the file become the Part's bodies, in file order.
bool DecodeVdBytes(const std::string& bytes, Part* part, VdHeader* header, std::string* error);
bool ReadVdFile(const std::string& path, Part* part, VdHeader* header, std::string* error);

}  // namespace vdtest
