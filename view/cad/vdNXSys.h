// vdNXSys: the adapter of NX models (CAD name "NX"): the NX look (the CATIA colours and
// gradient), the held-events set of its chords, and the "ENV_VD_NX" / "ENV_VD_HELP_NX" variables
// (the help variable also for the tutorials). Navigation is the plain navigation of
// vdCadSysBase.
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCadSysBase.h"
#include "cad/vdNXUIParameters.h"
#include "vdEvents.h"

class vdNXSys : public vdCadSysBase {
 public:
  vdNXSys();
  ~vdNXSys() override;

  void ClearEvents() override { m_events.Clear(); }
  vdICadUIParameters* GetUIParameters() override { return &m_ui; }
  QString GetCadName() override { return QStringLiteral("NX"); }
  QString GetInstallVariable() override { return QStringLiteral("ENV_VD_NX"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_VD_HELP_NX"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_VD_HELP_NX"); }
  const vdEvents& GetEvents() const { return m_events; }

 private:
  vdEvents m_events;
  vdNXUIParameters m_ui;
};
