#include "document/vdExchangeFileCheck.h"

#include <QFile>

#include "common/vdUtils.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

namespace {

constexpr int kTextSize = 15;

QString FieldText(const QByteArray& field) {
  const int end = field.indexOf('\0');
  return QString::fromLatin1(end < 0 ? field : field.left(end));
}

}  // namespace

int vdCheckExchangeFileVersion(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kExchangeCorrupt;
  QByteArray version = file.read(kTextSize);
  const QByteArray marker = file.read(kTextSize);
  if (version.size() != kTextSize) return kExchangeCorrupt;
  if (FieldText(marker).trimmed().compare(QLatin1String("START VDX"), Qt::CaseInsensitive) != 0) {
    // The layout before the marker: eight bytes, then the version text.
    if (!file.seek(8)) return kExchangeCorrupt;
    version = file.read(kTextSize);
    if (version.size() != kTextSize) return kExchangeCorrupt;
  }
  // A text that is no number counts as 0, so it reads as too old.
  const double value = vdParseDouble(FieldText(version));
  const double current = 2.5;
  if (value < 2.0) return kExchangeTooOld;
  if (value > current) return kExchangeTooNew;
  if (value == 2.0) return kExchangeConvert;
  if (value > 2.0 && value <= current) return kExchangeOk;
  return kExchangeCorrupt;
}

bool vdReportExchangeFileCheck(int code, const QString& tempFolder) {
  unsigned id = 0;
  switch (code) {
    case kExchangeInputMissing: id = 108; break;
    case kExchangeNoSpace: id = 110; break;
    case kExchangeNotReadable: id = 109; break;
    case kExchangeTooOld: id = 107; break;
    case kExchangeTooNew: id = 111; break;
    case kExchangeCorrupt: id = 106; break;
    default: return true;
  }
  QString text = vdLoadString(id);
  // Paths here have no drive letter: the space message names the temporary folder instead.
  if (code == kExchangeNoSpace) text = text.arg(tempFolder);
  vdMessageBox(text, vdMB_OK | vdMB_ICONERROR);
  return false;
}
