/*
 * Converts a region between its fixed record plus item array and one continuous byte run, copying
 * the bytes unchanged. The stored item count is limited by what is present before it governs a
 * read. ToBytes writes the items present without updating that count, so whoever fills the record
 * must set it.
 */
#include "regions/vdCriticalRegionRecord.h"

#include <algorithm>
#include <cstring>

#include "regions/vdRegionBytes.h"

int32_t vdCriticalRegionRecord::GetStoredItemCount() const { return vdRegionBytes::GetInt32(bytes.data(), kItemCount); }

std::size_t vdCriticalRegionRecord::GetUsableItemCount() const {
  const int32_t stored = GetStoredItemCount();
  // Must precede the cast: -1 would become a huge unsigned number and let all items through.
  if (stored <= 0) return 0;
  return std::min(static_cast<std::size_t>(stored), items.size());
}

std::vector<uint8_t> vdCriticalRegionRecord::ToBytes() const {
  std::vector<uint8_t> out(kSize + items.size() * kItemSize);
  std::memcpy(out.data(), bytes.data(), kSize);
  for (std::size_t i = 0; i < items.size(); ++i) std::memcpy(out.data() + kSize + i * kItemSize, items[i].data(), kItemSize);
  return out;
}

bool vdCriticalRegionRecord::FromBytes(const uint8_t* data, std::size_t size, vdCriticalRegionRecord* out,
                                       std::size_t* used) {
  if (!data || !out || size < kSize) return false;
  vdCriticalRegionRecord r;
  std::memcpy(r.bytes.data(), data, kSize);
  const int32_t stored = r.GetStoredItemCount();
  // Whole items only: 500 bytes leave 44 after the record, hence 2 items. With a stored count of
  // 5, 2 are read and *used is 488.
  const std::size_t present = (size - kSize) / kItemSize;
  const std::size_t count = stored <= 0 ? 0 : std::min(static_cast<std::size_t>(stored), present);
  r.items.resize(count);
  for (std::size_t i = 0; i < count; ++i) std::memcpy(r.items[i].data(), data + kSize + i * kItemSize, kItemSize);
  *out = std::move(r);
  if (used) *used = kSize + count * kItemSize;
  return true;
}
