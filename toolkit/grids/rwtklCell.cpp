/*
 * Keeps a cell's facets either in a list it owns or as a borrowed slice of a packed block, the
 * list taking precedence once it exists; Add turns the second form into the first.
 */
#include "grids/rwtklCell.h"

rwtklCell::rwtklCell(rwtklCell&& other) noexcept
    : m_i(other.m_i), m_j(other.m_j), m_k(other.m_k), m_visit(other.m_visit), m_list(other.m_list),
      m_packedIndex(other.m_packedIndex), m_packedTable(other.m_packedTable), m_packedFirst(other.m_packedFirst),
      m_packedCount(other.m_packedCount) {
  // Otherwise both destructors would delete the same list.
  other.m_list = nullptr;
}

rwtklCell& rwtklCell::operator=(rwtklCell&& other) noexcept {
  if (this != &other) {
    delete m_list;
    m_i = other.m_i;
    m_j = other.m_j;
    m_k = other.m_k;
    m_visit = other.m_visit;
    m_list = other.m_list;
    m_packedIndex = other.m_packedIndex;
    m_packedTable = other.m_packedTable;
    m_packedFirst = other.m_packedFirst;
    m_packedCount = other.m_packedCount;
    other.m_list = nullptr;
  }
  return *this;
}

void rwtklCell::Add(rwtklLibFacet* facet) {
  if (!m_list) {
    // A packed cell takes its facets back into a list of its own first.
    m_list = new vdPtrArray(10, 5);
    // ItemCount ignores the packed entries once a list exists, so they are copied before the new
    // facet: three packed plus one gives 4, order kept.
    for (int i = 0; i < m_packedCount; ++i) m_list->Add(m_packedTable[m_packedIndex[i]]);
    m_packedIndex = nullptr;
    m_packedTable = nullptr;
    m_packedFirst = 0;
    m_packedCount = 0;
  }
  m_list->Add(facet);
}

int rwtklCell::Count() { return ItemCount(); }

rwtklLibFacet* rwtklCell::Get(int index) { return ItemAt(index); }

void rwtklCell::Clear() {
  delete m_list;
  m_list = nullptr;
  m_packedIndex = nullptr;
  m_packedTable = nullptr;
  m_packedFirst = 0;
  // Without a list ItemCount falls back to this count, so it must be 0 for the cell to read as
  // empty.
  m_packedCount = 0;
}

bool rwtklCell::IsEmpty() { return ItemCount() == 0; }
