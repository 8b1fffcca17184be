/*
 * Answers every host operation with null, false, an empty list or no action, so framework callers
 * take their "nothing there" path for whatever an implementation does not override.
 */
#include "framework/pmMetaHost.h"

pmMetaHost::~pmMetaHost() = default;

CTarvixDoc* pmMetaHost::GetActiveDoc() { return nullptr; }

bool pmMetaHost::GetActiveView(CTarvixView** view3d) {
  // Cleared even though the answer is false, so the caller's pointer never keeps an old view.
  if (view3d) *view3d = nullptr;
  return false;
}

std::vector<CTarvixView*> pmMetaHost::GetDocumentViews(CTarvixDoc*) { return {}; }

rwtklHandle pmMetaHost::GetDocumentSession(CTarvixDoc*) { return nullptr; }

void pmMetaHost::UpdateDocumentViews(CTarvixDoc*) {}

bool pmMetaHost::CenterCameraAt(CTarvixView*, int, int) { return false; }

void pmMetaHost::ResetViewCamera(CTarvixView*) {}

bool pmMetaHost::GetPlaneWidget(CTarvixView*, double*, double*) { return false; }

void pmMetaHost::SetPlaneWidget(CTarvixView*, const double*, const double*) {}

void pmMetaHost::ShowScene(CTarvixView*, bool) {}

bool pmMetaHost::GetCameraOrientation(CTarvixView*, double*) { return false; }

void pmMetaHost::SetCameraOrientation(CTarvixView*, const double*) {}

void pmMetaHost::RedrawView(CTarvixView*) {}
