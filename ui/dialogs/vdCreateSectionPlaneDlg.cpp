/*
 * Lets the user define a section plane by a fixed orientation, a face or three points, and tells
 * m_panel when to rebuild it and whether the choice was confirmed. m_point1 to m_point3 are the
 * working points, m_shown is the state at the last showing, and the m_accepted members are what
 * Cancel returns to. Points arrive as typed text, read by OnOk, or as picks, which go to the point
 * that m_current selects. OK and Cancel hide the dialog without closing it, so this state carries
 * over to the next showing.
 */
#include "dialogs/vdCreateSectionPlaneDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>

#include "CTarvixView.h"
#include "cad/vdICadSys.h"
#include "common/vdStrtok.h"
#include "core/rwtklVector.h"
#include "framework/pmMetaDoc.h"
#include "panels/vdIPanelDlgSectionPlane.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"

namespace {

bool ImportMode() {
  CTarvixApp* app = vdGetApp();
  return app && app->GetImportMode();
}

// The comparison is exact, so points differing in the last bit count as separate.
bool SamePoint(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Two coinciding points, or three on one line, make no plane.
bool MakesPlane(const float* p1, const float* p2, const float* p3) {
  if (SamePoint(p1, p2) || SamePoint(p1, p3) || SamePoint(p2, p3)) return false;
  // Both edges start at p1; when they are parallel there is no normal. For (0,0,0), (1,0,0),
  // (2,0,0) the edges are (1,0,0) and (2,0,0), whose cross product is zero.
  const double a[3] = {double(p2[0] - p1[0]), double(p2[1] - p1[1]), double(p2[2] - p1[2])};
  const double b[3] = {double(p3[0] - p1[0]), double(p3[1] - p1[1]), double(p3[2] - p1[2])};
  double n[3];
  return rwtklUnitCross(a, b, n) != 0;
}

// One part of a strictly read point: digits with at most one sign in front and one decimal point,
// read whole in the C locale; blanks only read 0.
bool ReadPart(const QString& token, float* out) {
  const QString part = token.trimmed();
  if (part.isEmpty()) {
    *out = 0.0f;
    return true;
  }
  for (QChar c : part)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(' '))
      return false;
  bool ok = false;
  // The character filter has already refused exponents, "inf" and a plus sign; this conversion
  // then refuses misplaced signs and points, as in "1-2" or "1.2.3".
  const double v = QLocale::c().toDouble(part, &ok);
  if (!ok || !std::isfinite(v)) return false;
  *out = static_cast<float>(v);
  return true;
}

}  // namespace

vdCreateSectionPlaneDlg::vdCreateSectionPlaneDlg(pmMetaDoc* document, vdIPanelDlgSectionPlane* panel, QWidget* parent)
    : vdDialog(kTemplateId, parent), m_doc(document), m_panel(panel) {
  setWindowTitle(QStringLiteral("Create Plane"));
  resize(220, 150);
  m_combo = AddControl(kModeCombo, new QComboBox(this));
  m_combo->addItems({QStringLiteral("XY Plane"), QStringLiteral("YZ Plane"), QStringLiteral("XZ Plane"),
                     QStringLiteral("Face Selection"), QStringLiteral("Three Point")});
  m_combo->setGeometry(10, 8, 200, 22);
  const int ids[3] = {kPoint1Edit, kPoint2Edit, kPoint3Edit};
  for (int i = 0; i < 3; ++i) {
    (new QLabel(QStringLiteral("Point %1").arg(i + 1), this))->setGeometry(10, 38 + 26 * i, 50, 20);
    m_edits[i] = AddControl(ids[i], new QLineEdit(this));
    m_edits[i]->setGeometry(62, 38 + 26 * i, 148, 20);
    m_edits[i]->installEventFilter(this);
    // textEdited fires for typing but not for setText, so points written by code do not pass
    // through this check.
    connect(m_edits[i], &QLineEdit::textEdited, this, [this] { UpdateOkFromEdits(); });
  }
  m_ok = AddControl(kOk, new QPushButton(QStringLiteral("OK"), this));
  m_ok->setGeometry(40, 120, 70, 24);
  auto* cancel = AddControl(2, new QPushButton(QStringLiteral("Cancel"), this));
  cancel->setGeometry(120, 120, 70, 24);
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  // activated reports a user's choice only. Code that calls setCurrentIndex gets no mode setup
  // from it and must do that work itself, as ResetToModelCentre does.
  connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int mode) {
    OnPlaneModeChanged(mode);
    m_ok->setEnabled(mode != m_shownMode);
  });
}

vdCreateSectionPlaneDlg::~vdCreateSectionPlaneDlg() = default;

bool vdCreateSectionPlaneDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  m_combo->setCurrentIndex(0);
  m_edits[1]->setEnabled(false);
  m_edits[2]->setEnabled(false);
  return true;
}

void vdCreateSectionPlaneDlg::showEvent(QShowEvent* event) {
  vdDialog::showEvent(event);
  // Passing the members back in leaves their values alone; the call is made to rewrite the edits
  // for the current mode. OK then starts disabled because nothing differs yet from the saved
  // state.
  SetPlanePoints(m_point1, m_point2, m_point3);
  SaveShownState();
  m_ok->setEnabled(false);
}

// Clicking or tabbing into an edit makes its point the target of the next pick. The event still
// goes on to the base class, so the edit takes focus normally.
bool vdCreateSectionPlaneDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < 3; ++i)
      if (watched == m_edits[i]) {
        m_current = i;
        update();
        ResetMouseMode();
      }
  }
  return vdDialog::eventFilter(watched, event);
}

int vdCreateSectionPlaneDlg::GetMode() const { return m_combo->currentIndex(); }

void vdCreateSectionPlaneDlg::SelectMode(int mode) { m_combo->setCurrentIndex(mode >= 0 && mode <= 4 ? mode : 0); }

void vdCreateSectionPlaneDlg::SetCurrentPointIndex(int index) { m_current = index < 0 ? 0 : index > 2 ? 2 : index; }

float* vdCreateSectionPlaneDlg::PointRef(int index) { return index == 0 ? m_point1 : index == 1 ? m_point2 : m_point3; }

void vdCreateSectionPlaneDlg::FocusPoint(int index) {
  // Set directly, because a disabled edit or an inactive window gets no FocusIn event that would
  // let eventFilter do it.
  m_current = index;
  m_edits[index]->setFocus();
}

void vdCreateSectionPlaneDlg::ModelCentre(float* out) const {
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (m_doc) m_doc->GetModelBox(box);
  // Each axis has its two bounds three places apart, so bounds of 2 and 10 give 6. Without a
  // document the box stays zero and the centre is the origin.
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(0.5 * (box[i] + box[i + 3]));
}

void vdCreateSectionPlaneDlg::ResetMouseMode() {
  CTarvixApp* app = vdGetApp();
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  if (vdICadSys* cad = view ? view->GetCadSys() : nullptr) cad->ResetMouseMode();
}

void vdCreateSectionPlaneDlg::RefreshClip() {
  CTarvixApp* app = vdGetApp();
  if (CTarvixView* view = app ? app->GetActive3DView() : nullptr) view->UpdateClipPlane();
}

void vdCreateSectionPlaneDlg::Rebuild() {
  if (m_panel) m_panel->RebuildPlane();
}

// Outside three-point mode p2 and p3 are left unwritten, so callers must not read them without
// setting them first. Null pointers are skipped.
void vdCreateSectionPlaneDlg::GetPlanePoints(float* p1, float* p2, float* p3) const {
  for (int i = 0; i < 3; ++i) {
    if (p1) p1[i] = m_point1[i];
    if (GetMode() == kThreePoint) {
      if (p2) p2[i] = m_point2[i];
      if (p3) p3[i] = m_point3[i];
    }
  }
}

// A null argument keeps the stored point. The second and third points are stored in every mode,
// although their edits stay blank and disabled outside three-point mode.
void vdCreateSectionPlaneDlg::SetPlanePoints(const float* p1, const float* p2, const float* p3) {
  for (int i = 0; i < 3; ++i) {
    if (p1) m_point1[i] = p1[i];
    if (p2) m_point2[i] = p2[i];
    if (p3) m_point3[i] = p3[i];
  }
  m_edits[0]->setText(FormatPoint(m_point1));
  const bool three = GetMode() == kThreePoint;
  m_edits[1]->setText(three ? FormatPoint(m_point2) : QString());
  m_edits[2]->setText(three ? FormatPoint(m_point3) : QString());
  m_edits[1]->setEnabled(three);
  m_edits[2]->setEnabled(three);
  m_combo->setFocus();
}

void vdCreateSectionPlaneDlg::SaveShownState() {
  m_shownMode = GetMode();
  for (int i = 0; i < 3; ++i) {
    m_shown[0][i] = m_point1[i];
    m_shown[1][i] = m_point2[i];
    m_shown[2][i] = m_point3[i];
  }
}

// Can only turn OK on; typing the old value back does not turn it off again.
void vdCreateSectionPlaneDlg::UpdateOkFromEdits() {
  for (int e = 0; e < 3; ++e) {
    // Zeroed first because the lenient reader leaves absent parts alone: "1,2" becomes (1, 2, 0).
    float p[3] = {0, 0, 0};
    ReadPointLenient(m_edits[e]->text(), p);
    if (!SamePoint(p, m_shown[e])) {
      m_ok->setEnabled(true);
      return;
    }
  }
}

// The name is the key, so picking a point again replaces its entry in place and the list never
// holds one twice. The leading blank is part of the key.
void vdCreateSectionPlaneDlg::RecordEntry(int index, const float* p) {
  const QString name = QStringLiteral(" Point %1").arg(index + 1);
  for (PickedPoint& e : m_picked)
    if (e.name == name) {
      e = {p[0], p[1], p[2], name};
      return;
    }
  m_picked.push_back({p[0], p[1], p[2], name});
}

// Stores the pick, records it in m_picked and moves on to the next point. One-point modes rebuild
// the plane at once, while three-point mode waits for the third pick.
void vdCreateSectionPlaneDlg::AddPickedPoint(const float* point) {
  if (!point) return;
  const bool three = GetMode() == kThreePoint;
  if (!three) m_picked.clear();
  switch (m_current) {
    case 0:
      m_edits[0]->setText(FormatPoint(point));
      for (int i = 0; i < 3; ++i) m_point1[i] = point[i];
      RecordEntry(0, point);
      FocusPoint(1);
      if (!three) {
        // FocusPoint has just moved the target to the second point, which one-point modes do not
        // use. Setting it back makes the next pick replace the first point again.
        m_current = 0;
        Rebuild();
      }
      break;
    case 1:
      m_edits[1]->setText(FormatPoint(point));
      for (int i = 0; i < 3; ++i) m_point2[i] = point[i];
      RecordEntry(1, point);
      if (three) FocusPoint(2);
      break;
    default:
      m_edits[2]->setText(FormatPoint(point));
      for (int i = 0; i < 3; ++i) m_point3[i] = point[i];
      RecordEntry(2, point);
      // The third point is already stored because the test reads the members. On success m_current
      // stays at 2, so a further pick replaces the third point; on failure the user starts again
      // at the first.
      if (MakesPlane(m_point1, m_point2, m_point3)) {
        Rebuild();
      } else {
        vdMessageBoxId(61562);
        m_picked.clear();
        ThreePointSetup();
      }
      break;
  }
}

// Unlike AddPickedPoint, this neither records entries in m_picked nor asks the panel to rebuild.
void vdCreateSectionPlaneDlg::SetPickedPoint(const float* point) {
  if (!point) return;
  const bool three = GetMode() == kThreePoint;
  switch (m_current) {
    case 0:
      m_edits[0]->setText(FormatPoint(point));
      FocusPoint(1);
      if (!three) m_current = 0;
      break;
    case 1:
      m_edits[1]->setText(FormatPoint(point));
      for (int i = 0; i < 3; ++i) m_point2[i] = point[i];
      if (three) FocusPoint(2);
      break;
    default:
      for (int i = 0; i < 3; ++i) m_point3[i] = point[i];
      // All three pairs (and the line through them): a plane needs three separate points.
      if (!MakesPlane(m_point1, m_point2, m_point3)) {
        vdMessageBoxId(61562);
        ThreePointSetup();
        return;
      }
      m_edits[2]->setText(FormatPoint(point));
      break;
  }
}

void vdCreateSectionPlaneDlg::OnPlaneModeChanged(int mode) {
  if (mode == kFace)
    FaceSelectionSetup();
  else if (mode == kThreePoint)
    ThreePointSetup();
  else
    FixedPlaneSetup();
}

// Serves all three fixed planes; the orientation itself stays in the combo, where GetMode reads
// it.
void vdCreateSectionPlaneDlg::FixedPlaneSetup() {
  m_current = 0;
  m_combo->setFocus();
  m_edits[0]->clear();
  m_edits[0]->setEnabled(true);
  for (int i = 1; i < 3; ++i) {
    m_edits[i]->clear();
    m_edits[i]->setEnabled(false);
  }
  ModelCentre(m_point1);
  // In import mode the centre is still stored in m_point1, but the edit is left empty.
  if (!ImportMode()) m_edits[0]->setText(FormatPoint(m_point1));
  ResetMouseMode();
  Rebuild();
  RefreshClip();
}

// No rebuild happens here; in this mode it follows the pick in AddPickedPoint.
void vdCreateSectionPlaneDlg::FaceSelectionSetup() {
  m_edits[0]->setEnabled(true);
  m_edits[0]->clear();
  FocusPoint(0);
  for (int i = 1; i < 3; ++i) {
    m_edits[i]->setEnabled(false);
    m_edits[i]->clear();
  }
  ResetMouseMode();
  RefreshClip();
}

// Clears the texts and the recorded picks, while the working points keep their values until new
// ones arrive.
void vdCreateSectionPlaneDlg::ThreePointSetup() {
  m_picked.clear();
  for (QLineEdit* e : m_edits) {
    e->setEnabled(true);
    e->clear();
  }
  FocusPoint(0);
  ResetMouseMode();
  RefreshClip();
}

void vdCreateSectionPlaneDlg::ResetToModelCentre() {
  EnsureInitialized();
  m_combo->setCurrentIndex(0);
  ModelCentre(m_point1);
  // The centre counts as confirmed, so a later Cancel returns to it and to mode 0.
  for (int i = 0; i < 3; ++i) m_accepted1[i] = m_point1[i];
  m_acceptedMode = 0;
  OnPlaneModeChanged(0);
}

// Everything is read and checked before a member is written, so a refused OK leaves the points
// alone and the dialog visible. p2 and p3 are filled, and used, in three-point mode only.
bool vdCreateSectionPlaneDlg::OnOk() {
  float p1[3], p2[3], p3[3];
  if (!ReadPointStrict(m_edits[0]->text(), p1)) return false;
  const int mode = GetMode();
  if (mode == kThreePoint) {
    if (!ReadPointStrict(m_edits[1]->text(), p2) || !ReadPointStrict(m_edits[2]->text(), p3)) return false;
    if (!MakesPlane(p1, p2, p3)) {
      vdMessageBoxId(61562);
      return false;
    }
    for (int i = 0; i < 3; ++i) {
      m_accepted2[i] = m_point2[i] = p2[i];
      m_accepted3[i] = m_point3[i] = p3[i];
    }
  }
  for (int i = 0; i < 3; ++i) m_accepted1[i] = m_point1[i] = p1[i];
  m_acceptedMode = mode;
  if (mode == kThreePoint) {
    RecordEntry(0, m_point1);
    RecordEntry(1, m_point2);
    RecordEntry(2, m_point3);
  }
  hide();
  if (m_panel) m_panel->SetPlaneMode(1);
  return true;
}

void vdCreateSectionPlaneDlg::OnCancel() {
  m_picked.clear();
  hide();
  for (int i = 0; i < 3; ++i) {
    m_point1[i] = m_accepted1[i];
    m_point2[i] = m_accepted2[i];
    m_point3[i] = m_accepted3[i];
  }
  // This does not emit activated, so no mode setup runs and the edits are cleared by hand below.
  // showEvent writes their texts again at the next showing.
  m_combo->setCurrentIndex(m_acceptedMode);
  if (m_acceptedMode <= 2) {
    m_edits[0]->clear();
    for (int i = 1; i < 3; ++i) {
      m_edits[i]->clear();
      m_edits[i]->setEnabled(false);
    }
  }
  if (m_panel) m_panel->SetPlaneMode(2);
}

// Wants exactly three comma-separated parts: "1.5, -2, 3" is read, "1,2" is refused. The message
// is shown here, so callers simply return, and out is written only on success.
bool vdCreateSectionPlaneDlg::ReadPointStrict(const QString& text, float* out) {
  vdStrtok tokens(text, QStringLiteral(","));
  float p[3] = {0, 0, 0};
  bool ok = tokens.GetCount() == 3;
  for (int i = 0; ok && i < 3; ++i) ok = ReadPart(tokens.GetToken(i), &p[i]);
  if (!ok) {
    vdMessageBoxId(133);
    return false;
  }
  for (int i = 0; i < 3; ++i) out[i] = p[i];
  return true;
}

// Shows no message, which suits its use on every keystroke while the text is still incomplete.
void vdCreateSectionPlaneDlg::ReadPointLenient(const QString& text, float* out) {
  vdStrtok tokens(text, QStringLiteral(","));
  for (int i = 0; i < 3 && i < tokens.GetCount(); ++i) {
    const QByteArray part = tokens.GetToken(i).trimmed().toLatin1();
    QLocale c = QLocale::c();
    bool ok = false;
    double v = c.toDouble(QString::fromLatin1(part), &ok);
    if (!ok) {
      // As far as the number goes: the longest leading piece that reads.
      v = 0.0;
      // Starts one character short because the whole part has already failed. "12.5x" succeeds at
      // n = 4 with 12.5; a lone "-" never enters the loop and gives 0.
      for (int n = part.size() - 1; n > 0 && !ok; --n) v = c.toDouble(QString::fromLatin1(part.left(n)), &ok);
      if (!ok) v = 0.0;
    }
    out[i] = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  }
}

QString vdCreateSectionPlaneDlg::FormatPoint(const float* p) {
  // Six decimals with a point in any locale, so 0.5 becomes "0.500000"; both readers can split
  // this text at its commas and trim the blanks.
  return QString::asprintf("%f, %f, %f", double(p[0]), double(p[1]), double(p[2]));
}
