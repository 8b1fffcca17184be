#include "api/rwmshInterface.h"

#include <gtest/gtest.h>

namespace {

TEST(RefinerInterface, SmallTriangleComesBackUnchanged) {
  double points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  int triangles[] = {0, 1, 2};
  rwmshTriangulation3d in{points, 3, triangles, 1};
  rwmshTriangulation3d* out = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(1, rwmshRefineTriangulation(&in, 10.0, &out, 0));
  EXPECT_EQ("Refinement level 1\nSwapping edges\nTotal faces: 1 Slivers: 0(0 %)\n",
            testing::internal::GetCapturedStdout());
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(3, out->pointCount);
  rwmshDeleteTriangulation(out);
}

}  // namespace
