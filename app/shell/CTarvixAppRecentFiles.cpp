/*
 * Holds the list in memory and reaches the profile only in Load and Save. Add and Remove change
 * the memory copy alone, so a change lasts only once Save has run. Menu texts and command ids both
 * follow from an entry's index, so they must be refreshed whenever the list changes.
 */
#include "shell/CTarvixAppRecentFiles.h"

#include "vdRegistry.h"

namespace {
QString EntryName(int i) { return QStringLiteral("File%1").arg(i + 1); }
}  // namespace

void CTarvixAppRecentFiles::Load() {
  m_entries.clear();
  const QString section = QString::fromLatin1(kSection);
  for (int i = 0; i < kMaxEntries; ++i) {
    const QString path = vdRegistry::GetProfileString(section, EntryName(i));
    // Gaps and repeats close up: the stored values a, empty, a, b load as a, b.
    if (!path.isEmpty() && !m_entries.contains(path)) m_entries << path;
  }
}

void CTarvixAppRecentFiles::Save() const {
  const QString section = QString::fromLatin1(kSection);
  // Covers all the slots, not just the used ones, so a shortened list leaves no old path behind.
  for (int i = 0; i < kMaxEntries; ++i)
    vdRegistry::WriteProfileString(section, EntryName(i), i < m_entries.size() ? m_entries[i] : QString());
}

void CTarvixAppRecentFiles::Add(const QString& path) {
  if (path.isEmpty()) return;
  // Removed before it is prepended, so adding a listed path again does not push out the oldest
  // entry.
  m_entries.removeAll(path);
  m_entries.prepend(path);
  while (m_entries.size() > kMaxEntries) m_entries.removeLast();
}

bool CTarvixAppRecentFiles::Remove(int index) {
  if (index < 0 || index >= m_entries.size()) return false;
  m_entries.removeAt(index);
  return true;
}

QString CTarvixAppRecentFiles::EntryForCommand(unsigned commandId) const {
  if (commandId < kFirstCommand) return QString();
  // Id 57618 gives index 2, which names an entry only when the list holds at least three.
  const unsigned index = commandId - kFirstCommand;
  return index < static_cast<unsigned>(m_entries.size()) ? m_entries[static_cast<int>(index)] : QString();
}

QString CTarvixAppRecentFiles::MenuText(int index) const {
  if (index < 0 || index >= m_entries.size()) return QString();
  // The path is filled in last, so a "%1" inside a file name is not taken for a placeholder.
  return QStringLiteral("&%1 %2").arg(index + 1).arg(m_entries[index]);
}
