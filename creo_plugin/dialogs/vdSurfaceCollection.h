// The surface collection that the main dialog and batch mode share: host visit actions over the
// part's layers, solid surfaces and quilts. The visit context is the main dialog or the batch
// arguments; each action reaches the right tessellation document through the batch flag.
//
// A surface that is skipped (hidden, or its id unreadable) does not end the visit: the rest of
// the part's surfaces are still collected.
#pragma once

#include "ProHost.h"

int UsrLayerAction(ProLayer* layer, int status, void* appData);
int UsrSurfAction(ProSurface surface, int status, void* appData);
int UsrQuiltAction(ProQuilt quilt, int status, void* appData);
int UsrQuiltSurfAction(ProSurface surface, int status, void* appData);

// 1 when the surface was taken, 0 when it was skipped, -1 when it could not be stored.
int SldSurfaceSelection(ProSurface surface, void* appData);
int SldQuiltSurfaceSelection(ProSurface surface, void* appData);
// Adds the whole part (by model id) to the main dialog's list; 1 on success.
int SldPartSelection(int modelId, void* appData);
