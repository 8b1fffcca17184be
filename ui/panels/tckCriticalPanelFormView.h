// tckCriticalPanelFormView: the critical-regions panel of the Thickness Checker (kind 0); its
// captions are strings 62000, 62001, 62004 and " sq." with the unit.
#pragma once

#include "panels/vdCriticalPanelFormView.h"

class tckCriticalPanelFormView : public vdCriticalPanelFormView {
  Q_OBJECT
 public:
  explicit tckCriticalPanelFormView(QWidget* parent = nullptr) : vdCriticalPanelFormView(0, parent) {}
};
