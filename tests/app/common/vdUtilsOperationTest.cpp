/*
 * Checks that each thickness method number from 0 to 3 selects its own facet operation, and that
 * other numbers leave the caller's pointer alone.
 */
#include <gtest/gtest.h>

#include "common/vdUtils.h"

namespace {

TEST(ThicknessOperation, MethodToEntry) {
  const std::pair<int, rwtklFacetOperation> cases[] = {
      {0, &rwtklOp1Ray}, {1, &rwtklOp5Ray}, {2, &rwtklOpSphere}, {3, &rwtklOpClearance}};
  for (const auto& [method, entry] : cases) {
    rwtklFacetOperation op = nullptr;
    vdGetThicknessOperation(method, &op);
    EXPECT_EQ(op, entry) << method;
  }
  for (int method : {-1, 4, 99}) {
    // Starting from a real entry rather than null shows that an unknown method neither clears nor
    // replaces it.
    rwtklFacetOperation op = &rwtklOp5Ray;
    vdGetThicknessOperation(method, &op);
    EXPECT_EQ(op, &rwtklOp5Ray) << method;  // unchanged
  }
  vdGetThicknessOperation(0, nullptr);  // no out value: nothing happens
}

}  // namespace
