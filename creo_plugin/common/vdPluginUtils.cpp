/*
 * Turns text between wide characters and UTF-8, shows messages in the host, finds the model to
 * work on with its length unit, and starts other programs. The model helpers build on one another:
 * vdUnitFactor() needs the unit's name, which needs the model from vdGetModel(), and looks that
 * name up in a fixed table. Two things outlast a call: the last unit factor, and a help root
 * picked by the user, which goes into the process environment.
 */
#include "common/vdPluginUtils.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"

extern char** environ;

namespace {

const wchar_t kMessageFile[] = L"vd_messges.txt";
// Last factor vdUnitFactor() found. It stays 0.0 until then, so a caller has to test for a value
// above zero before using it as a scale.
double g_unitFactor = 0.0;

void Show(const char* key, const std::string& text) {
  const std::wstring wide = vdWiden(text);
  ProMessageDisplay(kMessageFile, key, wide.c_str());
}

}  // namespace

std::string vdNarrow(const wchar_t* text) {
  std::string out;
  if (!text) return out;
  for (; *text; ++text) {
    const uint32_t c = static_cast<uint32_t>(*text);
    // The ranges decide the byte count: U+00E9 lies below 0x800 and becomes C3 A9, U+20AC lies
    // below 0x10000 and becomes E2 82 AC.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::wstring vdWiden(const std::string& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    // Each following byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 = 0xE9. The
    // size test ends the loop when the text stops in the middle of a character.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out += static_cast<wchar_t>(cp);
  }
  return out;
}

void vdShowError(const std::string& text) { Show("IDS_VD_ERROR", text); }
void vdShowInfo(const std::string& text) { Show("IDS_VD_INFO", text); }
void vdShowWarning(const std::string& text) { Show("IDS_VD_WARNING", text); }

int vdGetModel(ProMdl* model) {
  hvsProApp* app = hvsProApp::Instance();
  if (app->IsBatchMode()) {
    std::wstring name;
    app->GetModelName(&name);
    return ProMdlInit(name.c_str(), PROHOST_MDL_PART, model);
  }
  const int status = ProMdlCurrentGet(model);
  // OK with an empty handle is turned into an error, so callers need only compare with PROHOST_OK
  // before using the current model.
  if (status == PROHOST_OK && !*model) return PROHOST_BAD_CONTEXT;
  return status;
}

bool vdGetLengthUnitName(std::string* name) {
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return false;
  ProUnitsystem system{};
  if (ProMdlPrincipalunitsystemGet(model, &system) != PROHOST_OK) return false;
  ProUnititem unit{};
  if (ProUnitsystemUnitGet(&system, 0, &unit) != PROHOST_OK) return false;
  *name = vdNarrow(unit.name);
  return true;
}

bool vdUnitFactorOf(const std::string& unit, double* factor) {
  // A length in millimetres times the factor is in model units: 0.5 mm in an inch model is 0.5 *
  // 0.0393700787 = 0.0197.
  static const struct {
    const char* name;
    double factor;
  } kUnits[] = {{"m", 0.001},  {"ft", 0.0032808399}, {"in", 0.0393700787},  {"cm", 0.1},
                {"mm", 1.0},   {"micron", 1000.0},   {"mil", 39.37007874}};
  for (const auto& u : kUnits) {
    if (strcasecmp(unit.c_str(), u.name) == 0) {
      *factor = u.factor;
      return true;
    }
  }
  return false;
}

double vdUnitFactor() {
  std::string unit;
  double factor = 0.0;
  if (vdGetLengthUnitName(&unit) && vdUnitFactorOf(unit, &factor)) g_unitFactor = factor;
  return g_unitFactor;
}

bool vdGetEnv(const char* name, std::string* value) {
  const char* v = std::getenv(name);
  if (!v) return false;
  *value = v;
  return true;
}

void vdAppendBackslash(std::string* text) {
  if (text->empty() || text->back() != '/') *text += '/';
}

int vdStartProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A first child starts the program and ends at once: the program then belongs to init, which
  // reaps it, and the host never waits for it. The first child hands the start's error back as
  // its exit status.
  const pid_t child = ::fork();
  if (child < 0) return errno;
  // The child is a copy of the host process, so it leaves with _exit(), which skips the host's
  // exit handlers and the flushing of copied output buffers.
  if (child == 0) {
    pid_t pid = 0;
    const int error = program.find('/') == std::string::npos
                          ? ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                          : ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    ::_exit(error & 0xFF);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  // There is no exit status when a signal ended the first child, so ECHILD stands for that.
  if (!WIFEXITED(status)) return ECHILD;
  return WEXITSTATUS(status);
}

void vdOpenHelpPage(const char* pageFolder, const char* dialogTitle, const char* notFoundMessage) {
  std::string root;
  bool chosen = false;
  bool ask = !vdGetEnv("ENV_VD_HELP_PROE", &root);
  // A root from the environment is tried first without asking. A missing page brings up the dialog
  // in the next round, until a page is found, the dialog is cancelled or the rounds run out.
  for (int round = 0; round < 1000; ++round) {
    if (ask) {
      wchar_t folder[PROHOST_PATH_SIZE] = {0};
      const std::wstring title = vdWiden(dialogTitle);
      if (ProDirectoryChoose(title.c_str(), L"", L"", L"", folder) != PROHOST_OK) return;
      // The user picks the page folder itself; the root is the folder above it.
      std::string picked = vdNarrow(folder);
      while (picked.size() > 1 && picked.back() == '/') picked.pop_back();
      // With /opt/help/part picked the root becomes /opt/help; /part gives / and a name without a
      // slash gives the current folder.
      const std::size_t slash = picked.find_last_of('/');
      root = slash == std::string::npos ? std::string(".") : picked.substr(0, slash == 0 ? 1 : slash);
      chosen = true;
    }
    std::string page = root;
    vdAppendBackslash(&page);
    page += std::string(pageFolder) + "/index.htm";
    struct stat st {};
    if (::stat(page.c_str(), &st) != 0) {
      vdShowError(notFoundMessage);
      ask = true;
      continue;
    }
    vdDebugLogString("Help page", page.c_str());
    vdStartProgram("xdg-open", {"xdg-open", page});
    if (chosen) ::setenv("ENV_VD_HELP_PROE", root.c_str(), 1);
    return;
  }
}
