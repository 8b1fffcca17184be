// vdReportEntryList: a document's report entries, in the order they were added.
//
// The list owns its entries: Remove deletes the entry, Clear and the destructor delete them all.
// User-interface thread only.
#pragma once

#include <vector>

class vdReportEntry;

class vdReportEntryList {
 public:
  vdReportEntryList() = default;
  ~vdReportEntryList();
  vdReportEntryList(const vdReportEntryList&) = delete;
  vdReportEntryList& operator=(const vdReportEntryList&) = delete;

  // Takes ownership and appends at the end.
  void Append(vdReportEntry* entry);
  // Removes the entry (order of the others kept) and deletes it; an entry not in the list is left
  // alone.
  void Remove(vdReportEntry* entry);
  void Clear();

  int GetCount() const { return int(m_entries.size()); }
  bool IsEmpty() const { return m_entries.empty(); }
  // Null outside 0..count-1.
  vdReportEntry* GetAt(int index) const;
  const std::vector<vdReportEntry*>& GetEntries() const { return m_entries; }

 private:
  std::vector<vdReportEntry*> m_entries;  // owned
};
