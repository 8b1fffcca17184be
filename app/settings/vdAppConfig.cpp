/*
 * Keeps one process-wide access code and compares the environment with it.
 */
#include "settings/vdAppConfig.h"

#include <QByteArray>
#include <QtGlobal>

#ifndef VD_QA_ACCESS_CODE
#define VD_QA_ACCESS_CODE ""
#endif

namespace {
QString& Code() {
  // Built from the macro on first use, so it is ready even for a caller running during static
  // initialisation.
  static QString code = QString::fromUtf8(VD_QA_ACCESS_CODE);
  return code;
}
}  // namespace

QString vdGetQAAccessCode() { return Code(); }

QString vdSetQAAccessCode(const QString& code) {
  QString old = Code();
  Code() = code;
  return old;
}

bool vdIsQATestingMode() {
  const QString code = Code();
  if (code.isEmpty() || !qEnvironmentVariableIsSet("QA_TESTING")) return false;
  return qEnvironmentVariable("QA_TESTING") == code;
}
