// CTarvixDocTemplate: makes documents together with their windows, and the application's
// document road: the open request, File Open (57601) and File New (57600).
//
// A document comes with its child frame and both views, created before anything is read, so
// the 3-D view exists while the model loads. A document whose open fails goes with its frame at
// once; no window is left behind. InstallHooks connects the road to the application
// (CTarvixApp::SetDocumentHooks) and to the child frames (their close handler closes the
// frame's document; a pointer that is not a live document is ignored).
//
// How a request arrived decides whether its file is a hand-over file (vdHandOverFile.h): the
// application's first open request for the command line's file is CommandLine, for a batch
// run's input file BatchRun; File Open, the recent-file list, a later request of the same path
// and every other request are UserOpened.
//
// Static operations only; no state of its own (the mark that the command line's request was
// made is a property of the application object). User-interface thread only.
#pragma once

#include <QString>

#include "document/vdHandOverFile.h"

class CTarvixApp;
class CTarvixDoc;

class CTarvixDocTemplate {
 public:
  // Creates the document and its frame; with a path opens it (CTarvixDoc::OnOpenDocument),
  // without one makes a new document. Null (after the message) when anything fails.
  static CTarvixDoc* OpenDocumentFile(const QString& path, bool makeVisible,
                                      vdOpenOrigin origin = vdOpenOrigin::UserOpened);

  // The application's open request: import mode for ".vdx"/".vdr", 61550 for a missing file,
  // 61551 for one that cannot be read or is no regular file, an open document of the same path activated
  // instead of read again; then the document's title and the main window's caption. Import mode lasts for
  // this one request. Null when no document resulted.
  static CTarvixDoc* OpenRequest(CTarvixApp& app, const QString& path, vdOpenOrigin origin);
  // The origin of a request that names only a path (see the class comment).
  static vdOpenOrigin OriginOf(const CTarvixApp& app, const QString& path);

  // File Open: nothing while a tool is active; else the open-file dialog for "*.vd" and, for a
  // chosen ".vd" path (any case), the open request; another extension shows 61695.
  static void OnFileOpen(CTarvixApp& app);
  // File New: an empty document in a new window.
  static void OnFileNew(CTarvixApp& app);

  // Connects the road to the application and the child frames (idempotent).
  static void InstallHooks();

  // True when the file can be read: it opens, and its mode grants reading to someone (the
  // program may run as root, where opening always succeeds).
  static bool IsReadable(const QString& path);
};
