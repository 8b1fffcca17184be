// pmMetaHost: what the tool/document/view framework asks of the application, its documents and
// its 3-D views.
//
// The framework classes (pmMetaTool, pmMetaDoc, pmMetaView) never reach a window, a document or
// a view directly: every such question goes through the host that the tools were constructed
// with. The application object implements it in the program (its "active" lookups, the
// document's views and session, the view's camera, plane widget and scenes); tests implement it
// with plain records, so that the framework runs without widgets or GL.
//
// Every operation has a neutral default (null, false, nothing), so an implementation overrides
// only what it can answer. Documents and views are opaque here: the framework only compares and
// passes their pointers.
//
// Ownership: the host owns nothing of the framework; it must outlive every tool built on it.
// Thread-safety: user-interface thread only.
#pragma once

#include <vector>

#include "api/rwtklInterface.h"

class CTarvixDoc;
class CTarvixView;

class pmMetaHost {
 public:
  pmMetaHost() = default;
  virtual ~pmMetaHost();
  pmMetaHost(const pmMetaHost&) = delete;
  pmMetaHost& operator=(const pmMetaHost&) = delete;

  // ---- the application's active document and view ------------------------------------------

  // The document of the active child frame; null when none.
  virtual CTarvixDoc* GetActiveDoc();
  // The active view of the active child frame. False when there is none. When there is one,
  // *view3d is the 3-D view when that view is one, else null (the left-pane form view).
  virtual bool GetActiveView(CTarvixView** view3d);

  // ---- documents ----------------------------------------------------------------------------

  // The document's 3-D views in the framework's view order (the left-pane form view is not
  // listed: it gets no per-view part).
  virtual std::vector<CTarvixView*> GetDocumentViews(CTarvixDoc* doc);
  // The document's toolkit session handle; null without one.
  virtual rwtklHandle GetDocumentSession(CTarvixDoc* doc);
  // Updates every view of the document.
  virtual void UpdateDocumentViews(CTarvixDoc* doc);

  // ---- 3-D views ----------------------------------------------------------------------------

  // Asks the view's camera to centre at the window point; its answer.
  virtual bool CenterCameraAt(CTarvixView* view, int x, int y);
  // Resets the view's camera.
  virtual void ResetViewCamera(CTarvixView* view);
  // The origin and normal of the view's plane manipulator; false when the view has none
  // (the outputs are then left unchanged).
  virtual bool GetPlaneWidget(CTarvixView* view, double origin[3], double normal[3]);
  // Sets the view's plane manipulator to the origin and normal.
  virtual void SetPlaneWidget(CTarvixView* view, const double origin[3], const double normal[3]);
  // Shows the document's bounds-only scene (true) or its model scene (false) in the view.
  virtual void ShowScene(CTarvixView* view, bool resultScene);
  // The camera's orientation matrix, 16 doubles; false (outputs unchanged) without a camera.
  virtual bool GetCameraOrientation(CTarvixView* view, double matrix[16]);
  // Sets the camera's orientation, redraws the scene, updates the clip-plane manipulator and
  // repaints the view.
  virtual void SetCameraOrientation(CTarvixView* view, const double matrix[16]);
  // Repaints the view's window at once (invalidate, erase, update now).
  virtual void RedrawView(CTarvixView* view);
};
