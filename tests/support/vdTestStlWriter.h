// Writer of binary STL files from a Body (or from every body of a Part, which a reader then sees
// as one body): 80-byte header text, uint32 triangle count, then per triangle a 50-byte record of
// the outward unit normal and the three corners (float32 each, in the Part's counter-clockwise
// order) and a zero uint16 attribute. Little-endian, field by field. Stateless; thread-safe.
#pragma once

#include <string>

#include "vdTestByteSink.h"
#include "vdTestPart.h"

namespace vdtest {

inline constexpr std::size_t kStlHeaderSize = 80;
inline constexpr std::size_t kStlRecordSize = 50;
// The default header text; it does not begin with "solid", which readers take for the text form.
inline constexpr const char* kStlDefaultHeader = "Vandrel test part (binary STL)";

void EncodeStl(const Part& part, ByteSink& sink, const std::string& headerText = kStlDefaultHeader);
std::string StlBytes(const Part& part, const std::string& headerText = kStlDefaultHeader);
std::string StlBytes(const Body& body, const std::string& headerText = kStlDefaultHeader);

// Through a temporary file in the same folder, renamed when complete; false and error on failure.
bool WriteStlFile(const Part& part, const std::string& path, std::string* error = nullptr,
                  const std::string& headerText = kStlDefaultHeader);
bool WriteStlFile(const Body& body, const std::string& path, std::string* error = nullptr,
                  const std::string& headerText = kStlDefaultHeader);

}  // namespace vdtest
