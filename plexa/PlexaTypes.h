// Result codes and draw modes of the scene and viewer library.
//
// Plain enums with fixed values: callers compare the numbers (0 success; draw mode 1 points,
// 3 shaded), so the values never change.
#pragma once

enum EnumPlexaError {
  PLX_OK = 0,
  PLX_ERR_NULL_ARGUMENT = 1,  // an out-pointer or object argument was null
  PLX_ERR_NO_CONTEXT = 2,     // a GL operation found no usable current context
  PLX_ERR_BAD_SIZE = 3,       // a width or height below 1
  PLX_ERR_OUT_OF_MEMORY = 4,
};

enum EnumPlexaDrawWhat {
  PLX_DRAW_POINTS = 1,
  PLX_DRAW_WIREFRAME = 2,
  PLX_DRAW_SHADED = 3,
};
