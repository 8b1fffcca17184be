// Entry object of the scene and viewer library: makes views, lights and scenes.
//
// Obtained with PlexaInit; it lives for the whole process and is never deleted by callers.
// Every object it creates belongs to the caller. User-interface thread only.
#pragma once

class IPlexaLight;
class IPlexaScene;
class IPlexaView;
class IPlexaWindow;

class IPlexaApi {
 public:
  // window: makes the view's context current; null draws into whatever context is current.
  virtual IPlexaView* CreateView(IPlexaWindow* window) = 0;
  virtual IPlexaLight* CreateLight() = 0;
  virtual IPlexaScene* CreateScene() = 0;

 protected:
  virtual ~IPlexaApi() = default;
};
