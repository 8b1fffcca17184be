/*
 * Defines empty, non-pure operations, so callers can invoke each without a check.
 */
#include "vdRenderer.h"

vdRenderer::~vdRenderer() = default;
void vdRenderer::DrawOverlay() {}
void vdRenderer::DrawScene() {}
void vdRenderer::ClearProbe() {}
void vdRenderer::ClearRayRecords() {}
void vdRenderer::DrawRayRecords() {}
void vdRenderer::DrawProbe() {}
