#include "dialogs/vdSettingsErrMsgDlg.h"

#include "common/vdUtils.h"
#include "common/vdXmlError.h"
#include "frames/vdMainWindowLookup.h"
#include "settings/vdOptionsSheet.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

vdSettingsErrMsgDlg::vdSettingsErrMsgDlg(vdOptionsSheet& sheet, QWidget* parent)
    : vdDialog(kTemplateId, parent), m_sheet(sheet), m_message(vdLoadString(182)) {
  SetUseInterfaceColors(false);
  setWindowTitle(QStringLiteral("Access Failure"));
  setFixedSize(Dlu(0, 0, 294, 87).size());
  auto* text = AddControl(kTextId, new QLabel(m_message, this));
  text->setWordWrap(true);
  text->setGeometry(Dlu(12, 12, 270, 36));
  auto* cont = AddControl(kContinueId, new QPushButton(QStringLiteral("Continue"), this));
  cont->setGeometry(Dlu(40, 62, 60, 14));
  auto* load = AddControl(kLoadId, new QPushButton(QStringLiteral("Load"), this));
  load->setGeometry(Dlu(117, 62, 60, 14));
  auto* cancel = AddControl(kCancelId, new QPushButton(QStringLiteral("Cancel"), this));
  cancel->setGeometry(Dlu(194, 62, 60, 14));
  for (QPushButton* b : {cont, load, cancel}) b->setAutoDefault(false);
  cont->setDefault(true);
  connect(cont, &QPushButton::clicked, this, &vdSettingsErrMsgDlg::OnContinue);
  connect(load, &QPushButton::clicked, this, &vdSettingsErrMsgDlg::OnLoad);
  connect(cancel, &QPushButton::clicked, this, &vdSettingsErrMsgDlg::OnCancel);
}

void vdSettingsErrMsgDlg::OnContinue() {
  const QString path = vdGetDefaultSettingsPath(vdOptionsSheet::kSettingsFolder);
  try {
    if (!QFileInfo::exists(path)) {
      vdCreateSettingsFolders(vdOptionsSheet::kSettingsFolder);
      m_sheet.SaveSettings(path);
    }
  } catch (const vdXmlError&) {
    // The file could not be written: the defaults stay in memory and the path is still taken,
    // so the road goes on (its load reports the missing file).
    vdMessageBoxId(160, vdMB_OK | vdMB_ICONERROR);
  }
  m_sheet.StoreSettingsPath(path);
  done(1);
}

void vdSettingsErrMsgDlg::OnLoad() {
  QString path;
  if (!vdShowFileDialog(true, 0, &path, QString::fromLatin1(kFileExtension), QString())) return;
  if (!vdOptionsSheet::IsSettingsFile(path)) {
    vdMessageBoxId(181, vdMB_OK | vdMB_ICONWARNING);
    return;
  }
  try {
    m_sheet.LoadSettings(path);
  } catch (const vdXmlError&) {
    vdMessageBoxId(160, vdMB_OK | vdMB_ICONERROR);
  }
  m_sheet.StoreSettingsPath(path);
  done(1);
}

void vdSettingsErrMsgDlg::OnCancel() {
  if (m_closeRequest)
    m_closeRequest(*this);
  else
    RequestMainWindowClose();
}

void vdSettingsErrMsgDlg::RequestMainWindowClose() {
  QWidget* main = vdFindMainWindow();
  if (!main) {
    done(2);  // no main window to ask: giving up ends the start-up at once
    return;
  }
  // The main window's close asks for confirmation; the dialog ends only once the main window has
  // actually gone (destroyed or closed), and stays as it was after "No".
  QPointer<vdSettingsErrMsgDlg> self = this;
  QPointer<QWidget> target = main;
  connect(main, &QObject::destroyed, this, [self] {
    if (self) self->done(2);
  });
  QMetaObject::invokeMethod(
      main,
      [self, target] {
        if (!target) return;
        const bool closed = target->close();
        if (self && (closed || !target->isVisible())) self->done(2);
      },
      Qt::QueuedConnection);
}

void vdSettingsErrMsgDlg::reject() { OnCancel(); }

void vdSettingsErrMsgDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnCancel();
}
