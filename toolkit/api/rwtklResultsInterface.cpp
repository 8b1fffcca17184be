// The exported-results handle functions over the file code of io/rwtklResultsFile.
#include "api/rwtklInterface.h"
#include "api/rwtklSession.h"
#include "io/rwtklResultsFile.h"

// A null handle, or one whose variable holds null, is not refused here: rwtklSessionOf turns both
// into a null session, which is passed on.
int rwtklWriteResults(rwtklHandle h, const char* path, rwtklImpExpData* record) {
  return rwtklWriteResultsFile(rwtklSessionOf(h), path, record);
}

int rwtklReadResults(rwtklHandle h, const char* path, rwtklImpExpData* record) {
  return rwtklReadResultsFile(rwtklSessionOf(h), path, record);
}

// Works with a null handle, so a caller can peek before creating any session.
int rwtklPeekResults(rwtklHandle /*h*/, const char* path, char* cadName, char* cadVersion) {
  return rwtklPeekResultsFile(path, cadName, cadVersion);
}
