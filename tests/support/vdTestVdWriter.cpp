/*
 * Writes a part as a .vd file, front to back, through a byte sink. EncodeVd lays down the header
 * and the counts, then goes down through body, face and surface record; the in-memory and file
 * versions differ only in the sink they give it. VdFaceRecordOffset walks the same layout without
 * writing, so a change to the encoders must be made there and in the reader too.
 */
#include "vdTestVdWriter.h"

#include "vdTestFileSink.h"

namespace vdtest {
namespace {

void EncodeSurface(const SurfaceRecord& s, ByteSink& sink) {
  for (double v : s.axis) PutF64(sink, v);
  for (double v : s.origin) PutF64(sink, v);
  PutF64(sink, s.radius);
  PutF64(sink, s.secondRadius);
  PutI32(sink, s.type);
  PutI32(sink, s.surfaceId);
  PutI32(sink, s.analysisFlag);
  PutI32(sink, s.convexity);
}

void EncodeFace(const Face& f, ByteSink& sink) {
  EncodeSurface(f.surface, sink);
  // Both counts come before both arrays, because the reader needs them to work out how many bytes
  // the arrays take.
  PutI32(sink, static_cast<std::int32_t>(f.points.size()));
  PutI32(sink, static_cast<std::int32_t>(f.triangles.size()));
  for (const Point& p : f.points) {
    PutF32(sink, static_cast<float>(p.x));
    PutF32(sink, static_cast<float>(p.y));
    PutF32(sink, static_cast<float>(p.z));
  }
  for (const Triangle& t : f.triangles) {
    PutI32(sink, t.a);
    PutI32(sink, t.b);
    PutI32(sink, t.c);
  }
}

void EncodeBody(const Body& b, ByteSink& sink) {
  PutZeros(sink, 48);
  PutI32(sink, static_cast<std::int32_t>(b.faces.size()));
  PutZeros(sink, 4);
  for (const Face& f : b.faces) EncodeFace(f, sink);
}

// Must match what EncodeFace writes: 4 points and 2 triangles give 88 + 48 + 24 = 160 bytes.
std::size_t FaceBytes(const Face& f) {
  return kVdFaceRecordSize + 12 * f.points.size() + 12 * f.triangles.size();
}

}  // namespace

void EncodeVd(const Part& part, const VdHeader& h, ByteSink& sink) {
  PutText(sink, h.version, 15);
  PutText(sink, "STARTVD", 8);
  PutZeros(sink, 2);
  // Model header, 120 bytes.
  PutText(sink, h.cadName, 30);
  PutText(sink, h.cadVersion, 30);
  PutText(sink, h.unit, 10);
  PutU8(sink, h.mode);
  PutU8(sink, 0);
  PutF64(sink, h.resolution);
  PutF64(sink, h.step);
  PutF64(sink, h.sag);
  for (double c : h.colour) PutF64(sink, c);

  PutF64(sink, h.leadingDouble);
  PutI32(sink, h.countField);
  const std::int32_t bodies = static_cast<std::int32_t>(part.bodies.size());
  // Two bodies are written as counts 2, 1, body, 1, body here, and as 1, 2, body, body in the
  // other branch.
  if (h.onePartPerBody) {
    PutI32(sink, bodies);
    for (const Body& b : part.bodies) {
      PutI32(sink, 1);
      EncodeBody(b, sink);
    }
  } else {
    PutI32(sink, 1);
    PutI32(sink, bodies);
    for (const Body& b : part.bodies) EncodeBody(b, sink);
  }
  PutText(sink, "ENDVD", 6);
  PutZeros(sink, 4);
}

std::string VdBytes(const Part& part, const VdHeader& header) {
  StringSink sink;
  EncodeVd(part, header, sink);
  return sink.Take();
}

bool WriteVdFile(const Part& part, const std::string& path, const VdHeader& header, std::string* error) {
  FileSink sink(path);
  if (sink.IsOpen()) EncodeVd(part, header, sink);
  const bool ok = sink.Commit();
  if (!ok && error) *error = sink.Error();
  return ok;
}

// With one body whose first face takes 160 bytes, face 0 is at 161 + 4 + 56 = 221 and face 1 at
// 381. If a part with bodies has no such face, the result is the offset of the end marker.
std::size_t VdFaceRecordOffset(const Part& part, const VdHeader& header, int body, int face) {
  std::size_t at = kVdFirstPartOffset;
  for (int b = 0; b < static_cast<int>(part.bodies.size()); ++b) {
    if (b == 0 || header.onePartPerBody) at += 4;  // body count of the part
    at += kVdBodyRecordSize;
    const Body& bd = part.bodies[b];
    for (int f = 0; f < static_cast<int>(bd.faces.size()); ++f) {
      if (b == body && f == face) return at;
      at += FaceBytes(bd.faces[f]);
    }
  }
  return at;
}

}  // namespace vdtest
