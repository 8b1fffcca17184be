// The plug-in's main road at size: a plate of 200 faces (97 holes) tessellated by the host
// stand-in, every face refined to a chord length that gives about a million triangles, and the
// .vd file written. Prints the time from Launch to the written file and the triangle count.
//
//   vdBenchCreoPlugin <libVandrelink.so> [chord length, default 0.3]
//
// The refiner's progress lines go to standard output: redirect it (> /dev/null); the figures go
// to standard error.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vdCreoTestParts.h"
#include "vdHostSession.h"
#include "vdTestPart.h"
#include "vdTestVdReader.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vdBenchCreoPlugin <libVandrelink.so> [chord length]\n");
    return 2;
  }
  const std::string chord = argc > 2 ? argv[2] : "0.3";
  char pattern[] = "/tmp/vdbenchcreoXXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string root = pattern;
  ::setenv("TEMP", root.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  // No installation: the external route cannot start, so the host route runs; the start of the
  // main program then fails with its message, after the file is complete.
  ::unsetenv("ENV_VD_PROE");
  const std::string part = root + "/plate.step";
  vdcreotest::WritePlateWithHolesStep(part, 97);

  creohost::Session& host = creohost::Session::Get();
  std::string error;
  if (!host.LoadModelFile(part, &error) || !host.LoadPlugin(argv[1], {}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  host.AddScript("command vda_an_startVDLI\n"
                 "dialog VandrelMain radio RG_ResStepSag RG_ResStepSag_StepSag\n"
                 "dialog VandrelMain input InPanel_ChordLength " + chord + "\n"
                 "dialog VandrelMain press PB_Launch\n",
                 &error);
  const auto start = std::chrono::steady_clock::now();
  host.RunScript();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  host.UnloadPlugin();

  std::string vd;
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().extension() == ".vd") vd = e.path().string();
  vdtest::Part read;
  vdtest::VdHeader header;
  std::size_t faces = 0, triangles = 0;
  if (!vd.empty() && vdtest::ReadVdFile(vd, &read, &header, &error)) {
    for (const vdtest::Body& b : read.bodies) {
      faces += b.faces.size();
      for (const vdtest::Face& f : b.faces) triangles += f.triangles.size();
    }
  }
  std::fprintf(stderr, "faces %zu, triangles %zu, step %s: tessellate, refine and write %.3f s\n", faces, triangles,
               chord.c_str(), seconds);
  fs::remove_all(root);
  return vd.empty() ? 1 : 0;
}
