// Everything a caller of the scene and viewer library includes.
#pragma once

#include "IPlexaApi.h"
#include "IPlexaCamera.h"
#include "IPlexaLight.h"
#include "IPlexaScene.h"
#include "IPlexaView.h"
#include "IPlexaViewListener.h"
#include "IPlexaWindow.h"
#include "PlexaInit.h"
#include "PlexaTypes.h"
#include "plxBranchNode.h"
#include "plxMultiNodeSelector.h"
#include "plxNodeProperty.h"
#include "plxPointSelector.h"
#include "plxSingleDataLeafNode.h"
#include "plxSmoothFacets.h"
