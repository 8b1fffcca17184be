// convImpExpData: scratch records of one conversion: the version field, the converted header,
// the thickness checker's record with its 2.0 region-list header, the section record, and the
// parsed pieces of a section face (whose 2.0 order differs from today's). Plain values.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kConv20HeaderSize = 264;
constexpr int kConvHeaderSize = 248;
constexpr int kConv20ThicknessRecord = 24;
constexpr int kConv20RegionListHeader = 56;
constexpr int kConv20RegionRecord = 448;
constexpr int kConv20RegionPoint = 12;
constexpr int kConv20SectionRecord = 44;
constexpr int kConv20VertexRecord = 32;
constexpr int kConv20FacetRecord = 40;
constexpr int kConvFaceRecord = 80;

struct convResultBlock {
  int32_t a = 0;  // loop id
  int32_t b = 0;  // closed flag
  int32_t count = 0;
  const unsigned char* records = nullptr;  // count records of the tool's 2.0 size, in the input
};

struct convSectionFace {
  convResultBlock outer;
  std::vector<convResultBlock> inner;
  std::vector<double> vertices;                   // SectionThickness: x, y, z per vertex
  std::vector<const unsigned char*> triangles;    // SectionThickness: 40-byte 2.0 facets
};

struct convImpExpData {
  unsigned char version[15] = {};
  unsigned char header[kConvHeaderSize] = {};
  unsigned char thicknessRecord[kConv20ThicknessRecord] = {};
  std::vector<unsigned char> regionListHeader;  // the 2.0 file's 56-byte header, owned
  unsigned char sectionRecord[kConv20SectionRecord] = {};
};
