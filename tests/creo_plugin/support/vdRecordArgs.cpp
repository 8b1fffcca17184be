// A stand-in for the programs the plug-in starts: writes its argument vector (the program path
// first) into "<VD_RECORD_DIR>/<program name>.<pid>.args", each argument followed by a zero byte,
// through a temporary file renamed when complete, and exits 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* dir = std::getenv("VD_RECORD_DIR");
  if (!dir) return 1;
  std::string name = argv[0];
  name = name.substr(name.find_last_of('/') + 1);
  const std::string path = std::string(dir) + "/" + name + "." + std::to_string(::getpid()) + ".args";
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return 1;
  for (int i = 0; i < argc; ++i) {
    std::fputs(argv[i], f);
    std::fputc('\0', f);
  }
  std::fclose(f);
  return std::rename(temp.c_str(), path.c_str()) == 0 ? 0 : 1;
}
