// gaCriticalPanelFormView: the critical-regions panel of the gap analysis (kind 3); its
// captions are strings 170, 171, 62004 and " sq." with the unit.
#pragma once

#include "panels/vdCriticalPanelFormView.h"

class gaCriticalPanelFormView : public vdCriticalPanelFormView {
  Q_OBJECT
 public:
  explicit gaCriticalPanelFormView(QWidget* parent = nullptr) : vdCriticalPanelFormView(3, parent) {}
  void GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                     QString* sizeUnit) override;
};
