// Surfaces, quilts, layers, model items and the tessellation of the host stand-in.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ProHost.h"
#include "model/vdHostModel.h"
#include "vdHostSession.h"

using creohost::Session;

namespace {

// Accepts the session's current model or one of the copies it holds. The test compares pointers
// and nothing else, so an unknown pointer is refused without being dereferenced. Callers run it
// before they read any field of the model.
bool Known(ProMdl model) {
  Session& s = Session::Get();
  // Null must go out first: the session's current model can itself be null, and the next
  // comparison would then match.
  if (!model) return false;
  if (model == s.GetModel()) return true;
  for (auto& c : s.Copies())
    if (c.get() == model) return true;
  return false;
}

// Linear search by id, where the first match wins. The result points into the model's own surface
// list, so the caller must not free it. An id is not a position in that list; the two are looked
// up in different ways throughout.
ProSurface SurfaceById(ProHostModel* model, int id) {
  for (ProHostSurface& s : model->surfaces)
    if (s.id == id) return &s;
  return nullptr;
}

}  // namespace

extern "C" {

// Builds a ProArray with one entry per face mesh. The vertex and facet blocks of each entry are
// separate malloc allocations, so the result has to go back through ProPartTessellationFree and
// not just ProArrayFree. The output pointer is written on success alone.
int ProPartTessellate(ProMdl part, double chord_height, double angle_control, int include_quilts,
                      ProSurfaceTessellationData** p_tessellation) {
  if (!Known(part) || !p_tessellation) return PROHOST_BAD_INPUTS;
  // A chord height that is not positive has no tessellation.
  if (!(chord_height > 0.0)) return PROHOST_BAD_INPUTS;
  std::vector<creohost::FaceMesh> meshes;
  if (!creohost::TessellateModel(*part, chord_height, angle_control, include_quilts != 0, &meshes))
    return PROHOST_GENERAL_ERROR;
  // The array starts with no entries and grows by one per mesh, so a model that yields no meshes
  // still returns PROHOST_OK with an empty array.
  ProArray array = nullptr;
  if (ProArrayAlloc(0, sizeof(ProSurfaceTessellationData), 1, &array) != PROHOST_OK) return PROHOST_NO_MEMORY;
  for (const creohost::FaceMesh& mesh : meshes) {
    // Value initialization nulls the pointers. Normals are not filled here, and a mesh without
    // points or triangles leaves its blocks null, which std::free later accepts.
    ProSurfaceTessellationData d{};
    // mesh.surface is a position in part->surfaces, not a surface id.
    d.surface = &part->surfaces[static_cast<std::size_t>(mesh.surface)];
    // Both buffers are flat with three values per row: 24 doubles make 8 vertices, and 36 indices
    // make 12 facets.
    d.n_vertices = static_cast<int>(mesh.points.size() / 3);
    d.n_facets = static_cast<int>(mesh.triangles.size() / 3);
    if (d.n_vertices > 0) {
      // The rows of three doubles lie back to back just as in the flat vector, so one memcpy fills
      // them all.
      d.vertices = static_cast<double(*)[3]>(std::malloc(mesh.points.size() * sizeof(double)));
      std::memcpy(d.vertices, mesh.points.data(), mesh.points.size() * sizeof(double));
    }
    if (d.n_facets > 0) {
      d.facets = static_cast<int(*)[3]>(std::malloc(mesh.triangles.size() * sizeof(int)));
      std::memcpy(d.facets, mesh.triangles.data(), mesh.triangles.size() * sizeof(int));
    }
    // Index -1 appends at the end. The array is passed by address because growing it may move it.
    // The entry takes over the two blocks, since d ends with this pass.
    ProArrayObjectAdd(&array, -1, 1, &d);
  }
  *p_tessellation = static_cast<ProSurfaceTessellationData*>(array);
  Session::Get().Event("tessellate " + std::to_string(meshes.size()));
  return PROHOST_OK;
}

// Undoes ProPartTessellate. The blocks of each entry go first because their pointers live inside
// the array. The caller's pointer is then nulled, so a second call with it returns
// PROHOST_BAD_INPUTS and frees nothing twice.
int ProPartTessellationFree(ProSurfaceTessellationData** p_tessellation) {
  if (!p_tessellation || !*p_tessellation) return PROHOST_BAD_INPUTS;
  int n = 0;
  ProArraySizeGet(*p_tessellation, &n);
  for (int i = 0; i < n; ++i) {
    std::free((*p_tessellation)[i].vertices);
    std::free((*p_tessellation)[i].normals);
    std::free((*p_tessellation)[i].facets);
  }
  // ProArrayFree takes the address of a ProArray, so the typed pointer is first copied into a
  // variable of that type.
  ProArray array = *p_tessellation;
  ProArrayFree(&array);
  *p_tessellation = nullptr;
  return PROHOST_OK;
}

// Calls the action for each face that is not part of a quilt. A filter result other than
// PROHOST_OK skips the face, while such a result from the action ends the visit and becomes the
// return value. Filter and action receive the same app_data.
int ProSolidSurfaceVisit(ProMdl solid, ProSurfaceVisitAction action, ProSurfaceFilterAction filter, void* app_data) {
  if (!Known(solid) || !action) return PROHOST_BAD_INPUTS;
  for (ProHostSurface& s : solid->surfaces) {
    // A quilt value of zero or more marks a face that belongs to a quilt; those are reached
    // through ProQuiltSurfaceVisit.
    if (s.quilt >= 0) continue;
    if (filter && filter(&s, app_data) != PROHOST_OK) continue;
    // Faces the filter rejects never get here, so the status handed to the action is the constant
    // PROHOST_OK.
    const int status = action(&s, PROHOST_OK, app_data);
    if (status != PROHOST_OK) return status;
  }
  return PROHOST_OK;
}

// Follows the same filter and action rules as ProSolidSurfaceVisit. Inactive quilts are visited
// too; ProGeomitemIsInactive tells them apart.
int ProSolidQuiltVisit(ProMdl solid, ProQuiltVisitAction action, ProQuiltFilterAction filter, void* app_data) {
  if (!Known(solid) || !action) return PROHOST_BAD_INPUTS;
  for (ProHostQuilt& q : solid->quilts) {
    if (filter && filter(&q, app_data) != PROHOST_OK) continue;
    const int status = action(&q, PROHOST_OK, app_data);
    if (status != PROHOST_OK) return status;
  }
  return PROHOST_OK;
}

// Takes no model argument, so the quilt must come from a model that still exists: its model
// pointer is followed directly.
int ProQuiltSurfaceVisit(ProQuilt quilt, ProSurfaceVisitAction action, ProSurfaceFilterAction filter, void* app_data) {
  if (!quilt || !action) return PROHOST_BAD_INPUTS;
  for (int index : quilt->surfaces) {
    // The quilt stores positions in the model's surface list, not ids.
    ProHostSurface& s = quilt->model->surfaces[static_cast<std::size_t>(index)];
    if (filter && filter(&s, app_data) != PROHOST_OK) continue;
    const int status = action(&s, PROHOST_OK, app_data);
    if (status != PROHOST_OK) return status;
  }
  return PROHOST_OK;
}

// Visits layers in the order the model holds them, building a temporary ProLayer for each one.
int ProMdlLayerVisit(ProMdl model, ProLayerVisitAction action, ProLayerFilterAction filter, void* app_data) {
  if (!Known(model) || !action) return PROHOST_BAD_INPUTS;
  for (const ProHostLayerDef& def : model->layers) {
    // This layer lives for one pass of the loop. An action that wants to keep it must copy the
    // struct, not the pointer.
    ProLayer layer{};
    layer.owner = model;
    layer.id = def.id;
    creohost::CopyWide(layer.name, PROHOST_NAME_SIZE, def.name);
    if (filter && filter(&layer, app_data) != PROHOST_OK) continue;
    const int status = action(&layer, PROHOST_OK, app_data);
    if (status != PROHOST_OK) return status;
  }
  return PROHOST_OK;
}

// Finds the definition again through the layer's owner and id. The name in the struct plays no
// part, so a copied ProLayer works as well as the one from the visit.
int ProLayerDisplaystatusGet(ProLayer* layer, int* p_status) {
  if (!layer || !p_status || !Known(layer->owner)) return PROHOST_BAD_INPUTS;
  for (const ProHostLayerDef& def : layer->owner->layers) {
    if (def.id != layer->id) continue;
    *p_status = def.status;
    return PROHOST_OK;
  }
  return PROHOST_NOT_FOUND;
}

// Returns a new array of the layer's items, which the caller releases.
int ProLayerItemsGet(ProLayer* layer, ProLayerItem** p_items, int* p_count) {
  if (!layer || !p_items || !Known(layer->owner)) return PROHOST_BAD_INPUTS;
  for (const ProHostLayerDef& def : layer->owner->layers) {
    if (def.id != layer->id) continue;
    ProArray array = nullptr;
    if (ProArrayAlloc(0, sizeof(ProLayerItem), 1, &array) != PROHOST_OK) return PROHOST_NO_MEMORY;
    for (ProLayerItem item : def.items) ProArrayObjectAdd(&array, -1, 1, &item);
    *p_items = static_cast<ProLayerItem*>(array);
    if (p_count) *p_count = static_cast<int>(def.items.size());
    // An empty layer returns PROHOST_EMPTY, but the array has been allocated and handed out by
    // then, so the caller must release it in this case as well.
    return def.items.empty() ? PROHOST_EMPTY : PROHOST_OK;
  }
  return PROHOST_NOT_FOUND;
}

int ProSurfaceIdGet(ProSurface surface, int* p_id) {
  if (!surface || !p_id) return PROHOST_BAD_INPUTS;
  *p_id = surface->id;
  return PROHOST_OK;
}

// Turns an id into a surface handle. When the id is missing, the output is set to null along with
// PROHOST_NOT_FOUND.
int ProSurfaceInit(ProMdl owner, int id, ProSurface* p_surface) {
  if (!Known(owner) || !p_surface) return PROHOST_BAD_INPUTS;
  *p_surface = SurfaceById(owner, id);
  return *p_surface ? PROHOST_OK : PROHOST_NOT_FOUND;
}

int ProSurfaceDataGet(ProSurface surface, ProSurfacedata* p_data) {
  if (!surface || !p_data) return PROHOST_BAD_INPUTS;
  creohost::SurfaceData(*surface, p_data);
  return PROHOST_OK;
}

int ProSurfaceSameSrfsFind(ProMdl model, ProSurface surface, ProSurface** p_surfaces, int* p_count) {
  // The surface must belong to this very model, since its index is applied to the model's list
  // below. A surface of a copy is refused even though the copy itself is known.
  if (!Known(model) || !surface || surface->model != model || !p_surfaces) return PROHOST_BAD_INPUTS;
  const std::vector<int> same = creohost::SameSurfaces(*model, surface->index);
  ProArray array = nullptr;
  if (ProArrayAlloc(0, sizeof(ProSurface), 1, &array) != PROHOST_OK) return PROHOST_NO_MEMORY;
  for (int index : same) {
    // The array holds handles, so freeing it leaves the surfaces themselves in place.
    ProSurface s = &model->surfaces[static_cast<std::size_t>(index)];
    ProArrayObjectAdd(&array, -1, 1, &s);
  }
  *p_surfaces = static_cast<ProSurface*>(array);
  if (p_count) *p_count = static_cast<int>(same.size());
  return PROHOST_OK;
}

int ProSurfaceXyzdataEval(ProSurface surface, const double uv[2], double point[3], double du[3], double dv[3],
                          double normal[3]) {
  if (!surface || !uv) return PROHOST_BAD_INPUTS;
  creohost::SurfaceEval(*surface, uv, point, du, dv, normal);
  return PROHOST_OK;
}

int ProQuiltIdGet(ProQuilt quilt, int* p_id) {
  if (!quilt || !p_id) return PROHOST_BAD_INPUTS;
  *p_id = quilt->id;
  return PROHOST_OK;
}

// Only quilts can be inactive here. Other item types, and quilt ids that match nothing, report 0
// with PROHOST_OK.
int ProGeomitemIsInactive(ProModelitem* item, int* p_inactive) {
  if (!item || !p_inactive || !Known(item->owner)) return PROHOST_BAD_INPUTS;
  *p_inactive = 0;
  if (item->type == PROHOST_ITEM_QUILT)
    for (const ProHostQuilt& q : item->owner->quilts)
      if (q.id == item->id) *p_inactive = q.inactive;
  return PROHOST_OK;
}

// Quilts carry their own feature id, so the answer comes from the matching quilt.
int ProGeomitemFeatureGet(ProModelitem* item, ProFeature* p_feature) {
  if (!item || !p_feature || !Known(item->owner)) return PROHOST_BAD_INPUTS;
  if (item->type == PROHOST_ITEM_QUILT) {
    for (const ProHostQuilt& q : item->owner->quilts) {
      if (q.id != item->id) continue;
      *p_feature = {PROHOST_ITEM_FEATURE, q.featureId, item->owner};
      return PROHOST_OK;
    }
  }
  // Solid faces belong to the model's one base feature.
  if (item->type == PROHOST_ITEM_SURFACE && SurfaceById(item->owner, item->id)) {
    *p_feature = {PROHOST_ITEM_FEATURE, 40, item->owner};
    return PROHOST_OK;
  }
  return PROHOST_NOT_FOUND;
}

// The status is kept on the quilts, so it is read from those made by the feature. If several share
// the feature id, the last one decides; if none does, the result is 0.
int ProFeatureStatusGet(ProFeature* feature, int* p_status) {
  if (!feature || !p_status || !Known(feature->owner)) return PROHOST_BAD_INPUTS;
  *p_status = 0;
  for (const ProHostQuilt& q : feature->owner->quilts)
    if (q.featureId == feature->id) *p_status = q.featureStatus;
  return PROHOST_OK;
}

// Works like ProFeatureStatusGet, except that a feature without quilts counts as visible.
int ProFeatureVisibilityGet(ProFeature* feature, int* p_visible) {
  if (!feature || !p_visible || !Known(feature->owner)) return PROHOST_BAD_INPUTS;
  *p_visible = 1;
  for (const ProHostQuilt& q : feature->owner->quilts)
    if (q.featureId == feature->id) *p_visible = q.visible;
  return PROHOST_OK;
}

// Fills the item only after the id has been found among the owner's items of that type.
int ProModelitemInit(ProMdl owner, int id, int type, ProModelitem* p_item) {
  if (!Known(owner) || !p_item) return PROHOST_BAD_INPUTS;
  bool found = false;
  if (type == PROHOST_ITEM_PART) found = id == owner->id;
  if (type == PROHOST_ITEM_SURFACE) found = SurfaceById(owner, id) != nullptr;
  if (type == PROHOST_ITEM_QUILT)
    for (const ProHostQuilt& q : owner->quilts) found = found || q.id == id;
  // A type other than part, surface or quilt passes all three tests with found still false and
  // ends here too.
  if (!found) return PROHOST_NOT_FOUND;
  *p_item = {type, id, owner};
  return PROHOST_OK;
}

// An item of another type is a bad input, while a surface item whose id no longer matches is
// PROHOST_NOT_FOUND with a null output.
int ProGeomitemToSurface(ProModelitem* item, ProSurface* p_surface) {
  if (!item || !p_surface || item->type != PROHOST_ITEM_SURFACE || !Known(item->owner)) return PROHOST_BAD_INPUTS;
  *p_surface = SurfaceById(item->owner, item->id);
  return *p_surface ? PROHOST_OK : PROHOST_NOT_FOUND;
}

}  // extern "C"
