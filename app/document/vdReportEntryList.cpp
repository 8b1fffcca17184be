/*
 * Holds owning pointers in insertion order and deletes them on removal, clearing or destruction.
 */
#include "document/vdReportEntryList.h"

#include <algorithm>

#include "report/vdReportEntry.h"

vdReportEntryList::~vdReportEntryList() { Clear(); }

void vdReportEntryList::Append(vdReportEntry* entry) {
  // Null is dropped, so a null from GetAt always means an index out of range.
  if (entry) m_entries.push_back(entry);
}

void vdReportEntryList::Remove(vdReportEntry* entry) {
  auto it = std::find(m_entries.begin(), m_entries.end(), entry);
  if (it == m_entries.end()) return;
  m_entries.erase(it);
  delete entry;
}

void vdReportEntryList::Clear() {
  std::vector<vdReportEntry*> entries;
  // Emptied before the deletes, so the list never holds a dangling pointer.
  entries.swap(m_entries);
  for (vdReportEntry* entry : entries) delete entry;
}

vdReportEntry* vdReportEntryList::GetAt(int index) const {
  return (index >= 0 && index < GetCount()) ? m_entries[size_t(index)] : nullptr;
}
