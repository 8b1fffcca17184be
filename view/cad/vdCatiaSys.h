// vdCatiaSys: the adapter of CATIA V5 models (CAD name "CATIA"): the CATIA look (colours,
// three-stop gradient background), the held-events set of its chords, and the "ENV_TKL_CATIA",
// "ENV_TKL_HELP" and "ENV_TKL_TUTORIALS" variables. Navigation is the plain navigation of
// vdCadSysBase.
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCadSysBase.h"
#include "cad/vdCatiaUIParameters.h"
#include "vdEvents.h"

class vdCatiaSys : public vdCadSysBase {
 public:
  vdCatiaSys();
  ~vdCatiaSys() override;

  void ClearEvents() override { m_events.Clear(); }
  vdICadUIParameters* GetUIParameters() override { return &m_ui; }
  QString GetCadName() override { return QStringLiteral("CATIA"); }
  QString GetInstallVariable() override { return QStringLiteral("ENV_TKL_CATIA"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_TKL_HELP"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_TKL_TUTORIALS"); }
  const vdEvents& GetEvents() const { return m_events; }

 protected:
  vdEvents m_events;

 private:
  vdCatiaUIParameters m_ui;
};
