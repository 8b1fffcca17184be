// vdDisplayMesh: the render mesh of one document's model, drawn with lighting for front and back
// faces and, while an analysis shows results, coloured by value through a one-dimensional
// colour-band texture.
//
// Data: the chunks (16-bit indexed, see vdDisplayMeshChunk), the texture and its value map, the
// alpha of the plain passes (0.99 at construction; the document's model transparency), the
// result-colours switch (off at construction) and four cached display-list ranges (plain and
// textured, two-pass and three-pass; 0 while not built).
//
// GL resources: the texture and the display lists belong to the GL context that was current
// when they were made. Drawing in another context frees them there (with that context made
// current) and rebuilds them in the current one; they are also freed, with their context
// current, when that context is about to go away or the mesh is deleted. A colour band set
// while no context is current is uploaded at the first textured draw.
//
// Owned by its document; the mesh owns its chunks and table. User-interface thread only; the
// drawing operations need a current GL context (without one they draw nothing).
#pragma once

#include "display/vdBandTextureMap.h"
#include "display/vdDisplayMeshChunk.h"
#include "display/vdDisplayMeshRecord.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class QOpenGLContext;

class vdDisplayMesh {
 public:
  explicit vdDisplayMesh(std::vector<vdDisplayMeshChunk> chunks);
  ~vdDisplayMesh();
  vdDisplayMesh(const vdDisplayMesh&) = delete;
  vdDisplayMesh& operator=(const vdDisplayMesh&) = delete;

  // ---- drawing (GL context current) -----------------------------------------------------------
  // Two-pass drawing: textured lists while result colours are on, plain lists otherwise.
  void Draw();
  // Three-pass drawing (the clipped model with its cap colour), likewise.
  void DrawWithCap();
  // The black triangle-edge overlay.
  void DrawEdges();
  // Deletes the four cached list ranges; the next draw rebuilds them.
  void DeleteDisplayLists();
  // Frees the lists and the texture in their own context (made current when needed); the band
  // itself stays and is uploaded again at the next textured draw.
  void ReleaseGlResources();

  // ---- colour band ----------------------------------------------------------------------------
  // texels: RGBA bytes, four per band colour (colourCount colours); values: valueCount >= 1
  // ascending boundaries; colour1 and colour2 (COLORREF) are used in two-colour mode only.
  // Deletes the lists, builds the texture and gives every corner its coordinate; false (chunks
  // unchanged) when the texture cannot be made.
  bool SetColorBand(const uint8_t* texels, int colourCount, const double* values, int valueCount, bool continuous,
                    bool twoColour, uint32_t colour1, uint32_t colour2);
  // Rebuilds only the texture and its map; coordinates and display lists stay.
  bool BuildColorTexture(const uint8_t* texels, int colourCount, const double* values, int valueCount,
                         bool twoColour, uint32_t colour1, uint32_t colour2);
  // Frees the chunks, the table and the record.
  void Clear();

  // ---- new values on the same geometry ----------------------------------------------------------
  // The builder's record of how the mesh was made (see vdDisplayMeshRecord).
  void SetRecord(vdDisplayMeshRecord record) { m_record = std::move(record); }
  const vdDisplayMeshRecord& GetRecord() const { return m_record; }
  // Puts new triangle values and no-colour bits (feed order) into the mesh when key and count
  // match its record, and leaves it as the builder would make it from the same feed, bar the
  // vertex copies the colour pass split off (they differ only in the texture coordinate, which
  // is 0 on every vertex again): vertex values the means over each weld point summed in the
  // builder's order, no colour band, no texture, no lists and result colours off. The alpha
  // stays: it is the model transparency the user chose, and the model is the same.
  // False, with nothing changed, when the record does not match.
  bool RefreshValues(uint64_t key, const std::vector<float>& values, const std::vector<uint8_t>& noColour);

  // ---- state the document writes directly ---------------------------------------------------
  float GetAlpha() const { return m_alpha; }
  // A new alpha drops the plain lists, which hold it.
  void SetAlpha(float alpha);
  bool GetResultColors() const { return m_resultColors; }
  void SetResultColors(bool on) { m_resultColors = on; }

  // ---- inspection -------------------------------------------------------------------------------
  int GetChunkCount() const { return m_chunkCount; }
  const vdDisplayMeshChunk& GetChunk(int index) const { return m_chunks[static_cast<size_t>(index)]; }
  int GetTriangleCount() const;
  const vdBandTextureMap& GetTextureMap() const { return m_map; }
  // The texture's RGBA bytes as last built (empty without a band).
  const std::vector<uint8_t>& GetTextureTexels() const { return m_texels; }
  // The GL texture name, -1 while there is none.
  int GetTexture() const { return m_texture; }
  // Whether a list range is built: 0 plain two-pass, 1 plain three-pass, 2 textured two-pass,
  // 3 textured three-pass.
  bool IsListBuilt(int variant) const { return variant >= 0 && variant < 4 && m_lists[variant] != 0; }

  // Where display-list names come from: glGenLists unless a test puts in a source of its own
  // (nullptr restores glGenLists). A source answers the first of `range` new names, or 0 when it
  // has none: the mesh then draws directly and asks again at the next draw. Returns the previous
  // source. User-interface thread only.
  using ListNameSource = unsigned (*)(int range);
  static ListNameSource SetListNameSource(ListNameSource source);

 private:
  bool BuildTexture(const uint8_t* texels, int colourCount, const double* values, int valueCount, bool twoColour,
                    uint32_t colour1, uint32_t colour2);
  void DrawVariant(bool textured, bool cap);
  void DrawPass(int pass, bool textured, const vdDisplayMeshChunk& chunk) const;
  // Adopts the current context for new GL objects; false without one.
  bool BindCurrentContext();
  bool UploadTexture();
  void FreeNames(bool lists, bool texture);

  std::vector<vdDisplayMeshChunk> m_chunks;
  int m_chunkCount = 0;
  int m_texture = -1;
  vdBandTextureMap m_map;
  float m_alpha = 0.99f;
  bool m_resultColors = false;
  unsigned m_lists[4] = {0, 0, 0, 0};
  int m_listCounts[4] = {0, 0, 0, 0};

  vdDisplayMeshRecord m_record;
  std::vector<uint8_t> m_texels;  // the texture's bytes, kept to upload again in a new context
  bool m_textureStale = false;    // the bytes changed since the last upload
  QPointer<QOpenGLContext> m_context;
  QMetaObject::Connection m_contextGone;
};
