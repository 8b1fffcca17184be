// vdGenerateParts: writes a large generated part as .vd and/or binary STL files for benchmarks.
//
//   vdGenerateParts --kind plate|tube|shell|bracket|fan|slivers|duplicates --triangles N
//                   --output PATH [--output PATH2] [--cad NAME] [--unit UNIT] [--faces F]
//
// --faces F cuts the part into about F faces, as a CAD tessellator delivers a real part: the plate
// into strips of its top and bottom plus the four sides, any other kind by cutting each face into
// strips of consecutive triangles (vdBenchSplitFaces.h).
//
// The format of each output follows its extension (".vd" or ".stl", any case). Exit status:
// 0 written, 1 a file could not be written (nothing half-written is left), 2 wrong arguments.
#include <algorithm>
#include "vdBenchArgs.h"
#include "vdBenchSplitFaces.h"
#include "vdBenchStripPlate.h"
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "vdTestLargeParts.h"
#include "vdTestParts.h"
#include "vdTestStlWriter.h"
#include "vdTestVdWriter.h"

namespace {

using vdbench::LowerExtension;
using vdbench::ParseCount;

constexpr long long kMinTriangles = 12;
constexpr long long kMaxTriangles = 50'000'000;

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: vdGenerateParts --kind plate|tube|shell|bracket|fan|slivers|duplicates --triangles N\n"
               "                       --output PATH [--output PATH ...] [--cad NAME] [--unit UNIT] [--faces F]\n"
               "  N from %lld to %lld (benchmarks use 10000 to 4000000); PATH ends in .vd or .stl\n",
               kMinTriangles, kMaxTriangles);
}

int BadArgs(const std::string& why) {
  std::fprintf(stderr, "vdGenerateParts: %s\n", why.c_str());
  Usage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kindText, countText, facesText, cad = "CREO", unit = "mm";
  std::vector<std::string> outputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if (a != "--kind" && a != "--triangles" && a != "--output" && a != "--cad" && a != "--unit" &&
        a != "--faces")
      return BadArgs("unknown option '" + a + "'");
    if (i + 1 >= argc) return BadArgs("option " + a + " needs a value");
    const std::string v = argv[++i];
    if (a == "--kind")
      kindText = v;
    else if (a == "--triangles")
      countText = v;
    else if (a == "--output")
      outputs.push_back(v);
    else if (a == "--cad")
      cad = v;
    else if (a == "--faces")
      facesText = v;
    else
      unit = v;
  }
  vdtest::LargeKind kind;
  if (kindText.empty()) return BadArgs("--kind is missing");
  if (!vdtest::ParseLargeKind(kindText, &kind)) return BadArgs("unknown kind '" + kindText + "'");
  long long target = 0;
  if (countText.empty()) return BadArgs("--triangles is missing");
  if (!ParseCount(countText, &target) || target < kMinTriangles || target > kMaxTriangles)
    return BadArgs("triangle count '" + countText + "' is not a whole number in range");
  if (outputs.empty()) return BadArgs("--output is missing");
  long long faces = 0;
  if (!facesText.empty()) {
    if (!ParseCount(facesText, &faces) || faces < 6 || faces > 100000)
      return BadArgs("face count '" + facesText + "' is not a whole number from 6 to 100000");
  }
  for (const std::string& o : outputs) {
    const std::string ext = LowerExtension(o);
    if (ext != ".vd" && ext != ".stl") return BadArgs("output '" + o + "' is neither .vd nor .stl");
  }

  const auto t0 = std::chrono::steady_clock::now();
  const vdtest::Part part = faces <= 0                        ? vdtest::MakeLargePart(kind, target)
                            : kind == vdtest::LargeKind::Plate ? vdbench::MakeStripPlate(target, static_cast<int>(faces))
                                                               : vdbench::SplitFaces(vdtest::MakeLargePart(kind, target), faces);
  const auto t1 = std::chrono::steady_clock::now();
  std::size_t faceCount = 0;
  for (const vdtest::Body& b : part.bodies) faceCount += b.faces.size();
  std::printf("%s: %lld triangles in %zu bodies of %zu faces, wall %.6g, built in %.3f s\n",
              vdtest::LargeKindName(kind), vdtest::TriangleCount(part), part.bodies.size(), faceCount, part.wall,
              std::chrono::duration<double>(t1 - t0).count());
  vdtest::VdHeader header;
  header.cadName = cad;
  header.unit = unit;
  for (const std::string& o : outputs) {
    std::string error;
    const bool ok = LowerExtension(o) == ".vd" ? vdtest::WriteVdFile(part, o, header, &error)
                                               : vdtest::WriteStlFile(part, o, &error);
    if (!ok) {
      std::fprintf(stderr, "vdGenerateParts: cannot write %s: %s\n", o.c_str(), error.c_str());
      return 1;
    }
    std::printf("wrote %s\n", o.c_str());
  }
  return 0;
}
