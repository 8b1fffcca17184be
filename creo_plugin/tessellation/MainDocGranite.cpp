// The external route: the part's model file handed to the console tessellator.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "app/hvsProApp.h"
#include "common/vdDebugLog.h"
#include "common/vdPluginUtils.h"
#include "tessellation/MainDoc.h"
#include "vdTempPath.h"

namespace {

// "%f" in the C locale, whatever the host set.
std::string Fixed6(double value) {
  // The result does not depend on the locale: 0.4 becomes "0.400000", never with a decimal comma.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

// Letter case is ignored, so "creo 3.0" matches "Creo 3.0".
bool IsOneOf(const std::string& text, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (strcasecmp(text.c_str(), v) == 0) return true;
  return false;
}

// A version of 0 becomes "1" for the listed host versions and stays "0" for others. The "0"
// matters later, as the path builders take it to mean that the file name has no version suffix.
std::string VersionText(const ProMdldata& data, const std::string& cadVersion) {
  std::string version = std::to_string(data.version);
  if (data.version == 0 && IsOneOf(cadVersion, {"2.0", "Creo 2.0", "3.0", "Creo 3.0"})) version = "1";
  return version;
}

// The model file on disk: folder, name, ".", type, and "." and the version unless it is "0".
std::string ModelFilePath(const ProMdldata& data, const std::string& version) {
  // Path and name are joined without a separator, so data.path has to end in one. With no device,
  // path "/work/", name "bracket", type "prt" and version "3" the result is "/work/bracket.prt.3".
  std::string path;
  const std::string device = vdNarrow(data.device);
  if (!device.empty()) path += device + ":";
  path += vdNarrow(data.path) + vdNarrow(data.name) + "." + vdNarrow(data.type);
  if (version != "0") path += "." + version;
  return path;
}

}  // namespace

bool MainDoc::CopyFromWorkspace(const std::string& pathWithoutVersion, const std::string& name,
                                const std::string& version, const std::string& pathWithVersion, std::string* out) {
  if (pathWithoutVersion.empty()) return false;
  const std::string temp = vdTempFolderPath();
  const std::wstring folder = vdWiden(temp);
  // Remembers which of the two attempts worked, because the name of the copy depends on it.
  bool withVersion = true;
  if (ProFileCopyFromWS(vdWiden(pathWithVersion).c_str(), folder.c_str()) != PROHOST_OK) {
    withVersion = false;
    if (ProFileCopyFromWS(vdWiden(pathWithoutVersion).c_str(), folder.c_str()) != PROHOST_OK) return false;
  }
  // The copy keeps the file's own name (never lower-cased: file names here are case-sensitive).
  const std::string fileName = pathWithoutVersion.substr(pathWithoutVersion.find_last_of("/:") + 1);
  (void)name;
  *out = temp + "/" + fileName;
  // For "wtws:/ws/bracket.prt" and version "2" the result is "bracket.prt.2" in the temp folder if
  // the versioned copy worked, else "bracket.prt".
  if (withVersion && version != "0") *out += "." + version;
  return true;
}

bool MainDoc::CopyModelToTemp(ProMdl model, const std::string& name, std::string* out) {
  if (name.empty()) return false;
  const std::string temp = vdTempFolderPath();
  wchar_t current[PROHOST_PATH_SIZE] = {0};
  // The working folder must be known before it is changed, or it could not be put back.
  if (ProDirectoryCurrentGet(current) != PROHOST_OK) return false;
  if (ProDirectoryChange(vdWiden(temp).c_str()) != PROHOST_OK) return false;
  ProMdl copy = nullptr;
  const int copied = ProMdlCopy(model, vdWiden(name).c_str(), &copy);
  // The working folder goes back whether or not the copy succeeded.
  const int back = ProDirectoryChange(current);
  if (copied != PROHOST_OK || back != PROHOST_OK) return false;
  // The copy's own data are preferred because they carry its real folder and version; the fixed
  // ".prt" name is only the fallback. They must be read before ProMdlErase ends the use of the
  // copy.
  ProMdldata data{};
  if (ProMdlDataGet(copy, &data) == PROHOST_OK)
    *out = ModelFilePath(data, std::to_string(data.version));
  else
    *out = temp + "/" + name + ".prt";
  ProMdlErase(copy);
  return true;
}

bool MainDoc::CheckModelOnIntraLinkAndCopy(ProMdl model, std::string* copyPath) {
  ProMdldata data{};
  if (ProMdlDataGet(model, &data) != PROHOST_OK) return false;
  const std::string device = vdNarrow(data.device);
  // Only models on these two devices are copied; for others the result is false and the caller
  // keeps the original path.
  if (device != "ilws" && device != "wtws") return false;
  const std::string version = VersionText(data, m_cadVersion);
  std::string withoutVersion = device;
  withoutVersion += ':';
  withoutVersion += vdNarrow(data.path);
  withoutVersion += vdNarrow(data.name);
  withoutVersion += '.';
  withoutVersion += vdNarrow(data.type);
  std::string withVersion = withoutVersion;
  if (version != "0") {
    withVersion += '.';
    withVersion += version;
  }
  // The workspace file is tried first, and copying the model held by the host is the second
  // choice. True means that copyPath names a file made for this run.
  if (CopyFromWorkspace(withoutVersion, vdNarrow(data.name), version, withVersion, copyPath)) return true;
  return CopyModelToTemp(model, vdNarrow(data.name), copyPath);
}

// Returns 0 when the job ends here, which includes the refusal of a network part; any other value
// makes Tessellate go on with the host route.
int MainDoc::TesselateGranite(ProMdl model) {
  ProMdldata data{};
  const int status = ProMdlDataGet(model, &data);
  if (status != PROHOST_OK) return status;
  const std::string version = VersionText(data, m_cadVersion);
  std::string modelPath = ModelFilePath(data, version);
  // A host name in the model data marks a part opened over the network. Batch mode gets no message
  // but still stops here.
  if (data.host[0] != L'\0') {
    if (!hvsProApp::Instance()->IsBatchMode())
      vdShowError(
          "This part is accessed through network. Please map the network drive and then open the part from the "
          "mapped location.");
    return 0;
  }
  std::string copy;
  // Becomes 1 only when modelPath names the copy made above, so the user's own model file is never
  // passed with the flag set.
  int deleteFlag = 0;
  if (CheckModelOnIntraLinkAndCopy(model, &copy)) {
    modelPath = copy;
    deleteFlag = 1;
  }
  std::string folder;
  if (!vdGetEnv("ENV_VD_PROE", &folder)) return -1;
  // The folder has to end in a separator before "Executable/" is added.
  vdAppendBackslash(&folder);
  folder += "Executable/";
  const std::string tessellator = folder + "Ostrel";
  const std::string mainProgram = folder + "Vandrel";
  // The order is fixed by position, with the program itself first as its own argument zero.
  // Resolution 100 with step 0.4 and sag 0.01 is passed as "100", "0.400000" and "0.010000".
  const std::vector<std::string> args = {tessellator,  GetVdPath(),  modelPath,
                                         mainProgram,  m_cadName,    m_cadVersion,
                                         std::to_string(m_resolution), Fixed6(m_step), Fixed6(m_sag),
                                         std::to_string(deleteFlag)};
  vdDebugLogString("Starting", tessellator.c_str());
  const int error = vdStartProgram(tessellator, args);
  if (error != 0) vdShowLaunchError(error);
  return 0;
}
