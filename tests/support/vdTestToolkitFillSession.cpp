// FillSession lives apart from FillBody so that programs filling bare bodies do not link the
// session's handle functions.
#include "vdTestToolkitFill.h"

namespace vdtest {

int FillSession(rwtklHandle h, const Part& part, const FillOptions& options) {
  int nextId = 0, made = 0;
  for (std::size_t i = 0; i < part.bodies.size(); ++i) {
    rwtklLibBody* body = rwtklAddBody(h, static_cast<int>(i), 0, nullptr, 1.0);
    if (!body) return -1;
    made += FillBody(body, part.bodies[i], &nextId, options);
  }
  return made;
}

}  // namespace vdtest
