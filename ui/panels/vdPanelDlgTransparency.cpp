/*
 * Turns the slider position into a factor from 0 to 1 and hands it to a sink, on each value change
 * and once on reset. The sink is a single function shared by all panels of this class, so
 * replacing it redirects them all.
 */
#include "panels/vdPanelDlgTransparency.h"

#include <QLabel>
#include <QSlider>

#include "CTarvixView.h"
#include "controls/vdToolTipCtrl.h"
#include "document/CTarvixDoc.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaView.h"
#include "shell/CTarvixApp.h"

namespace {
// Each target is looked up separately, so a missing one does not stop the others. The document
// passed in only leads to its view part; the model document and the 3-D view come from the
// application.
void ApplicationSink(pmMetaDoc* document, float t) {
  CTarvixApp* app = vdGetApp();
  CTarvixDoc* doc = app ? app->GetActiveDoc() : nullptr;
  if (doc) {
    doc->SetModelTransparency(t);
    doc->ResetDisplayLists();
  }
  if (pmMetaView* part = document ? document->GetActiveView() : nullptr) part->SetTransparency(t);
  if (CTarvixView* view = app ? app->GetActive3DView() : nullptr) {
    view->SetModelTransparency(t);
    view->repaint();
  }
}

vdPanelDlgTransparency::Sink& CurrentSink() {
  static vdPanelDlgTransparency::Sink sink = ApplicationSink;
  return sink;
}
}  // namespace

// An empty function brings the application's sink back. The previous sink is copied first, so a
// caller can restore it later.
vdPanelDlgTransparency::Sink vdPanelDlgTransparency::SetSink(Sink sink) {
  Sink old = CurrentSink();
  CurrentSink() = sink ? std::move(sink) : Sink(ApplicationSink);
  return old;
}

vdPanelDlgTransparency::vdPanelDlgTransparency(pmMetaDoc* document, QWidget* parent)
    : vdPanelDialog(kTemplateId, document, parent) {
  resize(205, 60);
  m_slider = AddControl(kSliderId, new QSlider(Qt::Horizontal, this));
  m_slider->setGeometry(10, 8, 185, 24);
  m_slider->setTickPosition(QSlider::TicksBelow);
  (new QLabel(QStringLiteral("Transparent"), this))->setGeometry(10, 34, 90, 18);
  auto* opaque = new QLabel(QStringLiteral("Opaque"), this);
  opaque->setGeometry(105, 34, 90, 18);
  opaque->setAlignment(Qt::AlignRight);
  connect(m_slider, &QSlider::valueChanged, this, [this] { ApplyTransparency(); });
}

vdPanelDlgTransparency::~vdPanelDlgTransparency() = default;

bool vdPanelDlgTransparency::OnInitDialog() {
  vdPanelDialog::OnInitDialog();
  // The reset comes first because the tip text below is built from the slider's value, which is
  // then 100.
  ResetTransparency();
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kSliderId, QString::asprintf("%3d", m_slider->value()), true);
  return true;
}

QString vdPanelDlgTransparency::GetTipText() const { return QString::asprintf("%d%%", m_slider->value()); }

bool vdPanelDlgTransparency::event(QEvent* e) {
  if (m_toolTips) m_toolTips->UpdateTipText(e, kSliderId, GetTipText());
  return vdPanelDialog::event(e);
}

void vdPanelDlgTransparency::AddToPanel(const QString& caption, int bitmapId, int templateId) {
  AddToStack(caption, bitmapId, templateId);
}

void vdPanelDlgTransparency::ShowPanel(bool expand) { ExpandInStack(expand); }

// With the signals blocked, the changes below do not each reach the sink; the one explicit call
// does, even if the slider already stood at 100. The range has to precede the value, since a
// QSlider's default maximum of 99 would cut 100 down.
void vdPanelDlgTransparency::ResetTransparency() {
  const QSignalBlocker quiet(m_slider);
  m_slider->setRange(0, 100);
  m_slider->setTickInterval(100);
  m_slider->setValue(100);
  ApplyTransparency();
}

// A position of 35 gives 0.35, and 100 gives 1.
void vdPanelDlgTransparency::ApplyTransparency() {
  const float t = static_cast<float>(m_slider->value()) / 100.0f;
  if (CurrentSink()) CurrentSink()(m_doc, t);
}
