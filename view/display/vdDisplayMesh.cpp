#include "display/vdDisplayMesh.h"

#include "vdDisplayPrecision.h"

vdDisplayMesh::vdDisplayMesh(std::vector<vdDisplayMeshChunk> chunks)
    : m_chunks(std::move(chunks)), m_chunkCount(static_cast<int>(m_chunks.size())) {}

vdDisplayMesh::~vdDisplayMesh() {
  ReleaseGlResources();
  QObject::disconnect(m_contextGone);
  Clear();
}

void vdDisplayMesh::Clear() {
  m_chunks.clear();
  m_chunkCount = 0;
  m_map = vdBandTextureMap();
}

int vdDisplayMesh::GetTriangleCount() const {
  int total = 0;
  for (const vdDisplayMeshChunk& chunk : m_chunks) total += chunk.GetTriangleCount();
  return total;
}

void vdDisplayMesh::SetAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  DeleteDisplayLists();
}

bool vdDisplayMesh::BuildTexture(const uint8_t* texels, int colourCount, const double* values, int valueCount,
                                 bool twoColour, uint32_t colour1, uint32_t colour2) {
  vdBandTextureMap map;
  std::vector<uint8_t> bytes = map.Build(texels, colourCount, values, valueCount, twoColour, colour1, colour2);
  if (bytes.empty()) return false;
  m_map = std::move(map);
  m_texels = std::move(bytes);
  m_textureStale = true;
  // With a context current the texture is made now, so that a failure is reported to the caller;
  // otherwise the first textured draw makes it.
  if (BindCurrentContext()) return UploadTexture();
  return true;
}

bool vdDisplayMesh::SetColorBand(const uint8_t* texels, int colourCount, const double* values, int valueCount,
                                 bool continuous, bool twoColour, uint32_t colour1, uint32_t colour2) {
  DeleteDisplayLists();
  if (!BuildTexture(texels, colourCount, values, valueCount, twoColour, colour1, colour2)) return false;
  const vdDisplayMeshChunk::BandMode mode = twoColour    ? vdDisplayMeshChunk::BandMode::TwoColour
                                            : continuous ? vdDisplayMeshChunk::BandMode::Continuous
                                                         : vdDisplayMeshChunk::BandMode::Discrete;
  const double tol = vdGetDisplayTolerance();
  for (vdDisplayMeshChunk& chunk : m_chunks) chunk.ApplyBand(m_map, mode, tol);
  return true;
}

bool vdDisplayMesh::BuildColorTexture(const uint8_t* texels, int colourCount, const double* values,
                                      int valueCount, bool twoColour, uint32_t colour1, uint32_t colour2) {
  return BuildTexture(texels, colourCount, values, valueCount, twoColour, colour1, colour2);
}
