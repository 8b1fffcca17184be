// The program's entry: chooses the display platform, builds the application, runs it and turns
// its outcome into the exit status.
#include "shell/CTarvixApp.h"

int main(int argc, char** argv) {
  if (!CTarvixApp::PrepareProcess(argc, argv)) return CTarvixApp::kExitNoDisplay;
  CTarvixApp app(argc, argv);
  if (!CTarvixApp::CheckDisplayReached()) return CTarvixApp::kExitNoDisplay;
  if (!app.InitInstance()) {
    app.ExitInstance();
    return CTarvixApp::kExitStartUpFailed;
  }
  const int status = app.Run();
  app.ExitInstance();
  return status;
}
