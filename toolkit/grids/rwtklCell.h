// rwtklCell: one cubic cell of a uniform or two-level search grid and the facets filed in it.
//
// The cell knows its indices (i, j, k) in its grid; its box follows from the grid's origin and
// cell size. A cell given facets one by one (Add) keeps them in a list made when the first facet
// arrives (capacity 10, growth step 5). The uniform grid instead files its cells' facets in one
// packed block of facet numbers (compact memory, a ray walk close in cache); such a cell reads its
// facets from that block, in insertion order. Neither form owns the facets. The visit mark is
// kept for callers that walk cells; the grids' own sphere tests keep their visited sets on the
// stack and never write it.
// There is no virtual destructor on purpose: a grid destroys its cells as their concrete type.
// Building is single-threaded; reading (Count, Get, IsEmpty) is safe from several threads.
#pragma once

#include <cstdint>

#include "core/vdPtrArray.h"

class rwtklLibFacet;

class rwtklCell {
public:
  rwtklCell() = default;
  rwtklCell(int i, int j, int k) : m_i(i), m_j(j), m_k(k) {}
  ~rwtklCell() { delete m_list; }
  rwtklCell(const rwtklCell&) = delete;
  rwtklCell& operator=(const rwtklCell&) = delete;
  rwtklCell(rwtklCell&& other) noexcept;
  rwtklCell& operator=(rwtklCell&& other) noexcept;

  // Appends the facet, making the list on first use.
  virtual void Add(rwtklLibFacet* facet);
  // 0 without a list.
  virtual int Count();
  // Facet by index; the caller stays within 0..Count()-1.
  virtual rwtklLibFacet* Get(int index);
  // Deletes the list (not the facets) and forgets it.
  virtual void Clear();
  // True without a list or with no facet.
  virtual bool IsEmpty();

  // Plain readers for the grids' inner loops (no virtual call): the block and its count.
  int ItemCount() const { return m_list ? m_list->m_count : m_packedCount; }
  rwtklLibFacet* ItemAt(int index) const {
    return m_list ? static_cast<rwtklLibFacet*>(m_list->m_data[index]) : m_packedTable[m_packedIndex[index]];
  }

  int m_i = 0;
  int m_j = 0;
  int m_k = 0;
  int m_visit = 0;
  vdPtrArray* m_list = nullptr;
  // The packed block of the grid (not owned): this cell's facet numbers in the grid's facet
  // table, from the first entry for this cell on, and their count.
  const int32_t* m_packedIndex = nullptr;
  rwtklLibFacet* const* m_packedTable = nullptr;
  int m_packedFirst = 0;
  int m_packedCount = 0;
};
