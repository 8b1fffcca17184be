// vdCriticalRegionRecord: one region of the exchange file as bytes: the 456-byte region record
// followed by one 16-byte item record per item.
//
// Layout of the region record (little-endian, written and read field by field):
//   0 char[60] name, 60 int32 extreme item, 64 int32 face or section face, 68 int32 body,
//   72 float minimum, 76 char[15] status key, 91 char[261] comment, 352 six doubles box,
//   400 three doubles captured camera centre, 424 double captured half size, 432 double area,
//   440 int32 colour (COLORREF), 444 int32 item count, 448 float maximum,
//   452 int32 loop index (Section 2D; 0 for the other kinds).
// Item record: four int32 (item id or edge index, face or section face, body, loop or 0).
//
// The file layer carries the bytes as they stand; the regions fill and read them. Plain value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct vdCriticalRegionRecord {
  static constexpr std::size_t kSize = 456;
  static constexpr std::size_t kItemSize = 16;

  // Offsets of the region record's fields.
  enum Offset : std::size_t {
    kName = 0, kNameSize = 60,
    kExtremeItem = 60, kFace = 64, kBody = 68,
    kMinimum = 72,
    kStatus = 76, kStatusSize = 15,
    kComment = 91, kCommentSize = 261,
    kBox = 352, kCameraCentre = 400, kCameraHalfSize = 424, kArea = 432,
    kColor = 440, kItemCount = 444, kMaximum = 448, kLoop = 452,
  };

  std::array<uint8_t, kSize> bytes{};
  std::vector<std::array<uint8_t, kItemSize>> items;

  // The item count stored at offset 444 (as stored: may disagree with the items present).
  int32_t GetStoredItemCount() const;
  // The number of items an import may read: the stored count, bounded by the items present and
  // by 0 from below.
  std::size_t GetUsableItemCount() const;

  // The record, then the items present, as one byte run.
  std::vector<uint8_t> ToBytes() const;
  // Reads a region from the start of a byte run: the record and as many whole item records as
  // the stored count asks for and the bytes hold. False (out unchanged) when fewer than 456
  // bytes are present. *used receives the bytes taken.
  static bool FromBytes(const uint8_t* data, std::size_t size, vdCriticalRegionRecord* out,
                        std::size_t* used = nullptr);
};
