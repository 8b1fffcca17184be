// hvsProUIDialog: the base of the plug-in's host dialogs. A dialog is created from its resource
// (the resource name defaults to the dialog name), run modally and destroyed through the host's
// dialog functions; its close action and close buttons end it with status 0.
#pragma once

#include "ProHost.h"

class hvsProUIDialog {
 public:
  virtual ~hvsProUIDialog() = default;
  virtual int UpdateData(int save) = 0;
  virtual const char* GetName() const = 0;
  virtual const char* GetResourceName() const { return GetName(); }

  // ProUIDialogExit with status 0, for the host's actions.
  static void ExitAction(char* dialog, char* component, void* appData);
};
