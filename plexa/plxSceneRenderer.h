// Draws a scene's leaves with OpenGL 1.1 vertex arrays: smooth-shaded triangles, lines or
// points, each leaf in its property's colour under its branches' transforms.
//
// Expects the camera's matrices to be loaded and restores every GL state it changes. Holds no
// GL objects, so it works in any context (screen or printing). Stateless.
#pragma once

class IPlexaScene;

class plxSceneRenderer {
 public:
  // drawMode: EnumPlexaDrawWhat; lit tells whether lighting is to be used for shading.
  static void Draw(const IPlexaScene& scene, int drawMode, bool lit);
};
