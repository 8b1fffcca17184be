// Opens a .vd file into a toolkit session by the program's own road: the model loader a document
// and a batch run open a model with (the bulk reader, every body's topology and scene leaf, the
// facets' orientation check), here without a scene to show it in, so the leaves are dropped as
// soon as they are built. The benchmarks' .vd rows use it, so that their set-up time and peak
// memory are those of opening the file in the program. Messages of a failed open go through the
// message seam: call vdSetMessageMode(vdMessageMode::Batch) first to have them on standard error.
#pragma once

#include <QString>
#include <string>

#include "api/rwtklInterface.h"
#include "document/ModelLoader.h"

namespace vdbench {

// True when the whole file was read into the session (which keeps whatever was read otherwise).
inline bool OpenVdFile(const std::string& path, rwtklHandle session) {
  ModelLoader loader;
  return loader.Load(QString::fromStdString(path), session, nullptr);
}

}  // namespace vdbench
