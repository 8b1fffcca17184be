/*
 * Answers the client's default questions from the program-wide settings, read afresh on each call
 * with nothing stored here. A missing application object or options sheet counts as the option
 * being off, so import mode and plain averaging are then false.
 */
#include "thickness/tckIComputationClient.h"

#include "common/vdDebugLog.h"
#include "settings/vdOptionsSheet.h"
#include "shell/CTarvixApp.h"
#include "vdDisplayPrecision.h"

bool tckIComputationClient::IsImportMode() {
  CTarvixApp* app = vdGetApp();
  return app && app->GetImportMode();
}

bool tckIComputationClient::IsDetail() { return vdDebugIsDetail(); }

// The check runs on each call, so switching debugging off also stops the table.
QString tckIComputationClient::GetFacetTablePath() {
  return vdDebugIsEnabled() ? vdDebugTckPath() : QString();
}

QString tckIComputationClient::GetFaceTablePath() {
  return vdDebugIsEnabled() ? vdDebugTckfPath() : QString();
}

QString tckIComputationClient::GetModelUnitName() { return vdGetModelUnitName(); }

bool tckIComputationClient::IsPlainAverage() {
  CTarvixApp* app = vdGetApp();
  vdOptionsSheet* sheet = app ? app->GetOptionsSheet() : nullptr;
  return sheet && sheet->m_preferencesPage.GetAverageThicknessMethod() == 1;
}

double tckIComputationClient::GetDisplayTolerance() { return vdGetDisplayTolerance(); }
