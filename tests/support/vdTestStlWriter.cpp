/*
 * Turns the triangles of one body, or of all bodies of a part, into binary STL, in memory or in a
 * file. The public functions end in EncodeBodies, which takes a pointer and a count so that a lone
 * body passes as an array of one. The file versions finish in Commit, which hands on the sink's
 * result and error text.
 */
#include "vdTestStlWriter.h"

#include <cstdint>

#include "vdTestFileSink.h"
#include "vdTestMeshChecks.h"

namespace vdtest {
namespace {

void PutPoint(ByteSink& sink, const Point& p) {
  PutF32(sink, static_cast<float>(p.x));
  PutF32(sink, static_cast<float>(p.y));
  PutF32(sink, static_cast<float>(p.z));
}

void EncodeBodies(const Body* bodies, std::size_t count, ByteSink& sink, const std::string& headerText) {
  // The header is 80 bytes of text; unlike the .vd fields it needs no terminating zero.
  const std::size_t n = headerText.size() < kStlHeaderSize ? headerText.size() : kStlHeaderSize;
  sink.Write(headerText.data(), n);
  PutZeros(sink, kStlHeaderSize - n);
  // The count stands before the records, so the faces are walked once to add it up and again to
  // write. A box of 12 triangles gives 80 + 4 + 12 * 50 = 684 bytes.
  std::uint64_t triangles = 0;
  for (std::size_t b = 0; b < count; ++b)
    for (const Face& f : bodies[b].faces) triangles += f.triangles.size();
  PutU32(sink, static_cast<std::uint32_t>(triangles));
  for (std::size_t b = 0; b < count; ++b)
    for (const Face& f : bodies[b].faces)
      for (const Triangle& t : f.triangles) {
        PutPoint(sink, TriangleNormal(f, t));
        PutPoint(sink, f.points[t.a]);
        PutPoint(sink, f.points[t.b]);
        PutPoint(sink, f.points[t.c]);
        PutU16(sink, 0);
      }
}

bool Commit(FileSink& sink, std::string* error) {
  const bool ok = sink.Commit();
  if (!ok && error) *error = sink.Error();
  return ok;
}

}  // namespace

void EncodeStl(const Part& part, ByteSink& sink, const std::string& headerText) {
  EncodeBodies(part.bodies.data(), part.bodies.size(), sink, headerText);
}

std::string StlBytes(const Part& part, const std::string& headerText) {
  StringSink sink;
  EncodeStl(part, sink, headerText);
  return sink.Take();
}

std::string StlBytes(const Body& body, const std::string& headerText) {
  StringSink sink;
  EncodeBodies(&body, 1, sink, headerText);
  return sink.Take();
}

bool WriteStlFile(const Part& part, const std::string& path, std::string* error,
                  const std::string& headerText) {
  FileSink sink(path);
  // A sink that did not open gets no data but still goes through Commit, whose result decides what
  // the caller sees.
  if (sink.IsOpen()) EncodeStl(part, sink, headerText);
  return Commit(sink, error);
}

bool WriteStlFile(const Body& body, const std::string& path, std::string* error,
                  const std::string& headerText) {
  FileSink sink(path);
  if (sink.IsOpen()) EncodeBodies(&body, 1, sink, headerText);
  return Commit(sink, error);
}

}  // namespace vdtest
