// vdSettingsErrMsgDlg: "Access Failure" (dialog 393), shown at start-up when the settings file
// named in the registry cannot be found.
//
// Text 1375 (string 182) and three buttons: "Continue" (1372) settles on the default settings
// path, writing the defaults there when no file exists, and ends with 1; "Load" (1373) lets the
// user pick a settings file (".vdopt"), loads it and ends with 1, or says why the file is no
// settings file and stays open; "Cancel" (1374), Escape and the close box ask the main window to
// close and stay open: the run then ends (with 2) when the main window goes away. The close
// request is a hook so that tests and the start-up can answer it. Keeps the framework's plain
// colours. Works on the application's options sheet (a reference). Lives on the caller's stack;
// user-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"

#include <functional>

class vdOptionsSheet;

class vdSettingsErrMsgDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 393;
  static constexpr int kTextId = 1375;
  static constexpr int kContinueId = 1372;
  static constexpr int kLoadId = 1373;
  static constexpr int kCancelId = 1374;
  // The extension of the files "Load" offers and accepts.
  static constexpr const char* kFileExtension = "vdopt";

  vdSettingsErrMsgDlg(vdOptionsSheet& sheet, QWidget* parent = nullptr);

  const QString& GetMessageText() const { return m_message; }

  // What Cancel does; the default asks the main window to close (see above).
  void SetCloseRequest(std::function<void(vdSettingsErrMsgDlg&)> request) {
    m_closeRequest = std::move(request);
  }

 public slots:
  void reject() override;  // Escape
  void OnContinue();
  void OnLoad();
  void OnCancel();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RequestMainWindowClose();

  vdOptionsSheet& m_sheet;
  QString m_message;
  std::function<void(vdSettingsErrMsgDlg&)> m_closeRequest;
};
