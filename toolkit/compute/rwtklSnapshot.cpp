#include "compute/rwtklSnapshot.h"

#include "api/rwtklInterface.h"
#include "api/rwtklSession.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"

int rwtklReserveData::Prepare(vdPtrArray* bodies, double*, double*, double) {
  delete bodies;
  return 0;
}

namespace {

template <typename Fn>
void ForEachFacet(vdPtrArray* bodies, Fn fn) {
  for (int b = 0; b < bodies->GetCount(); ++b) {
    rwtklLibBody* body = static_cast<rwtklLibBody*>((*bodies)[b]);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        if (!fn(face->GetFacet(j))) return;
      }
    }
  }
}

// The body array the snapshot operations take: a copy of the session's.
vdPtrArray* CopyBodies(rwtklSession* session) { return new vdPtrArray(session->m_bodies); }

}  // namespace

void rwtklReserveTck::Store(vdPtrArray* bodies) {
  size_t count = 0;
  ForEachFacet(bodies, [&](rwtklLibFacet*) {
    ++count;
    return true;
  });
  m_items.clear();
  m_items.reserve(count);
  ForEachFacet(bodies, [&](rwtklLibFacet* f) {
    Item item;
    item.value = f->GetValue();
    item.thirdValue = f->GetThirdValue();
    f->GetRayOrigin(item.rayOrigin);
    item.flagA = f->GetFlagA();
    item.flagB = f->GetFlagB();
    item.hitFacet = f->GetHitFacet();
    m_items.push_back(item);
    return true;
  });
  delete bodies;
}

void rwtklReserveTck::Restore(vdPtrArray* bodies) {
  size_t next = 0;
  ForEachFacet(bodies, [&](rwtklLibFacet* f) {
    if (next >= m_items.size()) return false;
    const Item& item = m_items[next++];
    f->SetValue(item.value);
    f->SetThirdValue(item.thirdValue);
    f->SetRayOrigin(item.rayOrigin);
    f->SetFlagA(item.flagA);
    f->SetFlagB(item.flagB);
    f->SetHitFacet(item.hitFacet);
    return true;
  });
  m_items.clear();
  m_items.shrink_to_fit();
  delete bodies;
}

rwtklReserveData* rwtklCreateReserve(int kind) {
  if (kind == 0) return new rwtklReserveTck();
  return rwtklCreateSectionReserve(kind);
}

int rwtklHasReserve(rwtklHandle h, int kind) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return 0;
  for (int i = 0; i < session->m_snapshots.GetCount(); ++i) {
    if (static_cast<rwtklReserveData*>(session->m_snapshots[i])->IsKind(kind)) return 1;
  }
  return 0;
}

int rwtklSaveReserve(rwtklHandle h, int kind) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return -1;
  // A kind without a snapshot class is refused before anything changes: the caller's results
  // stay on the facets.
  rwtklReserveData* snapshot = rwtklCreateReserve(kind);
  if (!snapshot) return -1;
  snapshot->Store(CopyBodies(session));
  // One snapshot per kind: a newer store replaces the older one, so a restore brings back the
  // results that were stored last.
  for (int i = session->m_snapshots.GetCount() - 1; i >= 0; --i) {
    rwtklReserveData* old = static_cast<rwtklReserveData*>(session->m_snapshots[i]);
    if (old->IsKind(kind)) {
      session->m_snapshots.RemoveAt(i);
      delete old;
    }
  }
  session->m_snapshots.Add(snapshot);
  rwtklResetResults(h);
  return 0;
}

int rwtklRestoreReserve(rwtklHandle h, int kind, double* planePoint, double* planeNormal, double planeValue) {
  rwtklSession* session = rwtklSessionOf(h);
  if (!session) return -1;
  int index = -1;
  for (int i = 0; i < session->m_snapshots.GetCount() && index < 0; ++i) {
    if (static_cast<rwtklReserveData*>(session->m_snapshots[i])->IsKind(kind)) index = i;
  }
  // Nothing stored: report it and leave the model and the caller's plane as they are.
  if (index < 0) return -1;
  rwtklReserveData* snapshot = static_cast<rwtklReserveData*>(session->m_snapshots[index]);
  session->m_snapshots.RemoveAt(index);

  rwtklScaleUp(h, nullptr);
  const double scale = session->GetUnitScale() > 0.0 ? session->GetUnitScale() : 1.0;
  double value = planeValue;
  if (planePoint && planeNormal) {
    for (int a = 0; a < 3; ++a) {
      planePoint[a] *= scale;
      planeNormal[a] *= scale;
    }
    value *= scale;
  }
  // A section snapshot without a plane, or whose cut fails, is dropped with the code (never a
  // cut with a null plane): the tools then report the body as open.
  const int prepared = snapshot->Prepare(CopyBodies(session), planePoint, planeNormal, value);
  if (prepared != 0 && (snapshot->IsKind(1) || snapshot->IsKind(2))) {
    delete snapshot;
    rwtklScaleBack(h, nullptr, 0);
    return prepared;
  }
  snapshot->Restore(CopyBodies(session));
  delete snapshot;
  rwtklScaleBack(h, nullptr, 0);
  return 0;
}
