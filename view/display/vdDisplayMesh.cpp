/*
 * Keeps the mesh chunks together with the band map and texels that colour them. RefreshValues puts
 * new analysis values into the existing geometry and resets the colouring, so a band has to be
 * applied again afterwards. SetColorBand builds map and texture first and then has the chunks turn
 * their values into coordinates with that map. Display lists are dropped when the alpha or the
 * band changes.
 */
#include "display/vdDisplayMesh.h"

#include "vdDisplayPrecision.h"

// Members are initialised in declaration order, so m_chunks must be declared before m_chunkCount,
// which reads its size after the move.
vdDisplayMesh::vdDisplayMesh(std::vector<vdDisplayMeshChunk> chunks)
    : m_chunks(std::move(chunks)), m_chunkCount(static_cast<int>(m_chunks.size())) {}

vdDisplayMesh::~vdDisplayMesh() {
  ReleaseGlResources();
  // Cutting the connection keeps its slot from being called once the mesh is gone.
  QObject::disconnect(m_contextGone);
  Clear();
}

void vdDisplayMesh::Clear() {
  m_chunks.clear();
  m_chunkCount = 0;
  m_map = vdBandTextureMap();
  m_record = vdDisplayMeshRecord();
}

// Replaces the values without touching geometry. The key must match the recorded one, and both
// arrays need one entry per triangle, in chunk order. False means nothing was changed.
bool vdDisplayMesh::RefreshValues(uint64_t key, const std::vector<float>& values,
                                  const std::vector<uint8_t>& noColour) {
  const vdDisplayMeshRecord& r = m_record;
  if (!r.valid || r.key != key || r.triangleCount != static_cast<int>(values.size()) ||
      values.size() != noColour.size() || r.weldOfVertex.size() != m_chunks.size() ||
      GetTriangleCount() != r.triangleCount)
    return false;
  // Every corner's weld point first, so that a record that does not fit changes nothing.
  for (size_t c = 0; c < m_chunks.size(); ++c) {
    const std::vector<int32_t>& welds = r.weldOfVertex[c];
    for (const vdDisplayVertex& v : m_chunks[c].GetVertices()) {
      // The loops below index with these ids and weld numbers unchecked and rely on this pass.
      if (v.id < 0 || v.id >= static_cast<int32_t>(welds.size())) return false;
      const int32_t w = welds[static_cast<size_t>(v.id)];
      if (w < 0 || w >= r.weldCount) return false;
    }
  }
  // The sums in the builder's order: triangle by triangle, corners 0, 1, 2.
  std::vector<float> sums(static_cast<size_t>(r.weldCount), 0.0f);
  std::vector<int> counts(static_cast<size_t>(r.weldCount), 0);
  size_t t = 0;
  for (size_t c = 0; c < m_chunks.size(); ++c) {
    vdDisplayMeshChunk& chunk = m_chunks[c];
    const std::vector<int32_t>& welds = r.weldOfVertex[c];
    const std::vector<vdDisplayVertex>& vertices = chunk.GetVertices();
    const std::vector<uint16_t>& indices = chunk.GetIndices();
    const int triangles = chunk.GetTriangleCount();
    // k restarts in each chunk, while t runs on through the whole mesh to index the input arrays.
    for (int k = 0; k < triangles; ++k, ++t) {
      const float value = values[t];
      chunk.SetTriangleValue(k, value, noColour[t] != 0);
      for (int corner = 0; corner < 3; ++corner) {
        const vdDisplayVertex& v = vertices[indices[static_cast<size_t>(3 * k + corner)]];
        const size_t w = static_cast<size_t>(welds[static_cast<size_t>(v.id)]);
        // Float sums depend on the order of addition, so keeping the order reproduces the
        // builder's averages exactly. Triangles marked as having no colour still contribute their
        // value here.
        sums[w] += value;
        ++counts[w];
      }
    }
  }
  for (size_t c = 0; c < m_chunks.size(); ++c) {
    const std::vector<int32_t>& welds = r.weldOfVertex[c];
    for (vdDisplayVertex& v : m_chunks[c].GetVertices()) {
      const size_t w = static_cast<size_t>(welds[static_cast<size_t>(v.id)]);
      // Vertices at one weld point share the mean, even across chunks: corners with 1, 2 and 6
      // give 3. A point that no triangle uses gets 0 instead of a division by zero.
      v.value = counts[w] > 0 ? sums[w] / static_cast<float>(counts[w]) : 0.0f;
      // Coordinate 0 is the grey padding, which holds until a band is applied.
      v.s = 0.0f;
    }
  }
  // The colouring state of a new mesh; the model transparency (alpha) is kept.
  ReleaseGlResources();
  m_texels.clear();
  // With the texels gone there is nothing left to upload.
  m_textureStale = false;
  m_map = vdBandTextureMap();
  m_resultColors = false;
  return true;
}

int vdDisplayMesh::GetTriangleCount() const {
  int total = 0;
  for (const vdDisplayMeshChunk& chunk : m_chunks) total += chunk.GetTriangleCount();
  return total;
}

void vdDisplayMesh::SetAlpha(float alpha) {
  // An unchanged alpha keeps the display lists, which would otherwise have to be made again.
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  DeleteDisplayLists();
}

bool vdDisplayMesh::BuildTexture(const uint8_t* texels, int colourCount, const double* values, int valueCount,
                                 bool twoColour, uint32_t colour1, uint32_t colour2) {
  // Built into a local map, so that when Build yields no bytes the current map and texels stay in
  // use.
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
  // The lists go first, even when no texture can be built afterwards.
  DeleteDisplayLists();
  if (!BuildTexture(texels, colourCount, values, valueCount, twoColour, colour1, colour2)) return false;
  // Two-colour mode takes precedence over the continuous flag.
  const vdDisplayMeshChunk::BandMode mode = twoColour    ? vdDisplayMeshChunk::BandMode::TwoColour
                                            : continuous ? vdDisplayMeshChunk::BandMode::Continuous
                                                         : vdDisplayMeshChunk::BandMode::Discrete;
  // Read once, so that all chunks are coloured with the same tolerance.
  const double tol = vdGetDisplayTolerance();
  for (vdDisplayMeshChunk& chunk : m_chunks) chunk.ApplyBand(m_map, mode, tol);
  return true;
}

// Replaces just the map and texture: the chunks keep the coordinates they have, and the display
// lists are not dropped. SetColorBand does both.
bool vdDisplayMesh::BuildColorTexture(const uint8_t* texels, int colourCount, const double* values,
                                      int valueCount, bool twoColour, uint32_t colour1, uint32_t colour2) {
  return BuildTexture(texels, colourCount, values, valueCount, twoColour, colour1, colour2);
}
