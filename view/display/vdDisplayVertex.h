// vdDisplayVertex: one vertex of the display mesh as OpenGL reads it from the chunk's array:
// nine 4-byte fields without padding, so the stride of the position and normal arrays is 36.
//
// id: the vertex's index in its chunk when the mesh was built (every copy the colour pass
// splits off keeps it, so a later colouring regroups the copies); value: the mean of the facet
// values at this welded position; s: the colour-band texture coordinate; normal: unit normal;
// position: model coordinates. Plain value type.
#pragma once

#include <cstdint>

class vdDisplayVertex {
 public:
  void SetNormalAndPosition(const float* normalXyz, const float* positionXyz) {
    for (int i = 0; i < 3; ++i) {
      normal[i] = normalXyz[i];
      position[i] = positionXyz[i];
    }
  }

  int32_t id = -1;
  float value = 0.0f;
  float s = 0.0f;
  float normal[3] = {0.0f, 0.0f, 0.0f};
  float position[3] = {0.0f, 0.0f, 0.0f};
};

static_assert(sizeof(vdDisplayVertex) == 36, "the GL arrays use a stride of 36 bytes");
