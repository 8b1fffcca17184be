// The library's entry object (IPlexaApi): a factory without state.
//
// One static instance, handed out by PlexaInit; thread-safe (it has no state).
#pragma once

#include "IPlexaApi.h"

class plxApi : public IPlexaApi {
 public:
  static plxApi* Instance();
  IPlexaView* CreateView(IPlexaWindow* window) override;
  IPlexaLight* CreateLight() override;
  IPlexaScene* CreateScene() override;

 private:
  plxApi() = default;
  ~plxApi() override = default;
};
