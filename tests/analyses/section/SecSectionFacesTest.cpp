// The section-face walk both section analyses use, and the faces their region hosts hand out:
// read from the host's session at every call, nothing beyond the session.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "api/rwtklInterface.h"
#include "mesh/rwtklLibBody.h"
#include "regions/vdIRegionHost.h"
#include "section/SecSectionFaces.h"
#include "sections/rwtklSectionFace.h"

namespace {

// A session whose bodies hold the given numbers of (empty) section faces.
class SessionOfFaces {
 public:
  // A count of 0 still adds a body, so {2, 0, 3} gives three bodies and the last one keeps index
  // 2.
  explicit SessionOfFaces(const std::vector<int>& faces) {
    h = rwtklCreateSession(&session);
    for (size_t b = 0; b < faces.size(); ++b) {
      rwtklLibBody* body = rwtklAddBody(h, static_cast<int>(b), 0, nullptr, 1.0);
      for (int f = 0; f < faces[b]; ++f) body->AddSectionFace();
    }
  }
  ~SessionOfFaces() { rwtklDestroySession(h); }
  SessionOfFaces(const SessionOfFaces&) = delete;
  SessionOfFaces& operator=(const SessionOfFaces&) = delete;

  rwtklSession* session = nullptr;
  rwtklHandle h = nullptr;
};

// Overrides just the session and leaves the other answers to the interface's defaults. Assigning
// the field between calls plays the part of a change of document.
class SwitchingHost : public vdIRegionHost {
 public:
  rwtklHandle GetSession() override { return session; }
  rwtklHandle session = nullptr;
};

TEST(SecSectionFaces, TheWalkVisitsEveryFaceInOrderAndAVisitReturningTrueEndsIt) {
  SessionOfFaces s({2, 0, 3});
  std::vector<std::pair<int, rwtklSectionFace*>> seen;
  // This visitor returns nothing, and the walk then goes on to the end; the next one returns a
  // bool that can stop it.
  SecForEachSectionFace(s.h, [&](int b, rwtklLibBody* body, rwtklSectionFace* face) {
    EXPECT_EQ(body, rwtklGetBody(s.h, b));
    seen.emplace_back(b, face);
  });
  const std::vector<std::pair<int, rwtklSectionFace*>> all = {
      {0, rwtklGetBody(s.h, 0)->GetSectionFace(0)}, {0, rwtklGetBody(s.h, 0)->GetSectionFace(1)},
      {2, rwtklGetBody(s.h, 2)->GetSectionFace(0)}, {2, rwtklGetBody(s.h, 2)->GetSectionFace(1)},
      {2, rwtklGetBody(s.h, 2)->GetSectionFace(2)},
  };
  EXPECT_EQ(seen, all);

  int visits = 0;
  SecForEachSectionFace(s.h, [&](int, rwtklLibBody*, rwtklSectionFace* face) {
    ++visits;
    return face == all[2].second;  // the first face of body 2
  });
  // Two faces of body 0 and the first of body 2, where the visitor answers true, make 3; the last
  // two faces are not reached.
  EXPECT_EQ(visits, 3);

  visits = 0;
  SecForEachSectionFace(nullptr, [&](int, rwtklLibBody*, rwtklSectionFace*) { ++visits; });
  EXPECT_EQ(visits, 0);
}

TEST(SecSectionFaces, FacesOfAHostFollowItsSessionAndAnswerNothingBeyondIt) {
  SessionOfFaces one({1}), two({0, 2});
  SwitchingHost host;
  // Built once, while the host has no session yet, and kept through both switches below, so an
  // answer stored at construction or by an earlier call would fail the test.
  const SecSessionSectionFaces faces(&host);
  EXPECT_EQ(faces.GetBodyCount(), 0);
  EXPECT_FALSE(faces.HasAnyFace());

  host.session = one.h;
  EXPECT_EQ(faces.GetBodyCount(), 1);
  EXPECT_EQ(faces.GetSectionFaceCount(0), 1);
  EXPECT_TRUE(faces.HasAnyFace());

  host.session = two.h;  // another document became active: no stale answers
  EXPECT_EQ(faces.GetBodyCount(), 2);
  EXPECT_EQ(faces.GetSectionFaceCount(0), 0);
  EXPECT_EQ(faces.GetSectionFaceCount(1), 2);
  // Body 0 has no face here, so a true answer needs a look past the first body.
  EXPECT_TRUE(faces.HasAnyFace());
  double n[3] = {0, 0, 0};
  EXPECT_TRUE(faces.GetPlaneNormal(1, 1, n));
  // Against bodies with 0 and 2 faces these are, in order, a body before the first, one past the
  // last, a face of the empty body, a negative face and one past the last face.
  const struct { int body, face; } outside[] = {{-1, 0}, {2, 0}, {0, 0}, {1, -1}, {1, 2}};
  for (const auto& c : outside) {
    SCOPED_TRACE(testing::Message() << c.body << "/" << c.face);
    EXPECT_EQ(faces.GetOuterLoop(c.body, c.face), nullptr);
    EXPECT_EQ(faces.GetInnerLoopCount(c.body, c.face), 0);
    EXPECT_EQ(faces.GetFacetCount(c.body, c.face), 0);
    EXPECT_FALSE(faces.GetPlaneNormal(c.body, c.face, n));
  }
  // Face 0 of body 1 exists but was given no loops or triangles, so here it is the last index that
  // finds nothing.
  EXPECT_EQ(faces.GetInnerLoop(1, 0, 0), nullptr);
  EXPECT_EQ(faces.GetFacet(1, 0, 0), nullptr);
}

}  // namespace
