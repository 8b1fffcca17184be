// CTarvixView: construction, the shared lights and options registration, set-up, camera and
// clip state. Drawing is in CTarvixViewDraw.cpp, mouse and keys in CTarvixViewInput.cpp.
#include "CTarvixView.h"

#include "IPlexaApi.h"
#include "IPlexaCamera.h"
#include "IPlexaLight.h"
#include "IPlexaScene.h"
#include "IPlexaView.h"
#include "PlexaInit.h"
#include "cad/vdCadSysFactory.h"
#include "cad/vdICadSys.h"
#include "cad/vdICadUIParameters.h"
#include "common/vdUtils.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "plane/vdPlaneWidget.h"
#include "plxPointSelector.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdAnimation.h"
#include "vdDisplayPrecision.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Returns a reference to the pointer itself, so SetOptionsSheet can assign through it. The sheet
// is not owned, and readers must cope with null.
vdOptionsSheet*& Sheet() {
  static vdOptionsSheet* sheet = nullptr;
  return sheet;
}

// Live views in creation order; the last one receives the options-changed notice.
std::vector<CTarvixView*>& LiveViews() {
  static std::vector<CTarvixView*> views;
  return views;
}

// The two viewer lights every view shares, with the number of views that use them.
struct SharedLights {
  IPlexaLight* light[2] = {nullptr, nullptr};
  int users = 0;
};
// The lights are raw pointers that ReleaseViewer deletes when the user count reaches 0; nothing
// else here frees them.
SharedLights& Lights() {
  static SharedLights lights;
  return lights;
}

void SetLightColours(IPlexaLight* light, const float* position) {
  const float ambient[4] = {0.22f, 0.22f, 0.22f, 0.6f};
  const float diffuse[4] = {0.53f, 0.53f, 0.53f, 1.0f};
  const float specular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
  light->SetAmbient(ambient);
  light->SetDiffuse(diffuse);
  light->SetSpecular(specular);
  light->SetPosition(position);
}

// The shared number helpers and the dialogs ask the active view's adapter for these.
void InstallAdapterSources() {
  // The sources are registered once per process, however many views are made. They capture no
  // view: the active one is looked up at each call, so they stay valid after the view that
  // installed them is gone.
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto activeAdapter = []() -> vdICadSys* {
    CTarvixApp* app = vdGetApp();
    CTarvixView* view = app ? app->GetActive3DView() : nullptr;
    return view ? view->GetCadSys() : nullptr;
  };
  vdSetCadBackColorSource([activeAdapter](uint32_t* colour) {
    vdICadSys* adapter = activeAdapter();
    // On false the output is left untouched, so the caller keeps its own value.
    if (!adapter || !adapter->GetUIParameters()) return false;
    *colour = adapter->GetUIParameters()->GetBackColor();
    return true;
  });
  vdSetInstallVariableSource([activeAdapter](QString* name) {
    vdICadSys* adapter = activeAdapter();
    if (!adapter) return false;
    *name = adapter->GetInstallVariable();
    return true;
  });
}

}  // namespace

QColor CTarvixView::DefaultBackground() { return QColor(0, 0, 64); }

CTarvixView::CTarvixView(QWidget* parent)
    : QOpenGLWidget(parent), m_pointPicker(std::make_unique<plxPointSelector>()),
      m_widget(std::make_unique<vdPlaneWidget>()) {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  // The format has to be set before the widget is first shown, because the context is created from
  // it then.
  SetupPixelFormat(&format, 0);
  setFormat(format);
  setObjectName(QStringLiteral("CTarvixView"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(0, 0);
  // These callbacks capture this view. The plane widget is a member of the view, so it does not
  // outlive what they point to.
  m_widget->SetRedraw([this] { RedrawScene(0); });
  m_widget->SetToolActiveQuery([this] { return HasActiveTool(); });
  m_widget->SetCameraSource([this] { return GetCamera(); });
  m_widget->SetMouseModeSource([this] { return GetMouseMode(); });
  m_widget->SetMakeCurrent([this] { return MakeCurrent(); });
  m_widget->SetClipRefresh([this] { UpdateClipPlane(); });
  // Single shot: OnHover runs once, 5 ms after the last start, and starting the timer again before
  // that puts the call off.
  m_hoverTimer = new QTimer(this);
  m_hoverTimer->setSingleShot(true);
  m_hoverTimer->setInterval(5);
  connect(m_hoverTimer, &QTimer::timeout, this, [this] { OnHover(); });
  LiveViews().push_back(this);
  InstallAdapterSources();
  // Without a sheet the probe mode keeps its initial value 1 and the display precision is not
  // touched.
  if (vdOptionsSheet* sheet = Sheet()) {
    m_probeMode = sheet->m_preferencesPage.GetProbeMode();
    vdSetDisplayPrecision(sheet->m_displayPage.GetDecimalPlaces());
  }
}

CTarvixView::~CTarvixView() {
  // The GL objects of this view's context go while it is still current.
  makeCurrent();
  // ReleaseViewer does nothing when no viewer was ever made, so a view that was never painted also
  // ends cleanly here.
  ReleaseViewer();
  doneCurrent();
  std::vector<CTarvixView*>& views = LiveViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  if (m_adapter) {
    vdDeleteCadSys(m_adapter);
    m_adapter = nullptr;
  }
}

CTarvixView* CTarvixView::GetLastCreated() { return LiveViews().empty() ? nullptr : LiveViews().back(); }

void CTarvixView::SetOptionsSheet(vdOptionsSheet* sheet) { Sheet() = sheet; }

vdOptionsSheet* CTarvixView::GetOptionsSheet() { return Sheet(); }

int CTarvixView::GetSharedLightUsers() { return Lights().users; }

// Decides from the platform name alone, so asking never creates a context. An empty name, as
// before the application object exists, counts as no OpenGL.
bool CTarvixView::IsGlAvailable() {
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// A request to show is turned into a hide on a platform without OpenGL. Otherwise showing the
// widget would make Qt try to create a context.
void CTarvixView::setVisible(bool visible) { QOpenGLWidget::setVisible(visible && IsGlAvailable()); }

// There is no context until Qt has initialised the widget, hence the first test. When the context
// is already current, makeCurrent is skipped, because it would also bind the widget's own
// framebuffer again. The last comparison reports whether the switch worked.
bool CTarvixView::MakeCurrent() {
  if (!context()) return false;
  if (QOpenGLContext::currentContext() != context()) makeCurrent();
  return QOpenGLContext::currentContext() == context();
}

// ---- viewer -------------------------------------------------------------------------------------

void CTarvixView::CreateViewer() {
  // Does nothing when a viewer exists. A failure before the viewer is made leaves m_viewer null,
  // so a later call tries again.
  if (m_viewer) return;
  IPlexaApi* api = nullptr;
  if (PlexaInit(&api) != PLX_OK || !api) return;
  m_viewer = api->CreateView(this);
  if (!m_viewer) return;
  m_viewer->Initialize();
  m_viewer->AddViewListener(this);
  m_viewer->SetNodesDrawn(false);  // the display mesh draws the model
  m_nodePicker.SetWindowForSelection(m_viewer);
  m_pointPicker->SetWindowForSelection(m_viewer);
  // Needs m_viewer to be set already. It also picks up a bounds or model choice made before the
  // viewer existed.
  SyncScene();
  SharedLights& lights = Lights();
  static const float positions[2][4] = {{10.0f, 20.0f, 30.0f, 0.0f}, {-10.0f, -20.0f, -30.0f, 0.0f}};
  for (int i = 0; i < 2; ++i) {
    // The first view creates the lights and later ones reuse them, but colours and position are
    // set again for each new viewer. A specular colour given through SetLightsSpecular therefore
    // returns to 0.3 when another view opens.
    if (!lights.light[i]) lights.light[i] = api->CreateLight();
    if (!lights.light[i]) continue;
    SetLightColours(lights.light[i], positions[i]);
    m_viewer->AddLight(lights.light[i]);
  }
  // Counts views, not lights. m_usesLights records that this view was counted, so ReleaseViewer
  // takes it off exactly once.
  ++lights.users;
  m_usesLights = true;
  vdGLObj::SetupLight3();
  m_viewer->ToggleBackFaceCulling();
  // A widget that has not been laid out can have a width or height of 0; the viewer gets at least
  // 1 by 1.
  m_viewer->Resize(std::max(1, width()), std::max(1, height()));
}

void CTarvixView::ReleaseViewer() {
  if (!m_viewer) return;
  // The lights outlive this viewer while other views use them, so they are detached before it is
  // deleted. The pickers likewise let go of the viewer first, or they would keep a dangling
  // pointer.
  SharedLights& lights = Lights();
  for (IPlexaLight* light : lights.light)
    if (light) m_viewer->RemoveLight(light);
  m_nodePicker.ClearSelection();
  m_nodePicker.SetWindowForSelection(nullptr);
  m_pointPicker->SetWindowForSelection(nullptr);
  delete m_viewer;
  m_viewer = nullptr;
  if (m_usesLights) {
    m_usesLights = false;
    // The last view switches the shared lights off and deletes them.
    if (--lights.users <= 0) {
      lights.users = 0;
      // Iterates by reference so that the shared slots themselves become null; the next
      // CreateViewer then makes new lights. With two views open, the first release takes users
      // from 2 to 1 and skips this loop, and the second takes it to 0 and runs it.
      for (IPlexaLight*& light : lights.light) {
        if (light) light->SwitchOff();
        delete light;
        light = nullptr;
      }
    }
  }
}

// The stored pointer is not owned, so IsDocument checks it before it is returned. Otherwise the
// child frame that holds this view supplies the document; that result is not stored, and the
// search runs again at the next call.
CTarvixDoc* CTarvixView::GetDocument() const {
  if (m_document && CTarvixDoc::IsDocument(m_document)) return m_document;
  CTarvixApp* app = vdGetApp();
  CMainFrame* main = app ? app->GetMainFrame() : nullptr;
  if (!main) return nullptr;
  for (CChildFrame* frame : main->GetChildFrames())
    if (frame && frame->Get3DView() == this && CTarvixDoc::IsDocument(frame->GetDocument())) return frame->GetDocument();
  return nullptr;
}

void CTarvixView::SyncScene() {
  if (!m_viewer) return;
  CTarvixDoc* doc = GetDocument();
  IPlexaScene* scene = nullptr;
  if (doc) scene = m_boundsScene ? doc->GetBoundsScene() : doc->GetModelScene();
  // The selection refers to nodes of the old scene, so it is cleared before the switch. An
  // unchanged scene keeps its selection. Without a document the scene is null and the viewer is
  // emptied.
  if (m_viewer->GetScene() != scene) {
    m_nodePicker.ClearSelection();
    m_viewer->SetScene(scene);
  }
  // A model that arrived without the open road's box call still gets its plane.
  if (!m_widgetBoxSet && scene) {
    // The box is only tested here; UpdatePlaneWidgetBox reads it again. A scene without a box
    // leaves m_widgetBoxSet false, so the next sync tries again. Once it is set, later syncs do
    // not reset the plane.
    double box[6];
    if (scene->GetBoundingBox(box)) UpdatePlaneWidgetBox();
  }
}

IPlexaCamera* CTarvixView::GetCamera() const { return m_viewer ? m_viewer->GetCamera() : nullptr; }

// ---- set-up ---------------------------------------------------------------------------------------

void CTarvixView::SetCadSystem(const QString& cadSystemName) {
  m_cadSystem = cadSystemName;
  // The new adapter is taken before the previous one is given back, so m_adapter does not point to
  // a released adapter in between.
  vdICadSys* previous = m_adapter;
  m_adapter = vdCreateCadSys(cadSystemName, MakeTarget());
  if (previous) vdDeleteCadSys(previous);
  m_adapter->BindTarget(MakeTarget());
}

void CTarvixView::CreateAnimation(int facetCount) {
  // A second call is ignored, and its facet count with it.
  if (m_animation) return;
  m_animationFacets = facetCount;
  m_animation = std::make_unique<vdAnimation>(facetCount);
  m_animation->SetRedraw([this] { PaintNow(); });
  // The document's current count goes first; the count given at creation serves only while no
  // document is found.
  m_animation->SetFacetCountSource([this]() -> long long {
    CTarvixDoc* doc = GetDocument();
    return doc ? doc->GetFacetCount() : m_animationFacets;
  });
}

void CTarvixView::UpdatePlaneWidgetBox() {
  IPlexaScene* scene = m_viewer ? m_viewer->GetScene() : nullptr;
  // Before the viewer exists, or while it has no scene, the box comes from the document's model
  // scene, so the plane can be set up ahead of the first frame.
  if (!scene) {
    CTarvixDoc* doc = GetDocument();
    scene = doc ? doc->GetModelScene() : nullptr;
  }
  double box[6];
  if (!scene || !scene->GetBoundingBox(box)) return;
  m_widget->SetBoxAndDefaultPlane(box);
  m_widgetBoxSet = true;
}

int CTarvixView::GetMouseMode() const { return m_adapter ? m_adapter->GetMouseMode() : 5; }

// The adapter decides when there is one. Before that the stored CAD name is compared in upper
// case, so "Creo" and "CREO" both match.
bool CTarvixView::UsesCtrlDReset() const {
  if (m_adapter) return m_adapter->UsesCtrlDReset();
  const QString name = m_cadSystem.toUpper();
  return name == QLatin1String("PROE") || name == QLatin1String("CREO");
}

QColor CTarvixView::GetBackgroundColor() const {
  if (vdOptionsSheet* sheet = Sheet()) {
    const vdDisplayPage& display = sheet->m_displayPage;
    if (display.GetBackgroundColorStatus() != 0) {
      const uint32_t c = display.GetBackgroundColor();
      // Red is in the lowest byte, then green, then blue: 0x00400000 gives QColor(0, 0, 64).
      return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff), static_cast<int>((c >> 16) & 0xff));
    }
  }
  return DefaultBackground();
}

// ---- tool lookup -----------------------------------------------------------------------------------

bool CTarvixView::HasActiveTool() const {
  CTarvixApp* app = vdGetApp();
  return app && app->HasActiveTool();
}

// Null at any step means no tool part for this view: no application, no active tool, no active
// part, or a part without an entry for this view.
pmMetaView* CTarvixView::ToolView() const {
  CTarvixApp* app = vdGetApp();
  pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
  pmMetaDoc* part = tool ? tool->GetActiveDoc() : nullptr;
  // Only the part of this view's own document draws here.
  return part ? part->FindView(this) : nullptr;
}

// ---- camera and clip ----------------------------------------------------------------------------

void CTarvixView::RedrawScene(int flag) {
  // The flag is stored even during a paint, but no new frame is asked for then. A redraw requested
  // from inside a frame would otherwise schedule the next one without end.
  m_skipNodes = flag;
  if (m_inPaint) return;
  update();
}

// Without a viewer only the flag changes, and CreateViewer applies it later through SyncScene.
void CTarvixView::ShowBoundsScene() {
  m_boundsScene = true;
  SyncScene();
  update();
}

void CTarvixView::ShowModelScene() {
  m_boundsScene = false;
  SyncScene();
  update();
}

// Does not refresh the clip plane; ShowStandardView does that itself after calling this.
void CTarvixView::ResetCamera() {
  if (IPlexaCamera* camera = GetCamera()) camera->SetOrientation(false);
  RedrawScene(0);
}

// Without a camera the caller's record is left as it was.
void CTarvixView::SaveCamera(double* record16) const {
  if (IPlexaCamera* camera = GetCamera()) camera->GetOrientation(record16);
}

void CTarvixView::RestoreCamera(const double* record16) {
  if (IPlexaCamera* camera = GetCamera()) camera->SetOrientation(true, record16);
  RedrawScene(0);
  UpdateClipPlane();
  update();
}

bool CTarvixView::GetStandardViewRecord(int kind, double* record16) {
  // Column-major: elements 0, 4, 8 the screen's right axis in model coordinates, 1, 5, 9 its up
  // axis, 2, 6, 10 the axis from the model towards the eye.
  static const double kRecords[6][16] = {
      {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},    // Front: from +X, +Z up
      {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},  // Back: from -X, +Z up
      {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},   // Top: from +Z, -X up
      {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1},   // Bottom: from -Z, +X up
      {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1},   // Right: from +Y, +Z up
      {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1},   // Left: from -Y, +Z up
  };
  // Kinds start at 1 while the table starts at 0: kind 3 (Top) reads row 2.
  if (kind < 1 || kind > 6 || !record16) return false;
  for (int i = 0; i < 16; ++i) record16[i] = kRecords[kind - 1][i];
  return true;
}

void CTarvixView::ShowStandardView(int kind) {
  double record[16];
  if (kind == 0) {
    ResetCamera();
    UpdateClipPlane();
    update();
  } else if (GetStandardViewRecord(kind, record)) {
    RestoreCamera(record);
  }
}

// The lights are shared, so this changes the shading in each view that uses them, yet it schedules
// no repaint. Before the first viewer exists both slots are null and nothing happens.
void CTarvixView::SetLightsSpecular(const float* rgba) {
  if (!rgba) return;
  for (IPlexaLight* light : Lights().light) {
    if (!light) continue;
    light->SwitchOff();
    light->SetSpecular(rgba);
    light->SwitchOn();
  }
}

void CTarvixView::SetModelTransparency(float transparency) { m_widget->SetTransparency(transparency); }

void CTarvixView::SetClipOn(bool on) {
  m_clipOn = on;
  m_widget->SetVisible(on, on);
  update();
}

void CTarvixView::UpdateClipPlane() {
  // The plane reaches GL with the next frame: OnDrawScene applies it while clip is on and
  // disables the clip planes while it is off.
  if (m_clipOn) m_widget->ClearGrab();
  update();
}

void CTarvixView::OnActiveToolChanged() {
  CTarvixApp* app = vdGetApp();
  // Only this tool brings its own clip state, kept in m_tckClip; with any other tool the current
  // clip setting stays. The name must match exactly.
  if (app && app->GetActiveToolName() == QLatin1String("Thickness Checker")) {
    m_clipOn = m_tckClip;
    m_widget->SetVisible(m_tckClip, m_tckClip);
  }
  UpdateClipPlane();
}

// Builds a right-handed set of screen axes with n towards the eye. For n = (1, 0, 0), up becomes
// (0, 0, 1) and right (0, 1, 0), the same rotation as the Front record. n must have unit length,
// because it is written unscaled.
void CTarvixView::FaceOnRecord(const double* n, double* m) {
  const double d = n[2];  // Z . n
  double u[3];
  // Looking along Z, the projection of Z below would have almost no length and the division would
  // fail. Y is up instead: n = (0, 0, 1) gives right (1, 0, 0), and n = (0, 0, -1) gives right
  // (-1, 0, 0).
  if (std::fabs(d - 1.0) <= 1e-5 || std::fabs(d + 1.0) <= 1e-5) {
    u[0] = 0, u[1] = 1, u[2] = 0;
  } else {
    // Up is Z with its part along n removed, then scaled to length 1. For n = (0.6, 0, 0.8), d is
    // 0.8, u is (-0.48, 0, 0.36) with length 0.6, and up ends as (-0.8, 0, 0.6).
    u[0] = -d * n[0], u[1] = -d * n[1], u[2] = 1.0 - d * n[2];
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& v : u) v /= l;
  }
  // Right is up x n; the reverse order would mirror the view.
  double r[3] = {u[1] * n[2] - u[2] * n[1], u[2] * n[0] - u[0] * n[2], u[0] * n[1] - u[1] * n[0]};
  const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  if (rl > 0)
    for (double& v : r) v /= rl;
  m[0] = r[0], m[1] = u[0], m[2] = n[0];
  m[4] = r[1], m[5] = u[1], m[6] = n[1];
  m[8] = r[2], m[9] = u[2], m[10] = n[2];
  m[12] = m[13] = m[14] = 0.0;
}

void CTarvixView::OnReset() {
  IPlexaCamera* camera = GetCamera();
  if (camera && m_clipOn) {
    double n[3];
    m_widget->GetNormal(n);
    double record[16];
    // The current record is read first because FaceOnRecord leaves elements 3, 7, 11 and 15 alone;
    // they would otherwise be uninitialised.
    camera->GetOrientation(record);
    FaceOnRecord(n, record);
    // A zero translation keeps the rotation centre in the middle of the view.
    camera->SetOrientation(true, record);
  } else if (pmMetaView* tool = ToolView()) {
    tool->ResetView();
  } else if (camera) {
    camera->SetOrientation(false);
  }
  UpdateClipPlane();
  RedrawScene(0);
}

void CTarvixView::ResetView() {
  OnReset();
  UpdateClipPlane();
  update();
}

// Reads again the two values the constructor took from the sheet. The background colour needs no
// copy, since GetBackgroundColor asks the sheet at each call.
int CTarvixView::OnOptionsChanged() {
  if (vdOptionsSheet* sheet = Sheet()) {
    m_probeMode = sheet->m_preferencesPage.GetProbeMode();
    vdSetDisplayPrecision(sheet->m_displayPage.GetDecimalPlaces());
  }
  update();
  return 0;
}
