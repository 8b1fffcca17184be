// rwtklLibBody: one solid of the analysed model: faces of facets on merged vertices.
//
// Filling a body (the .vd reader, the mesh-file reader, the test support) goes one way:
//
//   rwtklLibBody* body = new rwtklLibBody(bodyId, 0);  // or the session's add-body function
//   rwtklLibFace* face = body->AddFace(faceId, 0);
//   face->SetSurface(&surface);                        // from the file; mesh files have none
//   body->ReserveVertices(n);                          // optional, when the count is known
//   rwtklLibFacet* f = body->AddTriangle(face, p0, p1, p2, facetId);
//       // p0, p1, p2: the triangle as the file stores it (wound counter-clockwise seen from
//       // outside the material). The facet stores them reversed, so that its normal points into
//       // the material. Null when the points are not finite or two of them merged: such a
//       // triangle takes no facet id, so count ids only for non-null results.
//   ... more faces and triangles; facet ids run consecutively within each face ...
//   body->BuildTopology();                             // once, after the body's last facet
//   body->CheckOrientations();                         // the model loader: once after loading
//
// Points closer than 1e-5 on every axis become one vertex, across faces, so facets of
// neighbouring faces become neighbours. Vertex indices run 0..n-1 in the order of first use.
// Positions and values are in model units.
// Ownership: owns its faces, vertices and vertex hash; the session owns the body.
// Thread-safety: built, scaled and aligned on one thread; during the parallel face pass workers
// only read the body and write the facets of the faces they own.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "api/rwtklInterface.h"
#include "core/rwtklBlockStore.h"
#include "core/vdPtrArray.h"
#include "mesh/rwtklBody.h"
#include "mesh/rwtklKdTreeHash.h"

class rwtkl3DEdge;
class rwtklGrid;
class rwtklLibFacet;
class rwtklLibVertex;
class rwtklResultsReader;
class rwtklResultsWriter;
struct rwtklBodySectionData;
struct rwtklResultsSizes;
class rwtklUniformGrid;
class rwtklLoopList;
class rwtklSectionFace;

class rwtklLibBody : public rwtklBody {
public:
  rwtklLibBody(int id, intptr_t userValue);
  // Deletes every face (and so every facet and edge), the vertex hash, then every vertex.
  ~rwtklLibBody() override;
  rwtklLibBody(const rwtklLibBody&) = delete;
  rwtklLibBody& operator=(const rwtklLibBody&) = delete;

  // rwtklEntity
  bool IsCoincident(rwtklEntity*) override { return false; }
  bool IsInBox(const double*) override { return false; }
  double GetValue() override { return 0.0; }
  double GetDisplayValue() override { return 0.0; }
  // The cached box (x min, y min, z min, x max, y max, z max). Computed from the faces at the
  // first call and kept from then on (only scaling changes it); a body without faces answers
  // zeros and caches nothing.
  void GetBox(double* box) override;

  // rwtklBody
  rwtklLibFace* AddFace(int id, intptr_t userValue) override;
  // The merged vertex at the point: an existing vertex within 1e-5 on every axis, else a new one
  // with the next index. Null for a point that is not finite (NaN or infinity).
  rwtklLibVertex* AddVertex(double x, double y, double z, intptr_t userValue) override;
  int GetFaceCount() const override { return m_faces.GetCount(); }
  // Null outside 0..count-1.
  rwtklLibFace* GetFace(int index) const override;
  int GetId() const override { return m_id; }
  intptr_t GetUserValue() const override { return m_userValue; }
  void SetUserValue(intptr_t value) override { m_userValue = value; }
  // Rebuilds the vertices' facet lists, the facets' neighbours and the faces' neighbour faces.
  // Neighbour 0 of a facet lies across (vertex 1, vertex 2), 1 across (2, 0), 2 across (0, 1):
  // the first facet, in list order, sharing both vertices; where more than two facets share an
  // edge the links need not be mutual.
  void BuildTopology() override;
  // Moves every vertex by (other's vertex centroid - this one's). Facet centroids, normals and
  // the cached box are not updated. Nothing happens when either body has no vertices.
  void AlignTo(rwtklLibBody* other) override;
  int GetVertexCount() const override { return m_vertices.GetCount(); }

  // --- Section faces (sections/rwtklLibBodySections.cpp) --------------------------------------
  // A section face's id is its index in the list. Section faces live from a plane cut until
  // RemoveSectionFaces or the body's destruction.
  // New empty section face with id = count and plane normal (1, 0, 0), appended.
  rwtklSectionFace* AddSectionFace() override;
  int GetSectionFaceCount() const override { return m_sectionFaces.GetCount(); }
  // Null outside 0..count-1.
  rwtklSectionFace* GetSectionFace(int index) const override;
  // Resets every facet, then deletes every section face.
  void RemoveSectionFaces() override;
  // Cuts the body's facets with the plane through the current grid (which must be the kd-tree
  // grid) and makes section faces from the nested loops. Origin coordinates strictly within 1e-5
  // of 0 become 1e-5 and the normal is normalised, both in place. 0 done, 1005 the plane misses
  // the body, -1 without a current grid or from a grid that cannot slice.
  int CutWithPlane(double* origin, double* normal) override;
  // Section faces from the loops: each outer loop a face, its inner loops its holes; islands in
  // holes become faces of the next pass. The loops pass to the faces; the list is emptied.
  void BuildSectionFaces(const double* normal, rwtklLoopList* loops);
  // Every section face measured across (rwtklSectionFace::MeasureAcross); the first nonzero
  // result ends the pass. Reports stage 2 with 100 x the section-face count.
  int MeasureSections(double step, int mode, rwtklProgressCallback callback);
  // Every section face triangulated; facet ids from 0 on at *facetCounter (null: from 0).
  int TriangulateSections(rwtklProgressCallback callback, double elementSize, int* facetCounter = nullptr);
  // Every section face measured again with its prepared loops and the given step and mode.
  int RemeasureSections(rwtklProgressCallback callback, double step, int mode);
  // Null outside 0..count-1.
  rwtklLibVertex* GetVertex(int index) const override;

  // Beside the slots.
  // The file triangle p0, p1, p2 as a facet of the face with vertices (p2, p1, p0); see the
  // usage note at the top. Null when a point is not finite or two points merged.
  rwtklLibFacet* AddTriangle(rwtklLibFace* face, const double* p0, const double* p1, const double* p2,
                             int id, intptr_t userValue = 0);
  // The merged vertices of count points (x, y, z each) into out[0..count-1]: the vertices, their
  // indices and the vertex hash are those that AddVertex(point, userValue) called on each point in
  // turn would give (null for a point it refuses). A new body merges a large sequence in bulk
  // (rwtklLibBodyMerge.cpp); otherwise the points go through AddVertex.
  void AddVertices(const double* points, size_t count, intptr_t userValue, rwtklLibVertex** out);
  // Makes room for this many more vertices (the loaders know the counts).
  void ReserveVertices(int count);
  // Raw room for count edges that live until the body goes (the bulk facet road of its faces);
  // the caller constructs each one (room[k]), marked as a block edge, before anything else runs.
  rwtklBlockStore<rwtkl3DEdge>::Room AddEdgeRoom(size_t count);
  // A new edge (A = a, B = b, marked as a block edge) in the body's current edge chunk, which a
  // new chunk follows when it is full; not listed at its ends. The facet road for few triples.
  rwtkl3DEdge* NewBlockEdge(rwtklLibVertex* a, rwtklLibVertex* b);
  // Room for count vertex edge-list entries, freed with the body (after its vertices).
  rwtkl3DEdge** AddEdgeListBlock(size_t count) { return m_edgeListBlocks.AddBlock(count); }
  // Mean over every facet of its longest edge; 0 without facets.
  double GetMeanFacetSize() const;
  double GetTotalArea() const;
  int GetFacetCount() const;
  // The orientation check of every facet: a facet whose normal points against the mean normal
  // of the facets around its vertices gets the value -2 (no result), which resets keep.
  void CheckOrientations();
  // Resets every facet of every face.
  void ResetFacets();
  void ClearWorkListMarks();
  // Multiplies the geometry by the factor (cached box, vertices, analysed cylinder and torus
  // records, facet centroids) and, when valuesFlag is set, the facet values too (positive values
  // and third values, and the ray origins). Normals need no change.
  void Scale(int valuesFlag, double factor);
  // True once the box has been computed and cached.
  bool HasCachedBox() const { return m_hasBox; }
  // Makes the six values the cached box (the exported-results reader keeps the stored box).
  void SetCachedBox(const double* box);
  // A new vertex with the next index, appended without merging (the exported-results reader
  // keeps the stored vertices and their indices as they are). Null for a non-finite point.
  rwtklLibVertex* AppendVertex(double x, double y, double z);

  // --- Exported-results file (rwtklResultsBody.cpp) -------------------------------------------
  // The body's part of the file: body record, vertices, face records, section-face records
  // of the analysis kind. The box is computed first when needed.
  void WriteRecord(rwtklResultsWriter& out, int kind);
  // Reads the body's part into this body, which must have no faces and no vertices; the facets
  // get ids from *facetCounter on, which advances by one per stored facet. The section faces
  // are parsed into *sections and built as the body's section faces (id = index; facet ids
  // from sections->firstFacetId on, the next free id left in sections->nextFacetId). 1 read, 0 for damaged records (a count beyond the bytes left, a
  // vertex index outside the body's vertices, two equal vertex indices, a hit link to a face or
  // facet that does not exist); the body may then hold part of what was read.
  int ReadRecord(rwtklResultsReader& in, const rwtklResultsSizes& sizes, int kind, int* facetCounter,
                 rwtklBodySectionData* sections);

  // --- Search grids, picking and mesh files (rwtklLibBodySearch.cpp, rwtklMeshFile.cpp) -------
  // The body keeps at most one search grid per grid type (made for the first operation that
  // needs it and reused by later ones) and a separate uniform picking grid. Grids are built
  // while the session has scaled the body by its unit scale; the queries below take and give
  // model units and convert (see SetGridScale). Grids are built and the queries run on the
  // caller's thread; during the parallel face pass the workers only read the current grid.

  // The grid of the type becomes current: 1 when one existed (reused with its facets), 0 when
  // a new empty one was made (current null when the type is unknown).
  int SelectGrid(double cellSize, int type);
  // Selects or builds the operation's grid (cell = factor x mean facet size), reporting stage 0
  // (facet count) and stage 1 (per inserted facet); a cancel deletes the new grid, leaving no
  // current grid. A body without facets gets no grid. Of several facets on the same three
  // vertices (copies of one triangle) only the first is filed.
  void SetUpGrid(rwtklFacetOperation op, rwtklProgressCallback callback, std::atomic<int>* cancel);
  // The same without progress, cell (factor + extraFactor) x mean facet size; 0 when the grid
  // was reused or filled, -1 when none could be made (a body without facets). Without an extra
  // factor the grid is set up on several threads (rwtklSetUpSearchGrid), the same grid.
  int PrepareGrid(rwtklFacetOperation op, double extraFactor);
  // Selects or builds the kd-tree grid (cell factor 1.1).
  int PrepareKdTreeGrid();
  // The current grid's validity; 0 without one.
  int IsGridValid() const;
  void DeleteGrids();
  void DeleteCurrentGrid();
  rwtklGrid* GetCurrentGrid() const { return m_search.m_currentGrid; }
  // Farthest facet hit along the ray through the current grid (the direction is normalised in
  // place); 1 with the hit point, 0 none. Model units in and out.
  int LastHit(const double* origin, double* direction, double* hitPoint) override;
  // Nearest facet within the radius (in/out) through the current grid (only the kd-tree grid
  // answers); null without one. Model units in and out.
  rwtklLibFacet* NearestFacet(const double* point, double* radius) override;
  // The picking grid: a uniform grid of cell 0.5 x mean facet size holding every facet, built once.
  void BuildPickGrid() override;
  bool IsPickGridBuilt() const { return m_search.m_pickGrid && m_search.m_pickGridFilled; }
  // Appends the facets of the pick-grid cells at the model point (once per cell) to the array.
  void CollectPickFacets(const double* point, vdPtrArray* facets) override;
  // Factor from the body's present units to its grids' units: the session sets 1 while the
  // body is scaled for a computation and the unit scale while it is back in model units.
  void SetGridScale(double scale) { m_search.m_gridScale = scale; }
  double GetGridScale() const { return m_search.m_gridScale; }

  // Mesh files by extension (rwtklMeshFile.h): read 1 / 0; WriteFile always 0.
  int ReadMeshFile(const char* path, double factor);
  int WriteFile(const char* path) override;
  int WriteStl(const char* path) override;
  int WriteXml(const char* path);
  int WritePoints(const char* path);
  int WriteValues(const char* path);

private:
  // BuildTopology without handing the load's freed memory back.
  void BuildTopologyLists();
  // The topology pass through the vertices' facet lists (facets on vertices the body does not
  // hold); same result.
  void BuildTopologyByVertexLists(const std::vector<rwtklLibFacet*>& facets, bool serial);
  void FreeSectionFaces();
  // Section faces' geometry (values 0) or values (values 1) times the factor.
  void ScaleSectionFaces(int values, double factor);

  // Field order follows the body's record; the search grids, the current grid and the section
  // faces are added with their operations.
  int m_id;
  intptr_t m_userValue;
  vdPtrArray m_faces;      // rwtklLibFace*, owned, in creation order
  rwtklKdTreeHash m_hash;  // vertex merging, tolerance 1e-5, leaf capacity 10
  vdPtrArray m_vertices;   // rwtklLibVertex*, owned; index = position
  rwtklBlockStore<rwtklLibVertex> m_vertexBlocks;  // the vertices of bulk merges
  rwtklBlockStore<rwtkl3DEdge> m_edgeBlocks;       // the edges of bulk facet additions
  rwtkl3DEdge* m_edgeChunk = nullptr;              // NewBlockEdge's chunk (in m_edgeBlocks)
  size_t m_edgeChunkLeft = 0;
  // The entries of the vertices' facet lists (topology pass) and edge lists (bulk facet road).
  rwtklBlockStore<rwtklLibFacet*> m_facetListBlocks;
  rwtklBlockStore<rwtkl3DEdge*> m_edgeListBlocks;
  double m_box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  bool m_hasBox = false;
  vdPtrArray m_sectionFaces;  // rwtklSectionFace*, owned, in creation order

  // The search grids and the picking grid, freed with the body (rwtklLibBodySearch.cpp).
  struct rwtklBodyGrids {
    rwtklBodyGrids() = default;
    ~rwtklBodyGrids();
    rwtklBodyGrids(const rwtklBodyGrids&) = delete;
    rwtklBodyGrids& operator=(const rwtklBodyGrids&) = delete;
    vdPtrArray m_grids;                      // rwtklGrid*, at most one per type; owned
    rwtklGrid* m_currentGrid = nullptr;      // one of m_grids, or null
    rwtklUniformGrid* m_pickGrid = nullptr;  // owned
    int m_pickGridFilled = 0;
    double m_gridScale = 1.0;
    double m_pickGridScale = 1.0;            // m_gridScale when the pick grid was built
  };
  rwtklBodyGrids m_search;
};
