// The interface colour tables of the four looks.
#include "cad/vdCatiaUIParameters.h"
#include "cad/vdDefaultUIParameters.h"
#include "cad/vdNXUIParameters.h"
#include "cad/vdProEUIParameters.h"

#include <gtest/gtest.h>

namespace {
// Filled by position in the order Expect reads it; ten neighbours share one type, so swapping two
// colours still compiles and shows only as a failed comparison.
struct Row {
  uint32_t back, c1, c2, text, c4, c5, h1, h2, ht, c9;
  int expand, collapse;
};

// EXPECT rather than ASSERT, so one run lists every differing entry. Failures are reported at
// these lines, and only the caller's SCOPED_TRACE tells which look they belong to.
void Expect(const vdICadUIParameters& p, const Row& r) {
  EXPECT_EQ(p.GetBackColor(), r.back);
  EXPECT_EQ(p.GetColor1(), r.c1);
  EXPECT_EQ(p.GetColor2(), r.c2);
  EXPECT_EQ(p.GetTextColor(), r.text);
  EXPECT_EQ(p.GetColor4(), r.c4);
  EXPECT_EQ(p.GetColor5(), r.c5);
  EXPECT_EQ(p.GetHeaderColor1(), r.h1);
  EXPECT_EQ(p.GetHeaderColor2(), r.h2);
  EXPECT_EQ(p.GetHeaderTextColor(), r.ht);
  EXPECT_EQ(p.GetColor9(), r.c9);
  EXPECT_EQ(p.GetExpandBitmapId(), r.expand);
  EXPECT_EQ(p.GetCollapseBitmapId(), r.collapse);
}
}  // namespace

TEST(vdCadUIParameters, TablesPerLook) {
  const uint32_t black = 0, white = 0xffffff, key = 0x8000ff;
  const Row catia = {0xC6E7F7, white, 0xE6CFCF, black, black, black, 0xD97F68, 0xF5D7C8, 0x800000, key, 190, 193};
  const Row plain = {0xD8E9EC, white, 0xEEF3F3, black, black, black, 0xED9564, 0xF5D7C8, 0x800000, key, 192, 195};
  const Row creo = {0xD8E9EC, white, 0xEDF2F2, black, black, black, 0x808080, 0xD5CECE, 0x0A0A0A, key, 191, 194};
  {
    SCOPED_TRACE("CATIA");
    Expect(vdCatiaUIParameters(), catia);
  }
  {
    SCOPED_TRACE("NX");
    // NX is held to the CATIA row, bitmaps included: changing one of the two looks alone fails
    // here.
    Expect(vdNXUIParameters(), catia);
  }
  {
    SCOPED_TRACE("default");
    Expect(vdDefaultUIParameters(), plain);
  }
  {
    SCOPED_TRACE("Creo");
    Expect(vdProEUIParameters(), creo);
  }
}
