/*
 * Shows which calculation method is in force and lets the user ask for another. The label keeps no
 * state of its own: UpdateMethodText reads the choice from the document's method dialog, and both
 * ways of changing the method call it after the document's ChangeMethod has returned.
 */
#include "panels/vdPanelDlgCalculateMethod.h"

#include <QLabel>
#include <QPushButton>

#include "controls/vdToolTipCtrl.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "framework/pmMetaDoc.h"
#include "vdStrings.h"

vdPanelDlgCalculateMethod::vdPanelDlgCalculateMethod(pmMetaDoc* document, QWidget* parent)
    : vdPanelDialog(kTemplateId, document, parent) {
  resize(205, 60);
  m_method = AddControl(kMethodLabelId, new QLabel(this));
  m_method->setGeometry(5, 6, 195, 20);
  m_method->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  m_change = AddControl(kChangeId, new QPushButton(QStringLiteral("C&hange"), this));
  // Otherwise Enter pressed elsewhere in the dialog could trigger this button.
  m_change->setAutoDefault(false);
  m_change->setGeometry(65, 30, 75, 24);
  connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
}

// Defined here because the header only forward-declares vdToolTipCtrl, and the unique_ptr needs
// the full type to delete it.
vdPanelDlgCalculateMethod::~vdPanelDlgCalculateMethod() = default;

bool vdPanelDlgCalculateMethod::OnInitDialog() {
  vdPanelDialog::OnInitDialog();
  m_toolTips = std::make_unique<vdToolTipCtrl>(this);
  m_toolTips->AddTool(kChangeId, vdLoadString(61584));
  return true;
}

bool vdPanelDlgCalculateMethod::event(QEvent* e) {
  // Events can arrive before OnInitDialog has created the tool tips.
  if (m_toolTips) m_toolTips->RelayEvent(e);
  return vdPanelDialog::event(e);
}

void vdPanelDlgCalculateMethod::AddToPanel(const QString& caption, int bitmapId, int templateId) {
  AddToStack(caption, bitmapId, templateId);
}

void vdPanelDlgCalculateMethod::ShowPanel(bool expand) { ExpandInStack(expand); }

QString vdPanelDlgCalculateMethod::MethodText(int choice, bool contactDistance) {
  switch (choice) {
    case vdSelectMethodDlg::kRay:
      return vdLoadString(61496);
    case vdSelectMethodDlg::kSphere:
      // Only the sphere method has two names: 155 for contact distance, 156 otherwise.
      return vdLoadString(contactDistance ? 155 : 156);
    case vdSelectMethodDlg::kMultiRay:
      return vdLoadString(61498);
    default:
      return QString();
  }
}

QString vdPanelDlgCalculateMethod::GetMethodText() const { return m_method->text(); }

void vdPanelDlgCalculateMethod::UpdateMethodText() {
  vdSelectMethodDlg* dlg = m_doc ? m_doc->GetMethodDlg() : nullptr;
  // Without a document or a method dialog the label is emptied rather than left with an old name.
  m_method->setText(dlg ? MethodText(dlg->GetMethodChoice(), dlg->IsContactDistance()) : QString());
}

void vdPanelDlgCalculateMethod::ChangeMethod(intptr_t) {
  // The same key opens the method dialog and closes it again.
  vdSelectMethodDlg* dlg = m_doc ? m_doc->GetMethodDlg() : nullptr;
  if (dlg && dlg->isVisible()) {
    dlg->done(2);
    return;
  }
  if (m_doc) m_doc->ChangeMethod();
  UpdateMethodText();
}

// Unlike ChangeMethod, the button does not look for an open method dialog first.
void vdPanelDlgCalculateMethod::OnChange() {
  if (m_doc) m_doc->ChangeMethod();
  UpdateMethodText();
}
