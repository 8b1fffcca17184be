// The body's section faces: the plane cut, the faces built from the nested loops and the
// section passes over them.
#include <cmath>

#include "core/rwtklVector.h"
#include "grids/rwtklGrid.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLoop.h"
#include "sections/rwtklLoopList.h"
#include "sections/rwtklSectionFace.h"

// The new face is built before it is added, so the count passed as its id equals the index it then
// takes. It starts with the x axis as its normal.
rwtklSectionFace* rwtklLibBody::AddSectionFace() {
  static const double x[3] = {1.0, 0.0, 0.0};
  rwtklSectionFace* face = new rwtklSectionFace(m_sectionFaces.GetCount(), this, x, 0);
  m_sectionFaces.Add(face);
  return face;
}

rwtklSectionFace* rwtklLibBody::GetSectionFace(int index) const {
  if (index < 0 || index >= m_sectionFaces.GetCount()) return nullptr;
  return static_cast<rwtklSectionFace*>(m_sectionFaces[index]);
}

void rwtklLibBody::FreeSectionFaces() {
  for (int i = 0; i < m_sectionFaces.GetCount(); ++i) delete static_cast<rwtklSectionFace*>(m_sectionFaces[i]);
  m_sectionFaces.RemoveAll();
}

// Facets are reset first, while the section faces still exist; the faces are deleted after that.
void rwtklLibBody::RemoveSectionFaces() {
  ResetFacets();
  FreeSectionFaces();
}

void rwtklLibBody::ScaleSectionFaces(int values, double factor) {
  for (int i = 0; i < m_sectionFaces.GetCount(); ++i) {
    rwtklSectionFace* face = GetSectionFace(i);
    if (values) face->ScaleValues(factor);
    else face->ScaleGeometry(factor);
  }
}

int rwtklLibBody::CutWithPlane(double* origin, double* normal) {
  // Works on the caller's array: a coordinate strictly within 1e-5 of zero becomes +1e-5, so -3e-6
  // turns into 1e-5 and 0.2 stays. The normal is then normalised in place too.
  for (int i = 0; i < 3; ++i)
    if (origin[i] > -1e-5 && origin[i] < 1e-5) origin[i] = 1e-5;
  rwtklNormalize(normal);
  rwtklGrid* grid = GetCurrentGrid();
  if (!grid) return -1;
  rwtklLoopList loops;
  const int result = grid->SlicePlane(origin, normal, &loops);
  // The list does not own its loops, so a failed slice must delete them here. After a successful
  // one BuildSectionFaces disposes of them.
  if (result != 0) {
    loops.DeleteAll();
    return result;
  }
  BuildSectionFaces(normal, &loops);
  return 0;
}

// Peels the nesting two levels at a time: each pass makes a face of every loop without an outer
// loop, with that loop's direct inner loops as holes. For A around B around C, the first pass
// makes face A with hole B and frees C, and the second makes face C. Nest must have set the links
// before.
void rwtklLibBody::BuildSectionFaces(const double* normal, rwtklLoopList* loops) {
  while (loops->GetCount() > 0) {
    rwtklLoopList outers;
    loops->CollectOuterLoops(&outers);
    // A pass without an outer loop would never end: what is left makes no face.
    if (outers.GetCount() == 0) break;
    for (int i = 0; i < outers.GetCount(); ++i) {
      rwtklLoop* outer = outers.GetAt(i);
      // The id is the face's index in the body's list (ids of a later pass continue).
      rwtklSectionFace* face = new rwtklSectionFace(m_sectionFaces.GetCount(), this, normal, 0);
      outer->OrientOuter(normal);
      face->SetOuterLoop(outer);
      rwtklLoopList* holes = outer->GetInnerLoops();
      for (int k = 0; k < holes->GetCount(); ++k) {
        rwtklLoop* hole = holes->GetAt(k);
        rwtklLoopList* islands = hole->GetInnerLoops();
        // An island still linked to its hole would never be collected as an outer loop, and its
        // face would be lost.
        for (int m = 0; m < islands->GetCount(); ++m) islands->GetAt(m)->SetOuter(nullptr);
        hole->OrientInner(normal);
        face->AddInnerLoop(hole);
      }
      m_sectionFaces.Add(face);
    }
    // Loops handed to faces leave the list here, so the deletion below reaches only loops that no
    // face took.
    for (int i = 0; i < outers.GetCount(); ++i) {
      rwtklLoop* outer = outers.GetAt(i);
      rwtklLoopList* holes = outer->GetInnerLoops();
      for (int k = 0; k < holes->GetCount(); ++k) loops->Remove(holes->GetAt(k));
      loops->Remove(outer);
    }
  }
  // Links between loops of different faces are of no further use.
  for (int i = 0; i < loops->GetCount(); ++i) delete loops->GetAt(i);
  loops->Clear();
  // Runs over the whole face list, including faces of earlier cuts and faces that have no outer
  // loop.
  for (int i = 0; i < m_sectionFaces.GetCount(); ++i) {
    rwtklSectionFace* face = GetSectionFace(i);
    if (face->GetOuterLoop()) {
      face->GetOuterLoop()->SetOuter(nullptr);
      face->GetOuterLoop()->GetInnerLoops()->Clear();
    }
    for (int k = 0; k < face->GetInnerLoopCount(); ++k) {
      face->GetInnerLoop(k)->SetOuter(nullptr);
      face->GetInnerLoop(k)->GetInnerLoops()->Clear();
    }
  }
}

int rwtklLibBody::MeasureSections(double step, int mode, rwtklProgressCallback callback) {
  if (callback) callback(2, GetSectionFaceCount() * 100);
  for (int i = 0; i < GetSectionFaceCount(); ++i) {
    rwtklSectionFace* face = GetSectionFace(i);
    // Old edge results are dropped before measuring; RemeasureSections leaves this step out. A
    // nonzero result ends the run, with later faces not yet measured.
    face->ClearEdgeResults();
    const int r = face->MeasureAcross(callback, i, mode, step);
    if (r != 0) return r;
  }
  return 0;
}

int rwtklLibBody::TriangulateSections(rwtklProgressCallback, double elementSize, int* facetCounter) {
  int local = 0;
  // One counter runs through all faces, so facet counting continues from face to face even when
  // the caller passes none.
  int* counter = facetCounter ? facetCounter : &local;
  for (int i = 0; i < GetSectionFaceCount(); ++i) {
    const int r = GetSectionFace(i)->Triangulate(counter, elementSize);
    if (r != 0) return r;
  }
  return 0;
}

int rwtklLibBody::RemeasureSections(rwtklProgressCallback callback, double step, int mode) {
  for (int i = 0; i < GetSectionFaceCount(); ++i) {
    const int r = GetSectionFace(i)->MeasureAcross(callback, i, mode, step);
    if (r != 0) return r;
  }
  return 0;
}
