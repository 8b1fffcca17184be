// vdCatiaSys: the adapter of CATIA V5 models (CAD name "CATIA"): the CATIA look (colours,
// three-stop gradient background, corner triad), the button and key chords of vdChordSysBase,
// and the "ENV_TKL_CATIA", "ENV_TKL_HELP" and "ENV_TKL_TUTORIALS" variables.
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCatiaUIParameters.h"
#include "cad/vdChordSysBase.h"

class vdCatiaSys : public vdChordSysBase {
 public:
  vdCatiaSys();
  ~vdCatiaSys() override;

  vdICadUIParameters* GetUIParameters() override { return &m_ui; }
  QString GetCadName() override { return QStringLiteral("CATIA"); }
  QString GetInstallVariable() override { return QStringLiteral("ENV_TKL_CATIA"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_TKL_HELP"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_TKL_TUTORIALS"); }

 private:
  vdCatiaUIParameters m_ui;
};
