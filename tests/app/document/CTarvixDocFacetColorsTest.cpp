// The document hands the colour-band panel's band to its display mesh: a full band gives the
// facets new texture coordinates, a texture-only band (the preview) changes the texture and
// leaves the coordinates, a refused band or a missing mesh changes nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <vector>

#include "display/vdDisplayMesh.h"
#include "display/vdFacetColorBand.h"
#include "document/CTarvixDoc.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "vdMessageBox.h"
#include "vdTestParts.h"
#include "vdTestVdWriter.h"

namespace {

vdFacetColorBand Band(std::vector<std::vector<uint8_t>> colours, std::vector<double> values) {
  vdFacetColorBand band;
  for (const auto& c : colours) band.texels.insert(band.texels.end(), c.begin(), c.end());
  band.values = std::move(values);
  return band;
}

// The distinct texture coordinates of all corners of the mesh.
std::set<float> Coordinates(const vdDisplayMesh& mesh) {
  std::set<float> s;
  for (int c = 0; c < mesh.GetChunkCount(); ++c)
    for (const vdDisplayVertex& v : mesh.GetChunk(c).GetVertices()) s.insert(v.s);
  return s;
}

bool TextureHolds(const vdDisplayMesh& mesh, const std::vector<uint8_t>& rgba) {
  const std::vector<uint8_t>& t = mesh.GetTextureTexels();
  for (size_t i = 0; i + 4 <= t.size(); i += 4)
    if (std::equal(rgba.begin(), rgba.end(), t.begin() + static_cast<long>(i))) return true;
  return false;
}

TEST(CTarvixDocFacetColors, BandReachesTheDisplayMesh) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("plates.vd"));
  ASSERT_TRUE(vdtest::WriteVdFile(vdtest::MakeParallelPlates(30, 20, 2, 1), path.toStdString()));
  vdMessageRecorder messages;
  CTarvixDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  // The first plate's facets show 1, the second's 3, as after a computation.
  rwtklHandle session = doc.GetSession();
  ASSERT_EQ(rwtklGetBodyCount(session), 2);
  for (int b = 0; b < 2; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    for (int f = 0; f < body->GetFaceCount(); ++f)
      for (int t = 0; t < body->GetFace(f)->GetFacetCount(); ++t)
        body->GetFace(f)->GetFacet(t)->SetDisplayValue(b == 0 ? 1.0 : 3.0);
  }
  ASSERT_TRUE(doc.BuildDisplayMesh());
  const vdDisplayMesh& mesh = *doc.GetDisplayMesh();
  ASSERT_EQ(Coordinates(mesh), std::set<float>{0.0f});

  const std::vector<uint8_t> red = {255, 0, 0, 102}, blue = {0, 0, 255, 102}, green = {0, 255, 0, 102},
                             yellow = {255, 255, 0, 102};
  // Two intervals, one plate in each: two coordinates, neither on the grey padding.
  doc.SetFacetColors(Band({red, blue}, {0.0, 2.0, 4.0}), false);
  const std::set<float> twoBands = Coordinates(mesh);
  EXPECT_EQ(twoBands.size(), 2u);
  EXPECT_EQ(twoBands.count(0.0f), 0u);
  EXPECT_TRUE(TextureHolds(mesh, red));
  EXPECT_TRUE(TextureHolds(mesh, blue));

  struct Step {
    const char* name;
    vdFacetColorBand band;
    bool textureOnly;
    std::vector<uint8_t> shown;  // a colour the texture holds afterwards
    size_t coordinates;          // distinct coordinates afterwards
  };
  const std::vector<Step> steps = {
      // The preview: new colours in the texture, the corners keep their coordinates although
      // the new boundaries would put both plates in one interval.
      {"texture only", Band({green, yellow}, {0.0, 4.0, 8.0}), true, green, 2},
      // Refused (no colour and no value): the mesh keeps its texture and coordinates.
      {"empty band", vdFacetColorBand{}, false, green, 2},
      // The full band: both plates now fall into the first interval.
      {"full band", Band({green, yellow}, {0.0, 4.0, 8.0}), false, green, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    doc.SetFacetColors(step.band, step.textureOnly);
    EXPECT_TRUE(TextureHolds(mesh, step.shown));
    EXPECT_FALSE(TextureHolds(mesh, red));
    EXPECT_EQ(Coordinates(mesh).size(), step.coordinates);
    if (step.coordinates == 2) {
      EXPECT_EQ(Coordinates(mesh), twoBands);
    }
  }

  // Outside mode: the end colours are the texture's, the band texels are not read.
  vdFacetColorBand outside = Band({red, blue}, {1.5, 2.5});
  outside.twoColour = true;
  outside.colour1 = 0x0000FF00;  // COLORREF green
  outside.colour2 = 0x00FF0000;  // COLORREF blue
  doc.SetFacetColors(outside, false);
  EXPECT_TRUE(TextureHolds(mesh, {0, 255, 0, 102}));
  EXPECT_FALSE(TextureHolds(mesh, red));
  EXPECT_EQ(Coordinates(mesh).size(), 2u);  // one plate below the band, one above
  EXPECT_EQ(messages.Count(), 0u);
}

TEST(CTarvixDocFacetColors, NothingWithoutADisplayMesh) {
  CTarvixDoc doc;
  ASSERT_EQ(doc.GetDisplayMesh(), nullptr);
  doc.SetFacetColors(Band({{255, 0, 0, 102}}, {0.0, 1.0}), false);
  doc.SetFacetColors(Band({{255, 0, 0, 102}}, {0.0, 1.0}), true);
  EXPECT_EQ(doc.GetDisplayMesh(), nullptr);
}

}  // namespace
