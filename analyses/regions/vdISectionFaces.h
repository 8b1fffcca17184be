// vdISectionFaces: the section faces of a session as the section region lists see them.
//
// A section face is where a section plane cuts a body: an outer loop with holes and, after its
// triangulation, its own facets. Bodies and section faces are addressed by index, loops by
// index too (-1 the outer loop, 0.. the inner loops), loop edges by their index in the loop.
// The toolkit's section faces answer this through an adapter; tests build their own.
// Everything answered belongs to the session and stays valid until the section is rebuilt.
#pragma once

class rwtklEdge;
class rwtklLibFacet;
class rwtklLoop;

class vdISectionFaces {
 public:
  virtual ~vdISectionFaces() = default;

  virtual int GetBodyCount() const = 0;
  virtual int GetSectionFaceCount(int body) const = 0;
  // Facets of the section face (Section Thickness); a facet's id is unique within its face.
  virtual int GetFacetCount(int body, int face) const = 0;
  virtual rwtklLibFacet* GetFacet(int body, int face, int index) const = 0;
  // The facet with the id, null when the face has none.
  virtual rwtklLibFacet* FindFacet(int body, int face, int id) const = 0;
  // Loops (Section 2D); each may be null.
  virtual rwtklLoop* GetOuterLoop(int body, int face) const = 0;
  virtual int GetInnerLoopCount(int body, int face) const = 0;
  virtual rwtklLoop* GetInnerLoop(int body, int face, int index) const = 0;
  // The normal of the plane that made the face; false when the face does not exist.
  virtual bool GetPlaneNormal(int body, int face, double* normal) const = 0;

  // The loop at the index (-1 outer); null when missing.
  rwtklLoop* GetLoop(int body, int face, int loop) const {
    return loop < 0 ? GetOuterLoop(body, face) : GetInnerLoop(body, face, loop);
  }
};
