// The temporary folder shared by every deliverable, and temporary files in it.
//
// The folder is the value of "TEMP" when set and not empty, else "TMPDIR", else the system
// temp folder (QDir::tempPath()); it is answered without a trailing "/" (except for "/").
// Temporary files are always created exclusively (O_CREAT|O_EXCL with a random part in the
// name), never under a fixed name in a shared folder.
//
// Thread-safety: reentrant (reads the environment; no state of its own).
#pragma once

#include <QString>

// The temp folder (see above).
QString vdGetTempFolder();
// The temp folder with a "/" appended.
QString vdGetTempFolderWithSlash();

// Creates a new empty file in the folder (the temp folder when empty) named
// prefix + random part + suffix, exclusively; answers its path, or an empty text on failure.
// The caller owns and eventually removes the file.
QString vdCreateTempFile(const QString& prefix, const QString& suffix, const QString& folder = QString());

// A path in the same folder as the target for writing a file completely before renaming it
// over the target (see vdWriteFileReplacing); created exclusively, empty on failure.
QString vdCreateTempFileBeside(const QString& targetPath);

// Writes the bytes to a temporary file beside the path and renames it over the path when
// complete (QSaveFile); false (target untouched, no temporary file left, the reason in error) on
// any failure. A replaced file keeps its mode; a new one gets 0666 less the umask.
bool vdWriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error = nullptr);
