/*
 * Turns two slider positions into opacities from 0 to 1 and hands both to a sink whenever either
 * slider moves. The default sink sets them on the document's active view and redraws it. The sink
 * is one static shared by all panels, so replacing it affects panels that already exist. Setting
 * the starting positions is kept silent, and the tips are refreshed from the sliders as events
 * arrive.
 */
#include "panels/vdPanelDlgGaTransparency.h"

#include <QLabel>
#include <QSlider>

#include "controls/vdToolTipCtrl.h"
#include "framework/pmMetaDoc.h"
#include "framework/pmMetaView.h"

namespace {
void ViewSink(pmMetaDoc* document, double reference, double compare) {
  pmMetaView* part = document ? document->GetActiveView() : nullptr;
  if (!part) return;
  part->SetSurfaceOpacity(static_cast<float>(reference), static_cast<float>(compare));
  part->Redraw();
}

// Made on first use and returned by reference, so that SetSink can replace it in place.
vdPanelDlgGaTransparency::Sink& CurrentSink() {
  static vdPanelDlgGaTransparency::Sink sink = ViewSink;
  return sink;
}
}  // namespace

// An empty sink brings back ViewSink, so passing the returned sink back in restores the earlier
// state.
vdPanelDlgGaTransparency::Sink vdPanelDlgGaTransparency::SetSink(Sink sink) {
  Sink old = CurrentSink();
  CurrentSink() = sink ? std::move(sink) : Sink(ViewSink);
  return old;
}

vdPanelDlgGaTransparency::vdPanelDlgGaTransparency(pmMetaDoc* document, QWidget* parent)
    : vdPanelDialog(kTemplateId, document, parent) {
  resize(205, 100);
  (new QLabel(QStringLiteral("Reference Surface :"), this))->setGeometry(10, 4, 185, 18);
  m_reference = AddControl(kReferenceSliderId, new QSlider(Qt::Horizontal, this));
  m_reference->setGeometry(10, 22, 185, 24);
  (new QLabel(QStringLiteral("Compare Surface :"), this))->setGeometry(10, 50, 185, 18);
  m_compare = AddControl(kCompareSliderId, new QSlider(Qt::Horizontal, this));
  m_compare->setGeometry(10, 68, 185, 24);
  for (QSlider* s : {m_reference, m_compare}) {
    s->setTickPosition(QSlider::TicksBelow);
    s->setRange(0, kRange);
    connect(s, &QSlider::valueChanged, this, [this] { Apply(); });
  }
  // The sliders are already connected to Apply, so without the blockers setting the start values
  // 18 and 14 would push opacities to the view from the constructor.
  const QSignalBlocker a(m_reference), b(m_compare);
  m_reference->setValue(static_cast<int>(kRange * 0.9) % kRange);
  m_compare->setValue(static_cast<int>(kRange * 0.7) % kRange);
}

vdPanelDlgGaTransparency::~vdPanelDlgGaTransparency() = default;

bool vdPanelDlgGaTransparency::OnInitDialog() {
  vdPanelDialog::OnInitDialog();
  {
    const QSignalBlocker a(m_reference), b(m_compare);
    for (QSlider* s : {m_reference, m_compare}) s->setRange(0, kRange);
    m_reference->setValue(static_cast<int>(kRange * 0.9) % kRange);
    m_compare->setValue(static_cast<int>(kRange * 0.7) % kRange);
  }
  if (m_doc) m_doc->UpdateViews();
  // Created after the positions are set, since the tip texts are read from the sliders.
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kReferenceSliderId, GetTipText(kReferenceSliderId), true);
  m_toolTips->AddTool(kCompareSliderId, GetTipText(kCompareSliderId), true);
  return true;
}

QString vdPanelDlgGaTransparency::GetTipText(int sliderId) const {
  const QSlider* s = sliderId == kCompareSliderId ? m_compare : m_reference;
  // The 5 is 100 / kRange and must change with it: position 18 gives "90%".
  return QString::asprintf("%d%%", s->value() * 5);
}

bool vdPanelDlgGaTransparency::event(QEvent* e) {
  // Events arrive before OnInitDialog has made the tips, hence the test.
  if (m_toolTips) {
    m_toolTips->UpdateTipText(e, kReferenceSliderId, GetTipText(kReferenceSliderId));
    m_toolTips->UpdateTipText(e, kCompareSliderId, GetTipText(kCompareSliderId));
  }
  return vdPanelDialog::event(e);
}

void vdPanelDlgGaTransparency::AddToPanel(const QString& caption, int bitmapId, int templateId) {
  AddToStack(caption, bitmapId, templateId);
}

void vdPanelDlgGaTransparency::ShowPanel(bool expand) { ExpandInStack(expand); }

double vdPanelDlgGaTransparency::GetReferenceOpacity() {
  return static_cast<double>(m_reference->value()) / kRange;
}

double vdPanelDlgGaTransparency::GetCompareOpacity() { return static_cast<double>(m_compare->value()) / kRange; }

void vdPanelDlgGaTransparency::Apply() {
  if (CurrentSink()) CurrentSink()(m_doc, GetReferenceOpacity(), GetCompareOpacity());
}
