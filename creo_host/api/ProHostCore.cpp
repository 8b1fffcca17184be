// Host arrays, models, messages, menus and commands, windows and colours, selection and the
// folder and file choices of the host stand-in.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "ProHost.h"
#include "model/vdHostModel.h"
#include "vdHostSession.h"

using creohost::Narrow;
using creohost::Session;
using creohost::Widen;

namespace {

// In front of every host array: its size, element size and capacity, padded to 16 bytes.
struct ArrayHeader {
  // Number of elements in use. It never exceeds capacity, and ProArraySizeGet reports this field.
  int size;
  // Bytes per element, fixed by ProArrayAlloc. The add and remove calls compute every offset from
  // it, so callers pass only element indices.
  int objSize;
  // Number of elements the block has room for. ProArrayObjectAdd reallocates only when the new
  // size would pass it.
  int capacity;
  int pad;
};
// The literal 16 in HeaderOf and in the alloc and grow code depends on this size. Adding a field
// would make them point into the wrong place, so the build stops here first.
static_assert(sizeof(ArrayHeader) == 16);

// Steps back from the element pointer that callers hold to the header in front of it. It works
// only for pointers made by ProArrayAlloc or ProArrayObjectAdd, and callers must rule out null
// first.
ArrayHeader* HeaderOf(ProArray array) { return reinterpret_cast<ArrayHeader*>(static_cast<char*>(array) - 16); }

// Turns a handle from outside into a model, or null if the session doesn't hold it. The handle is
// only compared with the current model and the copies, not dereferenced, so the handle of a copy
// already erased gives null and the caller can answer PROHOST_BAD_INPUTS.
ProHostModel* Model(ProMdl model) {
  Session& s = Session::Get();
  if (!model) return nullptr;
  if (model == s.GetModel()) return model;
  for (auto& c : s.Copies())
    if (c.get() == model) return model;
  return nullptr;
}

}  // namespace

extern "C" {

// The event is logged first, while the session is still running, and then the session is ended.
void pro_term_plus(void) {
  Session::Get().Event("pro_term_plus");
  Session::Get().EndSession();
}

// Creates a host array with n_objs zeroed elements. The caller gets a pointer just past the
// header, so the block must be released with ProArrayFree and not with free.
int ProArrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array) {
  (void)reallocation_size;
  if (!p_array || n_objs < 0 || obj_size <= 0) return PROHOST_BAD_INPUTS;
  // Room for at least four elements is kept, so an array started empty takes a few additions
  // without moving. With n_objs 0 and obj_size 8 the block is 16 + 4 * 8 = 48 bytes, size 0 and
  // capacity 4.
  const int capacity = n_objs > 4 ? n_objs : 4;
  char* block = static_cast<char*>(std::calloc(1, 16 + static_cast<std::size_t>(capacity) * obj_size));
  if (!block) return PROHOST_NO_MEMORY;
  ArrayHeader* h = reinterpret_cast<ArrayHeader*>(block);
  h->size = n_objs;
  h->objSize = obj_size;
  h->capacity = capacity;
  *p_array = block + 16;
  return PROHOST_OK;
}

int ProArraySizeGet(ProArray array, int* p_size) {
  if (!array || !p_size) return PROHOST_BAD_INPUTS;
  *p_size = HeaderOf(array)->size;
  return PROHOST_OK;
}

// Inserts n_objects elements copied from p_object in front of index. Growth can move the block, so
// the array is passed by address and callers must drop older copies of the pointer after the call.
int ProArrayObjectAdd(ProArray* p_array, int index, int n_objects, void* p_object) {
  if (!p_array || !*p_array || n_objects < 0 || !p_object) return PROHOST_BAD_INPUTS;
  ArrayHeader* h = HeaderOf(*p_array);
  // An index outside the array means append; ProSelect passes -1 for this.
  if (index < 0 || index > h->size) index = h->size;
  if (h->size + n_objects > h->capacity) {
    // Growing to twice the needed size keeps repeated single additions from reallocating each
    // time. A full array of 4 that gets one more element grows to capacity 10.
    const int capacity = (h->size + n_objects) * 2;
    char* block = static_cast<char*>(
        std::realloc(reinterpret_cast<char*>(h), 16 + static_cast<std::size_t>(capacity) * h->objSize));
    // On failure the old block is still valid and *p_array still points to it, so the caller keeps
    // its data.
    if (!block) return PROHOST_NO_MEMORY;
    h = reinterpret_cast<ArrayHeader*>(block);
    h->capacity = capacity;
    *p_array = block + 16;
  }
  char* data = static_cast<char*>(*p_array);
  const std::size_t os = static_cast<std::size_t>(h->objSize);
  // The tail moves up before the new elements are written, or they would overwrite it. Inserting
  // one element at index 1 of 4 moves elements 1 to 3 to places 2 to 4. The ranges overlap, which
  // is why this is memmove.
  std::memmove(data + (index + n_objects) * os, data + index * os, (h->size - index) * os);
  std::memcpy(data + index * os, p_object, n_objects * os);
  h->size += n_objects;
  return PROHOST_OK;
}

// Removes a run of elements by closing the gap. Unlike adding, a range that doesn't fit inside the
// array is refused. The capacity stays as it was, so the block doesn't move.
int ProArrayObjectRemove(ProArray* p_array, int index, int n_objects) {
  if (!p_array || !*p_array) return PROHOST_BAD_INPUTS;
  ArrayHeader* h = HeaderOf(*p_array);
  if (index < 0 || n_objects < 0 || index + n_objects > h->size) return PROHOST_BAD_INPUTS;
  char* data = static_cast<char*>(*p_array);
  const std::size_t os = static_cast<std::size_t>(h->objSize);
  std::memmove(data + index * os, data + (index + n_objects) * os, (h->size - index - n_objects) * os);
  h->size -= n_objects;
  return PROHOST_OK;
}

// Frees from the header, the true start of the block, and clears the caller's pointer so that a
// second call gets PROHOST_BAD_INPUTS. Elements that are themselves pointers are not followed.
int ProArrayFree(ProArray* p_array) {
  if (!p_array || !*p_array) return PROHOST_BAD_INPUTS;
  std::free(HeaderOf(*p_array));
  *p_array = nullptr;
  return PROHOST_OK;
}

// Works on a plain malloc block of malloc strings, not on a host array: there is no header, so the
// caller must give the count. Null entries are allowed, since free ignores them.
int ProStringarrayFree(char** array, int n) {
  if (!array) return PROHOST_BAD_INPUTS;
  for (int i = 0; i < n; ++i) std::free(array[i]);
  std::free(array);
  return PROHOST_OK;
}

int ProWstringarrayFree(wchar_t** array, int n) {
  if (!array) return PROHOST_BAD_INPUTS;
  for (int i = 0; i < n; ++i) std::free(array[i]);
  std::free(array);
  return PROHOST_OK;
}

// With no current model the output is set to null and the result is PROHOST_BAD_CONTEXT.
int ProMdlCurrentGet(ProMdl* p_model) {
  if (!p_model) return PROHOST_BAD_INPUTS;
  *p_model = Session::Get().GetModel();
  return *p_model ? PROHOST_OK : PROHOST_BAD_CONTEXT;
}

// Looks only at the current model; copies made by ProMdlCopy are not searched. Both name and type
// must match, and the output is untouched when they don't.
int ProMdlInit(const wchar_t* name, int type, ProMdl* p_model) {
  if (!name || !p_model) return PROHOST_BAD_INPUTS;
  ProHostModel* m = Session::Get().GetModel();
  // Model names compare without regard to case, as the host keeps them.
  if (!m || m->type != type || strcasecmp(Narrow(m->name).c_str(), Narrow(name).c_str()) != 0)
    return PROHOST_NOT_FOUND;
  *p_model = m;
  return PROHOST_OK;
}

int ProMdlLoad(const wchar_t* name, int type, int ask_user, ProMdl* p_model) {
  (void)ask_user;
  if (!name || !p_model) return PROHOST_BAD_INPUTS;
  ProHostModel* m = Session::Get().LoadModelByName(Narrow(name));
  // The type can be checked only after the load, because it is known from the model.
  // PROHOST_MDL_UNUSED accepts any type. A mismatch is reported as not found and no load event is
  // logged.
  if (!m || (type != PROHOST_MDL_UNUSED && m->type != type)) return PROHOST_NOT_FOUND;
  Session::Get().Event("load model " + Narrow(name));
  *p_model = m;
  return PROHOST_OK;
}

int ProMdlTypeGet(ProMdl model, int* p_type) {
  ProHostModel* m = Model(model);
  if (!m || !p_type) return PROHOST_BAD_INPUTS;
  *p_type = m->type;
  return PROHOST_OK;
}

int ProMdlNameGet(ProMdl model, wchar_t name[PROHOST_NAME_SIZE]) {
  ProHostModel* m = Model(model);
  if (!m || !name) return PROHOST_BAD_INPUTS;
  creohost::CopyWide(name, PROHOST_NAME_SIZE, m->name);
  return PROHOST_OK;
}

int ProMdlIdGet(ProMdl model, int* p_id) {
  ProHostModel* m = Model(model);
  if (!m || !p_id) return PROHOST_BAD_INPUTS;
  *p_id = m->id;
  return PROHOST_OK;
}

// Fills the description from the model and its file path. A file /work/bolt.prt gives type "prt"
// and path "/work/".
int ProMdlDataGet(ProMdl model, ProMdldata* p_data) {
  ProHostModel* m = Model(model);
  if (!m || !p_data) return PROHOST_BAD_INPUTS;
  *p_data = ProMdldata{};
  const std::filesystem::path path(m->filePath);
  creohost::CopyWide(p_data->name, PROHOST_NAME_SIZE, m->name);
  std::string ext = path.extension().string();
  // The extension comes with its leading dot, which is dropped. A file without an extension leaves
  // the type empty.
  if (!ext.empty()) ext.erase(0, 1);
  creohost::CopyWide(p_data->type, PROHOST_TYPE_SIZE, Widen(ext));
  // A relative file path is resolved against the current folder at the time of this call, so
  // ProDirectoryChange can affect the result.
  std::string folder = std::filesystem::absolute(path).parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  creohost::CopyWide(p_data->path, PROHOST_PATH_SIZE, Widen(folder));
  creohost::CopyWide(p_data->device, PROHOST_NAME_SIZE, m->device);
  creohost::CopyWide(p_data->host, PROHOST_NAME_SIZE, m->networkHost);
  p_data->version = m->version;
  return PROHOST_OK;
}

int ProMdlModificationVerify(ProMdl model, int* p_modified) {
  ProHostModel* m = Model(model);
  if (!m || !p_modified) return PROHOST_BAD_INPUTS;
  *p_modified = m->modified;
  return PROHOST_OK;
}

// The unit system carries only its owning model; ProUnitsystemUnitGet reads the unit from there
// later.
int ProMdlPrincipalunitsystemGet(ProMdl model, ProUnitsystem* p_system) {
  ProHostModel* m = Model(model);
  if (!m || !p_system) return PROHOST_BAD_INPUTS;
  p_system->owner = m;
  return PROHOST_OK;
}

int ProUnitsystemUnitGet(ProUnitsystem* system, int unit_type, ProUnititem* p_unit) {
  // The owner is checked again because the model may have been erased since the unit system was
  // fetched.
  if (!system || !p_unit || !Model(system->owner)) return PROHOST_BAD_INPUTS;
  if (unit_type != 0) return PROHOST_NOT_FOUND;  // only lengths are kept
  creohost::CopyWide(p_unit->name, PROHOST_NAME_SIZE, Widen(system->owner->unit));
  return PROHOST_OK;
}

int ProSolidOutlineGet(ProMdl solid, double outline[2][3]) {
  ProHostModel* m = Model(solid);
  if (!m || !outline) return PROHOST_BAD_INPUTS;
  creohost::ModelOutline(*m, outline);
  return PROHOST_OK;
}

// Copies the file first and the model in memory second, so a failed file copy leaves the session
// unchanged. The session owns the new model, and the handle stays valid until ProMdlErase removes
// it.
int ProMdlCopy(ProMdl model, const wchar_t* new_name, ProMdl* p_copy) {
  ProHostModel* m = Model(model);
  if (!m || !new_name || !p_copy) return PROHOST_BAD_INPUTS;
  // The copy is written into the working folder under the new name, with the model's extension.
  const std::filesystem::path from(m->filePath);
  const std::filesystem::path to = std::filesystem::current_path() / (Narrow(new_name) + from.extension().string());
  std::error_code ec;
  // A file of the same name in the working folder is replaced.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return PROHOST_CANT_OPEN;
  auto copy = std::make_unique<ProHostModel>(*m);
  // The member-wise copy leaves the surfaces and quilts pointing at the source model. They are
  // pointed at the copy here, or they would lead back to the source.
  for (ProHostSurface& s : copy->surfaces) s.model = copy.get();
  for (ProHostQuilt& q : copy->quilts) q.model = copy.get();
  copy->name = new_name;
  copy->device.clear();  // the copy lies on the disk, outside any workspace
  copy->filePath = to.string();
  // The id is offset by 1000 plus the number of copies held. With source id 7 and no copies yet,
  // the first copy gets 1007 and the next copy of the same source 1008.
  copy->id = m->id + 1000 + static_cast<int>(Session::Get().Copies().size());
  *p_copy = copy.get();
  Session::Get().Event("copy model " + Narrow(new_name) + " to " + to.string());
  // This comes last because the move empties the local pointer; the id, the event and *p_copy need
  // it before. The model itself doesn't move, so the handle given out stays correct.
  Session::Get().Copies().push_back(std::move(copy));
  return PROHOST_OK;
}

int ProMdlErase(ProMdl model) {
  auto& copies = Session::Get().Copies();
  for (auto it = copies.begin(); it != copies.end(); ++it) {
    if (it->get() == model) {
      // The event needs the name, so it is logged before the erase destroys the model. The file
      // written by ProMdlCopy stays on disk.
      Session::Get().Event("erase model " + Narrow((*it)->name));
      copies.erase(it);
      return PROHOST_OK;
    }
  }
  // The current model is answered with success but stays in the session. An unknown handle is a
  // bad input.
  return model == Session::Get().GetModel() ? PROHOST_OK : PROHOST_BAD_INPUTS;
}

int ProMdlToModelitem(ProMdl model, ProModelitem* p_item) {
  ProHostModel* m = Model(model);
  if (!m || !p_item) return PROHOST_BAD_INPUTS;
  p_item->type = PROHOST_ITEM_PART;
  p_item->id = m->id;
  p_item->owner = m;
  return PROHOST_OK;
}

int ProDirectoryCurrentGet(wchar_t path[PROHOST_PATH_SIZE]) {
  if (!path) return PROHOST_BAD_INPUTS;
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (ec) return PROHOST_GENERAL_ERROR;
  // The path ends in a slash, as in ProMdlDataGet, so callers can append a file name directly.
  if (dir.back() != '/') dir += '/';
  creohost::CopyWide(path, PROHOST_PATH_SIZE, Widen(dir));
  return PROHOST_OK;
}

// Changes the folder of the whole process. Later relative paths and the files written by
// ProMdlCopy follow it.
int ProDirectoryChange(const wchar_t* path) {
  if (!path) return PROHOST_BAD_INPUTS;
  std::error_code ec;
  std::filesystem::current_path(Narrow(path), ec);
  if (ec) return PROHOST_NOT_FOUND;
  Session::Get().Event("change folder " + Narrow(path));
  return PROHOST_OK;
}

int ProFileCopyFromWS(const wchar_t* workspace_file, const wchar_t* target_folder) {
  if (!workspace_file || !target_folder) return PROHOST_BAD_INPUTS;
  const std::string ws = Session::Get().GetWorkspaceFolder();
  if (ws.empty()) return PROHOST_NOT_FOUND;
  // The workspace file is named "<workspace>:<folder><name>"; only its file name is looked up.
  const std::string name = std::filesystem::path(Narrow(workspace_file)).filename().string();
  const std::filesystem::path from = std::filesystem::path(ws) / name;
  const std::filesystem::path to = std::filesystem::path(Narrow(target_folder)) / name;
  std::error_code ec;
  if (!std::filesystem::exists(from)) return PROHOST_NOT_FOUND;
  // An existing target file is replaced. The target folder must already exist, since copy_file
  // creates none; otherwise the result is PROHOST_CANT_OPEN.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return PROHOST_CANT_OPEN;
  Session::Get().Event("copy from workspace " + name + " to " + to.string());
  return PROHOST_OK;
}

// Looks up the key's format text, fills it in and records the message. A missing file or key is
// also reported as a script error, so that it shows up even if the caller ignores the result.
int ProMessageDisplay(const wchar_t* message_file, const char* key, ...) {
  if (!message_file || !key) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  const std::string file = Narrow(message_file);
  const auto* keys = s.MessageFile(file);
  if (!keys) {
    s.ScriptError("message file not found: " + file);
    return PROHOST_NOT_FOUND;
  }
  auto it = keys->find(key);
  if (it == keys->end()) {
    s.ScriptError("message key not found: " + file + " " + key);
    return PROHOST_NOT_FOUND;
  }
  creohost::MessageRecord record;
  record.file = file;
  record.key = key;
  const std::string& format = it->second;
  va_list args;
  va_start(args, key);
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Only %s is a placeholder; any other percent sign, also one at the very end, is shown as it
    // is. The format decides how many arguments are read, so the caller must pass one wide string
    // pointer for each %s.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      const wchar_t* text = va_arg(args, const wchar_t*);
      // A null argument still adds an empty entry to args, which keeps the recorded arguments in
      // step with the placeholders.
      const std::string arg = text ? Narrow(text) : std::string();
      record.args.push_back(arg);
      record.shown += arg;
      // Skips the 's', which would otherwise be shown after the argument.
      ++i;
    } else {
      record.shown += format[i];
    }
  }
  va_end(args);
  s.Record().messages.push_back(record);
  return PROHOST_OK;
}

int ProUIMessageDialogDisplay(int type, const wchar_t* title, const wchar_t* message, int* buttons,
                              int default_button, int* p_result) {
  if (!title || !message) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  creohost::MessageDialogRecord record;
  record.type = type;
  record.title = Narrow(title);
  record.text = Narrow(message);
  int n = 0;
  // The button count comes from the array header, so buttons must be a host array and not a plain
  // C array. Null records a dialog without buttons.
  if (buttons && ProArraySizeGet(buttons, &n) == PROHOST_OK)
    for (int i = 0; i < n; ++i) record.buttons.push_back(buttons[i]);
  s.Record().messageDialogs.push_back(record);
  int answer = default_button;
  std::vector<std::string> words;
  // A scripted answer replaces the default button: with "2" as the second word the result is 2.
  // Text that isn't a number gives 0 through atoi.
  if (s.TakeAnswer("message", &words) && words.size() > 1) answer = std::atoi(words[1].c_str());
  if (p_result) *p_result = answer;
  return PROHOST_OK;
}

int ProWindowCurrentGet(int* p_window) {
  if (!p_window) return PROHOST_BAD_INPUTS;
  const int w = Session::Get().CurrentWindow();
  // Zero or less means that there is no current window, and the output is left alone.
  if (w <= 0) return PROHOST_NOT_FOUND;
  *p_window = w;
  return PROHOST_OK;
}

int ProWindowActivate(int window) {
  if (window <= 0) return PROHOST_BAD_INPUTS;
  Session::Get().Event("activate window " + std::to_string(window));
  return PROHOST_OK;
}

int ProWindowRepaint(int window) {
  Session::Get().Event("repaint " + std::to_string(window));
  return PROHOST_OK;
}

int ProGraphicsColorModify(int new_colour, int* p_old_colour) {
  Session& s = Session::Get();
  // The old colour is read before the new one is set. A negative new colour only asks for the
  // current one.
  if (p_old_colour) *p_old_colour = s.GraphicsColour();
  if (new_colour >= 0) s.SetGraphicsColour(new_colour);
  return PROHOST_OK;
}

int ProColormapGet(int entry, ProColormap* p_colour) {
  if (!p_colour || entry < 0 || entry > 99) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  // This is a reference into the session's table, so the values filled in below are stored and
  // later reads find them.
  ProColormap& c = s.ColourEntry(entry);
  // Entries never set have a grey that tells them apart: 0.1 per ten entries.
  if (c.red == 0 && c.green == 0 && c.blue == 0 && entry != 0) {
    // Entry 12 becomes 0.2, 0.4 and 0.612. Entry 0 is left out and stays black until it is set.
    c.red = 0.2;
    c.green = 0.4;
    c.blue = 0.6 + 0.001 * entry;
  }
  *p_colour = c;
  return PROHOST_OK;
}

int ProColormapSet(int entry, const ProColormap* colour) {
  if (!colour || entry < 0 || entry > 99) return PROHOST_BAD_INPUTS;
  Session::Get().ColourEntry(entry) = *colour;
  Session::Get().Event("colormap " + std::to_string(entry));
  return PROHOST_OK;
}

int ProDirectoryChoose(const wchar_t* title, const wchar_t* filter, const wchar_t* start, const wchar_t* root,
                       wchar_t path[PROHOST_PATH_SIZE]) {
  (void)filter;
  (void)start;
  (void)root;
  if (!path) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  s.Event("choose folder " + Narrow(title ? title : L""));
  std::vector<std::string> words;
  // A missing answer, one without a path and the word "abort" all count as the user cancelling.
  // The path buffer is then untouched, though the event above is already logged.
  if (!s.TakeAnswer("folder", &words) || words.size() < 2 || words[1] == "abort") return PROHOST_USER_ABORT;
  creohost::CopyWide(path, PROHOST_PATH_SIZE, Widen(words[1]));
  return PROHOST_OK;
}

int ProFileMdlnameOpen(const wchar_t* title, const wchar_t* filter, wchar_t path[PROHOST_PATH_SIZE]) {
  (void)filter;
  if (!path) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  s.Event("choose file " + Narrow(title ? title : L""));
  std::vector<std::string> words;
  if (!s.TakeAnswer("file", &words) || words.size() < 2 || words[1] == "abort") return PROHOST_USER_ABORT;
  creohost::CopyWide(path, PROHOST_PATH_SIZE, Widen(words[1]));
  return PROHOST_OK;
}

int ProRibbonDefinitionfileLoad(const wchar_t* file_name) {
  if (!file_name) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  // The request is recorded before the file is looked for, so a load that fails is still visible
  // in the record.
  s.Record().ribbonFiles.push_back(Narrow(file_name));
  return std::filesystem::exists(std::filesystem::path(s.GetTextFolder()) / Narrow(file_name)) ? PROHOST_OK
                                                                                                : PROHOST_NOT_FOUND;
}

int ProMenubarMenuAdd(const char* parent_menu, const char* menu_name, const char* label_key, const char* neighbour,
                      int add_after, const wchar_t* message_file) {
  (void)neighbour;
  (void)add_after;
  if (!parent_menu || !menu_name || !label_key || !message_file) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  const auto* keys = s.MessageFile(Narrow(message_file));
  // The label must exist in the message file before the menu is accepted. This check comes before
  // the one for duplicates, so a repeated menu with a bad label gives not found.
  if (!keys || keys->find(label_key) == keys->end()) return PROHOST_NOT_FOUND;
  for (const creohost::MenuRecord& m : s.Record().menus)
    if (m.name == menu_name) return PROHOST_FOUND;
  s.Record().menus.push_back({parent_menu, menu_name, label_key, Narrow(message_file)});
  return PROHOST_OK;
}

int ProCmdActionAdd(const char* name, ProCmdAction action, int priority, ProCmdAccess access, int allow_in_non_active,
                    int allow_in_accessory, int* p_command) {
  (void)priority;
  (void)allow_in_non_active;
  (void)allow_in_accessory;
  if (!name || !action || !p_command) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  // Names are unique. On a repeat the first command is kept and *p_command is not written.
  if (s.FindCommand(name)) return PROHOST_FOUND;
  creohost::CommandRecord c;
  c.name = name;
  // Ids count up from 5000 in order of registration: the first command gets 5000 and the third
  // 5002. They stay unique only as long as no command is removed from the list.
  c.id = 5000 + static_cast<int>(s.Commands().size());
  c.action = action;
  c.access = access;
  s.Commands().push_back(c);
  *p_command = c.id;
  return PROHOST_OK;
}

int ProMenubarmenuPushbuttonAdd(const char* parent_menu, const char* button_name, const char* label_key,
                                const char* help_key, const char* neighbour, int add_after, int command,
                                const wchar_t* message_file) {
  (void)neighbour;
  (void)add_after;
  if (!parent_menu || !button_name || !label_key || !help_key || !message_file) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  bool menuFound = false;
  // The parent must have been added with ProMenubarMenuAdd, and the command with ProCmdActionAdd,
  // before the button. Any other parent name gives not found.
  for (const creohost::MenuRecord& m : s.Record().menus) menuFound = menuFound || m.name == parent_menu;
  if (!menuFound || !s.FindCommand(command)) return PROHOST_NOT_FOUND;
  const auto* keys = s.MessageFile(Narrow(message_file));
  if (!keys || keys->find(label_key) == keys->end() || keys->find(help_key) == keys->end()) return PROHOST_NOT_FOUND;
  s.Record().buttons.push_back({parent_menu, button_name, label_key, help_key, command, Narrow(message_file)});
  return PROHOST_OK;
}

int ProCmdDesignate(int command, const char* label_key, const char* help_key, const char* description_key,
                    const wchar_t* message_file) {
  (void)description_key;
  creohost::CommandRecord* c = Session::Get().FindCommand(command);
  if (!c || !label_key || !help_key || !message_file) return PROHOST_BAD_INPUTS;
  // Only the marks and keys are stored on the command. The keys are not looked up in the message
  // file, unlike those of a menu or button.
  c->designated = true;
  c->designatedLabelKey = label_key;
  c->designatedHelpKey = help_key;
  return PROHOST_OK;
}

int ProCmdIconSet(int command, const char* icon_file) {
  creohost::CommandRecord* c = Session::Get().FindCommand(command);
  if (!c || !icon_file) return PROHOST_BAD_INPUTS;
  c->icon = icon_file;
  return PROHOST_OK;
}

// Takes a scripted answer and builds the selections from it. The session owns both the selections
// and the array, and they last until the next ProSelect that gets an answer; a caller who needs
// one longer must take it with ProSelectionCopy.
int ProSelect(const char* filter, int max_count, ProSelection* initial, ProSelection** p_selections, int* p_count) {
  (void)max_count;
  (void)initial;
  if (!filter || !p_selections || !p_count) return PROHOST_BAD_INPUTS;
  Session& s = Session::Get();
  s.Event(std::string("select ") + filter);
  std::vector<std::string> words;
  // An abort returns before the earlier selections are released, so those remain valid.
  if (!s.TakeAnswer("select", &words) || words.size() < 2 || words[1] == "abort") return PROHOST_USER_ABORT;
  // The array holds only pointers, so the selections are deleted one by one before the array is
  // freed.
  for (ProSelection sel : s.LastSelections()) delete sel;
  s.LastSelections().clear();
  // ProArrayFree also clears the session's pointer, so an early return below leaves no stale array
  // behind.
  if (s.LastSelectionArray()) ProArrayFree(&s.LastSelectionArray());
  ProHostModel* m = s.GetModel();
  if (!m) return PROHOST_BAD_CONTEXT;
  ProArrayAlloc(0, sizeof(ProSelection), 1, &s.LastSelectionArray());
  if (words[1] == "part" && std::string(filter) == "part") {
    auto* sel = new ProHostSelection;
    sel->item = {PROHOST_ITEM_PART, m->id, m};
    s.LastSelections().push_back(sel);
  } else if (words[1] == "surface" && std::string(filter) == "surface") {
    // Each word after "surface" is an id: the answer "select surface 12 15" gives two selections.
    // The ids are not compared with the model's surfaces.
    for (std::size_t i = 2; i < words.size(); ++i) {
      auto* sel = new ProHostSelection;
      sel->item = {PROHOST_ITEM_SURFACE, std::atoi(words[i].c_str()), m};
      s.LastSelections().push_back(sel);
    }
  } else {
    // The filter must equal the kind of the answer exactly. By now the earlier selections are
    // gone, so after this abort the session holds an empty array.
    s.ScriptError("selection does not fit the filter " + std::string(filter));
    return PROHOST_USER_ABORT;
  }
  // The array gets copies of the pointers, not of the selections. Adding can move the array, so
  // its address is handed to the caller only after the loop.
  for (ProSelection sel : s.LastSelections()) ProArrayObjectAdd(&s.LastSelectionArray(), -1, 1, &sel);
  *p_selections = static_cast<ProSelection*>(s.LastSelectionArray());
  *p_count = static_cast<int>(s.LastSelections().size());
  return PROHOST_OK;
}

// The new selection belongs to the caller, who releases it with ProSelectionFree. It is not
// entered in the session's list, so a later ProSelect doesn't touch it.
int ProSelectionAlloc(void* component_path, ProModelitem* item, ProSelection* p_selection) {
  (void)component_path;
  if (!item || !p_selection) return PROHOST_BAD_INPUTS;
  auto* sel = new (std::nothrow) ProHostSelection;
  if (!sel) return PROHOST_NO_MEMORY;
  sel->item = *item;
  *p_selection = sel;
  return PROHOST_OK;
}

// Gives the caller a selection of their own, including the highlight mark, that outlives the next
// ProSelect. The model it refers to is not copied and must stay in the session.
int ProSelectionCopy(ProSelection from, ProSelection* p_to) {
  if (!from || !p_to) return PROHOST_BAD_INPUTS;
  *p_to = new ProHostSelection(*from);
  return PROHOST_OK;
}

// Meant for selections from ProSelectionAlloc or ProSelectionCopy. One returned by ProSelect must
// not be freed here, because the session still lists it and deletes it at the next selection.
int ProSelectionFree(ProSelection* p_selection) {
  if (!p_selection || !*p_selection) return PROHOST_BAD_INPUTS;
  delete *p_selection;
  *p_selection = nullptr;
  return PROHOST_OK;
}

int ProSelectionModelitemGet(ProSelection selection, ProModelitem* p_item) {
  if (!selection || !p_item) return PROHOST_BAD_INPUTS;
  *p_item = selection->item;
  return PROHOST_OK;
}

int ProSelectionHighlight(ProSelection selection, int colour) {
  if (!selection) return PROHOST_BAD_INPUTS;
  selection->highlighted = 1;
  // The colour goes only into the event; the selection itself remembers just that it is
  // highlighted.
  Session::Get().Event("highlight " + std::to_string(selection->item.type) + " " +
                       std::to_string(selection->item.id) + " " + std::to_string(colour));
  return PROHOST_OK;
}

int ProSelectionUnhighlight(ProSelection selection) {
  if (!selection) return PROHOST_BAD_INPUTS;
  selection->highlighted = 0;
  Session::Get().Event("unhighlight " + std::to_string(selection->item.type) + " " +
                       std::to_string(selection->item.id));
  return PROHOST_OK;
}

// Logs the item and leaves the highlight mark unchanged.
int ProSelectionDisplay(ProSelection selection) {
  if (!selection) return PROHOST_BAD_INPUTS;
  Session::Get().Event("display " + std::to_string(selection->item.type) + " " + std::to_string(selection->item.id));
  return PROHOST_OK;
}

}  // extern "C"
