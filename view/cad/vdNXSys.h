// vdNXSys: the adapter of NX models (CAD name "NX"): the NX look (the CATIA colours and
// gradient, corner triad), the button and key chords of vdChordSysBase, and the "ENV_VD_NX" /
// "ENV_VD_HELP_NX" variables (the help variable also for the tutorials).
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdChordSysBase.h"
#include "cad/vdNXUIParameters.h"

class vdNXSys : public vdChordSysBase {
 public:
  vdNXSys();
  ~vdNXSys() override;

  vdICadUIParameters* GetUIParameters() override { return &m_ui; }
  QString GetCadName() override { return QStringLiteral("NX"); }
  QString GetInstallVariable() override { return QStringLiteral("ENV_VD_NX"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_VD_HELP_NX"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_VD_HELP_NX"); }

 private:
  vdNXUIParameters m_ui;
};
