// The document's two roads from toolkit facets to a display mesh.
//
// vdBuildSessionDisplayMesh: every body of the session, every face (the builder starts a new
// face), every facet: the three vertex positions in facet order, the facet normal normalised,
// the displayed value, and no colour when the facet carries the exclusion mark (IsDone) or the
// suppression flag (flag C). vdBuildBodiesDisplayMesh: the same over a list of bodies (the model
// loader's), with the computed value and no colour from the exclusion mark alone.
// Both reset the builder first and answer the finished mesh (never null). Pure functions of
// their inputs; call on the user-interface thread (the session is not locked).
// vdRefreshSessionDisplayMesh: when the session feeds exactly the geometry the mesh was built
// from (its record's key and triangle count), puts the session road's values and no-colour bits
// into the mesh (vdDisplayMesh::RefreshValues) and answers true; otherwise false, mesh unchanged.
#pragma once

#include "api/rwtklInterface.h"

#include <memory>
#include <vector>

class rwtklLibBody;
class vdDisplayMesh;
class vdDisplayMeshBuilder;

std::unique_ptr<vdDisplayMesh> vdBuildSessionDisplayMesh(rwtklHandle session, vdDisplayMeshBuilder& builder);
bool vdRefreshSessionDisplayMesh(rwtklHandle session, vdDisplayMesh& mesh);
std::unique_ptr<vdDisplayMesh> vdBuildBodiesDisplayMesh(const std::vector<rwtklLibBody*>& bodies,
                                                        vdDisplayMeshBuilder& builder);
