// CTarvixApp's answers to the framework's questions about documents and 3-D views: the analyses
// reach a document's session, its views' cameras, plane manipulators and scenes only through
// these (pmMetaHost), so the framework itself needs no widget.
#include "shell/CTarvixApp.h"

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "document/CTarvixDoc.h"
#include "plane/vdPlaneWidget.h"

rwtklHandle CTarvixApp::GetDocumentSession(CTarvixDoc* doc) {
  return doc ? doc->GetSession() : nullptr;
}

void CTarvixApp::UpdateDocumentViews(CTarvixDoc* doc) {
  if (doc) doc->UpdateAllViews();
}

bool CTarvixApp::CenterCameraAt(CTarvixView* view, int x, int y) {
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  return camera && camera->CentreAtScreenPoint(x, y);
}

bool CTarvixApp::GetPlaneWidget(CTarvixView* view, double origin[3], double normal[3]) {
  vdPlaneWidget* widget = view ? view->GetPlaneWidget() : nullptr;
  if (!widget) return false;
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  return true;
}

void CTarvixApp::SetPlaneWidget(CTarvixView* view, const double origin[3], const double normal[3]) {
  if (vdPlaneWidget* widget = view ? view->GetPlaneWidget() : nullptr) widget->SetPlane(origin, normal);
}

void CTarvixApp::ShowScene(CTarvixView* view, bool resultScene) {
  if (!view) return;
  if (resultScene)
    view->ShowBoundsScene();
  else
    view->ShowModelScene();
}

bool CTarvixApp::GetCameraOrientation(CTarvixView* view, double matrix[16]) {
  if (!view || !view->GetCamera()) return false;
  view->SaveCamera(matrix);
  return true;
}

void CTarvixApp::SetCameraOrientation(CTarvixView* view, const double matrix[16]) {
  if (view) view->RestoreCamera(matrix);
}
