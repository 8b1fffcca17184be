// convWriter20To21: one conversion of a version-2.0 exchange file into today's layout.
//
// The 2.0 file, little-endian ("tag" = a 15-byte field whose content is not looked at):
//   int64 mesh offset, version (15), marker (15), 264-byte header, the analysis block, and at the
//   mesh offset the mesh section, then a 15-byte end marker.
// Today's layout is the toolkit's exported-results file; the version text stays "2.0", the
// section tools' blocks come as part B then part A with no region list, and facets are 64 bytes
// (index triple, value, hit ids, the value again as third value and the centroid as ray origin).
// The input is read from memory with every count checked against the bytes left and every
// vertex index against its vertex count; the output is built in memory. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convImpExpData.h"

class convWriter20To21 {
public:
  convWriter20To21(const unsigned char* input, size_t size) : m_in(input), m_size(size) {}

  // 0 converted into *output; 3 when the input is not a complete version-2.0 exchange file.
  int Run(std::vector<unsigned char>* output);

private:
  // ---- input ----
  bool Take(size_t count, const unsigned char** bytes);
  bool Skip(size_t count) {
    const unsigned char* p;
    return Take(count, &p);
  }
  bool Int(int32_t* value);
  bool Double(double* value);
  bool Tag() { return Skip(15); }
  bool TagInt(int32_t* value) { return Tag() && Int(value); }
  // A count of records of at least recordSize bytes each that can still follow.
  bool Count(int32_t count, size_t recordSize);

  // ---- output ----
  void PutInt(int32_t value);
  void PutDouble(double value);
  void PutBytes(const void* bytes, size_t count);
  void PutZeros(size_t count) { m_out->insert(m_out->end(), count, 0); }

  bool ConvertHeader();
  bool ConvertThicknessBlock();
  bool ConvertSectionBlock();
  void WriteRecordSizes();
  bool ConvertSections();
  bool ConvertBody();
  bool ConvertFaces(int32_t faceCount, const std::vector<double>& vertices);
  bool ConvertResults(int32_t sectionFaceCount);
  bool ReadResultBlock(convResultBlock* block);
  void WriteFacet(const unsigned char* facet40, const std::vector<double>* vertices);

  const unsigned char* m_in;
  size_t m_size;
  size_t m_pos = 0;
  std::vector<unsigned char>* m_out = nullptr;
  convImpExpData m_data;
  int m_kind = 0;  // 0 ThicknessChecker, 1 Section2D, 2 SectionThickness
};
