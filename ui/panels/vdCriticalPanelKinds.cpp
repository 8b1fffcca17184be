// The kind texts of the section and gap critical-regions panels.
#include "panels/gaCriticalPanelFormView.h"
#include "panels/sec2dCriticalPanelFormView.h"
#include "panels/sec3dCriticalPanelFormView.h"
#include "vdDisplayPrecision.h"
#include "vdStrings.h"

// The size of a region is given here in the plain model unit, so its caption is 62005. The four
// pointers are written unchecked and must be valid.
void sec2dCriticalPanelFormView::GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                                               QString* sizeUnit) {
  *minCaption = vdLoadString(62002);
  *maxCaption = vdLoadString(62003);
  *sizeCaption = vdLoadString(62005);
  *sizeUnit = vdGetModelUnitName();
}

// The size is an area here: with a unit name of mm the unit text becomes " sq.mm", its leading
// space setting it off from a number.
void sec3dCriticalPanelFormView::GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                                               QString* sizeUnit) {
  *minCaption = vdLoadString(62002);
  *maxCaption = vdLoadString(62003);
  *sizeCaption = vdLoadString(62004);
  *sizeUnit = QStringLiteral(" sq.") + vdGetModelUnitName();
}

// The gap panel has limit captions of its own, 170 and 171, but shares caption 62004 and the
// square unit with sec3dCriticalPanelFormView.
void gaCriticalPanelFormView::GetLabelTexts(QString* minCaption, QString* maxCaption, QString* sizeCaption,
                                            QString* sizeUnit) {
  *minCaption = vdLoadString(170);
  *maxCaption = vdLoadString(171);
  *sizeCaption = vdLoadString(62004);
  *sizeUnit = QStringLiteral(" sq.") + vdGetModelUnitName();
}
