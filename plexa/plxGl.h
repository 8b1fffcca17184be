// The library's few direct OpenGL 1.1 calls that are not drawing: loading the camera, reading
// clip planes and pixels back.
//
// Every function works on the context current on the calling thread and does nothing (or
// reports failure) when none is current. Stateless.
#pragma once

#include <vector>

class plxGl {
 public:
  // True when a GL context answers on this thread.
  static bool HasContext();
  // Viewport (0, 0, width, height), projection and model-view (column-major doubles); leaves
  // the matrix mode at model-view.
  static void LoadCamera(const double* projection, const double* modelview, int width, int height);
  // The enabled user clip planes 0 to 5, turned into model coordinates with the model-view the
  // frame was drawn with (four doubles per plane).
  static void ReadClipPlanes(const double* modelview, std::vector<double>* planes);
  // Reads width x height pixels from the current read buffer, bottom row first, 4 (RGBA) or
  // 3 (RGB) bytes per pixel, rows packed. False without a context or on a GL error.
  static bool ReadPixels(int width, int height, int bytesPerPixel, unsigned char* out);
};
