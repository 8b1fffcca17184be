// Sec2DSectionRenderer: state, geometry, picking and the 5 x 5 corner (the drawing is in
// Sec2DSectionRendererDraw.cpp).
#include "section2d/Sec2DSectionRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QRect>
#include <QWidget>
#include <cmath>

#include "CTarvixView.h"
#include "IPlexaCamera.h"
#include "IPlexaView.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "mesh/rwtklEdge.h"
#include "mesh/rwtklLibBody.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "plxPointSelector.h"
#include "regions/vdICriticalRegionList.h"
#include "section2d/Sec2DRegionPainter.h"
#include "sections/rwtklSectionFace.h"
#include "vdDisplayPrecision.h"
#include "vdGlSelection.h"

namespace {

// Selection buffers start at 1000 entries and grow by 4 while they overflow, up to this size.
constexpr GLuint kRootName = 0xffffffffu;  // the name stack's root, -1

}  // namespace

// The painter receives this while the renderer is still being built, which works because its
// constructor only stores the pointer.
Sec2DSectionRenderer::Sec2DSectionRenderer(pmMetaDoc* doc, pmMetaView* view, float transparency)
    : m_doc(doc), m_view(view), m_transparency(transparency), m_painter(new Sec2DRegionPainter(this)) {}

Sec2DSectionRenderer::~Sec2DSectionRenderer() = default;

vdIRegionPainter* Sec2DSectionRenderer::GetRegionPainter() const { return m_painter.get(); }

void Sec2DSectionRenderer::ClearPick() {
  m_pickPending = false;
  m_pickedName = -1;
  m_picked = nullptr;
  m_pickPoint = QPoint(0, 0);
}

// Selects an edge without a mouse pick. The edge is kept even when it lies on no section loop, but
// its name then stays -1.
void Sec2DSectionRenderer::SetPickedEdge(rwtklEdge* edge) {
  m_picked = edge;
  m_pickedName = -1;
  Sec2DEdgeAddress a;
  if (!edge || !m_doc || !Sec2DFindEdge(m_doc->GetSession(), edge, &a)) return;
  // The names are rebuilt first, because the section faces may have changed since the last Build
  // and the old widths or loop starts would give a wrong number.
  m_names.Build(m_doc->GetSession());
  m_pickedName = m_names.Encode(a);
}

// Reads the name with the widths and loop starts currently in m_names, so these must match the
// ones the name was made with.
rwtklEdge* Sec2DSectionRenderer::DecodeEdge(int32_t name) const {
  return m_doc ? m_names.DecodeEdge(m_doc->GetSession(), name) : nullptr;
}

// ---- geometry -------------------------------------------------------------------------------

Sec2DSectionRenderer::LoopStyle Sec2DSectionRenderer::ChooseLoopStyle(bool resultsShown, bool discrete,
                                                                      bool outside) {
  // The order sets the priority: hidden results win over everything, and an outside value wins
  // over the choice between banded and smooth.
  if (!resultsShown) return LoopStyle::kPlain;
  if (outside) return LoopStyle::kOutside;
  return discrete ? LoopStyle::kBanded : LoopStyle::kSmooth;
}

Sec2DSectionRenderer::Arrow Sec2DSectionRenderer::ComputeArrow(const double m[3], const double u[3], double d,
                                                               double viewHeight) {
  Arrow a;
  // The head takes 3 percent of the view height but must leave room for a shaft. At height 100 the
  // head is 3: a length of 10 keeps it and the shaft ends at 7, while a length of 3 exceeds the
  // limit of 2.25 and gets a head of 1.8.
  double h = 0.03 * std::fabs(viewHeight);
  if (h > 0.75 * d) h = 0.6 * d;
  a.length = d;
  a.headLength = h;
  for (int i = 0; i < 3; ++i) {
    a.start[i] = m[i];
    a.dir[i] = u[i];
    a.shaftEnd[i] = m[i] + (d - h) * u[i];
    a.tip[i] = m[i] + d * u[i];
  }
  return a;
}

// Places the circle so that it touches m and reaches v along u, which must have unit length. For v
// = 4 the radius is 2 and the centre lies 2 from m.
Sec2DSectionRenderer::Disc Sec2DSectionRenderer::ComputeDisc(const double m[3], const double u[3], double v,
                                                             const double normal[3]) {
  Disc disc;
  disc.radius = v / 2.0;
  for (int i = 0; i < 3; ++i) {
    disc.centre[i] = m[i] + disc.radius * u[i];
    disc.normal[i] = normal[i];
  }
  return disc;
}

QString Sec2DSectionRenderer::GetLabelText() const {
  if (!m_picked) return QString();
  const double v = m_picked->GetDisplayValue();
  // The small tolerance keeps a zero that rounding pushed slightly below 0. Clearly negative
  // values and NaN give no label.
  if (!(v > -1e-5)) return QString();
  return QString::asprintf("%4.*f ", vdGetDisplayPrecision(), v) + vdGetModelUnitName();
}

// Falls back to 0, the number BuildDebugTables lists as the ray method, when there is no document
// or dialog.
int Sec2DSectionRenderer::Method() const {
  vdSelectMethodDlg* dlg = m_doc ? m_doc->GetMethodDlg() : nullptr;
  return dlg ? dlg->GetMethod() : 0;
}

// Delivers a unit normal, or false when none can be had. The array may already have been
// overwritten when false comes back, so it must not be used then.
bool Sec2DSectionRenderer::PlaneNormal(rwtklEdge* edge, double normal[3]) const {
  if (vdIPanelDlgSectionPlane* panel = m_doc ? m_doc->GetSectionPlanePanel() : nullptr) {
    panel->GetPlaneNormal(normal);
  } else {
    // No plane panel (a batch run's view, a test): the normal of the edge's own section face.
    Sec2DEdgeAddress a;
    rwtklHandle session = m_doc ? m_doc->GetSession() : nullptr;
    if (!Sec2DFindEdge(session, edge, &a)) return false;
    rwtklSectionFace* face = rwtklGetBody(session, a.body)->GetSectionFace(a.face);
    if (!face) return false;
    face->GetPlaneNormal(normal);
  }
  const double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  // Rejects a zero, NaN or infinite length before the division, which would otherwise spread
  // invalid numbers into the geometry.
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  for (int i = 0; i < 3; ++i) normal[i] /= len;
  return true;
}

double Sec2DSectionRenderer::ViewHeight() const {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  return camera ? std::fabs(camera->top - camera->bottom) : 0.0;
}

// Unlike ViewHeight this keeps the sign, so it is negative when the camera's left and right are
// swapped.
double Sec2DSectionRenderer::ViewWidth() const {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  return camera ? camera->right - camera->left : 0.0;
}

double Sec2DSectionRenderer::CameraHalfSize() const {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  IPlexaCamera* camera = view ? view->GetCamera() : nullptr;
  return camera ? camera->halfSize : 0.0;
}

// ---- mouse and picking ------------------------------------------------------------------------

void Sec2DSectionRenderer::HandleMouse(const QPoint& point) {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  if (!view) return;
  const int mode = view->GetMouseMode();
  // Mode 5 moves the section plane to the model point under the cursor, and mode 6 probes the loop
  // edge there. Other modes are ignored.
  if (mode == 5) {
    IPlexaView* viewer = view->GetViewer();
    vdIPanelDlgSectionPlane* panel = m_doc ? m_doc->GetSectionPlanePanel() : nullptr;
    if (!viewer || !panel) return;
    plxPointSelector selector;
    selector.SetWindowForSelection(viewer);
    float p[3];
    // Both calls must succeed before the panel is touched: Select has to return true, and
    // GetSelectionModelPoint has to return 0.
    if (!selector.Select(point.x(), point.y(), viewer->GetDrawMode(), 255) ||
        selector.GetSelectionModelPoint(p) != 0)
      return;
    const double model[3] = {p[0], p[1], p[2]};
    panel->SetPlanePoint(model, point.x(), point.y());
  } else if (mode == 6) {
    ProbeAt(point);
  }
}

// Drops the previous pick before searching, so a miss leaves nothing selected.
void Sec2DSectionRenderer::ProbeAt(const QPoint& point) {
  m_pickPending = true;
  m_pickPoint = point;
  m_pickedName = -1;
  m_picked = nullptr;
  PickEdge();
}

// Runs draw in selection mode around the point and returns the name stack of the nearest hit. The
// result is empty when nothing was hit or the context could not be made current.
template <typename Draw>
std::vector<uint32_t> Sec2DSectionRenderer::Select(const QPoint& point, Draw draw) {
  CTarvixView* view = m_view ? m_view->GetView() : nullptr;
  if (!view || !view->MakeCurrent()) return {};
  // Saves the enable flags and depth settings changed below, so that glPopAttrib gives them back
  // to normal drawing.
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glClearDepth(1.0);
  // The projection and model view of the view's frame.
  if (IPlexaCamera* camera = view->GetCamera()) camera->Apply();
  const std::vector<vdGlSelectionHit> hits = vdGlSelect(point.x(), point.y(), 5.0, kRootName, draw);
  glPopAttrib();
  const int nearest = vdNearestSelectionHit(hits);
  return nearest < 0 ? std::vector<uint32_t>{} : hits[static_cast<size_t>(nearest)].names;
}

void Sec2DSectionRenderer::PickEdge() {
  // The pending flag remains set while DrawEdges runs inside Select and is cleared as soon as it
  // returns.
  const std::vector<uint32_t> names = Select(m_pickPoint, [this] { DrawEdges(); });
  m_pickPending = false;
  m_picked = nullptr;
  m_pickedName = -1;
  // The edge's name replaced the root on the stack's top.
  const int32_t name = names.empty() ? -1 : static_cast<int32_t>(names.back());
  // A miss arrives here as -1, which decodes to null just like a name whose edge no longer exists;
  // both end in ClearPick.
  rwtklEdge* edge = DecodeEdge(name);
  if (!edge) {
    ClearPick();
    return;
  }
  m_picked = edge;
  m_pickedName = name;
}

int Sec2DSectionRenderer::PickCriticalRegion(const QPoint& point) {
  pmMetaTool* tool = m_doc ? m_doc->GetTool() : nullptr;
  vdICriticalRegionList* list = tool ? tool->GetCriticalRegionList() : nullptr;
  if (!list) return -1;
  const std::vector<uint32_t> names = Select(point, [list] { list->DrawForPicking(); });
  // Here the bottom of the stack is read, whereas PickEdge reads the top. The root name in that
  // place means that no region name was loaded.
  if (names.empty() || names.front() == kRootName) return -1;
  return static_cast<int>(names.front());
}

void Sec2DSectionRenderer::RepaintCorner(QWidget* widget) {
  // Uses repaint, which paints at once, instead of update, which would wait for the event loop.
  if (widget) widget->repaint(QRect(0, 0, 5, 5));
}
