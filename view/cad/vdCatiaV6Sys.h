// vdCatiaV6Sys: the adapter of CATIA V6 models (CAD name "CATIA V6"): the CATIA adapter with the
// V6 integration's variables "ENV_TKL_CATIAV6", "ENV_TKL_HELPV6" and "ENV_TKL_TUTORIALSV6".
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCatiaSys.h"

class vdCatiaV6Sys : public vdCatiaSys {
 public:
  vdCatiaV6Sys();
  ~vdCatiaV6Sys() override;

  QString GetCadName() override { return QStringLiteral("CATIA V6"); }
  QString GetInstallVariable() override { return QStringLiteral("ENV_TKL_CATIAV6"); }
  QString GetHelpVariable() override { return QStringLiteral("ENV_TKL_HELPV6"); }
  QString GetTutorialVariable() override { return QStringLiteral("ENV_TKL_TUTORIALSV6"); }
};
