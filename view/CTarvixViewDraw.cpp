// CTarvixView: painting, the background and the viewer's two draw callbacks.
#include "CTarvixView.h"

#include "IPlexaCamera.h"
#include "IPlexaScene.h"
#include "IPlexaView.h"
#include "cad/vdCadTarget.h"
#include "cad/vdICadSys.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaView.h"
#include "plane/vdPlaneWidget.h"
#include "plxCamera.h"
#include "settings/vdOptionsSheet.h"

#include <QCoreApplication>
#include <QPaintEvent>

#include <GL/gl.h>

vdCadTarget CTarvixView::MakeTarget() const {
  vdCadTarget target;
  // On an empty scene the camera has nothing to look at: no adapter move may touch it.
  IPlexaScene* scene = m_viewer ? m_viewer->GetScene() : nullptr;
  double box[6];
  if (scene && scene->GetBoundingBox(box)) target.camera = GetCamera();
  CTarvixView* self = const_cast<CTarvixView*>(this);
  target.redraw = [self] { self->RedrawScene(0); };
  target.widget = self;
  target.facetCount = [self]() -> long long {
    CTarvixDoc* doc = self->GetDocument();
    return doc ? doc->GetFacetCount() : 0;
  };
  target.clipRefresh = [self] { self->UpdateClipPlane(); };
  target.clipEnabled = [self] { return self->IsClipOn(); };
  target.areaSelected = [self](const QPoint& a, const QPoint& b) {
    pmMetaView* tool = self->ToolView();
    if (!tool) return false;
    tool->OnAreaSelected(a, b);
    return true;
  };
  target.toolPick = [self](const QPoint& p) {
    pmMetaView* tool = self->ToolView();
    if (!tool) return false;
    tool->Pick(p);
    return true;
  };
  return target;
}

bool CTarvixView::BindAdapter() const {
  if (!m_adapter) return false;
  m_adapter->BindTarget(MakeTarget());
  return true;
}

void CTarvixView::initializeGL() {
  InitGLState();
  CreateViewer();
}

void CTarvixView::resizeGL(int w, int h) {
  const qreal ratio = devicePixelRatioF();
  const int pw = static_cast<int>(w * ratio), ph = static_cast<int>(h * ratio);
  // A minimised frame reports a zero size: the viewer keeps its size.
  if (m_viewer && pw >= 1 && ph >= 1) m_viewer->Resize(pw, ph);
}

void CTarvixView::PaintBackground() {
  vdOptionsSheet* sheet = GetOptionsSheet();
  const bool own = sheet && sheet->m_displayPage.GetBackgroundColorStatus() != 0;
  if (!own && BindAdapter()) {
    m_adapter->DrawBackground();
    return;
  }
  const QColor back = GetBackgroundColor();
  glClearColor(static_cast<float>(back.redF()), static_cast<float>(back.greenF()), static_cast<float>(back.blueF()),
               1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}


void CTarvixView::paintGL() { PaintFrame(); }

void CTarvixView::PaintNow() {
  // An animation step is drawn at once: the frame is rendered now (a widget repaint inside a
  // document window would only be scheduled), and the window composes it while the pending
  // paint events, but no user input, are processed.
  if (m_inPaint) return;
  if (isVisible() && context()) {
    QPaintEvent paint(rect());
    QCoreApplication::sendEvent(this, &paint);
    update();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    update();
  }
}

void CTarvixView::PaintFrame() {
  m_inPaint = true;
  if (!m_viewer) CreateViewer();
  SyncScene();
  if (m_viewer) {
    // The camera sets itself up from the scene's box while it renders; do it now so that the
    // projection applied below already fits the current box.
    if (auto* camera = dynamic_cast<plxCamera*>(GetCamera())) camera->Sync();
    const qreal ratio = devicePixelRatioF();
    m_viewer->Resize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    if (IPlexaCamera* camera = GetCamera()) camera->Apply();
  }
  PaintBackground();
  if (m_viewer) {
    BindAdapter();
    m_viewer->Render(m_skipNodes != 0 || HasActiveTool(), 0, 1);
  }
  m_skipNodes = 0;
  ++m_paintCount;
  m_inPaint = false;
  if (pmMetaView* tool = ToolView()) tool->DrawLabels();
}

void CTarvixView::DrawPlainModel() {
  CTarvixDoc* doc = GetDocument();
  if (doc) doc->DrawModelLit();
}

void CTarvixView::OnDrawScene() {
  if (m_clipOn)
    m_widget->ApplyClipPlane();
  else
    vdPlaneWidget::DisableClipPlanes();
  if (pmMetaView* tool = ToolView()) {
    tool->DrawScene();
  } else if (!HasActiveTool()) {
    DrawPlainModel();
  }
  vdOptionsSheet* sheet = GetOptionsSheet();
  const bool origin = sheet && sheet->m_displayPage.GetDisplayOrigin() != 0;
  if (origin && BindAdapter()) m_adapter->DrawTriad();
  m_widget->Draw(true);
  if (BindAdapter()) m_adapter->DrawDragFeedback();
}

void CTarvixView::OnDrawOverlay() {
  pmMetaView* tool = ToolView();
  // The model again with the scene pass' state (its clip plane included), so both passes give
  // the same picture.
  if (!HasActiveTool()) {
    if (m_clipOn) m_widget->ApplyClipPlane();
    DrawPlainModel();
  }
  if (tool) tool->DrawOverlay();
  vdOptionsSheet* sheet = GetOptionsSheet();
  const bool origin = sheet && sheet->m_displayPage.GetDisplayOrigin() != 0;
  if (origin && BindAdapter()) m_adapter->DrawTriad();
  m_widget->Draw(false);
  if (BindAdapter()) m_adapter->DrawDragFeedback();
}
