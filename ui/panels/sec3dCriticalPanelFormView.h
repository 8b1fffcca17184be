// sec3dCriticalPanelFormView: the critical-regions panel of Section Thickness (kind 2); its
// captions are strings 62002, 62003, 62004 and " sq." with the unit.
#pragma once

#include "panels/vdCriticalPanelFormView.h"

class sec3dCriticalPanelFormView : public vdCriticalPanelFormView {
  Q_OBJECT
 public:
  explicit sec3dCriticalPanelFormView(QWidget* parent = nullptr) : vdCriticalPanelFormView(2, parent) {}
  void GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                     QString* sizeUnit) override;
};
