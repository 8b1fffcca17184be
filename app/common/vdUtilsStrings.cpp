// Texts of the shared utilities: extensions, version texts, the user name.
#include "common/vdUtils.h"
#include "vdSeams.h"
#include "vdStrings.h"

QString vdGetExtension(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot < 0 ? QString() : path.mid(dot + 1);
}

QString vdGetVersionText() { return vdLoadString(61594) + QString::fromLatin1(vdVersionFull); }

QString vdGetBarStateKey() {
  return QStringLiteral("VandrelControlBarState-") + QString::fromLatin1(vdVersionNumber);
}

QString vdGetUserName() {
  // The framework's buffer held 1,024 bytes; a longer name is cut there as it was.
  QString name = vdGetLoginName();
  while (name.toUtf8().size() > 1023) name.chop(1);
  return name;
}
