// vdPlaneRecord: a plane as an origin and a normal (model units; the normal is kept unit by its
// users). A new record has origin (0, 0, 0) and normal (0, 0, 1). Plain value type.
#pragma once

struct vdPlaneRecord {
  double origin[3] = {0.0, 0.0, 0.0};
  double normal[3] = {0.0, 0.0, 1.0};
};
