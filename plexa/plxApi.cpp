/*
 * Makes views, lights and scenes on the heap, answering null when the memory for the object itself
 * cannot be had.
 */
#include "plxApi.h"

#include <new>

#include "plxLight.h"
#include "plxScene.h"
#include "plxView.h"

plxApi* plxApi::Instance() {
  static plxApi api;
  return &api;
}

IPlexaView* plxApi::CreateView(IPlexaWindow* window) { return new (std::nothrow) plxView(window); }

IPlexaLight* plxApi::CreateLight() { return new (std::nothrow) plxLight(); }

IPlexaScene* plxApi::CreateScene() { return new (std::nothrow) plxScene(); }
