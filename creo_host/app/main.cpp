// creo_host: the host stand-in as a program.
//
//   creo_host --plugin <libVandrelink.so> [--part <file.step|file.brep>] [--text <folder>]
//             [--workspace <folder>] [--script <file>] [--record <file>] [+option ...]
//
// Reads the part, loads the plug-in with the plus options as its start-up options, runs the
// script (unless the plug-in ended the session), unloads the plug-in and writes what it recorded.
// Exit status: 0 done, 2 bad arguments, 3 the part or script could not be read, 4 the plug-in
// could not be loaded.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vdHostSession.h"

int main(int argc, char** argv) {
  std::string plugin, part, text, workspace, script, record;
  std::vector<std::string> options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--plugin") ok = value(&plugin);
    else if (a == "--part") ok = value(&part);
    else if (a == "--text") ok = value(&text);
    else if (a == "--workspace") ok = value(&workspace);
    else if (a == "--script") ok = value(&script);
    else if (a == "--record") ok = value(&record);
    else if (!a.empty() && a[0] == '+') options.push_back(a);
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "creo_host: cannot use the argument %s\n", a.c_str());
      return 2;
    }
  }
  if (plugin.empty()) {
    std::fprintf(stderr, "creo_host: no --plugin given\n");
    return 2;
  }
  creohost::Session& session = creohost::Session::Get();
  if (!text.empty()) session.SetTextFolder(text);
  if (!workspace.empty()) session.SetWorkspaceFolder(workspace);
  std::string error;
  if (!part.empty() && !session.LoadModelFile(part, &error)) {
    std::fprintf(stderr, "creo_host: %s\n", error.c_str());
    return 3;
  }
  if (!script.empty()) {
    std::ifstream in(script);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in || !session.AddScript(buffer.str(), &error)) {
      std::fprintf(stderr, "creo_host: %s\n", in ? error.c_str() : ("cannot read " + script).c_str());
      return 3;
    }
  }
  session.ApplyLeadingModelSteps();
  if (!session.LoadPlugin(plugin, options, &error)) {
    std::fprintf(stderr, "creo_host: %s\n", error.c_str());
    return 4;
  }
  if (!session.SessionEnded()) session.RunScript();
  session.UnloadPlugin();
  if (!record.empty()) {
    std::ofstream out(record);
    out << session.RecordingText();
  }
  std::fflush(stdout);
  return 0;
}
