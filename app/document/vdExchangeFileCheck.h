// The version check of exchange files (.vdx, .vdr) before an import, and its messages.
//
// vdCheckExchangeFileVersion reads the 15-byte version text (at the start of the current layout,
// behind 8 bytes in the layout before "START VDX") and answers a code: 0 a version above 2.0 and
// at most 2.5, 4 below 2.0 (also a text that is no number), 5 above 2.5, 6 exactly 2.0 (to be
// converted first), 7 a file that cannot be read. The conversion's codes (1 input missing, 2 not
// enough free space, 3 not readable, 7 a file did not open) share the table, so
// vdReportExchangeFileCheck shows the message for either and answers whether the import goes on.
//
// Free functions, no widgets (the message goes through the message seam). Reentrant.
#pragma once

#include <QString>

enum vdExchangeCheck {
  kExchangeOk = 0,
  kExchangeInputMissing = 1,
  kExchangeNoSpace = 2,
  kExchangeNotReadable = 3,
  kExchangeTooOld = 4,
  kExchangeTooNew = 5,
  kExchangeConvert = 6,
  kExchangeCorrupt = 7,
};

int vdCheckExchangeFileVersion(const QString& path);
// Shows the code's message; false for the codes that end the import (1, 2, 3, 4, 5, 7).
// tempFolder names the folder whose drive a lack of space is reported for.
bool vdReportExchangeFileCheck(int code, const QString& tempFolder = QString());
