// CTarvixApp: Help Topics, Tutorials, the options pages' help topics and the F1 key.
//
// The help and tutorial pages belong to the CAD integration the model came from: the adapter of
// the active 3-D view names the environment variable of their folder. Without an active 3-D view
// (no document open) there is no adapter to ask and the commands do nothing.
#include "shell/CTarvixApp.h"

#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "common/vdUtils.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

namespace {
constexpr unsigned kSelectHelpFolder = 61672;
constexpr unsigned kSelectTutorialsFolder = 61673;
constexpr unsigned kSelectHelpHint = 61675;
constexpr unsigned kSelectTutorialsHint = 61676;

vdICadSys* ActiveAdapter(CTarvixApp& app) {
  CTarvixView* view = app.GetActive3DView();
  return view ? view->GetCadSys() : nullptr;
}
}  // namespace

bool CTarvixApp::OnHelpTopics() {
  vdICadSys* adapter = ActiveAdapter(*this);
  if (!adapter) return false;
  return vdOpenHelpIndex(QStringLiteral("Help"), adapter->GetHelpVariable(), kSelectHelpFolder, kSelectHelpHint);
}

bool CTarvixApp::OnTutorials() {
  vdICadSys* adapter = ActiveAdapter(*this);
  if (!adapter) return false;
  return vdOpenHelpIndex(QStringLiteral("Tutorials"), adapter->GetTutorialVariable(), kSelectTutorialsFolder,
                         kSelectTutorialsHint);
}

bool CTarvixApp::ShowHelpTopic(const QString& page) {
  vdICadSys* adapter = ActiveAdapter(*this);
  if (!adapter) return false;
  return vdOpenHelpFile(QStringLiteral("Help"), adapter->GetHelpVariable(), page, kSelectHelpFolder,
                        kSelectHelpHint);
}

bool CTarvixApp::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the application's filters once for its window and again for every widget
  // it propagates through; the window's delivery is the one that counts. The key is not consumed:
  // the focused widget still gets it.
  if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && !key->isAutoRepeat()) OnHelpTopics();
  }
  return QObject::eventFilter(watched, event);
}
