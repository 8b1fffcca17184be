/*
 * Welds facet corners while triangles arrive, and writes the vertices only at the end. AddTriangle
 * sends each corner through AddVertex, which adds it to the sums of its weld point and hands out
 * an index in the last chunk; Finish turns the sums into means and fills in the vertices behind
 * those indices. Reset must come before the first NextFace, because it restarts the face number
 * and the geometry key.
 */
#include "display/vdDisplayMeshBuilder.h"

#include "display/vdDisplayMesh.h"

#include <algorithm>
#include <cmath>

namespace {
float Dot(const vdVec3f& a, const vdVec3f& b) { return a.X() * b.X() + a.Y() * b.Y() + a.Z() * b.Z(); }
}  // namespace

// Positions within the tolerance on all three axes compare false both ways, which the map takes as
// one key. At 1e-5, an x difference of 4e-6 is passed over and y decides.
bool vdDisplayMeshBuilder::TolerantLess::operator()(const vdVec3f& a, const vdVec3f& b) const {
  for (int i = 0; i < 3; ++i) {
    const float d = a.Get(i) - b.Get(i);
    if (d < -tolerance) return true;
    if (d > tolerance) return false;
  }
  return false;
}

vdDisplayMeshBuilder::vdDisplayMeshBuilder(float tolerance, float creaseAngleDegrees)
    : m_tolerance(tolerance),
      m_creaseCosine(static_cast<float>(std::cos(creaseAngleDegrees * 0.017453292))),
      m_weld(TolerantLess{tolerance}) {}

vdDisplayMeshBuilder::~vdDisplayMeshBuilder() = default;

void vdDisplayMeshBuilder::Reset() {
  m_chunks.clear();
  m_chunks.emplace_back();
  m_weld.clear();
  m_face = 0;
  m_nextVertex = 0;
  m_key = vdDisplayGeometryKey();
  m_triangleCount = 0;
}

// Writes the unit mean normal to the group's newest entry and clears the sums for the next face.
// (1, 0, 0) and (0.6, 0.8, 0) give the mean (0.8, 0.4, 0) and the normal (0.894, 0.447, 0); a zero
// mean stays zero.
void vdDisplayMeshBuilder::CloseGroup(vdNormalGroup& group) {
  if (group.count > 0 && !group.entries.empty()) {
    vdVec3f mean;
    group.sum.DividedBy(static_cast<float>(group.count), &mean);
    const float length = std::sqrt(Dot(mean, mean));
    if (length > 0.0f) mean.DivideBy(length);
    group.entries.back().normal = mean;
  }
  group.sum = vdVec3f();
  group.count = 0;
}

int vdDisplayMeshBuilder::AddVertex(const vdDisplayVertex& corner, float value) {
  const vdVec3f position(corner.position[0], corner.position[1], corner.position[2]);
  const vdVec3f normal(corner.normal[0], corner.normal[1], corner.normal[2]);
  auto it = m_weld.find(position);
  if (it == m_weld.end()) {
    vdWeldPoint point;
    point.position = position;
    point.index = static_cast<int>(m_weld.size());
    it = m_weld.emplace(position, std::move(point)).first;
  }
  vdWeldPoint& point = it->second;
  point.valueSum += value;
  ++point.valueCount;

  vdNormalGroup* group = nullptr;
  for (vdNormalGroup& g : point.groups) {
    // The test is against the group's first normal, not its mean, and the first group that fits
    // wins, so the feed order matters. At 90 degrees the cosine comes out near 4.7e-8, so exactly
    // perpendicular normals (dot 0) part.
    if (Dot(g.firstNormal, normal) >= m_creaseCosine) {
      group = &g;
      break;
    }
  }
  if (!group) {
    point.groups.emplace_back();
    group = &point.groups.back();
    group->firstNormal = normal;
  }
  // The sums still belong to the earlier face, so they are closed into its entry before a new one
  // is added.
  if (group->face != m_face) {
    CloseGroup(*group);
    group->entries.emplace_back();
    group->face = m_face;
  }
  group->sum.Add(normal);
  ++group->count;

  const int chunk = static_cast<int>(m_chunks.size()) - 1;
  vdFaceNormalEntry& entry = group->entries.back();
  int index;
  // Chunks are only added at the end, so a vertex in the current chunk can only be the last pair.
  // A face that runs on into a new chunk gets another vertex there.
  if (!entry.vertices.empty() && entry.vertices.back().first == chunk) {
    index = entry.vertices.back().second;
  } else {
    entry.vertices.emplace_back(chunk, m_nextVertex);
    index = m_nextVertex;
  }
  if (index == m_nextVertex) ++m_nextVertex;
  return index;
}

void vdDisplayMeshBuilder::AddTriangle(const vdDisplayVertex& corner0, const vdDisplayVertex& corner1,
                                       const vdDisplayVertex& corner2, float value, bool noColour) {
  if (m_chunks.empty()) Reset();
  m_key.AddTriangle(corner0, corner1, corner2);
  ++m_triangleCount;
  const int i0 = AddVertex(corner0, value);
  const int i1 = AddVertex(corner1, value);
  const int i2 = AddVertex(corner2, value);
  m_chunks.back().AddTriangle(static_cast<uint16_t>(i0), static_cast<uint16_t>(i1), static_cast<uint16_t>(i2),
                              value, noColour);
  // Indices below 2048 leave the chunk open, so the next triangle can add at most 2048, 2049 and
  // 2050 before it closes.
  if (std::max({i0, i1, i2}) >= m_chunkLimit / 2) {
    m_nextVertex = 0;
    m_chunks.emplace_back();
  }
}

std::unique_ptr<vdDisplayMesh> vdDisplayMeshBuilder::Finish() {
  if (m_chunks.empty()) m_chunks.emplace_back();
  vdDisplayMeshRecord record;
  record.valid = true;
  record.key = m_key.Get();
  record.triangleCount = m_triangleCount;
  record.weldCount = static_cast<int>(m_weld.size());
  record.weldOfVertex.resize(m_chunks.size());
  // Erasing while walking frees each point once its vertices are written and leaves the map empty,
  // which is why weldCount is read before the loop.
  for (auto it = m_weld.begin(); it != m_weld.end(); it = m_weld.erase(it)) {
    vdWeldPoint& point = it->second;
    const float value = point.valueCount > 0 ? point.valueSum / static_cast<float>(point.valueCount) : 0.0f;
    for (vdNormalGroup& group : point.groups) {
      CloseGroup(group);
      for (const vdFaceNormalEntry& entry : group.entries) {
        for (const auto& [chunkIndex, vertexIndex] : entry.vertices) {
          if (chunkIndex < 0 || chunkIndex >= static_cast<int>(m_chunks.size())) continue;
          std::vector<vdDisplayVertex>& vertices = m_chunks[static_cast<size_t>(chunkIndex)].GetVertices();
          if (static_cast<int>(vertices.size()) <= vertexIndex) vertices.resize(static_cast<size_t>(vertexIndex) + 1);
          vdDisplayVertex& v = vertices[static_cast<size_t>(vertexIndex)];
          v.id = vertexIndex;
          v.value = value;
          const float n[3] = {entry.normal.X(), entry.normal.Y(), entry.normal.Z()};
          const float p[3] = {point.position.X(), point.position.Y(), point.position.Z()};
          v.SetNormalAndPosition(n, p);
          std::vector<int32_t>& welds = record.weldOfVertex[static_cast<size_t>(chunkIndex)];
          if (static_cast<int>(welds.size()) <= vertexIndex) welds.resize(static_cast<size_t>(vertexIndex) + 1, -1);
          welds[static_cast<size_t>(vertexIndex)] = point.index;
        }
      }
    }
  }
  auto mesh = std::make_unique<vdDisplayMesh>(std::move(m_chunks));
  mesh->SetRecord(std::move(record));
  m_chunks.clear();
  m_face = 0;
  m_nextVertex = 0;
  m_key = vdDisplayGeometryKey();
  m_triangleCount = 0;
  return mesh;
}
