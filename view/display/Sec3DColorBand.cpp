#include "display/Sec3DColorBand.h"

#include <vector>

#include "common/vdUtils.h"
#include "display/vdBandAreaRows.h"
#include "document/CTarvixDoc.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"

void Sec3DColorBand::ComputeBandAreas(vdBandAreaRows& rows) {
  m_totalArea = 0.0;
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
  for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (!body) continue;
    for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
      rwtklSectionFace* face = body->GetSectionFace(f);
      if (!face) continue;
      for (int t = 0; t < face->GetFacetCount(); ++t) {
        rwtklLibFacet* facet = face->GetFacet(t);
        if (!facet) continue;
        const double v = facet->GetValue();
        const double a = facet->GetArea();
        if (lowest - tol < v && v < highest + tol) {
          for (int l = 1; l < n; ++l)
            if (v < threshold[static_cast<size_t>(l)] + tol) {
              rows.AddArea(l - 1, a);
              break;
            }
        }
        m_totalArea += a;
      }
    }
  }
}
