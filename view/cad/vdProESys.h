// vdProESys: the adapter of Pro/ENGINEER and Creo Parametric models (CAD names "PROE" and
// "CREO"): the Creo look (colours, two-stop grey background, triad at the rotation centre), Ctrl+D
// resets the view, and the "ENV_VD_PROE" / "ENV_VD_HELP_PROE" variables. Navigation is the
// plain navigation of vdCadSysBase.
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCadSysBase.h"
#include "cad/vdProEUIParameters.h"

class vdProESys : public vdCadSysBase {
 public:
  explicit vdProESys(const QString& cadName);
  ~vdProESys() override;

  bool UsesCtrlDReset() override { return true; }
  void DrawBackground() override { vdCadOverlay::DrawProEBackground(); }
  void DrawTriad() override { m_overlay.DrawCentreTriad(); }
  vdICadUIParameters* GetUIParameters() override { return &m_ui; }
  QString GetCadName() override { return m_cadName; }
  QString GetInstallVariable() override { return QStringLiteral("ENV_VD_PROE"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_VD_HELP_PROE"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_VD_HELP_PROE"); }

 private:
  vdProEUIParameters m_ui;
  QString m_cadName;
};
