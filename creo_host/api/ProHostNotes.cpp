// Notes, their attachments, point queries and model parameters of the host stand-in, all
// recorded in the session (Recording::notes, parameters).
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <limits>
#include <new>

#include "ProHost.h"
#include "model/vdHostModel.h"
#include "vdHostSession.h"

using creohost::Narrow;
using creohost::Session;

// Collects a note's reference and position between ProNoteAttachAlloc and ProNoteAttachRelease.
// ProNotePlacementSet copies the values into the note, so the attachment can be released right
// afterwards.
struct ProHostAttachment {
  // Stays 0 until ProNoteAttachAddend supplies a surface id.
  int referenceSurface = 0;
  // Set by ProNoteAttachFreeSet alone. A reference surface without a position is not enough for
  // ProNotePlacementSet.
  bool placed = false;
  double position[3] = {0, 0, 0};
};

namespace {

// Keeps NaN and infinite coordinates out of the records and the geometry queries.
bool Finite(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Resolves an item to its live record. Deleted notes stay in the list with a flag, so they must be
// skipped here; that is what makes the other note functions refuse them. The pointer leads into
// the session's list and is meant for immediate use.
creohost::NoteRecord* FindNote(const ProModelitem* item) {
  if (!item || item->type != PROHOST_ITEM_NOTE) return nullptr;
  for (creohost::NoteRecord& n : Session::Get().Record().notes)
    if (n.id == item->id && !n.deleted) return &n;
  return nullptr;
}

// Distance of the point from the face, and its parameters there (infinite when it does not
// project).
double FaceDistance(const ProHostSurface& surface, const gp_Pnt& p, double uv[2]) {
  try {
    // The distance tool compares two shapes, so the point is wrapped in a vertex. Measuring
    // against the face respects its trimmed boundary, not just the surface beneath it.
    const TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(p);
    BRepExtrema_DistShapeShape dist(v, surface.face);
    if (!dist.IsDone() || dist.NbSolution() < 1) return std::numeric_limits<double>::infinity();
    // ParOnFaceS2 applies only when the nearest point lies in the interior of the face.
    if (uv && dist.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
      dist.ParOnFaceS2(1, uv[0], uv[1]);
    } else if (uv) {
      // The nearest point is on an edge or a vertex, which gives no face parameters, so it is
      // projected onto the underlying surface to get them.
      TopLoc_Location loc;
      const Handle(Geom_Surface) s = BRep_Tool::Surface(surface.face, loc);
      // The surface comes back without the face's location, so the point is moved into the
      // surface's own frame first. With a face shifted by 10 along x, the point (12, 0, 0) becomes
      // (2, 0, 0).
      GeomAPI_ProjectPointOnSurf projector(dist.PointOnShape2(1).Transformed(loc.Transformation().Inverted()), s);
      if (projector.NbPoints() > 0) projector.LowerDistanceParameters(uv[0], uv[1]);
    }
    return dist.Value();
  } catch (const Standard_Failure&) {
    // Infinity lets both callers pass over a face that the geometry kernel cannot handle, without
    // a separate error path.
    return std::numeric_limits<double>::infinity();
  }
}

}  // namespace

extern "C" {

int ProSolidNoteCreate(ProMdl model, void* symbol, wchar_t** lines, ProModelitem* p_note) {
  (void)symbol;
  Session& s = Session::Get();
  // Notes go on the session's current model only; copies, which the geometry functions accept, are
  // refused.
  if (!model || model != s.GetModel() || !lines || !p_note) return PROHOST_BAD_INPUTS;
  int n = 0;
  // The line count comes from the array itself, so lines must be a ProArray and not a plain C
  // array.
  if (ProArraySizeGet(lines, &n) != PROHOST_OK || n < 1) return PROHOST_BAD_INPUTS;
  creohost::NoteRecord note;
  // Ids count up from 1000 by list length. ProNoteDelete flags a record and does not erase it,
  // which keeps ids distinct: with 1000 and 1001 present and 1000 deleted, the next note is 1002.
  // Erasing records would break this.
  note.id = 1000 + static_cast<int>(s.Record().notes.size());
  // A null line is stored as an empty one, so the following lines keep their positions.
  for (int i = 0; i < n; ++i) note.lines.push_back(lines[i] ? Narrow(lines[i]) : std::string());
  s.Record().notes.push_back(note);
  *p_note = {PROHOST_ITEM_NOTE, note.id, model};
  s.Event("note create " + std::to_string(note.id));
  return PROHOST_OK;
}

int ProModelitemNameSet(ProModelitem* item, const wchar_t* name) {
  creohost::NoteRecord* note = FindNote(item);
  if (!note || !name || !*name) return PROHOST_BAD_INPUTS;
  const std::string text = Narrow(name);
  // Names are unique among live notes. A deleted note frees its name, and comparing ids lets a
  // note be given its own name again.
  for (const creohost::NoteRecord& other : Session::Get().Record().notes)
    if (!other.deleted && other.id != note->id && other.name == text) return PROHOST_BAD_INPUTS;
  note->name = text;
  return PROHOST_OK;
}

int ProNoteDelete(ProModelitem* item) {
  creohost::NoteRecord* note = FindNote(item);
  if (!note) return PROHOST_BAD_INPUTS;
  // The record stays in place because new ids are derived from the length of the list.
  note->deleted = true;
  Session::Get().Event("note delete " + std::to_string(note->id));
  return PROHOST_OK;
}

// The nothrow form turns a failed allocation into a status code, so no exception crosses the C
// interface. The live count rises here and falls in ProNoteAttachRelease; a value above zero means
// attachments are still held.
int ProNoteAttachAlloc(ProAttachment* p_attachment) {
  if (!p_attachment) return PROHOST_BAD_INPUTS;
  *p_attachment = new (std::nothrow) ProHostAttachment;
  if (!*p_attachment) return PROHOST_NO_MEMORY;
  ++Session::Get().Record().attachmentsLive;
  return PROHOST_OK;
}

// Copies just the surface id, so the selection need not outlive the call. A second call replaces
// the first reference.
int ProNoteAttachAddend(ProAttachment attachment, ProSelection reference) {
  if (!attachment || !reference || reference->item.type != PROHOST_ITEM_SURFACE) return PROHOST_BAD_INPUTS;
  attachment->referenceSurface = reference->item.id;
  return PROHOST_OK;
}

int ProNoteAttachFreeSet(ProAttachment attachment, double x, double y, double z) {
  if (!attachment) return PROHOST_BAD_INPUTS;
  const double p[3] = {x, y, z};
  // Checked before anything is written, so a refused position leaves the attachment as it was.
  if (!Finite(p)) return PROHOST_NOT_FINITE;
  attachment->placed = true;
  for (int i = 0; i < 3; ++i) attachment->position[i] = p[i];
  return PROHOST_OK;
}

// Copies reference and position into the note. The attachment still belongs to the caller, who has
// to release it.
int ProNotePlacementSet(ProModelitem* item, ProAttachment attachment) {
  creohost::NoteRecord* note = FindNote(item);
  if (!note || !attachment || !attachment->placed) return PROHOST_BAD_INPUTS;
  note->placed = true;
  note->referenceSurface = attachment->referenceSurface;
  for (int i = 0; i < 3; ++i) note->position[i] = attachment->position[i];
  return PROHOST_OK;
}

// Nulls the caller's handle after deleting, so a repeated release is refused and the live count
// does not drop twice.
int ProNoteAttachRelease(ProAttachment* p_attachment) {
  if (!p_attachment || !*p_attachment) return PROHOST_BAD_INPUTS;
  delete *p_attachment;
  *p_attachment = nullptr;
  --Session::Get().Record().attachmentsLive;
  return PROHOST_OK;
}

int ProNoteDisplay(ProModelitem* item) {
  creohost::NoteRecord* note = FindNote(item);
  if (!note) return PROHOST_BAD_INPUTS;
  note->displayed = true;
  return PROHOST_OK;
}

// Sets a flag of its own, separate from the one set by ProNoteDisplay; neither implies the other.
int ProAnnotationShow(ProModelitem* item) {
  creohost::NoteRecord* note = FindNote(item);
  if (!note) return PROHOST_BAD_INPUTS;
  note->shown = true;
  return PROHOST_OK;
}

// Collects each face within 0.001 of the point. A point on an edge shared by two faces therefore
// returns both. The outputs are cleared before the search, so they read null and 0 when nothing is
// found.
int ProGeometryAtPointFind(ProMdl model, const double point[3], ProSelection** p_selections, int* p_count) {
  Session& s = Session::Get();
  if (!model || model != s.GetModel() || !point || !p_selections || !p_count) return PROHOST_BAD_INPUTS;
  if (!Finite(point)) return PROHOST_NOT_FINITE;
  *p_selections = nullptr;
  *p_count = 0;
  const gp_Pnt p(point[0], point[1], point[2]);
  std::vector<ProSelection> found;
  for (const ProHostSurface& surface : model->surfaces) {
    if (FaceDistance(surface, p, nullptr) > 1e-3) continue;
    ProModelitem item{PROHOST_ITEM_SURFACE, surface.id, model};
    ProSelection sel = nullptr;
    // Each hit is a selection allocated on its own; the array built below holds the handles.
    if (ProSelectionAlloc(nullptr, &item, &sel) == PROHOST_OK) found.push_back(sel);
  }
  if (found.empty()) return PROHOST_NOT_FOUND;
  ProArray array = nullptr;
  if (ProArrayAlloc(0, sizeof(ProSelection), 4, &array) != PROHOST_OK) return PROHOST_NO_MEMORY;
  for (ProSelection sel : found) ProArrayObjectAdd(&array, -1, 1, &sel);
  *p_selections = static_cast<ProSelection*>(array);
  *p_count = static_cast<int>(found.size());
  return PROHOST_OK;
}

// Picks the nearest face first and applies the tolerance afterwards. The uv values are updated
// during the search, so they mean something only when PROHOST_OK is returned.
int ProSolidProjectPoint(ProMdl model, const double point[3], double tolerance, ProSurface* p_surface, double uv[2]) {
  Session& s = Session::Get();
  if (!model || model != s.GetModel() || !point || !p_surface || !uv) return PROHOST_BAD_INPUTS;
  if (!Finite(point)) return PROHOST_NOT_FINITE;
  const gp_Pnt p(point[0], point[1], point[2]);
  double best = std::numeric_limits<double>::infinity();
  ProSurface bestSurface = nullptr;
  for (ProHostSurface& surface : model->surfaces) {
    double at[2] = {0, 0};
    const double d = FaceDistance(surface, p, at);
    // The strict comparison keeps the first of two equally near faces and never accepts an
    // infinite distance. Distances 0.3, 0.2 and 0.2 select the second face.
    if (d < best) {
      best = d;
      bestSurface = &surface;
      uv[0] = at[0];
      uv[1] = at[1];
    }
  }
  // Written as a negation so that a NaN tolerance also ends in PROHOST_NOT_FOUND.
  if (!bestSurface || !(best <= tolerance)) return PROHOST_NOT_FOUND;
  *p_surface = bestSurface;
  return PROHOST_OK;
}

int ProSolidDispoutlineGet(ProMdl model, double matrix[4][4], double outline[2][3]) {
  Session& s = Session::Get();
  if (!model || model != s.GetModel() || !outline) return PROHOST_BAD_INPUTS;
  double box[2][3];
  creohost::ModelOutline(*model, box);
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 3; ++i) {
      double v = box[c][i];
      if (matrix) {
        // Points are row vectors, with the translation in row 3 of the matrix. With an identity
        // rotation and (5, 0, 0) in that row, the corner (1, 2, 3) becomes (6, 2, 3). A null
        // matrix leaves the corner in model coordinates.
        v = matrix[3][i];
        for (int k = 0; k < 3; ++k) v += box[c][k] * matrix[k][i];
      }
      outline[c][i] = v;
    }
  }
  return PROHOST_OK;
}

int ProParameterCreate(ProModelitem* owner, const wchar_t* name, const ProParamvalue* value, ProParameter* p_param) {
  Session& s = Session::Get();
  if (!owner || !name || !*name || !value || !p_param || !s.GetModel() || owner->owner != s.GetModel())
    return PROHOST_BAD_INPUTS;
  const std::string text = Narrow(name);
  // A parameter is identified by owner type, owner id and name together, so two owners may use the
  // same name. A duplicate is reported and the stored value stays unchanged.
  for (const creohost::ParameterRecord& p : s.Record().parameters)
    if (p.ownerType == owner->type && p.ownerId == owner->id && p.name == text) return PROHOST_FOUND;
  creohost::ParameterRecord record;
  record.ownerType = owner->type;
  record.ownerId = owner->id;
  record.name = text;
  record.type = value->type;
  switch (value->type) {
    case PROHOST_PARAM_STRING: {
      // The length is bounded because a completely filled s_val may have no terminator.
      std::wstring w(value->s_val, wcsnlen(value->s_val, PROHOST_LINE_SIZE));
      record.text = Narrow(w);
      break;
    }
    // Both kinds travel in l_val; the stored type keeps them distinguishable.
    case PROHOST_PARAM_BOOLEAN:
    case PROHOST_PARAM_INTEGER:
      record.integer = value->l_val;
      break;
    case PROHOST_PARAM_DOUBLE:
      record.number = value->d_val;
      break;
    default:
      // Returning before the push_back means that an unsupported type leaves no half-filled record
      // behind.
      return PROHOST_BAD_INPUTS;
  }
  s.Record().parameters.push_back(record);
  p_param->owner = *owner;
  creohost::CopyWide(p_param->id, PROHOST_NAME_SIZE, std::wstring(name));
  return PROHOST_OK;
}

// Finds the record again by the same owner and name key that ProParameterCreate uses, then
// overwrites its lock value.
int ProParameterLockstatusSet(ProParameter* param, int status) {
  if (!param) return PROHOST_BAD_INPUTS;
  const std::string name = Narrow(param->id);
  for (creohost::ParameterRecord& p : Session::Get().Record().parameters)
    if (p.ownerType == param->owner.type && p.ownerId == param->owner.id && p.name == name) {
      p.lock = status;
      return PROHOST_OK;
    }
  return PROHOST_NOT_FOUND;
}

}  // extern "C"
