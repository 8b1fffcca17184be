// tckIComputationClient: what the thickness computation (tckComputation) asks of the side that
// runs it: the session, the chosen method and its options, and the steps that show the results.
//
// The Thickness Checker's document part implements it with its method dialog, its document's
// display mesh and the active view's CAD adapter; a batch run or a test implements it with
// plain values. The defaults answer from the program-wide settings (debug settings, preferences,
// display tolerance, model unit) and show nothing, so an implementation overrides only what it has.
//
// Ownership: not owned by the computation; must outlive it. User-interface thread only.
#pragma once

#include <QString>

#include "api/rwtklInterface.h"

class tckIComputationClient {
 public:
  virtual ~tckIComputationClient() = default;

  virtual rwtklHandle GetSession() = 0;
  // The toolkit operation of the chosen method: 0 one ray, 1 five rays, 2 inscribed sphere.
  virtual int GetMethod() = 0;
  // Sphere method: show the contact distance instead of the diameter.
  virtual bool IsContactDistance() = 0;
  // The ignore-edges threshold as a single-precision number; 0 when the option is off.
  virtual float GetIgnoreValue() = 0;

  // Import mode: the values read from an exchange file are on the facets already; nothing is
  // computed or reset.
  virtual bool IsImportMode();
  // Ray records for the ".tck" table ("detail" in the debug settings).
  virtual bool IsDetail();
  // The diagnostic tables' paths; an empty path writes no table. The defaults give the debug
  // table paths while the debug settings file exists.
  virtual QString GetFacetTablePath();
  virtual QString GetFaceTablePath();
  virtual QString GetModelUnitName();
  // The preference "AverageThicknessMethod" is "OldMethod": the average is the plain mean.
  virtual bool IsPlainAverage();
  // Half a unit of the last displayed decimal place.
  virtual double GetDisplayTolerance();

  // The display values are final: build the display mesh, and later show the result colours.
  virtual void BuildDisplayMesh() {}
  virtual void ShowResultColors() {}
  // After a successful computation: the view's mouse goes to probe mode.
  virtual void SetProbeModeDefault() {}
};
