// The plug-in's entry points, its menu and commands, and their availability.
#include <exception>
#include <string>

#include "ProHost.h"
#include "app/hvsProApp.h"
#include "common/vdPluginUtils.h"
#include "dialogs/hvsProAboutDlg.h"
#include "dialogs/hvsProMainDlg.h"
#include "import/hvsProAnnoBuilder.h"

namespace {

// Goes to the host with the "IDS_VD_" keys of the menu, the buttons and the designation, so a key
// added to kCommands needs its text in this message file.
const wchar_t kMenuMessages[] = L"vd_messages.txt";

// Goes through the main dialog because that object holds the window number stored by
// UsrStartAction; the about, help and tutorial actions share it.
void ActivateStoredWindow() { hvsProApp::Instance()->GetMainDlg()->ActivateStoredWindow(); }

}  // namespace

// Only a part makes the start command available. In batch mode the model is fetched by its name,
// otherwise the host's current model is taken; a failed call, a null model or another model type
// makes the command unavailable.
int UsrStartAccess(int) {
  ProMdl model = nullptr;
  int status;
  hvsProApp* app = hvsProApp::Instance();
  if (app->IsBatchMode()) {
    std::wstring name;
    app->GetModelName(&name);
    status = ProMdlInit(name.c_str(), PROHOST_MDL_PART, &model);
  } else {
    status = ProMdlCurrentGet(&model);
  }
  if (status != PROHOST_OK || !model) return PROHOST_ACCESS_UNAVAILABLE;
  int type = 0;
  if (ProMdlTypeGet(model, &type) == PROHOST_OK && type == PROHOST_MDL_PART) return PROHOST_ACCESS_AVAILABLE;
  return PROHOST_ACCESS_UNAVAILABLE;
}

int UsrDefaultAccess(int) { return PROHOST_ACCESS_AVAILABLE; }

int UsrStartAction() {
  try {
    hvsProMainDlg* dlg = hvsProApp::Instance()->GetMainDlg();
    int window = 0;
    // The window is noted before DoModal, since the current window may change while the dialog is
    // open; ActivateStoredWindow then goes back to it.
    if (ProWindowCurrentGet(&window) == PROHOST_OK) dlg->SetWindowToActivate(window);
    const int ran = dlg->DoModal();
    dlg->ActivateStoredWindow();
    return ran == 1 ? 0 : 1;
  } catch (...) {
    // No exception may unwind into the host that calls this action, so it ends here as a return
    // code.
    return 1;
  }
}

int UsrAboutAction() {
  try {
    const int ran = hvsProApp::Instance()->GetAboutDlg()->DoModal();
    ActivateStoredWindow();
    return ran == 1 ? 1 : 0;
  } catch (...) {
    return 1;
  }
}

int UsrHelpAction() {
  try {
    vdOpenHelpPage("Help", "Select Help Folder", "Please select Help Folder");
    ActivateStoredWindow();
  } catch (...) {
  }
  return 1;
}

int UsrTutorialAction() {
  try {
    vdOpenHelpPage("Tutorials", "Select Tutorials Folder", "Please select Tutorials Folder");
    ActivateStoredWindow();
  } catch (...) {
  }
  return 1;
}

int UsrImportAction() {
  try {
    wchar_t path[PROHOST_PATH_SIZE] = L"";
    // A cancelled file dialog or an empty path skips the import without a warning.
    if (ProFileMdlnameOpen(L"Load Critical Thickness File", L"*.xml", path) == PROHOST_OK && path[0])
      vdImportCriticalThicknessFile(path);
  } catch (...) {
    // A file that cannot be read, a corrupt region or a failing summary.
    ProArray buttons = nullptr;
    int ok = PROHOST_UI_OK;
    // The message call takes its buttons as a host array, here holding the single OK button. If
    // the array cannot be allocated the warning is left out, but the window is still reactivated
    // below.
    if (ProArrayAlloc(0, sizeof(int), 1, &buttons) == PROHOST_OK) {
      ProArrayObjectAdd(&buttons, -1, 1, &ok);
      int answer = 0;
      ProUIMessageDialogDisplay(PROHOST_UI_MESSAGE_WARNING, L"Warning", L"Currupt XML File", static_cast<int*>(buttons),
                                PROHOST_UI_OK, &answer);
      ProArrayFree(&buttons);
    }
  }
  int window = 0;
  if (ProWindowCurrentGet(&window) == PROHOST_OK) ProWindowActivate(window);
  return 1;
}

// A failed step turns the result into -1 but does not stop the loop, so one command that cannot be
// registered does not cost the user the others.
int vdRegisterCommands() {
  int result = 0;
  if (ProMenubarMenuAdd("Utilities", "vdm_menu_vandrel", "IDS_VD_VANDREL", nullptr, 1, kMenuMessages) != PROHOST_OK)
    result = -1;
  struct Command {
    const char* name;
    ProCmdAction action;
    ProCmdAccess access;
    const char* button;
    const char* label;
    const char* help;
    const char* icon;
  };
  // Row order matters: ids runs parallel to this table, and ids[4] below means the import row. A
  // new row also needs the array size and both loop bounds of 5 raised.
  static const Command kCommands[] = {
      {"vda_an_startVDLI", UsrStartAction, UsrStartAccess, "vdm_menu_vandrel_start", "IDS_VD_LAUNCH_VANDREL",
       "IDS_VD_START_HELP", "Vandrel_32X32.gif"},
      {"vda_an_AboutDlg", UsrAboutAction, UsrDefaultAccess, "vdm_menu_vandrel_aboutdlg", "IDS_VD_ABOUT_VD",
       "IDS_VD_ABOUT_VD", "About_32X32.gif"},
      {"vda_an_Help", UsrHelpAction, UsrDefaultAccess, "vdm_menu_vandrel_help", "IDS_VD_HELP", "IDS_VD_HELP",
       "Help_32X32.gif"},
      {"vda_an_Tutorial", UsrTutorialAction, UsrDefaultAccess, "vdm_menu_vandrel_tutorial", "IDS_VD_TUTORIAL",
       "IDS_VD_TUTORIAL", "Tutorials_32X32.gif"},
      {"vda_an_Import", UsrImportAction, UsrDefaultAccess, "vdm_menu_vandrel_import", "IDS_VD_IMPORT",
       "IDS_VD_IMPORT", "Import_32X32.gif"},
  };
  int ids[5] = {-1, -1, -1, -1, -1};
  for (int i = 0; i < 5; ++i) {
    const Command& c = kCommands[i];
    if (ProCmdActionAdd(c.name, c.action, 0, c.access, 1, 1, &ids[i]) != PROHOST_OK) {
      result = -1;
      // A button needs a command id to bind to, so this row gets none.
      continue;
    }
    if (ProMenubarmenuPushbuttonAdd("vdm_menu_vandrel", c.button, c.label, c.help, nullptr, 1, ids[i],
                                    kMenuMessages) != PROHOST_OK)
      result = -1;
  }
  if (ids[4] >= 0) ProCmdDesignate(ids[4], "IDS_VD_IMPORT", "IDS_VD_IMPORT", "IDS_VD_IMPORT", kMenuMessages);
  for (int i = 0; i < 5; ++i)
    if (ids[i] >= 0) ProCmdIconSet(ids[i], kCommands[i].icon);
  return result;
}

extern "C" __attribute__((visibility("default"))) int user_initialize(int argc, char* argv[], const char* version,
                                                                      const char* build) {
  ProRibbonDefinitionfileLoad(L"Vandrel.rbn");
  const char* cadName = "CREO";
  try {
    hvsProApp* app = hvsProApp::Instance();
    // RunBatch is tried only with at least two entries in argv; any result other than 1 leads to
    // the interactive setup below.
    if (argc >= 2 && app->RunBatch(argc, argv, cadName, version, build) == 1) {
      pro_term_plus();
    } else {
      // Stored before the commands exist, so a dialog started from the menu already has the name
      // and version that the tessellator is given.
      app->GetMainDlg()->GetDoc()->SetCadInfo(cadName, version, build);
      vdRegisterCommands();
    }
  } catch (...) {
    int* buttons = nullptr;
    ProArrayAlloc(0, sizeof(int), 1, reinterpret_cast<ProArray*>(&buttons));
    int ok = PROHOST_UI_OK;
    ProArrayObjectAdd(reinterpret_cast<ProArray*>(&buttons), -1, 1, &ok);
    int answer = 0;
    ProUIMessageDialogDisplay(PROHOST_UI_MESSAGE_WARNING, L"Warning",
                              L"Unhandled exception in user_initialize\nPlease report fault.", buttons,
                              PROHOST_UI_OK, &answer);
    ProArrayFree(reinterpret_cast<ProArray*>(&buttons));
  }
  return 0;
}

// Drops the application object through which the actions reach the dialogs, so none of them may
// run after this.
extern "C" __attribute__((visibility("default"))) void user_terminate() { hvsProApp::Destroy(); }
