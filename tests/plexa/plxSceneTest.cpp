// Scene bounds and node data: nested branches with transforms, extra boxes, hidden nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Plexa.h"
#include "PlexaInit.h"
#include "plxMatrix.h"
#include "plxTestScenes.h"

namespace {

// Every case fills a scene of its own through build, so no case sees another's nodes or boxes. The
// expected values run min x, min y, min z, max x, max y, max z, and hasExtent is the answer
// GetBoundingBox must give.
struct BoxCase {
  const char* name;
  std::function<void(plxScene&)> build;
  bool hasExtent;
  double expected[6];
};

TEST(plxScene, BoundingBoxes) {
  const BoxCase cases[] = {
      {"empty scene", [](plxScene&) {}, false, {0, 0, 0, 0, 0, 0}},
      {"extra boxes only (bounds scene)",
       [](plxScene& s) {
         // Both overloads take the minimum corner first. The result is the union taken axis by
         // axis: x from -5 to 1, y from 0 to 2, z from 0 to 10.
         s.AddBoundingBox(0, 0, 0, 1, 2, 3);
         const double b[6] = {-5, 1, 1, -4, 1.5, 10};
         s.AddBoundingBox(b);
       },
       true,
       {-5, 0, 0, 1, 2, 10}},
      {"inverted box ignored",
       [](plxScene& s) {
         s.AddBoundingBox(0, 0, 0, 1, 1, 1);
         // Only x is inverted (5 down to -5), yet the whole box is dropped. Had y and z been kept,
         // the maximum would have grown to 9.
         s.AddBoundingBox(5, 5, 5, -5, 9, 9);
       },
       true,
       {0, 0, 0, 1, 1, 1}},
      {"plate",
       [](plxScene& s) {
         // The scene takes over the tree given to SetRoot, which is why nothing in these cases
         // deletes a node.
         auto* root = new plxBranchNode();
         root->AddChild(plxtest::MakePlate(0, 0, 10, 2));
         s.SetRoot(root);
       },
       true,
       {0, 0, 0, 10, 10, 2}},
      {"plate in translated branch",
       [](plxScene& s) {
         auto* root = new plxBranchNode();
         auto* body = new plxBranchNode();
         double t[16];
         // The plate spans 0 to 10 in x and y and 0 to 2 in z, so the shift gives x 100 to 110, y
         // -20 to -10 and z 5 to 7.
         plxMatrix::Translation(100, -20, 5, t);
         body->SetTransform(t);
         body->AddChild(plxtest::MakePlate(0, 0, 10, 2));
         root->PushChild(body);
         s.SetRoot(root);
       },
       true,
       {100, -20, 5, 110, -10, 7}},
      {"nested: translate, then quarter turn about Z",
       [](plxScene& s) {
         auto* root = new plxBranchNode();
         double t[16], r[16];
         // The parent's transform acts after the child's. The turn sends (x, y) to (-y, x), giving
         // x -4 to 0 and y 0 to 4, and the shift then moves x to 6 to 10. The opposite order would
         // give x -4 to 0 and y 10 to 14.
         plxMatrix::Translation(10, 0, 0, t);
         root->SetTransform(t);
         auto* inner = new plxBranchNode();
         plxMatrix::Rotation(90, 0, 0, 1, r);
         inner->SetTransform(r);
         inner->AddChild(plxtest::MakePlate(0, 0, 4, 1));  // turned to x in [-4, 0]
         root->AddChild(inner);
         s.SetRoot(root);
       },
       true,
       {6, 0, 0, 10, 4, 1}},
      {"scaled branch",
       [](plxScene& s) {
         auto* root = new plxBranchNode();
         double m[16];
         plxMatrix::Identity(m);
         // These diagonal entries scale x, y and z. The plate at 1 to 2 in x and y, 0 to 2 in z,
         // becomes 2 to 4, 3 to 6 and 0 to 1.
         m[0] = 2;
         m[5] = 3;
         m[10] = 0.5;
         root->SetTransform(m);
         root->AddChild(plxtest::MakePlate(1, 1, 1, 2));
         s.SetRoot(root);
       },
       true,
       {2, 3, 0, 4, 6, 1}},
      {"hidden body left out",
       [](plxScene& s) {
         auto* root = new plxBranchNode();
         root->AddChild(plxtest::MakePlate(0, 0, 1, 1));
         auto* hidden = new plxBranchNode();
         hidden->AddChild(plxtest::MakePlate(50, 50, 1, 1));
         // If the hidden branch counted, the maximum would be 51 in x and y instead of 1.
         hidden->SetVisible(false);
         root->AddChild(hidden);
         s.SetRoot(root);
       },
       true,
       {0, 0, 0, 1, 1, 1}},
      {"geometry and extra box together",
       [](plxScene& s) {
         auto* root = new plxBranchNode();
         root->AddChild(plxtest::MakePlate(0, 0, 1, 1));
         s.SetRoot(root);
         // The minimum comes from the extra box and the maximum from the plate, so neither source
         // may replace the other.
         s.AddBoundingBox(-1, -1, -1, 0.5, 0.5, 0.5);
       },
       true,
       {-1, -1, -1, 1, 1, 1}},
  };
  for (const BoxCase& c : cases) {
    plxScene scene;
    c.build(scene);
    // The nines show that the box is written even when the answer is false: the empty scene must
    // turn them into zeros.
    double box[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(scene.GetBoundingBox(box), c.hasExtent) << c.name;
    // The tolerance absorbs the rounding of the quarter turn, whose cosine need not come out as
    // exactly 0.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.expected[i], 1e-9) << c.name << " " << i;
  }
}

TEST(plxScene, RootReplacementAndBoxReset) {
  plxScene scene;
  auto* root = new plxBranchNode();
  root->AddChild(plxtest::MakePlate(0, 0, 10, 2));
  scene.SetRoot(root);
  scene.AddBoundingBox(-3, -3, -3, -2, -2, -2);
  scene.ClearBoundingBoxes();
  double box[6];
  ASSERT_TRUE(scene.GetBoundingBox(box));
  // A minimum x of 0 belongs to the plate alone; the extra box would have made it -3.
  EXPECT_DOUBLE_EQ(box[0], 0.0);
  scene.SetRoot(nullptr);  // deletes the old tree
  EXPECT_FALSE(scene.GetBoundingBox(box));
}

TEST(plxScene, SmoothFacetSlots) {
  // Three slots, numbered 0 to 2, so 3 and -1 are both out of range. A missing point array is
  // refused as well.
  plxSmoothFacets data(3);
  const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float n[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  EXPECT_FALSE(data.AddData(3, p, n));
  EXPECT_FALSE(data.AddData(-1, p, n));
  EXPECT_FALSE(data.AddData(nullptr, n));
  // Slot 1 before slot 0: nothing counts until the run from 0 is filled.
  EXPECT_TRUE(data.AddData(1, p, n));
  EXPECT_EQ(data.GetFacetCount(), 0);
  EXPECT_TRUE(data.GetBox().IsEmpty());
  // Filling slot 0 joins it to slot 1, which was already stored, so the count jumps from 0 to 2.
  EXPECT_TRUE(data.AddData(0, p, n));
  EXPECT_EQ(data.GetFacetCount(), 2);
  // Without a slot number the facet goes to the end of the filled run, here slot 2, which uses up
  // the capacity.
  EXPECT_TRUE(data.AddData(p, n));
  EXPECT_EQ(data.GetFacetCount(), 3);
  EXPECT_FALSE(data.AddData(p, n));  // full
  EXPECT_DOUBLE_EQ(data.GetBox().Max()[0], 1.0);

  // A negative capacity is treated as 0, so even the first facet is refused.
  plxSmoothFacets none(-4);
  EXPECT_EQ(none.GetCapacity(), 0);
  EXPECT_FALSE(none.AddData(p, n));
}

TEST(plxScene, NodeBasics) {
  plxBranchNode branch;
  EXPECT_FALSE(branch.AddChild(nullptr));
  // A branch that held itself would make a loop in the tree, so it is refused just like a null
  // child.
  EXPECT_FALSE(branch.AddChild(&branch));
  EXPECT_EQ(branch.GetChild(0), nullptr);
  double bad[16];
  plxMatrix::Identity(bad);
  // One infinite entry is enough to refuse the whole matrix, and the branch stays without a
  // transform.
  bad[12] = INFINITY;
  EXPECT_FALSE(branch.SetTransform(bad));
  EXPECT_FALSE(branch.HasTransform());

  // Colours are clamped; the fourth value is transparency.
  plxNodeProperty prop(1.5f, -1.0f, 0.25f, 0.0f);
  float c[4];
  prop.GetColor(c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.0f);
  EXPECT_FLOAT_EQ(c[2], 0.25f);
  // Alpha is the opposite of transparency: 0 transparency reads back as 1.
  EXPECT_FLOAT_EQ(prop.GetAlpha(), 1.0f);

  plxSingleDataLeafNode leaf(prop, 42);
  EXPECT_EQ(leaf.GetUserData(), 42);
  EXPECT_EQ(leaf.GetData(), nullptr);
}

TEST(plxScene, InitGivesOneFactory) {
  IPlexaApi* a = nullptr;
  IPlexaApi* b = nullptr;
  EXPECT_EQ(PlexaInit(nullptr), PLX_ERR_NULL_ARGUMENT);
  ASSERT_EQ(PlexaInit(&a), PLX_OK);
  ASSERT_EQ(PlexaInit(&b), PLX_OK);
  ASSERT_NE(a, nullptr);
  // Both calls hand out the same object, so the test does not delete it, while the scene, light
  // and view it creates are owned here.
  EXPECT_EQ(a, b);
  std::unique_ptr<IPlexaScene> scene(a->CreateScene());
  std::unique_ptr<IPlexaLight> light(a->CreateLight());
  std::unique_ptr<IPlexaView> view(a->CreateView(nullptr));
  ASSERT_TRUE(scene && light && view);
  EXPECT_EQ(view->Initialize(), PLX_OK);
  EXPECT_EQ(view->GetDrawMode(), PLX_DRAW_SHADED);
  // An unknown mode is ignored and the current one stays.
  view->SetDrawMode(7);
  EXPECT_EQ(view->GetDrawMode(), PLX_DRAW_SHADED);
  view->SetDrawMode(PLX_DRAW_POINTS);
  EXPECT_EQ(view->GetDrawMode(), PLX_DRAW_POINTS);
  EXPECT_FALSE(view->IsBackFaceCulling());
  view->ToggleBackFaceCulling();
  EXPECT_TRUE(view->IsBackFaceCulling());
  view->Resize(0, 50);  // a minimised window keeps the old size
  view->Resize(64, 48);
  // One zero dimension is enough to ignore the call, so 64 by 48 remains.
  view->Resize(10, 0);
  EXPECT_EQ(view->GetCamera()->GetWidth(), 64);
  EXPECT_EQ(view->GetCamera()->GetHeight(), 48);
  int w = -1, h = -1;
  // With no image to return, the width is still overwritten, from -1 to 0.
  EXPECT_EQ(view->GetImage(&w, &h), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(view->ReadImage(nullptr, 4, 4), PLX_ERR_NULL_ARGUMENT);
}

}  // namespace
