// The exchange-file commands: Export Results (32946) writes the active analysis of the active
// document to a ".vdx" file; Import Results (32948), and any open request for a ".vdx" or
// ".vdr" path, reads such a file into a new document and makes the analysis that wrote it
// active again with its results, method and critical-regions mode. Files of version 2.0 are
// upgraded first by the converter library into a private folder that is removed after the load.
//
// vdInstallExchangeCommands plugs the commands into the application (its document hooks), the
// open road (the import preparation) and the model loader (the results import); the program
// calls it once at start-up. The rest is the commands' own steps, for the batch run and tests.
//
// User-interface thread only.
#pragma once

#include <QString>

class CTarvixApp;
class ModelLoader;
class IPlexaScene;
class rwtklImpExpData;
struct rwtklSession;
using rwtklHandle = rwtklSession**;

void vdInstallExchangeCommands();

// Export to the path (no dialog); false when nothing was written: no active tool (silently), or
// the file could not be written (message 166). The analysis and the document stay as they were.
bool vdExportResultsTo(CTarvixApp& app, const QString& path);
// Command 32946: the path from the batch options in batch mode, else from the save dialog.
bool vdOnExportResults(CTarvixApp& app);
// Command 32948: the open dialog, then the open road in import mode.
void vdOnImportResults(CTarvixApp& app);

// The open road's preparation of an import: the version check, the conversion of a version-2.0
// file (its copy named in *convertedCopy), the CAD-system name and version from the header.
// False after the message that refuses the file.
bool vdPrepareImport(const QString& path, QString* cadName, QString* cadVersion, QString* convertedCopy);
// Removes a converted copy and the private folder it lies in (any other path: the file only).
void vdRemoveConvertedCopy(const QString& copy);
// The model loader's results import: reads the file into the session, builds the scene without
// topology and hands the record to the analysis. Shows 61694 / 61695 on failure.
bool vdImportResults(ModelLoader& loader, const QString& path, rwtklHandle session, IPlexaScene* scene);
// Takes the record's analysis over into the application's active document.
void vdApplyImportedResults(CTarvixApp& app, rwtklImpExpData* record);

// The header's tool name for a display name (blanks removed) and the display name for a header
// tool name (compared without regard to case); empty when none matches.
QString vdExchangeToolName(const QString& displayName);
QString vdToolDisplayName(const QString& exchangeName);
