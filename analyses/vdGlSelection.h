// vdGlSelection: OpenGL selection picking for the analyses' renderers.
//
// vdGlSelect draws once in selection mode under a pick box of size by size pixels centred at a
// window pixel (x to the right, y downwards from the top, as mouse events give it), inside the
// current projection and model-view, and returns the hit records. A select buffer too small for
// the hits overflows (glRenderMode gives -1): the buffer grows fourfold and the pass runs again,
// up to a buffer of 16 million entries, so a dense section under the cursor still gives its hits.
// The name stack starts with one entry, the given base name, that draw replaces with glLoadName.
//
// Needs a current GL context; the projection matrix and the render mode are back as they were
// when it returns. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct vdGlSelectionHit {
  uint32_t minDepth = 0;
  uint32_t maxDepth = 0;
  std::vector<uint32_t> names;  // the name stack at the hit, bottom first
};

// The hit records of a select buffer of `size` entries that holds `hits` records; records that
// would run past the end are dropped.
std::vector<vdGlSelectionHit> vdParseSelectionBuffer(const uint32_t* buffer, std::size_t size, int hits);

// The index of the hit with the smallest minimum depth (the first of equal ones) among the hits
// with at least one name; -1 when there is none.
int vdNearestSelectionHit(const std::vector<vdGlSelectionHit>& hits);

// initialSize: the first buffer's size in entries (1000 in the renderers).
std::vector<vdGlSelectionHit> vdGlSelect(int x, int y, double size, uint32_t baseName,
                                         const std::function<void()>& draw, std::size_t initialSize = 1000);
