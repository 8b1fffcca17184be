/*
 * Shows what is known about one picked mesh facet in two text lists and keeps at most one such
 * window for each owner pointer. ShowFor finds or makes the window and hands it the body; OnGo and
 * OnClear then set or drop m_picked, from which FillLists rebuilds both lists, and Changed tells
 * the owner to redraw. The facet pointer is borrowed from the current body, so SetBody drops it
 * when it gets a different one.
 */
#include "dialogs/vdDebugToolDlg.h"

#include "common/vdUtils.h"
#include "mesh/rwtklFacetRayRecord.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <exception>
#include <map>

namespace {
// The QPointer in an entry turns null by itself when the dialog is deleted, be it after Escape, by
// its Qt parent or by DestroyFor, so a stale entry can be told from a live window.
std::map<const void*, QPointer<vdDebugToolDlg>>& Windows() {
  static std::map<const void*, QPointer<vdDebugToolDlg>> windows;
  return windows;
}

QString Point(const double* p) {
  return vdFormatFixed(p[0], 6) + QStringLiteral(", ") + vdFormatFixed(p[1], 6) + QStringLiteral(", ") +
         vdFormatFixed(p[2], 6);
}
}  // namespace

vdDebugToolDlg::vdDebugToolDlg(QWidget* parent) : vdDialog(kTemplateId, parent) {
  setWindowTitle(QString());
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Selected Triangle Details:"), this), 0, 0, 1, 4);
  m_triangleList = AddControl(kTriangleListId, new QListWidget(this));
  grid->addWidget(m_triangleList, 1, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Algorithm Releated Details:"), this), 2, 0, 1, 4);
  m_algorithmList = AddControl(kAlgorithmListId, new QListWidget(this));
  grid->addWidget(m_algorithmList, 3, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Face ID:"), this), 4, 0);
  m_faceEdit = AddControl(kFaceIdEdit, new QLineEdit(QString::number(m_faceId), this));
  grid->addWidget(m_faceEdit, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Facet ID:"), this), 4, 2);
  m_facetEdit = AddControl(kFacetIdEdit, new QLineEdit(QString::number(m_facetId), this));
  grid->addWidget(m_facetEdit, 4, 3);
  auto* go = AddControl(kGoId, new QPushButton(QStringLiteral("&Go"), this));
  auto* clear = AddControl(kClearId, new QPushButton(QStringLiteral("&Clear"), this));
  grid->addWidget(go, 5, 0, 1, 2);
  grid->addWidget(clear, 5, 2, 1, 2);
  auto* ray = AddControl(kShowRaySphereId, new QCheckBox(QStringLiteral("Show Ray/Sphere"), this));
  auto* tess = AddControl(kShowTessellationId, new QCheckBox(QStringLiteral("Show Tessellation"), this));
  auto* mid = AddControl(kShowMidSurfaceId, new QCheckBox(QStringLiteral("Show Mid-Surface"), this));
  grid->addWidget(ray, 6, 0, 1, 4);
  grid->addWidget(tess, 7, 0, 1, 4);
  grid->addWidget(mid, 8, 0, 1, 4);
  auto* save = AddControl(kSaveId, new QPushButton(QStringLiteral("&Save"), this));
  grid->addWidget(save, 9, 0, 1, 4);
  connect(go, &QPushButton::clicked, this, [this] { OnGo(); });
  connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  // The flag is stored before Changed runs, so that a handler reading the getters sees the new
  // state; the other two boxes work the same way.
  connect(ray, &QCheckBox::toggled, this, [this](bool on) {
    m_showRaySphere = on ? 1 : 0;
    Changed();
  });
  connect(tess, &QCheckBox::toggled, this, [this](bool on) {
    m_showTessellation = on ? 1 : 0;
    Changed();
  });
  connect(mid, &QCheckBox::toggled, this, [this](bool on) {
    m_showMidSurface = on ? 1 : 0;
    Changed();
  });
}

vdDebugToolDlg::~vdDebugToolDlg() = default;

vdDebugToolDlg* vdDebugToolDlg::Find(const void* owner) {
  auto it = Windows().find(owner);
  if (it == Windows().end()) return nullptr;
  // The window was deleted while its entry stayed in the map. The entry is dropped, and the caller
  // gets the same null as for an unknown owner.
  if (!it->second) {
    Windows().erase(it);
    return nullptr;
  }
  return it->second.data();
}

vdDebugToolDlg* vdDebugToolDlg::ShowFor(const void* owner, rwtklLibBody* body, QWidget* parent) {
  vdDebugToolDlg* dlg = Find(owner);
  if (!dlg) {
    try {
      dlg = new vdDebugToolDlg(parent);
    } catch (const std::exception&) {
      // The run goes on without the window.
      vdMessageBoxId(61558, vdMB_OK | vdMB_ICONERROR);
      return nullptr;
    }
    Windows()[owner] = dlg;
  }
  // A window found in the map also gets the body here: a pick in the same body survives a new run,
  // while one in another body is dropped.
  dlg->SetBody(body);
  dlg->showMinimized();
  return dlg;
}

void vdDebugToolDlg::HideFor(const void* owner) {
  // Hiding keeps the window, its pick and its map entry, so a later ShowFor brings the same one
  // back.
  if (vdDebugToolDlg* dlg = Find(owner)) dlg->hide();
}

void vdDebugToolDlg::DestroyFor(const void* owner) {
  if (vdDebugToolDlg* dlg = Find(owner)) delete dlg;
  Windows().erase(owner);
}

void vdDebugToolDlg::SetBody(rwtklLibBody* body) {
  // Worked out before m_picked is cleared and acted on last, so that the redraw handler finds the
  // new body, no facet and matching lists.
  const bool dropped = body != m_body && m_picked;
  if (body != m_body) m_picked = nullptr;
  m_body = body;
  FillLists();
  if (dropped) Changed();
}

void vdDebugToolDlg::Changed() {
  // Calling an empty std::function throws, and there is no handler until the owner installs one.
  if (m_redraw) m_redraw();
}

void vdDebugToolDlg::OnGo() {
  if (!m_body) return;
  bool okFace = false, okFacet = false;
  const int face = m_faceEdit->text().trimmed().toInt(&okFace);
  const int facet = m_facetEdit->text().trimmed().toInt(&okFacet);
  // Empty or non-numeric text, or a number too large for int, ends here with the former pick and
  // ids untouched.
  if (!okFace || !okFacet) return;
  m_faceId = face;
  m_facetId = facet;
  // A face index or facet id outside the body picks nothing.
  if (face < 0 || face >= m_body->GetFaceCount()) return;
  // The face is found by its position in the body, counted from 0, but the facet by its id, so the
  // two typed numbers are different kinds of value.
  rwtklLibFace* f = m_body->GetFace(face);
  rwtklLibFacet* picked = f ? f->GetFacetById(facet) : nullptr;
  if (!picked) return;
  m_picked = picked;
  FillLists();
  Changed();
}

void vdDebugToolDlg::OnClear() {
  const bool had = m_picked != nullptr;
  m_picked = nullptr;
  FillLists();
  if (had) Changed();
}

QStringList vdDebugToolDlg::TriangleLines() const {
  QStringList lines;
  if (!m_picked) return lines;
  rwtklLibFacet* f = m_picked;
  lines << QStringLiteral("Face Index: %1").arg(m_faceId);
  if (f->GetFace()) lines << QStringLiteral("Face ID: %1").arg(f->GetFace()->GetId());
  lines << QStringLiteral("Facet ID: %1").arg(f->GetId());
  rwtklLibVertex* const* v = f->GetVertices();
  for (int i = 0; i < 3; ++i) {
    double p[3] = {0, 0, 0};
    // A missing corner is listed as the origin, because p starts at zero.
    if (v[i]) v[i]->GetPosition(p);
    lines << QStringLiteral("Vertex %1: %2").arg(i + 1).arg(Point(p));
  }
  double n[3], c[3];
  f->GetNormal(n);
  f->GetCentroid(c);
  lines << QStringLiteral("Normal: ") + Point(n);
  lines << QStringLiteral("Centroid: ") + Point(c);
  lines << QStringLiteral("Area: ") + vdFormatFixed(f->GetArea(), 6);
  lines << QStringLiteral("Thickness: ") + vdFormatFixed(f->GetValue(), 6);
  lines << QStringLiteral("Display Value: ") + vdFormatFixed(f->GetDisplayValue(), 6);
  return lines;
}

QStringList vdDebugToolDlg::AlgorithmLines() const {
  QStringList lines;
  if (!m_picked) return lines;
  rwtklLibFacet* f = m_picked;
  if (const rwtklFacetRayRecord* r = f->GetRayRecord()) {
    // The sign of rayIndex tells how the same record fields are read. From 0 up they describe a
    // ray; below 0 they describe a sphere, with length as its diameter, start as the touch point
    // and end as the far point.
    if (r->rayIndex >= 0) {
      lines << QStringLiteral("Ray: %1").arg(r->rayIndex);
      lines << QStringLiteral("Ray Start: ") + Point(r->start);
      lines << QStringLiteral("Ray End: ") + Point(r->end);
      lines << QStringLiteral("Ray Length: ") + vdFormatFixed(r->length, 6);
      lines << QStringLiteral("Normal Angle: ") + vdFormatFixed(r->angle, 6);
    } else {
      lines << QStringLiteral("Sphere Diameter: ") + vdFormatFixed(r->length, 6);
      lines << QStringLiteral("Sphere Touch Point: ") + Point(r->start);
      lines << QStringLiteral("Sphere Far Point: ") + Point(r->end);
    }
  } else {
    lines << QStringLiteral("No ray record (switch \"detail\" on in the debug settings)");
  }
  if (rwtklLibFacet* hit = f->GetHitFacet()) {
    lines << QStringLiteral("Hit Facet ID: %1").arg(hit->GetId());
    if (hit->GetFace()) lines << QStringLiteral("Hit Face ID: %1").arg(hit->GetFace()->GetId());
  } else {
    lines << QStringLiteral("Hit Facet: none");
  }
  double origin[3];
  f->GetRayOrigin(origin);
  lines << QStringLiteral("Ray Origin: ") + Point(origin);
  lines << QStringLiteral("Concave: %1").arg(f->IsConcave());
  lines << QStringLiteral("On Face Border: %1").arg(f->IsOnFaceBorder() ? 1 : 0);
  if (rwtklLibFace* face = f->GetFace()) lines << QStringLiteral("Face Triangles: %1").arg(face->GetFacetCount());
  return lines;
}

void vdDebugToolDlg::FillLists() {
  // Without a pick both line functions return empty lists, so this also serves to empty the
  // window.
  m_triangleList->clear();
  m_algorithmList->clear();
  m_triangleList->addItems(TriangleLines());
  m_algorithmList->addItems(AlgorithmLines());
}

QString vdDebugToolDlg::BuildSaveText() const {
  QString text = QStringLiteral("Selected Triangle Details:\n--------------------------\n");
  // The lines are read from the widgets and not from the facet, so the saved text is what the
  // window shows. With nothing picked only the two headings are written.
  for (int i = 0; i < m_triangleList->count(); ++i) text += m_triangleList->item(i)->text() + u'\n';
  text += QStringLiteral("\n\nAlgorithm Related Details:\n--------------------------\n");
  for (int i = 0; i < m_algorithmList->count(); ++i) text += m_algorithmList->item(i)->text() + u'\n';
  return text;
}

void vdDebugToolDlg::OnSave() {
  vdFileDialogRequest request;
  request.open = false;
  request.initialFolder = QStringLiteral("TriangleData");  // the initial file name
  request.defaultExtension = QStringLiteral("txt");
  request.filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
  QString path;
  if (!vdRunPlatformFileDialog(request, &path) || path.isEmpty()) return;
  vdWriteTextFile(path, BuildSaveText());
}

void vdDebugToolDlg::reject() {
  // Escape destroys the window; its owner finds none next time and makes a new one. Hidden, it
  // draws nothing more: the owner's views are redrawn without its facet.
  hide();
  if (m_picked) Changed();
  // The deletion is deferred because the key event that led here may still be in progress on this
  // object. Once it has run, the QPointer in Windows is null and Find drops the entry.
  deleteLater();
}

// QDialog's own handler would call reject, which here destroys the window, so the close request is
// refused before it gets that far.
void vdDebugToolDlg::closeEvent(QCloseEvent* event) { event->ignore(); }
