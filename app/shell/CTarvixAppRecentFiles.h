// CTarvixAppRecentFiles: the recent-file list of the program (four entries, newest first).
//
// Kept in the framework's profile (vdRegistry) under the section "Recent File List" with the
// entries "File1" to "File4", as the framework's own list keeps them. A path that is added again
// moves to the front; paths compare exactly (file names are case-sensitive here). The menu
// shows entry i as "&<i+1> <path>" with the command id 57616 + i.
//
// A plain value class: no widgets. User-interface thread (the profile is not locked).
#pragma once

#include <QString>
#include <QStringList>

class CTarvixAppRecentFiles {
 public:
  static constexpr int kMaxEntries = 4;
  static constexpr unsigned kFirstCommand = 57616;
  static constexpr const char* kSection = "Recent File List";

  // Reads the list from the profile (empty entries skipped).
  void Load();
  // Writes the list to the profile (unused entries emptied).
  void Save() const;
  // Puts the path first; an empty path changes nothing.
  void Add(const QString& path);
  // Removes the entry at the index; false outside the list.
  bool Remove(int index);

  const QStringList& Entries() const { return m_entries; }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // The entry of a command id 57616..57619; empty when the id names no entry.
  QString EntryForCommand(unsigned commandId) const;
  // "&1 /path/part.vd" for index 0.
  QString MenuText(int index) const;

 private:
  QStringList m_entries;
};
