// tckComputation: the diagnostic tables ".tck" (one row per facet, then the counts) and ".tckf"
// (counts and values per face, then the body's totals). Numbers in the C locale; each table
// goes to a temporary file beside its path and replaces the old table when complete.
#include <QSaveFile>
#include <QString>

#include "common/vdUtils.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "thickness/tckComputation.h"
#include "thickness/tckIComputationClient.h"

namespace {

// printf "%<width>.<precision>f"; zeroPad gives "%0<width>.<precision>f".
QString Fix(double value, int precision, int width, bool zeroPad = false) {
  QString text = vdFormatFixed(value, precision, 0);
  // Width is a minimum, as in printf: 0.01 with precision 5 and width 6 stays 0.01000, seven
  // characters, and nothing is cut off.
  if (text.size() >= width) return text;
  if (!zeroPad) return QString(width - text.size(), u' ') + text;
  // Zeros go between the sign and the digits: -1.5 with precision 5 and width 10 has eight
  // characters, so two zeros make it -001.50000.
  const int sign = text.startsWith(u'-') ? 1 : 0;
  return text.left(sign) + QString(width - text.size(), u'0') + text.mid(sign);
}

// printf "%<width>d", or "%-<width>d" when leftAlign.
QString Int(long long value, int width, bool leftAlign = false) {
  QString text = QString::number(value);
  if (text.size() >= width) return text;
  const QString pad(width - text.size(), u' ');
  return leftAlign ? text + pad : pad + text;
}

bool WriteWhole(const QString& path, const QString& text) {
  if (path.isEmpty()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  // The result of write needs no test: QSaveFile remembers a write error, and commit then fails
  // and leaves the old file in place.
  file.write(text.toUtf8());
  return file.commit();
}

const QString kDashes51 = QStringLiteral("---------------------------------------------------\n");

}  // namespace

void tckComputation::WriteFacetTable() {
  const QString path = m_client->GetFacetTablePath();
  // Without a facet table path the face table is not written from here either, since the call to
  // WriteFaceTable comes after this return.
  if (path.isEmpty()) return;
  rwtklHandle session = m_client->GetSession();
  const bool detail = m_client->IsDetail();
  QString out;
  switch (m_client->GetMethod()) {
    case 0:
      out += QStringLiteral("Method : Ray-Method\n");
      break;
    case 1:
      out += QStringLiteral("Method : Multi-Ray\n");
      break;
    case 2:
      out += QStringLiteral("Method : Sphere-Method\n");
      break;
    default:
      break;
  }
  out += QStringLiteral("Sphere Accuracy: ") + Fix(0.01, 5, 6) + u'\n';
  out += QStringLiteral("\n--------------------------------------\n");
  out += QStringLiteral("Tabular value in 'mm' and 'degrees'\n");
  out += QStringLiteral("---------------------------------------\n");
  out += QStringLiteral(
      "FaceID\tFacetID "
      "RayID\tThickness\tAngle\t\tsrcX\t\tsrcY\t\tsrcZ\t\ttgtX\t\ttgtY\t\ttgtZ\t\tSphere-X\t\t\tSphere-"
      "Y\t\t\tSphere-Z");
  // These nine headings must stay in step with the nine values that the same detail flag adds to a
  // row below, or the columns drift from their titles.
  if (detail)
    out += QStringLiteral(
        "\t\t\tNormal-A\t\tNormal-B\t\tNormal-C\t\tHitRay-A\t\tHitRay-B\t\tHitRay-C\t\tOtherRay-A\tOtherRay-"
        "B\tOtherRay-"
        "C");
  out += QStringLiteral("\n\n");

  // It builds its own text and file, so its place in this method does not affect the rows of this
  // table.
  WriteFaceTable();

  long long slivers = 0, invalid = 0, valid = 0, notAnalysed = 0;
  double validSum = 0.0;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      for (int j = 0; j < face->GetFacetCount(); ++j) {
        rwtklLibFacet* facet = face->GetFacet(j);
        const double v = facet->GetDisplayValue();
        // A facet with a ray record gets a full row, its thickness column taken from the record's
        // length. Without one the row stops after the face id, the facet id, a ray index of -1 and
        // the displayed value. The counts below go by the displayed value in both cases.
        if (const rwtklFacetRayRecord* r = facet->GetRayRecord()) {
          out += Int(r->faceId, 4) + u'\t' + Int(r->facetId, 4) + u'\t' + Int(r->rayIndex, 4) + u'\t' +
                 Fix(r->length, 5, 10) + u'\t' + Fix(r->angle, 2, 10) + QStringLiteral("\t\t");
          for (int k = 0; k < 3; ++k) out += Fix(r->start[k], 5, 10) + u'\t';
          for (int k = 0; k < 3; ++k) out += Fix(r->end[k], 5, 10) + u'\t';
          // The third coordinate is padded with zeros and the first two with spaces, so 2.5
          // appears as 0002.50000 in the last column only.
          out += Fix(r->centre[0], 5, 10) + QStringLiteral("\t\t") + Fix(r->centre[1], 5, 10) +
                 QStringLiteral("\t\t") + Fix(r->centre[2], 5, 10, true) + u'\t';
          if (detail) {
            for (int k = 0; k < 3; ++k) out += u'\t' + Fix(r->normal[k], 5, 10);
            for (int k = 0; k < 3; ++k) out += u'\t' + Fix(r->direction[k], 5, 10);
            for (int k = 0; k < 3; ++k) out += u'\t' + Fix(r->secondDirection[k], 5, 10);
          }
        } else {
          out += Int(face->GetId(), 4) + u'\t' + Int(facet->GetId(), 4) + u'\t' + Int(-1, 4) + u'\t' +
                 Fix(v, 5, 10);
        }
        out += u'\n';
        // Exact comparison works because floating point holds these small whole numbers exactly.
        // Each facet lands in one of the four counts, so they add up to the number of facets. The
        // order decides overlaps: an excluded facet at -3 counts as a sliver, not as not analysed.
        if (v == -3.0) {
          ++slivers;
        } else if (v == -2.0) {
          ++invalid;
        } else if (v == -1.0 || facet->IsExcluded() || facet->IsSuppressed()) {
          ++notAnalysed;
        } else {
          ++valid;
          validSum += v;
        }
      }
    }
  }
  const QString unit = m_client->GetModelUnitName();
  out += u'\n';
  out += QStringLiteral("Sliver Triangle Count\t\t: ") + Int(slivers, 8, true) + u'\n';
  out += QStringLiteral("Invalid Thickness Triangle Count: ") + Int(invalid, 8, true) + u'\n';
  out += QStringLiteral("Valid Thickness Triangle Count\t: ") + Int(valid, 8, true) + u'\n';
  out += QStringLiteral("Not Analyzed Triangle Count\t: ") + Int(notAnalysed, 8, true) + u'\n';
  out += QStringLiteral("Minimum Thickness\t\t: ") + Fix(m_minimum, 5, 10) + u' ' + unit + u'\n';
  out += QStringLiteral("Maximum Thickness\t\t: ") + Fix(m_maximum, 5, 10) + u' ' + unit + u'\n';
  // This is the plain mean of the facets counted as valid here, whatever IsPlainAverage says, so
  // it can differ from GetAverage.
  out += QStringLiteral("Average Thickness\t\t: ") +
         Fix(valid > 0 ? validSum / static_cast<double>(valid) : 0.0, 5, 10) + u' ' + unit + u'\n';
  WriteWhole(path, out);
}

void tckComputation::WriteFaceTable() {
  const QString path = m_client->GetFaceTablePath();
  if (path.isEmpty()) return;
  rwtklHandle session = m_client->GetSession();
  QString out;
  long long totalFacets = 0, totalValid = 0;
  const int bodyCount = rwtklGetBodyCount(session);
  for (int b = 0; b < bodyCount; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int i = 0; i < body->GetFaceCount(); ++i) {
      rwtklLibFace* face = body->GetFace(i);
      long long slivers = 0, invalid = 0, valid = 0;
      double sum = 0.0, minimum = 0.0, maximum = 0.0;
      const int count = face->GetFacetCount();
      for (int j = 0; j < count; ++j) {
        // Only the displayed value is read; exclusion marks and suppression flags play no part, so
        // the valid counts here can be higher than in the facet table.
        const double v = face->GetFacet(j)->GetDisplayValue();
        if (v == -3.0) {
          ++slivers;
        } else if (v == -2.0) {
          ++invalid;
        } else if (v > 0.0) {
          // The first valid value must set both ends, because the minimum starts at 0 and no
          // positive value lies below that: 3 followed by 1.5 gives a minimum of 1.5 and a maximum
          // of 3. A face without valid facets prints 0 for both.
          if (valid == 0 || v < minimum) minimum = v;
          if (valid == 0 || v > maximum) maximum = v;
          ++valid;
          sum += v;
        }
      }
      totalFacets += count;
      totalValid += valid;
      out += QStringLiteral("FaceID\t\t\t\t:") + Int(face->GetId(), 4) + u'\n';
      out += QStringLiteral("Avg\t\t\t\t:") + Fix(valid > 0 ? sum / static_cast<double>(valid) : 0.0, 5, 8) +
             u'\n';
      out += QStringLiteral("Min\t\t\t\t:") + Fix(minimum, 5, 8) + u'\n';
      out += QStringLiteral("Max\t\t\t\t:") + Fix(maximum, 5, 8) + u'\n';
      out += QStringLiteral("Sliver \t\t\t\t:") + QString::number(slivers) + u'\n';
      out += QStringLiteral("Invalid \t\t\t:") + QString::number(invalid) + u'\n';
      out += QStringLiteral("Valid\t\t\t\t:") + QString::number(valid) + u'\n';
      out += QStringLiteral("Total Facets\t \t\t:") + QString::number(count) + u'\n';
      out += kDashes51;
    }
  }
  out += u'\n' + kDashes51;
  // Both figures are the members set by ComputeRange, which covers every body of the session and
  // skips excluded facets, so it must have run before this table is written.
  out += QStringLiteral("Min Thickness of the Body\t:") + Fix(m_minimum, 5, 8) + u'\n';
  out += QStringLiteral("Max Thickness of the Body\t:") + Fix(m_maximum, 5, 8) + u'\n';
  out += QStringLiteral("Total Facets in the Body\t:") + Int(totalFacets, 8) + u'\n';
  // Found by subtraction, so slivers and facets without a computed value are in it too: with 10
  // facets of which 7 are valid, it prints 3.
  out += QStringLiteral("Invalid Facets the Body\t\t:") + Int(totalFacets - totalValid, 8) + u'\n';
  out += kDashes51;
  WriteWhole(path, out);
}
