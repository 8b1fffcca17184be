// sec2dCriticalPanelFormView: the critical-regions panel of Section 2D (kind 1); its
// captions are strings 62002, 62003, 62005 and the unit.
#pragma once

#include "panels/vdCriticalPanelFormView.h"

class sec2dCriticalPanelFormView : public vdCriticalPanelFormView {
  Q_OBJECT
 public:
  explicit sec2dCriticalPanelFormView(QWidget* parent = nullptr) : vdCriticalPanelFormView(1, parent) {}
  void GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                     QString* sizeUnit) override;
};
