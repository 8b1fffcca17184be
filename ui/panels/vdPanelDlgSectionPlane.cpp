/*
 * Lets the user define a section plane, move it in steps along its normal and start the section
 * calculation. The plane dialog supplies a mode and up to three points; ComputeNormal turns them
 * into m_normal, and CreatePlaneAtPoint1 builds m_plane from that, in this order. OnChange keeps a
 * backup of the plane and opens the dialog; SetPlaneMode then either accepts the new plane or puts
 * the backup back. The dialog exists only after OnInitDialog, so entry points that need it call
 * EnsureInitialized first or test for null. Moving the plane or the resolution slider puts the
 * panel back into its definition state, from which results are calculated again.
 */
#include "panels/vdPanelDlgSectionPlane.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <cmath>
#include <cstring>

#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "common/vdUtils.h"
#include "controls/vdToolTipCtrl.h"
#include "core/rwtklGeometry.h"
#include "core/rwtklVector.h"
#include "dialogs/vdCreateSectionPlaneDlg.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaTool.h"
#include "framework/pmMetaView.h"
#include "io/rwtklImpExpData.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "mesh/rwtklLoop.h"
#include "panels/vdICriticalPanelFormView.h"
#include "plane/vdPlaneWidget.h"
#include "plane/vdSectionPlane.h"
#include "IPlexaCamera.h"
#include "sections/rwtklSectionFace.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"
#include "vdPrintOverlay.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

const QString kRegKey = QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel");
// Holds the step size, not the plane's offset: ReadStoredStep reads it and StepPlane writes it.
const QString kRegValue = QStringLiteral("OffSet");

// Null without an application or an active 3D view; callers test for it.
CTarvixView* ActiveView() {
  CTarvixApp* app = vdGetApp();
  return app ? app->GetActive3DView() : nullptr;
}

// Stores the low byte first whatever the machine's byte order, so 258 becomes 2, 1, 0, 0. The
// unsigned copy keeps the shifts well defined for negative values.
void PutInt(unsigned char* at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetInt(const unsigned char* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Stores the float's bit pattern unchanged. GetFloat can therefore return NaN or infinity from a
// damaged block, which is why RestoreState tests the points.
void PutFloat(unsigned char* at, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutInt(at, static_cast<int32_t>(u));
}

float GetFloat(const unsigned char* at) {
  const uint32_t u = static_cast<uint32_t>(GetInt(at));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// The plane state in the section block: mode, Point 1, Point 2, Point 3, slider.
constexpr int kModeAt = 0, kPointsAt = 4, kSliderAt = 40;

}  // namespace

// Builds and connects the controls only; the slider's range, the texts, the stored step and the
// plane dialog follow in OnInitDialog.
vdPanelDlgSectionPlane::vdPanelDlgSectionPlane(pmMetaDoc* document, QWidget* parent)
    : vdPanelDialog(kTemplateId, document, parent) {
  resize(205, 230);
  auto* create = new QGroupBox(QStringLiteral("Create Plane"), this);
  create->setGeometry(4, 2, 197, 50);
  m_typeLabel = AddControl(kTypeLabel, new QLabel(this));
  m_typeLabel->setGeometry(12, 22, 110, 20);
  auto* change = AddControl(kChange, new QPushButton(QStringLiteral("Change"), this));
  change->setGeometry(128, 20, 66, 24);
  auto* edit = new QGroupBox(QStringLiteral("Edit Plane"), this);
  edit->setGeometry(4, 56, 197, 92);
  (new QLabel(QStringLiteral("Off Set :"), this))->setGeometry(12, 74, 60, 20);
  m_offsetEdit = AddControl(kOffsetEdit, new QLineEdit(this));
  m_offsetEdit->setReadOnly(true);
  m_offsetEdit->setGeometry(76, 74, 80, 20);
  (new QLabel(QStringLiteral("Step Size :"), this))->setGeometry(12, 98, 60, 20);
  m_stepEdit = AddControl(kStepEdit, new QLineEdit(this));
  m_stepEdit->setGeometry(76, 98, 80, 20);
  AddControl(kOffsetUnit, new QLabel(this))->setGeometry(160, 74, 36, 20);
  AddControl(kStepUnit, new QLabel(this))->setGeometry(160, 98, 36, 20);
  (new QLabel(QStringLiteral("Plane Location:"), this))->setGeometry(12, 122, 90, 20);
  auto* plus = AddControl(kPlus, new QPushButton(QStringLiteral("+"), this));
  plus->setGeometry(110, 120, 36, 24);
  auto* minus = AddControl(kMinus, new QPushButton(QStringLiteral("-"), this));
  minus->setGeometry(150, 120, 36, 24);
  m_resolutionGroup = AddControl(kResolutionGroup, new QLabel(this));
  m_resolutionGroup->setGeometry(8, 152, 190, 18);
  (new QLabel(QStringLiteral("Coarse"), this))->setGeometry(12, 192, 50, 16);
  (new QLabel(QStringLiteral("Fine"), this))->setGeometry(160, 192, 40, 16);
  m_slider = AddControl(kSlider, new QSlider(Qt::Horizontal, this));
  m_slider->setGeometry(12, 170, 180, 22);
  m_calculate = AddControl(kCalculate, new QPushButton(QStringLiteral("&Calculate"), this));
  m_calculate->setGeometry(60, 204, 86, 24);

  connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
  connect(plus, &QPushButton::clicked, this, [this] { StepPlane(1); });
  connect(minus, &QPushButton::clicked, this, [this] { StepPlane(-1); });
  connect(m_calculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
  // Reacts to the release rather than to each value, so that results are not dropped while the
  // slider is still being dragged.
  connect(m_slider, &QSlider::sliderReleased, this, [this] { OnSliderReleased(); });
  // A slider moved by the keyboard counts as released.
  connect(m_slider, &QSlider::actionTriggered, this, [this](int) {
    // Qt sends actionTriggered before the slider's value is updated, so the call is queued to run
    // after the change. Drags are skipped here because sliderReleased covers them.
    if (!m_slider->isSliderDown()) QMetaObject::invokeMethod(this, [this] { OnSliderReleased(); }, Qt::QueuedConnection);
  });
}

vdPanelDlgSectionPlane::~vdPanelDlgSectionPlane() {
  // The tips and the dialog were given a pointer to this panel, so they go first, while its planes
  // and controls still exist.
  m_toolTips.reset();
  m_planeDlg.reset();
  vdSectionPlane::Delete(m_plane);
  vdSectionPlane::Delete(m_backup);
}

// Falls back to 10 when the value is missing, is not a number or lies outside the range above 0 up
// to 1000, the same limits ValidateStep sets: "2.5" gives 2.5, while "0" and "1500" give 10. At
// most ten characters are read, with a decimal point whatever the user's locale.
float vdPanelDlgSectionPlane::ReadStoredStep() {
  QString text;
  if (!vdRegReadString(vdHKEY_CURRENT_USER, kRegKey, kRegValue, &text)) return 10.0f;
  bool ok = false;
  const double v = QLocale::c().toDouble(text.left(10).trimmed(), &ok);
  if (!ok || !std::isfinite(v) || v <= 0.0 || v > 1000.0) return 10.0f;
  return static_cast<float>(v);
}

bool vdPanelDlgSectionPlane::OnInitDialog() {
  vdPanelDialog::OnInitDialog();
  QFont large = font();
  large.setWeight(QFont::Normal);
  // A font sized in pixels reports a point size of -1, so a fixed 20 is used then.
  large.setPointSizeF(large.pointSizeF() > 0 ? large.pointSizeF() * 2.5 : 20.0);
  GetDlgItem(kPlus)->setFont(large);
  GetDlgItem(kMinus)->setFont(large);
  m_planeDlg = std::make_unique<vdCreateSectionPlaneDlg>(m_doc, this, this);
  m_planeDlg->setWindowFlag(Qt::Dialog);
  m_planeDlg->hide();
  // The dialog needs its starting points before ComputeNormal reads them. No plane is built here;
  // m_plane comes with SetPlaneMode(1) or RebuildPlane.
  m_planeDlg->ResetToModelCentre();
  ComputeNormal();
  m_typeLabel->setText(vdLoadString(32816));
  if (m_doc) m_resolutionGroup->setText(m_doc->GetResolutionLabel());
  {
    const QSignalBlocker quiet(m_slider);
    // 1 is coarse and 3 is fine; GetResolutionStep and GetResolutionName depend on these three
    // values.
    m_slider->setRange(1, 3);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setValue(2);
  }
  m_step = ReadStoredStep();
  ShowData();
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kStepEdit, vdLoadString(61579));
  m_toolTips->AddTool(kPlus, vdLoadString(61580));
  m_toolTips->AddTool(kMinus, vdLoadString(61581));
  const QString unit = vdGetModelUnitName();
  if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kOffsetUnit))) label->setText(unit);
  if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kStepUnit))) label->setText(unit);
  return true;
}

bool vdPanelDlgSectionPlane::event(QEvent* e) {
  if (m_toolTips) m_toolTips->RelayEvent(e);
  return vdPanelDialog::event(e);
}

void vdPanelDlgSectionPlane::AddToPanel(const QString& caption, int bitmapId, int templateId) {
  AddToStack(caption, bitmapId, templateId);
  EnsureInitialized();
}

void vdPanelDlgSectionPlane::ShowPanel(bool expand) { ExpandInStack(expand); }

// Writes with a decimal point, which is what UpdateData and ValidateStep parse.
void vdPanelDlgSectionPlane::ShowData() {
  const int precision = vdGetDisplayPrecision();
  m_offsetEdit->setText(QString::asprintf("%0.*f", precision, double(m_offset)));
  m_stepEdit->setText(QString::asprintf("%0.*f", precision, double(m_step)));
}

// Saving takes over just the offset; the step goes through ValidateStep, which can refuse it. The
// offset returns with the decimals on show, so at two decimals 1.234 becomes 1.23. Text that is no
// number, such as the empty field after ClearOffsetTexts, leaves m_offset as it was.
bool vdPanelDlgSectionPlane::UpdateData(bool save) {
  if (!save) {
    ShowData();
    return true;
  }
  bool ok = false;
  const float v = QLocale::c().toFloat(m_offsetEdit->text().trimmed(), &ok);
  if (ok) m_offset = v;
  return true;
}

// Sets m_normal from the dialog's mode and points. Where no direction can be found, as when no
// facet lies near the picked point, the earlier normal stays.
void vdPanelDlgSectionPlane::ComputeNormal() {
  if (!m_planeDlg) return;
  float p1[3], p2[3], p3[3];
  m_planeDlg->GetPlanePoints(p1, p2, p3);
  switch (m_planeDlg->GetMode()) {
    case vdCreateSectionPlaneDlg::kXY: m_normal[0] = 0; m_normal[1] = 0; m_normal[2] = 1; break;
    case vdCreateSectionPlaneDlg::kYZ: m_normal[0] = 1; m_normal[1] = 0; m_normal[2] = 0; break;
    case vdCreateSectionPlaneDlg::kXZ: m_normal[0] = 0; m_normal[1] = 1; m_normal[2] = 0; break;
    // Takes the normal of the facet nearest to point 1, searched over the bodies of the session.
    case vdCreateSectionPlaneDlg::kFace: {
      rwtklHandle session = m_doc ? m_doc->GetSession() : nullptr;
      const double p[3] = {p1[0], p1[1], p1[2]};
      double best = 1e300;
      for (int b = 0; b < rwtklGetBodyCount(session); ++b) {
        rwtklLibBody* body = rwtklGetBody(session, b);
        if (!body) continue;
        double box[6];
        body->GetBox(box);
        // The search radius is half the diagonal of the body's box: a box of 2 x 3 x 6 gives 3.5.
        // A body with no facet within reach is passed over.
        double radius = 0.5 * std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                                        (box[5] - box[2]) * (box[5] - box[2]));
        rwtklLibFacet* facet = body->FindNearestFacet(p, &radius);
        if (!facet) continue;
        rwtklLibVertex* const* v = facet->GetVertices();
        double closest[3];
        // The distance to the triangle itself is worked out here, so that the facets found in
        // different bodies are compared by the same measure.
        const double d = rwtklClosestPointOnTriangle(p, v[0]->Position(), v[1]->Position(), v[2]->Position(), closest);
        if (d < best) {
          best = d;
          facet->GetNormal(m_normal);
        }
      }
      break;
    }
    case vdCreateSectionPlaneDlg::kThreePoint: {
      // Both edges start at point 1, so the order of the points decides which way the normal
      // faces: swapping points 2 and 3 turns it round.
      const double a[3] = {double(p2[0] - p1[0]), double(p2[1] - p1[1]), double(p2[2] - p1[2])};
      const double b[3] = {double(p3[0] - p1[0]), double(p3[1] - p1[1]), double(p3[2] - p1[2])};
      rwtklUnitCross(a, b, m_normal);  // collinear points leave the normal as it was
      break;
    }
    default: break;
  }
}

// Uses m_normal as it stands, so ComputeNormal has to run first. Without a document the plane is
// given an empty box at the origin.
void vdPanelDlgSectionPlane::CreatePlaneAtPoint1() {
  float p1[3] = {0, 0, 0};
  if (m_planeDlg) m_planeDlg->GetPlanePoints(p1, nullptr, nullptr);
  const double origin[3] = {p1[0], p1[1], p1[2]};
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (m_doc) m_doc->GetModelBox(box);
  vdSectionPlane::Create(&m_plane, origin, m_normal, box);
}

void vdPanelDlgSectionPlane::RedrawView() {
  if (pmMetaView* view = m_doc ? m_doc->GetActiveView() : nullptr) view->Redraw();
}

// True returns the mouse to its ordinary mode, false switches to probing. Does nothing without a
// view or its CAD system.
void vdPanelDlgSectionPlane::SetCadMode(bool select) {
  CTarvixView* view = ActiveView();
  vdICadSys* cad = view ? view->GetCadSys() : nullptr;
  if (!cad) return;
  if (select)
    cad->ResetMouseMode();
  else
    cad->SetProbeModeDefault();
}

// Follows changes made while the dialog is open. The offset restarts at 0 because it is counted
// from the new plane's starting position.
void vdPanelDlgSectionPlane::RebuildPlane() {
  if (m_doc && m_doc->HasResults()) {
    m_doc->SetHasResults(false);
    // Tells a later SetPlaneMode(2) to bring the results back. The flag survives further rebuilds,
    // when HasResults is already false, and is cleared by the next OnChange.
    m_resultsWereShown = true;
  }
  vdSectionPlane::Delete(m_plane);
  m_offset = 0.0f;
  ComputeNormal();
  CreatePlaneAtPoint1();
  RedrawView();
}

// 1 accepts the dialog's plane and 2 goes back to the one saved by OnChange. In both cases picking
// is locked and the Calculate button enabled again.
void vdPanelDlgSectionPlane::SetPlaneMode(int mode) {
  if (CTarvixView* view = ActiveView())
    if (vdPlaneWidget* widget = view->GetPlaneWidget()) widget->SetVisible(true, widget->AreHandlesShown());
  m_calculate->setEnabled(true);
  m_pickLock = true;
  if (mode == 1) {
    // Once the new plane is accepted there is nothing to go back to.
    vdSectionPlane::Delete(m_backup);
    CTarvixApp* app = vdGetApp();
    if (m_doc && !(app && app->GetImportMode())) m_doc->OnSectionPlaneChanged(0);
    ShowPlane(1);
    vdSectionPlane::Delete(m_plane);
    m_offset = 0.0f;
    const int accepted = m_planeDlg ? m_planeDlg->GetAcceptedMode() : 0;
    // The plane type names have consecutive string ids, so mode 3 loads 32819. A mode outside 0 to
    // 4 falls back to the first name.
    m_typeLabel->setText(vdLoadString(accepted >= 0 && accepted <= 4 ? 32816u + unsigned(accepted) : 32816u));
    UpdateData(false);
    ComputeNormal();
    CreatePlaneAtPoint1();
    RedrawView();
  } else if (mode == 2) {
    // The old plane comes back first, so that results shown again are seen with the plane they
    // were computed for.
    RestoreBackupPlane();
    if (m_resultsWereShown) {
      if (m_doc) m_doc->SetHasResults(true);
      ShowPlane(0);
      SetCadMode(false);
    } else {
      RedrawView();
      SetCadMode(true);
    }
    CTarvixApp* app = vdGetApp();
    pmMetaTool* tool = app ? app->GetActiveTool() : nullptr;
    CTarvixView* view = ActiveView();
    // These two tools get the widget moved at once; otherwise it takes over the plane at the next
    // DrawPlane.
    if (m_plane && view && tool &&
        (tool->GetName() == QLatin1String("Section Thickness") || tool->GetName() == QLatin1String("Section 2D"))) {
      double o[3], n[3];
      m_plane->GetOriginXYZ(o);
      m_plane->GetNormal(n);
      if (vdPlaneWidget* widget = view->GetPlaneWidget()) widget->SetPlane(o, n);
    }
    if (view) view->UpdateClipPlane();
  }
}

// Builds a fresh plane with the current model box and then copies the saved state onto it. Without
// a backup the current plane stays. The backup itself is kept until the next OnChange or accepted
// plane.
void vdPanelDlgSectionPlane::RestoreBackupPlane() {
  if (!m_backup) return;
  double o[3], n[3], box[6] = {0, 0, 0, 0, 0, 0};
  m_backup->GetOriginXYZ(o);
  m_backup->GetNormal(n);
  if (m_doc) m_doc->GetModelBox(box);
  vdSectionPlane::Delete(m_plane);
  vdSectionPlane::Create(&m_plane, o, n, box);
  if (m_plane) m_plane->Assign(*m_backup);
}

// Starts an edit of the plane: picks are let through to the dialog, and Calculate stays disabled
// until SetPlaneMode ends the edit.
void vdPanelDlgSectionPlane::OnChange() {
  EnsureInitialized();
  m_calculate->setEnabled(false);
  m_planeDlg->show();
  m_pickLock = false;
  // An older backup must go even if there is no plane now, or cancelling would bring back a plane
  // from an earlier edit.
  vdSectionPlane::Delete(m_backup);
  if (m_plane) {
    double o[3], n[3], box[6] = {0, 0, 0, 0, 0, 0};
    m_plane->GetOriginXYZ(o);
    m_plane->GetNormal(n);
    if (m_doc) m_doc->GetModelBox(box);
    vdSectionPlane::Create(&m_backup, o, n, box);
    if (m_backup) m_backup->Assign(*m_plane);
  }
  m_resultsWereShown = false;
  SetCadMode(true);
}

// Results that are still valid are not computed again; the methods that change the plane or
// resolution clear them first.
void vdPanelDlgSectionPlane::OnCalculate() {
  if (m_doc && !m_doc->HasResults()) m_doc->ComputeTimed();
  UpdateData(true);  // the data is taken; the panel stays on show
}

void vdPanelDlgSectionPlane::Apply() {
  EnsureInitialized();
  OnCalculate();
  CTarvixApp* app = vdGetApp();
  if (vdICriticalPanelFormView* panel = app ? app->GetActiveCriticalPanel() : nullptr) panel->ShowThicknessLimits();
}

// The present results belong to the previous resolution, so they are dropped and the Calculate
// button is offered again.
void vdPanelDlgSectionPlane::OnSliderReleased() {
  if (m_doc) m_doc->SetHasResults(false);
  ShowPlane(1);
  RedrawView();
}

void vdPanelDlgSectionPlane::RefreshPlaneDlg() {
  if (m_planeDlg && m_planeDlg->isVisible()) m_planeDlg->OnCancel();
}

// Prefers the camera's half size and otherwise takes half the diagonal of the model box, which is
// 0 without a document.
double vdPanelDlgSectionPlane::GetViewHalfSize() {
  CTarvixView* view = ActiveView();
  if (IPlexaCamera* camera = view ? view->GetCamera() : nullptr) return camera->halfSize;
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (m_doc) m_doc->GetModelBox(box);
  const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  return 0.5 * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The factor is a percentage of the view's half size: at level 2 a half size of 50 gives 0.04 /
// 100 * 50 = 0.02. The same level therefore gives a different step when the view's size changes.
double vdPanelDlgSectionPlane::GetResolutionStep() {
  const int level = m_slider->value();
  const double factor = level == 1 ? 0.08 : level == 3 ? 0.02 : 0.04;
  return factor / 100.0 * GetViewHalfSize();
}

// Sets the level without dropping results, unlike a release by the user. The slider clamps values
// outside its range.
void vdPanelDlgSectionPlane::SetResolutionLevel(int level) {
  const QSignalBlocker quiet(m_slider);
  m_slider->setValue(level);
}

void vdPanelDlgSectionPlane::ClearOffsetTexts() { m_offsetEdit->clear(); }

void vdPanelDlgSectionPlane::DrawPlane() {
  CTarvixView* view = ActiveView();
  vdPlaneWidget* widget = view ? view->GetPlaneWidget() : nullptr;
  if (m_plane && widget) {
    double o[3], n[3];
    m_plane->GetOriginXYZ(o);
    m_plane->GetNormal(n);
    const double* w = widget->GetPlane().normal;
    // Two opposite unit normals add up to about zero: (0, 0, -1) in the widget and (0, 0, 1) in
    // the plane count as reversed. The widget then keeps its own direction and only its origin
    // follows, so a view flipped by the user does not flip back at each redraw.
    const bool reversed = std::fabs(w[0] + n[0]) < 1e-5 && std::fabs(w[1] + n[1]) < 1e-5 && std::fabs(w[2] + n[2]) < 1e-5;
    if (reversed) {
      // w points into the widget's own plane, which SetPlane is about to change, so the normal is
      // copied first.
      const double keep[3] = {w[0], w[1], w[2]};
      widget->SetPlane(o, keep);
    } else {
      widget->SetPlane(o, n);
    }
    // Must follow SetPlane, so that the clipping uses the new position.
    if (view->IsClipOn()) widget->ApplyClipPlane();
    widget->SetVisible(true, false);
  } else if (widget) {
    widget->SetVisible(true, widget->AreHandlesShown());
  }
  if (!m_planeDlg) return;
  for (const auto& e : m_planeDlg->GetPickedPoints()) {
    const double p[3] = {e.x, e.y, e.z};
    DrawPlaneLabel(p, e.name);
  }
}

// Needs a current OpenGL context. Depth testing is off while drawing, so that the model does not
// hide the labels.
void vdPanelDlgSectionPlane::DrawPlaneLabel(const double point[3], const QString& text) {
  if (!vdPrintOverlay::EnsureBitmapFonts()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // OpenGL takes the colour of bitmap text from the moment the raster position is set, so the
  // colour has to come first.
  glColor3f(0.0f, 0.0f, 0.0f);
  glRasterPos3d(point[0], point[1], point[2]);
  // The dot marks the point; each character moves the raster position on, so the name follows
  // beside it.
  glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, '.');
  const QByteArray bytes = text.toLatin1();
  for (char c : bytes) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, c);
  glPopAttrib();
  // Leaves depth testing on for the drawing that follows, even if it was off when this was called.
  glEnable(GL_DEPTH_TEST);
}

// Picks count only while m_pickLock is open, that is from OnChange or SelectPlaneType until
// SetPlaneMode. The two integers are not used.
void vdPanelDlgSectionPlane::SetPlanePoint(const double modelPoint[3], int, int) {
  if (m_pickLock || !m_planeDlg || !modelPoint) return;
  const float p[3] = {float(modelPoint[0]), float(modelPoint[1]), float(modelPoint[2])};
  m_planeDlg->AddPickedPoint(p);
}

// 0 hides the plane definition and turns probing on; 1 shows it with the ordinary mouse mode.
// Another non-zero value shows it but leaves probing on.
void vdPanelDlgSectionPlane::ShowPlane(int show) {
  m_calculate->setVisible(show != 0);
  SetCadMode(show == 1);
  if (m_doc) m_doc->ShowPlaneDefinition(show != 0);
}

void vdPanelDlgSectionPlane::DeletePlane() { vdSectionPlane::Delete(m_plane); }

void vdPanelDlgSectionPlane::GetPlanePoint(double point[3]) {
  if (m_plane && point) m_plane->GetOriginXYZ(point);
}

void vdPanelDlgSectionPlane::GetPlaneNormal(double normal[3]) {
  if (m_plane && normal) m_plane->GetNormal(normal);
}

void vdPanelDlgSectionPlane::SetPlaneNormal(const double normal[3]) {
  if (m_plane && normal) m_plane->SetNormal(normal);
}

void vdPanelDlgSectionPlane::ReversePlaneNormal() {
  if (m_plane) m_plane->ReverseNormal();
}

// The offset and the origin are taken separately, so the caller must pass an origin already moved
// by the same delta. The text is read before adding and written after.
void vdPanelDlgSectionPlane::MoveOffset(const float* delta, const double origin[3]) {
  UpdateData(true);
  if (delta) m_offset += *delta;
  UpdateData(false);
  if (m_plane && origin) m_plane->SetOriginXYZ(origin);
}

bool vdPanelDlgSectionPlane::IsPlaneDlgVisible() { return m_planeDlg && m_planeDlg->isVisible(); }

void vdPanelDlgSectionPlane::GetPlaneTypeText(QString* text) {
  if (text) *text = m_typeLabel->text();
}

void vdPanelDlgSectionPlane::GetThreePoints(double p1[3], double p2[3], double p3[3]) {
  if (!m_planeDlg) return;
  // Points 2 and 3 start with x at 1e9, so one that the dialog does not fill in reaches the caller
  // as a far-off value rather than as the origin.
  float a[3] = {0, 0, 0}, b[3] = {1e9f, 0, 0}, c[3] = {1e9f, 0, 0};
  m_planeDlg->GetPlanePoints(a, b, c);
  for (int i = 0; i < 3; ++i) {
    if (p1) p1[i] = a[i];
    if (p2) p2[i] = b[i];
    if (p3) p3[i] = c[i];
  }
}

void vdPanelDlgSectionPlane::GetResolutionName(QString* text) {
  if (!text) return;
  switch (m_slider->value()) {
    case 1: *text = vdLoadString(62018); break;
    case 2: *text = vdLoadString(62019); break;
    case 3: *text = vdLoadString(62020); break;
    default: *text = QStringLiteral("Undefined"); break;
  }
}

void vdPanelDlgSectionPlane::GetOffset(float* offset) {
  if (offset) *offset = m_offset;
}

// Writes the dialog's definition, not m_plane, its offset or the step. The block is cleared first,
// so its unused bytes are zero.
void vdPanelDlgSectionPlane::SaveState(rwtklImpExpData* data) {
  if (!data || !data->m_section || !m_planeDlg) return;
  unsigned char* at = data->m_section->m_partB;
  std::memset(at, 0, kRwtklPartBSize);
  float p[3][3] = {};
  m_planeDlg->GetPlanePoints(p[0], p[1], p[2]);
  PutInt(at + kModeAt, m_planeDlg->GetMode());
  // Point k, coordinate i sits at 4 + 12 * k + 4 * i; the last one starts at byte 36, right before
  // the slider at 40. RestoreState reads the same layout.
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) PutFloat(at + kPointsAt + 12 * k + 4 * i, p[k][i]);
  PutInt(at + kSliderAt, m_slider->value());
}

// Reads and checks the whole block before using it, so a bad field never leaves a mix of old and
// new values. This fills in the dialog and the slider only; m_plane is not rebuilt here.
void vdPanelDlgSectionPlane::RestoreState(rwtklImpExpData* data) {
  if (!data || !data->m_section) return;
  EnsureInitialized();
  const unsigned char* at = data->m_section->m_partB;
  int mode = GetInt(at + kModeAt);
  int slider = GetInt(at + kSliderAt);
  float p[3][3];
  bool finite = true;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) {
      p[k][i] = GetFloat(at + kPointsAt + 12 * k + 4 * i);
      finite = finite && std::isfinite(p[k][i]);
    }
  if (mode < 0 || mode > 4 || slider < 1 || slider > 3 || !finite) {
    // A state that no panel writes: the plane a new panel starts with.
    m_planeDlg->ResetToModelCentre();
    SetResolutionLevel(2);
    return;
  }
  m_planeDlg->SelectMode(mode);
  m_planeDlg->SetPlanePoints(p[0], p[1], p[2]);
  SetResolutionLevel(slider);
}

void vdPanelDlgSectionPlane::SetOffsetStepText(const QString& text) { m_stepEdit->setText(text); }

// On failure the old step and its text are put back after the message, so m_step stays within its
// limits.
bool vdPanelDlgSectionPlane::ValidateStep(float oldStep) {
  const int precision = vdGetDisplayPrecision();
  const QString text = m_stepEdit->text().trimmed();
  unsigned message = 0;
  double value = 0.0;
  if (!vdIsNumber(text)) {
    message = 62015;
  } else {
    // Rounding comes before the limits, so a step that would be shown as zero is refused: with two
    // decimals 0.004 becomes 0.
    value = vdRoundToDisplay(QLocale::c().toDouble(text));
    m_stepEdit->setText(QString::asprintf("%0.*f", precision, value));
    if (value <= 0.0)
      message = 62013;
    else if (value > 1000.0)
      message = 62014;
  }
  if (message) {
    vdMessageBoxId(message);
    m_step = oldStep;
    m_stepEdit->setText(QString::asprintf("%0.*f", precision, double(oldStep)));
    return false;
  }
  m_step = static_cast<float>(value);
  return true;
}

// Moves the plane one step along its normal, forwards for a direction of 0 or more. It returns
// false without a plane, with a refused step or when the move would leave the model box.
bool vdPanelDlgSectionPlane::StepPlane(int direction) {
  m_stepMoved = false;
  if (!m_plane) return false;
  // Kept because ValidateStep overwrites m_step; it is the value to fall back to and shows whether
  // the registry needs writing.
  const float oldStep = m_step;
  UpdateData(true);
  if (!ValidateStep(oldStep)) return false;
  if (m_doc) m_doc->OnSectionPlaneChanged(0);
  if (m_step != oldStep)
    vdRegWriteString(vdHKEY_CURRENT_USER, QString::asprintf("%.9g", double(m_step)), kRegKey, kRegValue);
  const double sign = direction >= 0 ? 1.0 : -1.0;
  double o[3], n[3], candidate[3];
  m_plane->GetOriginXYZ(o);
  m_plane->GetNormal(n);
  // From origin (0, 0, 5) with normal (0, 0, 1), a step of 10 and direction -1 this gives (0, 0,
  // -5). The offset changes by the same step, so it matches the distance moved as long as the
  // normal has length 1.
  for (int i = 0; i < 3; ++i) candidate[i] = o[i] + sign * m_step * n[i];
  // Tested on a copy, so a refused move leaves both the plane and the offset untouched.
  if (m_plane->IsInsideModelBox(candidate)) {
    m_plane->SetOriginXYZ(candidate);
    m_offset += static_cast<float>(sign * m_step);
    ShowData();
    m_stepMoved = true;
  } else {
    vdMessageBoxId(61668);
  }
  if (CTarvixView* view = ActiveView()) {
    view->UpdateClipPlane();
    view->RedrawScene();
  }
  update();
  ShowPlane(1);
  return m_stepMoved;
}

// Chooses a plane type by menu command and accepts it at once, using points held in the
// application's batch options where they are set. Unknown commands change neither the mode nor the
// plane.
void vdPanelDlgSectionPlane::SelectPlaneType(int command) {
  EnsureInitialized();
  if (!m_planeDlg) return;
  // The held points below go through SetPlanePoint, which ignores them while the lock is on.
  m_pickLock = false;
  int mode = -1;
  switch (command) {
    case 32808: mode = 0; break;
    case 32809: mode = 1; break;
    case 32810: mode = 2; break;
    case 32811: mode = 3; break;
    case 32815: mode = 4; break;
    default: return;
  }
  m_planeDlg->SelectMode(mode);
  m_planeDlg->OnPlaneModeChanged(mode);
  CTarvixApp* app = vdGetApp();
  if (app) {
    const vdBatchOptions& held = app->GetBatchOptions();
    if (held.pointSet[0]) {
      // Point 1 too, so that the three-point check below sees the held first point.
      if (mode == 4) m_planeDlg->SetPlanePoints(held.points[0], nullptr, nullptr);
      // The index tells the dialog which of the three points the next pick fills, so it is set
      // before the point.
      m_planeDlg->SetCurrentPointIndex(0);
      m_planeDlg->SetPickedPoint(held.points[0]);
    }
    if (mode == 4) {
      // Modes other than three-point need no more than the first held point.
      for (int k = 1; k < 3; ++k)
        if (held.pointSet[k]) {
          const double p[3] = {held.points[k][0], held.points[k][1], held.points[k][2]};
          m_planeDlg->SetCurrentPointIndex(k);
          SetPlanePoint(p, 0, 0);
        }
      // Otherwise DrawPlane would label the held points as if the user had picked them.
      m_planeDlg->ClearPickedPoints();
    }
  }
  // A command whose points make no plane leaves none: nothing is computed with an older one.
  if (!m_planeDlg->OnOk()) vdSectionPlane::Delete(m_plane);
}

// Takes the plane from the first section face found in the session's bodies; without a face, or
// without a point on its outer loop, nothing changes.
void vdPanelDlgSectionPlane::InitFromModel() {
  rwtklHandle session = m_doc ? m_doc->GetSession() : nullptr;
  rwtklSectionFace* face = nullptr;
  for (int b = 0; b < rwtklGetBodyCount(session) && !face; ++b) {
    rwtklLibBody* body = rwtklGetBody(session, b);
    if (body && body->GetSectionFaceCount() > 0) face = body->GetSectionFace(0);
  }
  if (!face) return;
  const double size = face->GetTriangulationSize();
  rwtklLoop* outer = face->GetOuterLoop();
  rwtklLoopPoint* first = outer ? outer->GetFirstPoint() : nullptr;
  if (!first) return;
  // Copied now: accepting the plane below tells the analysis that the plane changed, and outside
  // an import that drops the section faces with their loops.
  const double origin[3] = {first->p[0], first->p[1], first->p[2]};
  double normal[3];
  face->GetPlaneNormal(normal);
  // The sizes are compared exactly, with the same constants GetResolutionStep uses. Another size
  // leaves the slider where it is.
  if (size == 0.08) SetResolutionLevel(1);
  if (size == 0.04) SetResolutionLevel(2);
  if (size == 0.02) SetResolutionLevel(3);
  EnsureInitialized();
  m_planeDlg->OnOk();
  if (m_plane) {
    // Accepting built the plane from the dialog's points, so the face's position and direction are
    // put over it afterwards, and m_normal is kept equal to the plane's normal.
    m_plane->SetOriginXYZ(origin);
    m_plane->SetNormal(normal);
    for (int i = 0; i < 3; ++i) m_normal[i] = normal[i];
  }
  // Comes last, so that clipping follows the face's plane and not the one from the dialog.
  if (CTarvixView* view = ActiveView()) view->UpdateClipPlane();
}
