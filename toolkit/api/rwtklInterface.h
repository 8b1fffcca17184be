// rwtklInterface: the thickness toolkit's outside interface, a set of plain handle functions.
//
// A toolkit handle is the address of the caller's variable that holds the rwtklSession pointer:
//   rwtklSession* session = nullptr;
//   rwtklHandle h = rwtklCreateSession(&session);   // session now points to the new session
//   ... rwtklAddBody(h, ...), rwtklComputeThickness(h, ...) ...
//   rwtklDestroySession(h);                         // session is null again
// Every function but rwtklCreateSession needs a session behind the handle; a null handle or a
// null session makes each function answer its "nothing" result (0, null or no change).
//
// Results reach the caller in model units: the session scales the model by a power of ten
// (the unit scale) while it computes and scales geometry and values back before returning.
// No exception crosses this interface except the allocation failure; nothing prints.
// Every handle function runs on the caller's thread; only the per-face pass inside
// rwtklComputeThickness runs on worker threads, which then also call the progress callback.
#pragma once

#include <cstdint>

class rwtklSession;
class rwtklLibBody;
class rwtklLibFacet;

using rwtklHandle = rwtklSession**;

// (stage, count) -> 0 asks the running operation to stop. Stages: 0 a run starts (count = facets
// the search-grid set-up will insert), 1 one facet inserted (running number), 2 the next stage
// starts (count = its total), 3 one facet finished (running number within the stage).
// May be called from several worker threads at once.
using rwtklProgressCallback = int (*)(int stage, int count);

// Result codes of the handle functions.
enum rwtklErrorCode_e : int {
  rwtklErrDone = 0,
  rwtklErrCancelled = 1,
  rwtklErrPlaneMissesBody = 1005,
  rwtklErrNoSearchGrid = 3001,
};

// The parameter record of every per-facet operation; the constructor sets the defaults.
class rwtklOperationParams {
public:
  double m_minThickness = 0.01;     // values below it (plus 1e-5) become 0; the gap tolerance in gap runs
  double m_maxAngle = 75.0;         // degrees between the opposite wall's normal and -normal
  double m_sphereDiameter = 2.0;    // diameter of the clearance sphere (model units)
  int m_recordRays = 0;             // 1: each computed facet keeps a ray record
  int m_reserved = 0;               // read by no operation
  double m_secondTolerance = 0.01;  // read by no toolkit operation
  int m_alternativeValues = 0;      // rwtklApplyDisplayValues: show an alternative value
  int m_contactDistance = 0;        // rwtklApplyDisplayValues: show the third value (contact distance)
  int m_hitMarking = 1;             // rwtklApplyDisplayValues: allow the hit-marking flag
};

// Per-facet operation entry; recognised by identity (its address).
using rwtklFacetOperation = int (*)(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);

int rwtklOp1Ray(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);
int rwtklOp5Ray(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);
int rwtklOpSphere(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);
int rwtklOpClearance(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);
// The section thickness of a section face's facet: the distance from its centre to the nearest
// facet of its body (used inside rwtklRunSection3D only).
int rwtklOpSection(rwtklHandle h, rwtklLibFacet* facet, rwtklOperationParams* params);

// The thickness checker's method number (0 one ray, 1 five rays, 2 sphere, 3 clearance) to its
// operation entry; null for any other number.
rwtklFacetOperation rwtklGetThicknessOperation(int method);

// --- session and bodies ---------------------------------------------------------------------

// Creates an empty session, stores it in *sessionVar and returns the handle (sessionVar).
rwtklHandle rwtklCreateSession(rwtklSession** sessionVar);
// Deletes the bodies and snapshots and the session; *h becomes null.
void rwtklDestroySession(rwtklHandle h);
// Appends a new body. Without a path it is returned empty; with a path the mesh file (".stl",
// ".STL", ".xml") is read with the coordinate factor and the body returned, or null when the
// file is refused: the session is then as it was before the call (the body is removed again).
rwtklLibBody* rwtklAddBody(rwtklHandle h, int id, intptr_t userValue, const char* meshPath,
                           double factor);
// The body at the index; null for an index outside 0..count-1 (or no session).
rwtklLibBody* rwtklGetBody(rwtklHandle h, int index);
int rwtklGetBodyCount(rwtklHandle h);
void rwtklSetProgressCallback(rwtklHandle h, rwtklProgressCallback callback);

// The session's unit scale: -1 until first computed, then a power of ten.
double rwtklGetUnitScale(rwtklHandle h);
// Scales one body (or every body when body is null) up by the unit scale, computing the scale
// first when needed. Nothing happens while the scale is exactly 1.
void rwtklScaleUp(rwtklHandle h, rwtklLibBody* body);
// Scales geometry (and, with withValues, the positive values and ray origins) back to model units.
void rwtklScaleBack(rwtklHandle h, rwtklLibBody* body, int withValues);

// --- computations -----------------------------------------------------------------------------

// Computes the operation over one body: the listed faces (faceIndices with faceCount entries) or
// every face (faceIndices null); clipBox (six doubles, may be null) limits the computed facets.
// 0 done, 1 cancelled, 3001 no valid search grid, also for a body without facets (the last two
// leave every facet reset). A finished run of any operation but the section operation ends with the
// third values and hit classification of the body's own facets (mode 0 after the single ray, 2
// otherwise); the other bodies keep those of their own runs.
// "VD_NUM_PROCESSORS" set to exactly "1" runs the face pass on the caller's thread.
int rwtklComputeThickness(rwtklHandle h, rwtklOperationParams* params, rwtklFacetOperation op,
                          int bodyIndex, int faceCount, const int* faceIndices,
                          const double* clipBox, void* reserved = nullptr);
// Distance of every open facet of set A to the nearest facet of set B (values in model units,
// below the gap tolerance 0); 0 done, 1 cancelled, 3001 without a compare body.
int rwtklRunGap(rwtklHandle h, rwtklLibBody** bodiesA, int countA, rwtklLibBody** bodiesB,
                int countB, double gapTolerance);
// Builds (or keeps) every body's kd-tree grid; -1 without bodies or when a body has none, else 0.
int rwtklPrepareSphereGrids(rwtklHandle h);
// Every facet of every body back to "not computed" (a -2 stays).
void rwtklResetResults(rwtklHandle h);
// Third values and hit classification of every facet after a computation (mode 0 after the
// single ray, 2 otherwise).
void rwtklSetDisplayFlags(rwtklHandle h, int mode);
// Copies the value chosen by the record's display switches into every facet's display value.
void rwtklApplyDisplayValues(rwtklHandle h, const rwtklOperationParams* params);

// --- sections (sections/rwtklSectionRuns.cpp) ------------------------------------------------
// Both runs scale every body up, multiply the caller's plane point, plane normal and step (or
// element size) in place by the unit scale, cut every body with the plane into section faces
// (the old ones are removed first) and scale back with values. Result: 0; 1005 when the plane
// misses every body; else the first failure (1 cancelled by the callback).

class rwtklEdge;

// Every loop edge of every section face measured across: mode 0 straight across (ray), mode 1
// the diameter of the largest touching circle; the loops are densified to step x 10.
int rwtklRunSection2D(rwtklHandle h, double* planePoint, double* planeNormal, double step, int mode,
                      rwtklProgressCallback callback);
// Every section face triangulated with the element size and its facets given the distance from
// their centre to the nearest wall (rwtklOpSection). Facet ids run from 0 over all bodies. The
// callback becomes the session's progress callback.
int rwtklRunSection3D(rwtklHandle h, double* planePoint, double* planeNormal, double elementSize,
                      rwtklProgressCallback callback);
// Display value := value for every facet of every section face.
void rwtklStoreSectionValues(rwtklHandle h);
// The section facet whose centre lies nearest the point (ties: the last scanned); null none.
rwtklLibFacet* rwtklFindNearestSectionFacet(rwtklHandle h, const double* point);
// The section loop edge whose midpoint lies nearest the point (ties: the last scanned); null none.
rwtklEdge* rwtklFindNearestSectionEdge(rwtklHandle h, const double* point);
// Every section edge's opposite distance := |midpoint - paired point|; -1 for an edge without a
// value (its paired point names nothing).
void rwtklComputeSectionEdgeDistances(rwtklHandle h);
// Every section edge's display value := its opposite distance when the flag is set and the
// operation is rwtklOpSphere, else its value (-2 reads as -1).
void rwtklSelectSectionEdgeValues(rwtklHandle h, int flag, rwtklFacetOperation op);

// --- snapshots (kind 0 thickness checker, 1 section 2-D, 2 section thickness) -----------------

int rwtklHasReserve(rwtklHandle h, int kind);
// Stores the results as the snapshot of the kind (replacing an older one of that kind), then
// resets all results. 0 stored; -1 for a kind without a snapshot (or no session), refused
// before anything changes: the results stay as they are.
int rwtklSaveReserve(rwtklHandle h, int kind);
// Puts the snapshot of the kind back and discards it; the plane point and normal (may be null)
// come back multiplied by the unit scale. 0 restored, -1 none stored (nothing changes). A
// section snapshot (kinds 1, 2) needs the plane to cut the bodies again: without one, or when
// the cut fails (1005 a miss), the code is returned and the snapshot is dropped.
int rwtklRestoreReserve(rwtklHandle h, int kind, double* planePoint, double* planeNormal,
                        double planeValue);

// --- picking ----------------------------------------------------------------------------------

// The facet near the model point whose centre lies nearest (ties: the last scanned); null none.
rwtklLibFacet* rwtklFindNearestFacet(rwtklHandle h, const double* point);

// --- exported-results file (.vdx, .vdr) -------------------------------------------------------

class rwtklImpExpData;

// Writes the session's bodies with the record's header and analysis blocks. 1 written; 0 when
// the file could not be created or a write, the close or the final rename failed: the file is
// written under a new name beside the target and renamed only when complete, so an existing
// file is never truncated and no partial file stays behind.
int rwtklWriteResults(rwtklHandle h, const char* path, rwtklImpExpData* record);
// Reads the file into the record and into new bodies of the session (which must hold none).
// 1 read; 0 when the file does not open or is damaged (a count beyond the bytes present, an
// index that names nothing): the session and the record then stay as they were.
int rwtklReadResults(rwtklHandle h, const char* path, rwtklImpExpData* record);
// The header's CAD-system name and CAD version (at most 29 characters each and a terminator)
// into the caller's buffers of at least 30 bytes; the handle is not read. 1 read, 0 not.
int rwtklPeekResults(rwtklHandle h, const char* path, char* cadName, char* cadVersion);
