/*
 * Plays the host for one plug-in: it loads the library, feeds it a script in place of a user, and
 * records what happens. The script is a single queue, m_script. RunScript starts commands from it,
 * and while a command's action runs, TakeAnswer and ActivateDialog take the following steps from
 * the same queue, so the order of lines must match the order of the plug-in's questions. Steps
 * that change the model are applied wherever they come up. A step nobody asked for, or a question
 * without its answer, goes into the record as a script error.
 */
#include "vdHostSession.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/vdHostModel.h"

// Script steps, one a line (words split at blanks; a word in double quotes may hold blanks):
//   command <name>                         run a command as its menu button does
//   select part | select surface <id>...   answer the next selection; select abort aborts it
//   dialog <dialog> press <component>      push a button (its activate action)
//   dialog <dialog> spin <component> <n>   set a spin box and run its update action
//   dialog <dialog> input <component> <t>  type into an input panel and run its activate action
//   dialog <dialog> radio <component> <b>  choose a radio button and run its select action
//   dialog <dialog> check <component> 0|1  set a check button
//   dialog <dialog> listselect <c> <n>...  select list entries and run the select action
//   dialog <dialog> close                  close the window (its close action)
//   folder <path> | folder abort           answer the next folder choice
//   file <path> | file abort               answer the next file choice
//   message <button>                       answer the next message dialog with a button code
//   modified 0|1                           the model has unsaved changes or not
//   unit <name>                            the model's length unit
//   window <id>                            the current window (0 for none)
//   layer <name> <status> <type>:<id>...   add a layer with a display status and items
//   quilt <id> inactive|suppressed|hidden  change a quilt's state
//   mdldata version <n> | device <d> | host <h>   what ProMdlDataGet reports
//   emptymesh <surface id>...              the tessellation of these surfaces comes back empty

namespace creohost {

namespace {

// A quote counts only at the start of a word: "my part" in quotes is one word, while a quote
// inside a word is an ordinary character. An empty pair of quotes gives an empty word, and an
// unclosed quote runs to the end of the line.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Blanks at the end of the line must not add an empty word.
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') word += line[i++];
      if (i < line.size()) ++i;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

// Quotes are not put back, so the text is for messages and can't be split again into the same
// words.
std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

}  // namespace

// Encodes to UTF-8, taking each wchar_t as one whole code point. Null gives an empty string. For
// U+00E9 the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string Narrow(const wchar_t* text) {
  std::string out;
  if (!text) return out;
  for (; *text; ++text) {
    const uint32_t c = static_cast<uint32_t>(*text);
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

std::string Narrow(const std::wstring& text) { return Narrow(text.c_str()); }

// Decodes UTF-8, the reverse of Narrow: 0xC3 0xA9 gives 3 shifted by 6, plus 0x29, which is 0xE9.
// The input isn't validated; a stray continuation byte is taken as a character of its own.
std::wstring Widen(const std::string& text) {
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
    // The check against the size ends a sequence that is cut off at the end of the text.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out += static_cast<wchar_t>(cp);
  }
  return out;
}

// The size counts characters, not bytes, and includes the terminator. With size 4, "PART1" becomes
// "PAR" and the terminating zero. A null target or size 0 does nothing.
void CopyWide(wchar_t* to, std::size_t size, const std::wstring& from) {
  if (!to || size == 0) return;
  const std::size_t n = std::min(size - 1, from.size());
  std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n), to);
  to[n] = L'\0';
}

// Created at the first call and shared by the whole process.
Session& Session::Get() {
  static Session session;
  return session;
}

Session::Session() = default;

void Session::Reset() {
  // The plug-in goes first, because its terminate function may still call the host and needs the
  // model and the records in place.
  UnloadPlugin();
  m_model.reset();
  m_copies.clear();
  m_script.clear();
  m_record = Recording();
  m_commands.clear();
  m_dialogs.clear();
  m_messageFiles.clear();
  m_ended = false;
  m_initResult = 0;
  m_window = 1;
  m_graphicsColour = 0;
  // A fresh host is the default version again, whatever an earlier session was set to.
  m_version = "9.0";
  m_build = "9000";
  m_colours.clear();
  // The session owns these selections, so they are deleted before the list is cleared.
  for (ProSelection s : m_lastSelections) delete s;
  m_lastSelections.clear();
  if (m_lastSelectionArray) ProArrayFree(&m_lastSelectionArray);
  m_textFolder.clear();
  m_workspaceFolder.clear();
}

// Reads into a new model and swaps it in only on success, so a failed read keeps the current one.
// Moving the unique_ptr leaves the model at its address, which the back pointers in its surfaces
// and quilts rely on. After a successful load, pointers into the earlier model are dead.
bool Session::LoadModelFile(const std::string& path, std::string* error) {
  auto model = std::make_unique<ProHostModel>();
  if (!ReadModelFile(path, model.get(), error)) return false;
  m_model = std::move(model);
  return true;
}

// The current model is returned if its name matches. Otherwise the name plus each extension is
// tried in turn, relative to the working directory unless the name holds a path. A file that
// exists but can't be read only moves the search on, and null means that none worked. A hit
// replaces the current model.
ProHostModel* Session::LoadModelByName(const std::string& name) {
  if (m_model && Narrow(m_model->name) == name) return m_model.get();
  for (const char* ext : {".step", ".stp", ".brep", ".STEP", ".STP", ".BREP"}) {
    const std::string path = name + ext;
    if (!std::filesystem::exists(path)) continue;
    std::string error;
    if (LoadModelFile(path, &error)) return m_model.get();
  }
  return nullptr;
}

// True means that the library was loaded and its initialize function was called. What that
// function returned is kept in m_initResult and doesn't change the result.
bool Session::LoadPlugin(const std::string& libraryPath, const std::vector<std::string>& options,
                         std::string* error) {
  if (m_library) {
    if (error) *error = "a plug-in is loaded already";
    return false;
  }
  // With RTLD_NOW a missing symbol fails here with a message, not later in the middle of a script.
  void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    if (error) *error = dlerror();
    return false;
  }
  auto init = reinterpret_cast<ProHostUserInitialize>(dlsym(library, "user_initialize"));
  auto term = reinterpret_cast<ProHostUserTerminate>(dlsym(library, "user_terminate"));
  if (!init || !term) {
    if (error) *error = "the library has no user_initialize or user_terminate";
    dlclose(library);
    return false;
  }
  // Both members are set before the initialize call, so the session already counts as loaded while
  // the plug-in runs its start-up code.
  m_library = library;
  m_terminate = term;
  // This must come before the initialize call, since the plug-in may open dialogs or message files
  // there. A library at /opt/x/libA.so gets /opt/x/text, unless a folder was set earlier.
  if (m_textFolder.empty())
    m_textFolder = (std::filesystem::path(libraryPath).parent_path() / "text").string();
  std::vector<std::string> args;
  args.push_back("creo_host");
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // The pointers are taken only once args is complete, because a growing vector would move the
  // strings. They hold only until this function returns.
  for (std::string& a : args) argv.push_back(a.data());
  // The closing null isn't counted in argc: one option gives argc 2 and three entries in argv.
  argv.push_back(nullptr);
  m_initResult = init(static_cast<int>(args.size()), argv.data(), m_version.c_str(), m_build.c_str());
  return true;
}

// Does nothing when no plug-in is loaded, so it can be called again, as Reset does.
void Session::UnloadPlugin() {
  if (!m_library) return;
  if (m_terminate) m_terminate();
  // Terminate must have returned by now, since closing can unmap its code. Actions the plug-in
  // registered point into the same library and must not be called after this.
  dlclose(m_library);
  m_library = nullptr;
  m_terminate = nullptr;
}

// Adds to the end of the queue, so several scripts run one after the other. On a bad line the
// lines before it stay queued. Only the first word is checked here, plus the word count of dialog
// steps; other missing words show up when the step runs.
bool Session::AddScript(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  static const std::vector<std::string> kinds = {"command", "select", "dialog", "folder", "file", "message",
                                                 "modified", "unit", "window", "layer", "quilt", "mdldata", "emptymesh"};
  while (std::getline(in, line)) {
    // Files with CRLF line ends leave this character behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (std::find(kinds.begin(), kinds.end(), words[0]) == kinds.end() ||
        (words[0] == "dialog" && words.size() < 3)) {
      if (error) *error = "cannot read the script line: " + line;
      return false;
    }
    m_script.push_back(words);
  }
  return true;
}

void Session::RunScript() {
  // Each step gets one chance; steps meant for a question nobody asked are reported.
  int guard = 0;
  while (!m_script.empty() && !m_ended && ++guard < 100000) {
    std::vector<std::string> words = m_script.front();
    // The step has to leave the queue before it runs, because the command's action looks for its
    // answers at the front. The copy above keeps the words alive.
    m_script.pop_front();
    RunStep(words);
  }
}

// Applies steps up to the first one that is a command or an answer. Called before LoadPlugin, it
// lets the plug-in's start-up code see the model state: with "unit inch" followed by "command X",
// the unit is set and the command stays queued.
void Session::ApplyLeadingModelSteps() {
  while (!m_script.empty()) {
    const std::string& k = m_script.front()[0];
    if (k == "command" || k == "select" || k == "dialog" || k == "folder" || k == "file" || k == "message") break;
    ApplyModelStep(m_script.front());
    m_script.pop_front();
  }
}

// Handles commands and model steps. Any other step that gets here is an answer left over after its
// command returned, so it is reported and dropped.
bool Session::RunStep(const std::vector<std::string>& words) {
  const std::string& kind = words[0];
  if (kind == "command") {
    if (words.size() < 2) return false;
    RunCommand(words[1]);
    return true;
  }
  if (kind == "modified" || kind == "unit" || kind == "window" || kind == "layer" || kind == "quilt" ||
      kind == "mdldata" || kind == "emptymesh") {
    ApplyModelStep(words);
    return true;
  }
  ScriptError("not asked: " + Join(words));
  return false;
}

void Session::ApplyModelStep(const std::vector<std::string>& words) {
  const std::string& kind = words[0];
  // The window is a state of the session, not of the model, so this step works without a model.
  if (kind == "window") {
    m_window = words.size() > 1 ? std::atoi(words[1].c_str()) : 0;
    return;
  }
  if (!m_model) {
    ScriptError("no model for: " + Join(words));
    return;
  }
  if (kind == "modified" && words.size() > 1) {
    m_model->modified = std::atoi(words[1].c_str());
  } else if (kind == "unit" && words.size() > 1) {
    m_model->unit = words[1];
  } else if (kind == "layer" && words.size() > 2) {
    ProHostLayerDef layer;
    layer.name = Widen(words[1]);
    // Layer ids count from 1 in the order of the steps.
    layer.id = static_cast<int>(m_model->layers.size()) + 1;
    layer.status = std::atoi(words[2].c_str());
    for (std::size_t i = 3; i < words.size(); ++i) {
      // A word such as 5:104 gives an item of type 5 with id 104. Words without a colon are
      // skipped.
      const std::size_t colon = words[i].find(':');
      if (colon == std::string::npos) continue;
      ProLayerItem item{};
      item.type = std::atoi(words[i].substr(0, colon).c_str());
      item.id = std::atoi(words[i].substr(colon + 1).c_str());
      item.status = 0;
      layer.items.push_back(item);
    }
    m_model->layers.push_back(layer);
  } else if (kind == "quilt" && words.size() > 2) {
    const int id = std::atoi(words[1].c_str());
    for (ProHostQuilt& q : m_model->quilts) {
      if (q.id != id) continue;
      // Each of these steps changes one flag and leaves the others, so a quilt can be inactive and
      // hidden at once.
      if (words[2] == "inactive") q.inactive = 1;
      if (words[2] == "suppressed") q.featureStatus = 1;
      if (words[2] == "hidden") q.visible = 0;
    }
  } else if (kind == "emptymesh") {
    // The ids add up over several steps. TessellateModel compares them with surface ids, which
    // start at 100, not with indices.
    for (std::size_t i = 1; i < words.size(); ++i) m_model->emptyMeshes.push_back(std::atoi(words[i].c_str()));
  } else if (kind == "mdldata" && words.size() > 2) {
    if (words[1] == "version") m_model->version = std::atoi(words[2].c_str());
    if (words[1] == "device") m_model->device = Widen(words[2]);
    if (words[1] == "host") m_model->networkHost = Widen(words[2]);
  } else {
    ScriptError("cannot apply: " + Join(words));
  }
}

// Gives 1 for an unknown or unavailable command, otherwise the result of its action. A command
// without an access function counts as available.
int Session::RunCommand(const std::string& name) {
  CommandRecord* command = FindCommand(name);
  if (!command || !command->action) {
    ScriptError("no command " + name);
    return 1;
  }
  if (command->access && command->access(0) != PROHOST_ACCESS_AVAILABLE) {
    Event("command unavailable " + name);
    return 1;
  }
  // Recorded before the action runs, so that the events the action causes come after it.
  Event("command " + name);
  return command->action();
}

// Gives the next step to a question of the given kind. If the front step is of another kind it
// stays in the queue and words is left alone, so that step can still answer a later question.
bool Session::TakeAnswer(const std::string& kind, std::vector<std::string>* words) {
  // Model steps between questions are applied on the way.
  while (!m_script.empty()) {
    const std::string& front = m_script.front()[0];
    if (front == "modified" || front == "unit" || front == "window" || front == "layer" || front == "quilt" ||
        front == "mdldata" || front == "emptymesh") {
      ApplyModelStep(m_script.front());
      m_script.pop_front();
      continue;
    }
    break;
  }
  if (m_script.empty() || m_script.front()[0] != kind) {
    ScriptError("no " + kind + " answer" + (m_script.empty() ? std::string() : ": next is " + Join(m_script.front())));
    return false;
  }
  *words = m_script.front();
  m_script.pop_front();
  return true;
}

// Gives the first match, or null. The pointer leads into m_commands, so don't keep it across
// changes to that list.
CommandRecord* Session::FindCommand(const std::string& name) {
  for (CommandRecord& c : m_commands)
    if (c.name == name) return &c;
  return nullptr;
}

CommandRecord* Session::FindCommand(int id) {
  for (CommandRecord& c : m_commands)
    if (c.id == id) return &c;
  return nullptr;
}

// The pointer leads into m_dialogs and is dead once that dialog is removed, which is why
// ActivateDialog looks it up again each round.
Dialog* Session::FindDialog(const std::string& name) {
  auto it = m_dialogs.find(name);
  return it == m_dialogs.end() ? nullptr : &it->second;
}

// Each resource line is a kind, a component name and optional settings. A line "Spin count
// value=5" makes a component named count, of kind Spin, with integer 5. False means that the file
// couldn't be opened.
bool Session::CreateDialog(const std::string& name, const std::string& resource) {
  std::ifstream in(std::filesystem::path(m_textFolder) / (resource + ".res"));
  if (!in) return false;
  Dialog dialog;
  dialog.name = name;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> words = SplitWords(line);
    if (words.size() < 2 || words[0][0] == '#') continue;
    Component c;
    c.kind = words[0];
    for (std::size_t i = 2; i < words.size(); ++i) {
      // Optional settings of the resource: value=<n> for spin boxes, selected=<name> for radio groups.
      const std::string& w = words[i];
      // The search from position 0 tests for a prefix; 6 is the length of "value=", as 9 is that
      // of "selected=" below.
      if (w.rfind("value=", 0) == 0) c.integer = std::atoi(w.c_str() + 6);
      if (w.rfind("selected=", 0) == 0) c.selected = {w.substr(9)};
    }
    // A name used twice keeps the later line.
    dialog.components[words[1]] = c;
  }
  // Creating a dialog under a name already in use replaces it, along with the values set in it so
  // far.
  m_dialogs[name] = dialog;
  return true;
}

// Stands in for the host's modal loop: it takes the script's steps for this dialog until an action
// asks to exit. An action may run another dialog, whose loop then takes its own steps from the
// same queue before this one goes on. Returns the dialog's exit status, or PROHOST_GENERAL_ERROR
// if the dialog was removed meanwhile.
int Session::ActivateDialog(Dialog& dialog) {
  // A copy, because an action may destroy the dialog that the reference points to.
  const std::string name = dialog.name;
  m_record.dialogsRun.push_back(name);
  dialog.active = true;
  dialog.exitRequested = false;
  int guard = 0;
  while (++guard < 10000) {
    // Looked up each round, since the last action may have removed or replaced the dialog.
    Dialog* d = FindDialog(name);
    if (!d) return PROHOST_GENERAL_ERROR;
    if (d->exitRequested) break;
    while (!m_script.empty() && m_script.front()[0] != "dialog" && m_script.front()[0] != "select" &&
           m_script.front()[0] != "command" && m_script.front()[0] != "folder" && m_script.front()[0] != "file" &&
           m_script.front()[0] != "message") {
      ApplyModelStep(m_script.front());
      m_script.pop_front();
    }
    // Nothing is left that could close this dialog, so it is reported and ended with status -1.
    // The front step isn't taken; it may belong to the code that runs after the dialog.
    if (m_script.empty() || m_script.front()[0] != "dialog" || m_script.front()[1] != name) {
      ScriptError("dialog " + name + " left open" +
                  (m_script.empty() ? std::string() : ": next is " + Join(m_script.front())));
      d->exitRequested = true;
      d->exitStatus = -1;
      break;
    }
    const std::vector<std::string> words = m_script.front();
    m_script.pop_front();
    const std::string& verb = words[2];
    if (verb == "close") {
      Event("dialog " + name + " close");
      // With a close action, the window stays open unless that action asks to exit. Without one,
      // closing ends the loop with status -1.
      if (d->closeAction) {
        d->closeAction(const_cast<char*>(name.c_str()), const_cast<char*>(""), d->closeData);
      } else {
        d->exitRequested = true;
        d->exitStatus = -1;
      }
      continue;
    }
    // The search comes first because operator[] would add a component that the dialog doesn't
    // have. The size check also makes sure there is a fourth word, which listselect counts on.
    if (words.size() < 4 || d->components.find(words[3]) == d->components.end()) {
      ScriptError("no component for: " + Join(words));
      continue;
    }
    Component& c = d->components[words[3]];
    // The name is passed to the action as a writable char pointer, so it gets a buffer of its own
    // that outlives the component.
    std::string compName = words[3];
    bool run = true;
    if (verb == "press") {
      run = c.enabled && c.visible;
    } else if (verb == "spin" && words.size() > 4) {
      c.integer = std::atoi(words[4].c_str());
      run = c.enabled;
    } else if (verb == "input" && words.size() > 4) {
      c.text = Widen(words[4]);
      run = c.enabled;
    } else if (verb == "radio" && words.size() > 4) {
      c.selected = {words[4]};
    } else if (verb == "check" && words.size() > 4) {
      c.state = std::atoi(words[4].c_str());
      run = c.enabled;
    } else if (verb == "listselect") {
      // The new list replaces the old one, and a step without entries clears the selection.
      c.selected.assign(words.begin() + 4, words.end());
    } else {
      ScriptError("cannot do: " + Join(words));
      continue;
    }
    if (!run) {
      Event("dialog " + name + " " + compName + " disabled");
      continue;
    }
    Event("dialog " + name + " " + verb + " " + compName);
    // The component must not be used after this call, since the action may have destroyed the
    // dialog.
    if (c.action) c.action(const_cast<char*>(name.c_str()), compName.data(), c.actionData);
  }
  // The last action may have removed the dialog, so the earlier pointer can't be used for the exit
  // status.
  Dialog* d = FindDialog(name);
  if (!d) return PROHOST_GENERAL_ERROR;
  d->active = false;
  return d->exitStatus;
}

// Parses a message file at its first use and keeps it until Reset, so later changes to the file or
// the text folder don't show for a name already read. A file that can't be opened isn't remembered
// and is tried again at the next call; the result is then null.
const std::map<std::string, std::string>* Session::MessageFile(const std::string& file) {
  auto it = m_messageFiles.find(file);
  if (it != m_messageFiles.end()) return &it->second;
  std::ifstream in(std::filesystem::path(m_textFolder) / file);
  if (!in) return nullptr;
  std::map<std::string, std::string> keys;
  std::string line;
  // "KEY format text": the first word is the key, the rest of the line its format ("%s" takes
  // the next text).
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find_first_of(" \t");
    const std::string key = line.substr(0, space);
    // A line "SAVED File %s written" gives the key SAVED and the format "File %s written". Only
    // one blank is removed after the key, so further ones belong to the format. A key alone has an
    // empty format.
    std::string format = space == std::string::npos ? std::string() : line.substr(space + 1);
    keys[key] = format;
  }
  return &(m_messageFiles[file] = keys);
}

// Lines are grouped by kind, and each group keeps the order of recording. The order between
// groups, such as a message against an event, can't be read from this text.
std::string Session::RecordingText() const {
  std::ostringstream out;
  for (const MessageRecord& m : m_record.messages) out << "message " << m.key << " " << m.shown << "\n";
  for (const MessageDialogRecord& d : m_record.messageDialogs)
    out << "messagedialog " << d.type << " " << d.title << ": " << d.text << "\n";
  for (const MenuRecord& m : m_record.menus) out << "menu " << m.parent << " " << m.name << " " << m.labelKey << "\n";
  for (const ButtonRecord& b : m_record.buttons) out << "button " << b.menu << " " << b.name << " " << b.labelKey << "\n";
  for (const std::string& e : m_record.events) out << "event " << e << "\n";
  for (const std::string& e : m_record.scriptErrors) out << "scripterror " << e << "\n";
  if (m_ended) out << "session ended\n";
  return out.str();
}

}  // namespace creohost
