// vdPath: a path split once into drive, folder, name and extension.
//
// Paths use "/". The drive is always empty on this system (kept so callers can join
// drive + folder as they always have). The folder keeps its leading and trailing "/"
// ("/models/part.vd" gives "/models/"), the extension keeps its dot. A model file's name loses
// its inner extension: when the extension is exactly ".vd" (case-sensitive) and the name holds a
// "." that is not its first character, the name is cut before its last "." ("part.prt.vd" has
// the name "part", ".hidden.vd" keeps ".hidden").
//
// Value type; no state beyond its five texts; reentrant.
#pragma once

#include <QString>

class vdPath {
 public:
  explicit vdPath(const QString& path);

  const QString& GetFullPath() const { return m_full; }
  const QString& GetDrive() const { return m_drive; }
  // The folder part alone (with its slashes), without the drive.
  const QString& GetDir() const { return m_folder; }
  const QString& GetName() const { return m_name; }
  const QString& GetExtension() const { return m_extension; }
  // Name followed by extension.
  QString GetFileName() const { return m_name + m_extension; }
  // Drive followed by folder.
  QString GetFolder() const { return m_drive + m_folder; }

 private:
  QString m_full;
  QString m_drive;
  QString m_folder;
  QString m_name;
  QString m_extension;
};
