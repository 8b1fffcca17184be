// tckComputation: the Thickness Checker's computation over the session, and what it derives
// from the facets' values: the edge marks, the range, the averages and the diagnostic tables.
//
// Run computes every body in order through the toolkit (only the selected faces of a body that
// has selected faces, else the whole body), with tckProgressCallback installed for the run;
// the first non-zero toolkit code ends the loop and the run fails with nothing derived. After
// a successful run, a snapshot restore or an option change, Finish derives everything again
// from the facets' displayed values. The object keeps no per-facet data: every result lives on
// the toolkit's facets.
//
// A counted facet (range and averages) has a displayed value above 0, no exclusion mark and no
// suppression flag. The range holds 1e9 and -1e9 until something was counted; GetRange then
// leaves the caller's values alone. Values in model units; areas in square model units.
//
// Widgets and GL are not needed: the client (tckIComputationClient) supplies the method and
// shows the results. Ownership: the client is not owned. User-interface thread only (the
// progress callback is the only code the toolkit's workers run).
#pragma once

#include "api/rwtklInterface.h"

class rwtklLibBody;
class rwtklLibFacet;
class tckIComputationClient;

class tckComputation {
 public:
  explicit tckComputation(tckIComputationClient* client);
  tckComputation(const tckComputation&) = delete;
  tckComputation& operator=(const tckComputation&) = delete;

  // The body loop with the progress callback installed; true when every body was computed (or
  // nothing had to be: import mode), then display values and Finish have run.
  bool Run();
  // The toolkit code that ended the last Run: 0 done, 1 cancelled, 3001 no search grid.
  int GetLastCode() const { return m_lastCode; }

  // Exclusion marks (edge facets of the sphere method with an ignore value above 1e-5), display
  // mesh, range, diagnostic tables, result colours.
  void Finish();

  // Both outputs from the range unless nothing was counted.
  void GetRange(double& minimum, double& maximum) const;
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }
  // Area-weighted mean of the counted facets (the plain mean with "OldMethod"); 0 without area.
  double GetAverage() const;
  // Plain mean of the counted values v with low - t < v < high + t, t the display tolerance;
  // 0 when none qualifies.
  double GetAverageInRange(double low, double high) const;
  // The facet with the id on the body's first face (in face order) that has one; null for a
  // null body or an unknown id.
  static rwtklLibFacet* FindFacet(rwtklLibBody* body, int facetId);

  // The toolkit entry the body loop calls (rwtklComputeThickness unless a test put another in
  // its place); returns the previous one. Null restores the toolkit's.
  using ComputeFn = int (*)(rwtklHandle, rwtklOperationParams*, rwtklFacetOperation, int, int, const int*,
                            const double*, void*);
  static ComputeFn SetComputeFunction(ComputeFn fn);

  // Clears the exclusion marks and resets every facet to "not computed".
  void Release();

  // ---- the pieces of Run and Finish ---------------------------------------------------------
  void ResetResults();
  void ClearExclusionMarks();
  // Marks the edge facets whose thin sphere value measures a neighbouring face; the number of
  // facets marked.
  int FlagEdgeFacets(float threshold);
  void ComputeRange();
  // The ".tck" table (it also writes the ".tckf" table); nothing without a path.
  void WriteFacetTable();
  void WriteFaceTable();

 private:
  int ComputeBodies();

  tckIComputationClient* m_client;  // not owned
  double m_minimum = -1.0;
  double m_maximum = -1.0;
  int m_lastCode = 0;
};

// ---- toolkit helpers the document part shares ---------------------------------------------

// The number of faces of the body (by id) whose selection flag is set.
int tckCountSelectedFaces(rwtklHandle session, int bodyId);
// Their indices in face order, at most capacity of them.
void tckGetSelectedFaces(rwtklHandle session, int bodyId, int* indices, int capacity);
// rwtklApplyDisplayValues with the defaults and, for the sphere method (operation 2), the
// contact-distance choice.
void tckApplyDisplayValues(rwtklHandle session, int method, bool contactDistance);
// The facets of every face of every body, in order.
int tckCountFacets(rwtklHandle session);
// The display mesh takes a facet's done mark as its "no colour" mark, while the exclusion mark
// is a field of its own: before the mesh is built, every facet's done mark becomes its exclusion
// mark (the compute road sets and clears done marks for itself at every run).
void tckMarkUncolouredFacets(rwtklHandle session);
