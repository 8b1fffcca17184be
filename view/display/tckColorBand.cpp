#include "display/tckColorBand.h"

#include "common/vdUtils.h"
#include "display/vdBandAreaRows.h"
#include "document/CTarvixDoc.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"

#include <vector>

bool tckColorBand::AcceptsIntervalCount(int) { return true; }

void tckColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  m_total = 0.0;
  const int n = rows.GetCount();
  rwtklHandle session = m_session;
  if (!session) {
    CTarvixApp* app = vdGetApp();
    CTarvixDoc* doc = app ? app->GetActiveDoc() : nullptr;
    session = doc ? doc->GetSession() : nullptr;
  }
  if (!session || n < 1) return;
  const double tol = vdGetDisplayTolerance();
  const double lowest = rows.GetValue(0);
  const double highest = rows.GetValue(n - 1);
  std::vector<double> threshold(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) threshold[static_cast<size_t>(i)] = vdRoundToDisplay(rows.GetValue(i));

  const int bodies = rwtklGetBodyCount(session);
  for (int b = 0; b < bodies; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    for (int f = 0; f < body->GetFaceCount(); ++f) {
      rwtklLibFace* face = body->GetFace(f);
      if (!face) continue;
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        if (!facet || facet->IsDone() != 0 || facet->GetFlagC() != 0) continue;
        const double v = facet->GetDisplayValue();
        if (v < 0.0) continue;
        const double a = facet->GetArea();
        if (lowest - tol < v && v < highest + tol) {
          for (int l = 1; l < n; ++l) {
            if (v < threshold[static_cast<size_t>(l)] + tol) {
              rows.AddArea(l - 1, a);
              break;
            }
          }
        }
        m_total += a;
      }
    }
  }
}
