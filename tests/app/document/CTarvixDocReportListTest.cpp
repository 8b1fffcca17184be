// The document's report list: owned entries, deleted with the document.
#include <gtest/gtest.h>

#include <QImage>

#include "document/CTarvixDoc.h"
#include "report/vdReportEntry.h"

namespace {

TEST(CTarvixDocReportList, EntriesLiveAndDieWithTheDocument) {
  auto* doc = new CTarvixDoc;
  EXPECT_TRUE(doc->IsReportListEmpty());
  for (int i = 0; i < 3; ++i) {
    auto* e = new vdReportEntry(QStringLiteral("E%1").arg(i), QStringLiteral("r"), QImage(8, 8, QImage::Format_RGB32),
                                QImage(4, 9, QImage::Format_RGB32), QImage(16, 16, QImage::Format_RGB32));
    e->modelInfo = std::make_unique<vdReportModelInfo>();
    e->inputParams = std::make_unique<vdReportInputParams>();
    e->inputParams->sphereDiameters.Add(1.0);
    e->rangeInfo = std::make_unique<vdReportRangeInfo>();
    e->rangeInfo->boundaries.Add(2.0);
    e->gapInfo = std::make_unique<vdReportGapInfo>();
    doc->GetReportList().Append(e);
  }
  EXPECT_FALSE(doc->IsReportListEmpty());
  doc->GetReportList().Remove(doc->GetReportList().GetAt(1));
  EXPECT_EQ(doc->GetReportList().GetCount(), 2);
  EXPECT_EQ(doc->GetReportList().GetAt(1)->GetTitle(), "E2");
  // Closing the document deletes the remaining entries with their pictures and records (the
  // sanitizer build finds any that are left).
  delete doc;
}

}  // namespace
