// The hand-over rule: which opened .vd files the program removes after a successful load.
//
// A tessellator of this system or an outside CAD integration writes a .vd file into the
// temporary folder for one load and starts the program on it (command line or batch run). Such
// a file is removed once it was opened; every other file stays. The rule: the open came from the
// command line or a batch run (never File Open or the recent-file list), outside import mode, the
// path names a ".vd" file (extension without regard to case) lying directly in the temporary
// folder (symbolic links resolved on both sides), and the header's CAD-system name does not
// contain "CATIA V6" (that integration keeps its file).
//
// Free functions; reentrant.
#pragma once

#include <QString>

class vdModelHeader;

// How an open request reached the document road.
enum class vdOpenOrigin { UserOpened, CommandLine, BatchRun };

// tempFolder: the folder hand-over files are written to (empty: vdGetTempFolder()).
bool vdIsHandOverFile(const QString& path, vdOpenOrigin origin, bool importMode, const vdModelHeader& header,
                      const QString& tempFolder = QString());

// Removes the file when vdIsHandOverFile says so; true when it was removed.
bool vdRemoveHandOverFile(const QString& path, vdOpenOrigin origin, bool importMode,
                          const vdModelHeader& header, const QString& tempFolder = QString());
