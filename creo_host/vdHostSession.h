// creohost::Session: the state of the host stand-in for one host session, and its driver.
//
// The session holds the part model (read from a STEP or BREP file), the loaded plug-in, the menus,
// commands and dialogs the plug-in added, the script that answers the host's questions in place of
// a user, and the recording of everything the plug-in made the host do (messages, message
// dialogs, highlights, repaints, window activations). Tests and the creo_host program drive it:
// load a part, load the plug-in with its start-up options, run script lines, read the recording.
//
// The script can never hang the host: a dialog that is activated while the next script line is
// not meant for it is ended at once (status -1), a selection or file choice without its answer is
// aborted, and every such case is written into the recording's script errors.
//
// One session per process (the Pro* functions reach it through Session::Get); not thread-safe.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProHost.h"

struct ProHostModel;

namespace creohost {

struct MessageRecord {
  std::string file;
  std::string key;
  std::vector<std::string> args;  // the wide texts passed to the key, as UTF-8
  std::string shown;              // the key's format filled with the texts
};

struct MessageDialogRecord {
  int type = 0;
  std::string title;
  std::string text;
  std::vector<int> buttons;
};

struct NoteRecord {
  int id = 0;
  std::string name;
  std::vector<std::string> lines;
  int referenceSurface = 0;  // surface id of the attachment's reference, 0 for none
  bool placed = false;
  double position[3] = {0, 0, 0};
  bool displayed = false, shown = false;
  bool deleted = false;
};

struct ParameterRecord {
  int ownerType = 0, ownerId = 0;
  std::string name;
  int type = 0;
  std::string text;  // string value
  int integer = 0;   // boolean or integer value
  double number = 0.0;
  int lock = 0;
};

struct MenuRecord {
  std::string parent;
  std::string name;
  std::string labelKey;
  std::string messageFile;
};

struct CommandRecord {
  std::string name;
  int id = 0;
  ProCmdAction action = nullptr;
  ProCmdAccess access = nullptr;
  std::string icon;
  bool designated = false;
  std::string designatedLabelKey;
  std::string designatedHelpKey;
};

struct ButtonRecord {
  std::string menu;
  std::string name;
  std::string labelKey;
  std::string helpKey;
  int command = 0;
  std::string messageFile;
};

struct Recording {
  std::vector<MessageRecord> messages;
  std::vector<MessageDialogRecord> messageDialogs;
  std::vector<MenuRecord> menus;
  std::vector<ButtonRecord> buttons;
  std::vector<std::string> ribbonFiles;
  std::vector<std::string> events;        // "highlight 5 101 1", "repaint -1", "activate window 1", ...
  std::vector<std::string> scriptErrors;  // script lines that did not fit what the host was asked
  std::vector<std::string> dialogsRun;    // names of the dialogs activated, in order
  std::vector<NoteRecord> notes;          // notes made, deleted ones marked
  std::vector<ParameterRecord> parameters;
  int attachmentsLive = 0;                // attachments allocated and not released
  // The texts, states and list names of each dialog's components when it was last destroyed:
  // "<component>" -> text (as UTF-8), "<component>.enabled", "<component>.state",
  // "<component>.value", "<component>.names", "<component>.labels".
  std::map<std::string, std::map<std::string, std::string>> closedDialogs;
};

// One component of a host dialog, as the dialog's resource file declares it.
struct Component {
  std::string kind;  // PushButton, TextArea, InputPanel, SpinBox, Layout, Label, CheckButton, List, RadioGroup
  std::wstring text;
  bool enabled = true;
  bool visible = true;
  int state = 0;  // check button
  int integer = 0;
  int inputType = PROHOST_UI_INPUT_STRING;
  std::string popupMenu;
  std::wstring helpText;
  std::vector<std::string> names;
  std::vector<std::wstring> labels;
  std::vector<std::string> selected;
  ProUIAction action = nullptr;  // activate, select or update, by kind
  void* actionData = nullptr;
};

struct Dialog {
  std::string name;
  std::map<std::string, Component> components;
  ProUIAction closeAction = nullptr;
  void* closeData = nullptr;
  bool active = false;
  bool exitRequested = false;
  int exitStatus = 0;
};

class Session {
 public:
  static Session& Get();

  // Drops the plug-in (user_terminate first), the model and every recording: a fresh host.
  void Reset();

  // The part model. The name is the file name without its extension.
  bool LoadModelFile(const std::string& path, std::string* error);
  ProHostModel* GetModel() const { return m_model.get(); }
  // Creates a model from a file as ProMdlLoad does: by name in the working folder.
  ProHostModel* LoadModelByName(const std::string& name);
  // The part copies made with ProMdlCopy.
  std::vector<std::unique_ptr<ProHostModel>>& Copies() { return m_copies; }

  // Folder of the plug-in's text files (message files, dialog resources); by default "text"
  // beside the plug-in library.
  void SetTextFolder(const std::string& folder) { m_textFolder = folder; }
  const std::string& GetTextFolder() const { return m_textFolder; }
  // Folder that ProFileCopyFromWS copies workspace files from.
  void SetWorkspaceFolder(const std::string& folder) { m_workspaceFolder = folder; }
  const std::string& GetWorkspaceFolder() const { return m_workspaceFolder; }

  void SetVersion(const std::string& version, const std::string& build) {
    m_version = version;
    m_build = build;
  }

  // dlopen and user_initialize with the start-up options (each with its leading "+").
  bool LoadPlugin(const std::string& libraryPath, const std::vector<std::string>& options, std::string* error);
  // user_terminate and dlclose; nothing while no plug-in is loaded.
  void UnloadPlugin();
  bool PluginLoaded() const { return m_library != nullptr; }
  int InitializeResult() const { return m_initResult; }
  // pro_term_plus was called.
  bool SessionEnded() const { return m_ended; }
  void EndSession() { m_ended = true; }

  // Script: one step per line (see ScriptLine in the .cpp for the words). AddScript refuses a
  // line it cannot read. RunScript runs the steps in order; the steps that answer questions
  // (select, dialog, folder, file, message) are taken by the host call that asks them.
  bool AddScript(const std::string& text, std::string* error);
  void RunScript();
  // Applies the model steps (modified, unit, layer, quilt, mdldata, emptymesh, window) at the
  // front of the script now, so that a plug-in started in batch mode sees them.
  void ApplyLeadingModelSteps();
  // Runs a command as the menu button does: refused (recorded) while its access says unavailable.
  // Answers the action's status, or 1 when it did not run.
  int RunCommand(const std::string& name);

  Recording& Record() { return m_record; }
  const Recording& Record() const { return m_record; }
  void Event(const std::string& text) { m_record.events.push_back(text); }
  void ScriptError(const std::string& text) { m_record.scriptErrors.push_back(text); }
  // Writes the recording as text lines (the creo_host program's --record file).
  std::string RecordingText() const;

  // State the Pro* functions use.
  std::vector<CommandRecord>& Commands() { return m_commands; }
  CommandRecord* FindCommand(const std::string& name);
  CommandRecord* FindCommand(int id);
  std::map<std::string, Dialog>& Dialogs() { return m_dialogs; }
  Dialog* FindDialog(const std::string& name);
  // Reads "<resource>.res" from the text folder into a new dialog; false when missing.
  bool CreateDialog(const std::string& name, const std::string& resource);
  // Runs the dialog's script steps until it is exited (or ended for want of steps).
  int ActivateDialog(Dialog& dialog);
  // Loads the message file (cached); null when it cannot be read.
  const std::map<std::string, std::string>* MessageFile(const std::string& file);

  // Next script answer of a kind ("select", "folder", "file", "message"): false when the next
  // step is not of that kind (recorded as a script error, the caller answers with an abort).
  bool TakeAnswer(const std::string& kind, std::vector<std::string>* words);

  int CurrentWindow() const { return m_window; }
  void SetCurrentWindow(int window) { m_window = window; }
  int GraphicsColour() const { return m_graphicsColour; }
  void SetGraphicsColour(int colour) { m_graphicsColour = colour; }
  ProColormap& ColourEntry(int entry) { return m_colours[entry]; }
  // The selections of the last ProSelect (owned here).
  std::vector<ProSelection>& LastSelections() { return m_lastSelections; }
  ProArray& LastSelectionArray() { return m_lastSelectionArray; }

  const std::string& Version() const { return m_version; }
  const std::string& Build() const { return m_build; }

 private:
  Session();
  bool RunStep(const std::vector<std::string>& words);
  void ApplyModelStep(const std::vector<std::string>& words);

  std::unique_ptr<ProHostModel> m_model;
  std::vector<std::unique_ptr<ProHostModel>> m_copies;
  std::string m_textFolder;
  std::string m_workspaceFolder;
  std::string m_version = "9.0";
  std::string m_build = "9000";
  void* m_library = nullptr;
  ProHostUserTerminate m_terminate = nullptr;
  int m_initResult = 0;
  bool m_ended = false;
  std::deque<std::vector<std::string>> m_script;
  Recording m_record;
  std::vector<CommandRecord> m_commands;
  std::map<std::string, Dialog> m_dialogs;
  std::map<std::string, std::map<std::string, std::string>> m_messageFiles;
  int m_window = 1;
  int m_graphicsColour = 0;
  std::map<int, ProColormap> m_colours;
  std::vector<ProSelection> m_lastSelections;
  ProArray m_lastSelectionArray = nullptr;
};

// UTF-8 from and to wide text.
std::string Narrow(const wchar_t* text);
std::string Narrow(const std::wstring& text);
std::wstring Widen(const std::string& text);
// Copies at most size - 1 characters and a terminator.
void CopyWide(wchar_t* to, std::size_t size, const std::wstring& from);

}  // namespace creohost
