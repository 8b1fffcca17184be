// Start of the scene and viewer library.
//
// PlexaInit hands out the process-wide entry object; it needs no GL context and may be called
// any number of times (always the same object). Thread-safe.
#pragma once

#include "PlexaTypes.h"

class IPlexaApi;

// PLX_OK with *api set, or PLX_ERR_NULL_ARGUMENT for a null out-pointer.
EnumPlexaError PlexaInit(IPlexaApi** api);
