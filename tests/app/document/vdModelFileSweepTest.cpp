// Broken .vd files: every way a small valid file can be cut or corrupted is refused with a
// message, without reading past the file or an array (this suite runs under AddressSanitizer
// too), and the document does not open. The document is opened without any window here.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "document/CTarvixDoc.h"
#include "vdMessageBox.h"
#include "vdStrings.h"
#include "vdTestByteSink.h"
#include "vdTestVdWriter.h"

namespace {

constexpr unsigned kNotLoaded = 61547;
constexpr unsigned kInvalidData = 61692;
constexpr unsigned kBadGeometry = 61693;

// One body of two faces: a triangle, and a square of two triangles.
vdtest::Part SmallPart() {
  vdtest::Part part;
  part.bodies.resize(1);
  vdtest::Face a;
  a.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  a.triangles = {{0, 1, 2}};
  vdtest::Face b;
  b.points = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  b.triangles = {{0, 1, 2}, {0, 2, 3}};
  part.bodies[0].faces = {a, b};
  return part;
}

void PutI32At(std::string& bytes, std::size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + static_cast<std::size_t>(i)] =
        static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

void PutF32At(std::string& bytes, std::size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutI32At(bytes, offset, static_cast<int32_t>(bits));
}

class ModelFileSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_part = SmallPart();
    m_bytes = vdtest::VdBytes(m_part);
    m_face0 = vdtest::VdFaceRecordOffset(m_part, vdtest::VdHeader(), 0, 0);
    m_face1 = vdtest::VdFaceRecordOffset(m_part, vdtest::VdHeader(), 0, 1);
  }

  // Opens the bytes as a document; the messages shown on the way.
  bool Open(const std::string& bytes, std::vector<QString>* messages) {
    const QString path = m_dir.filePath(QStringLiteral("sweep.vd"));
    {
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    vdMessageRecorder recorder;
    CTarvixDoc doc;
    const bool opened = doc.OnOpenDocument(path);
    // A refused file leaves the document without a path (nothing enters the recent files).
    if (!opened) {
      EXPECT_TRUE(doc.GetPathName().isEmpty());
    }
    for (const vdMessageRecord& m : recorder.Messages()) messages->push_back(m.text);
    return opened;
  }

  // Refused with exactly one message, the expected one (0: any of the reader's messages).
  void ExpectRefused(const std::string& bytes, unsigned expected, const std::string& what) {
    std::vector<QString> messages;
    EXPECT_FALSE(Open(bytes, &messages)) << what;
    ASSERT_EQ(messages.size(), 1u) << what;
    if (expected) {
      EXPECT_EQ(messages[0], vdLoadString(expected)) << what;
    } else {
      const std::set<QString> known = {vdLoadString(kNotLoaded), vdLoadString(kInvalidData),
                                       vdLoadString(kBadGeometry)};
      EXPECT_TRUE(known.count(messages[0])) << what << ": " << messages[0].toStdString();
    }
  }
  void ExpectOpens(const std::string& bytes, const std::string& what) {
    std::vector<QString> messages;
    EXPECT_TRUE(Open(bytes, &messages)) << what;
    EXPECT_TRUE(messages.empty()) << what;
  }

  QTemporaryDir m_dir;
  vdtest::Part m_part;
  std::string m_bytes;
  std::size_t m_face0 = 0;
  std::size_t m_face1 = 0;
};

TEST_F(ModelFileSweep, TheUncutFileOpens) { ExpectOpens(m_bytes, "valid file"); }

TEST_F(ModelFileSweep, CutAtEveryOffsetIsInvalidData) {
  for (std::size_t size = 0; size < m_bytes.size(); ++size)
    ExpectRefused(m_bytes.substr(0, size), kInvalidData, "cut at " + std::to_string(size));
}

TEST_F(ModelFileSweep, MarkerBytesAreCheckedReservedBytesAreNot) {
  const std::size_t end = m_bytes.size() - vdtest::kVdEndMarkerSize;
  for (std::size_t i = 0; i < 10; ++i) {
    std::string start = m_bytes;
    start[vdtest::kVdStartMarkerOffset + i] ^= 0x20;
    std::string stop = m_bytes;
    stop[end + i] ^= 0x20;
    const std::string at = std::to_string(i);
    // "STARTVD" and its zero are checked, the two bytes after them are reserved.
    if (i < 8)
      ExpectRefused(start, kInvalidData, "start marker byte " + at);
    else
      ExpectOpens(start, "start marker reserved byte " + at);
    // "ENDVD" and its zero are checked, the four bytes after them are reserved.
    if (i < 6)
      ExpectRefused(stop, kInvalidData, "end marker byte " + at);
    else
      ExpectOpens(stop, "end marker reserved byte " + at);
  }
  // The version text is not read at all.
  std::string version = m_bytes;
  std::memset(version.data(), 0x7F, 15);
  ExpectOpens(version, "version text");
}

TEST_F(ModelFileSweep, NothingMayFollowTheEndMarker) {
  ExpectRefused(m_bytes + '\0', kNotLoaded, "one zero byte");
  ExpectRefused(m_bytes + m_bytes.substr(m_bytes.size() - 10), kNotLoaded, "a second end marker");
}

TEST_F(ModelFileSweep, CountsOutsideTheirRangeAreRefused) {
  const std::size_t partCount = vdtest::kVdPartCountOffset;
  const std::size_t bodyCount = vdtest::kVdFirstPartOffset;
  const std::size_t faceCount = bodyCount + 4 + 48;
  struct Case {
    const char* field;
    std::size_t offset;
    int32_t value;
    unsigned message;  // 0: refused with any of the reader's messages
  };
  const Case cases[] = {
      {"part count", partCount, 0, kBadGeometry},
      {"part count", partCount, -1, kBadGeometry},
      {"part count", partCount, INT_MAX, kInvalidData},
      {"part count", partCount, 2, kInvalidData},
      {"body count", bodyCount, 0, kBadGeometry},
      {"body count", bodyCount, -1, kBadGeometry},
      {"body count", bodyCount, INT_MAX, kInvalidData},
      {"body count", bodyCount, 2, kInvalidData},
      {"face count", faceCount, 0, kBadGeometry},
      {"face count", faceCount, -1, kBadGeometry},
      {"face count", faceCount, INT_MAX, kInvalidData},
      {"face count", faceCount, 3, kInvalidData},
      {"face count", faceCount, 1, 0},
      {"vertex count", m_face0 + 80, 0, kBadGeometry},
      {"vertex count", m_face0 + 80, -1, kBadGeometry},
      {"vertex count", m_face0 + 80, INT_MAX, kInvalidData},
      {"vertex count", m_face0 + 80, 4, 0},
      {"vertex count", m_face0 + 80, 2, kBadGeometry},  // index 2 no longer exists
      {"triangle count", m_face0 + 84, 0, kBadGeometry},
      {"triangle count", m_face0 + 84, -1, kBadGeometry},
      {"triangle count", m_face0 + 84, INT_MAX, kInvalidData},
      {"triangle count", m_face0 + 84, 2, 0},
      {"last vertex count", m_face1 + 80, INT_MIN, kBadGeometry},
      {"last triangle count", m_face1 + 84, 3, kInvalidData},
  };
  for (const Case& c : cases) {
    std::string bytes = m_bytes;
    PutI32At(bytes, c.offset, c.value);
    ExpectRefused(bytes, c.message, std::string(c.field) + " = " + std::to_string(c.value));
  }
}

TEST_F(ModelFileSweep, IndicesOutsideTheirFaceAreRefused) {
  // Face 1 has four vertices; its triangles follow them.
  const std::size_t triangles = m_face1 + vdtest::kVdFaceRecordSize + 4 * 12;
  for (int32_t value : {4, -1, INT_MAX, INT_MIN}) {
    for (int corner = 0; corner < 6; ++corner) {
      std::string bytes = m_bytes;
      PutI32At(bytes, triangles + 4 * static_cast<std::size_t>(corner), value);
      ExpectRefused(bytes, kBadGeometry,
                    "index " + std::to_string(value) + " at corner " + std::to_string(corner));
    }
  }
  // The largest valid index is accepted.
  std::string last = m_bytes;
  PutI32At(last, triangles, 3);
  ExpectOpens(last, "index 3");
}

TEST_F(ModelFileSweep, NonFiniteVerticesAreRefused) {
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    for (std::size_t coordinate = 0; coordinate < 9; ++coordinate) {
      std::string bytes = m_bytes;
      PutF32At(bytes, m_face0 + vdtest::kVdFaceRecordSize + 4 * coordinate, value);
      ExpectRefused(bytes, kBadGeometry,
                    "vertex coordinate " + std::to_string(coordinate) + " = " + std::to_string(value));
    }
  }
}

TEST_F(ModelFileSweep, AFileThatDoesNotOpenIsNotLoaded) {
  vdMessageRecorder recorder;
  CTarvixDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(m_dir.filePath(QStringLiteral("missing.vd"))));
  EXPECT_TRUE(doc.GetPathName().isEmpty());
}

}  // namespace
