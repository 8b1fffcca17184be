// vdDefaultSys: the adapter of models from an unknown or unnamed CAD system: plain navigation
// through the view's own mouse modes (see vdCadSysBase), the CATIA gradient background, no
// triad, no zoom to fit and empty variable names.
//
// Made and deleted by the factory. User-interface thread only.
#pragma once

#include "cad/vdCadSysBase.h"
#include "cad/vdDefaultUIParameters.h"

class vdDefaultSys : public vdCadSysBase {
 public:
  vdDefaultSys();
  ~vdDefaultSys() override;
  vdICadUIParameters* GetUIParameters() override { return &m_ui; }

 private:
  vdDefaultUIParameters m_ui;
};
