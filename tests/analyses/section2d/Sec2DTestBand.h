// The Section 2D colour-band panel (kind 1) of a document part, for the renderer's tests.
#pragma once

class pmMetaDoc;
class vdIPanelDlgColorBand;

vdIPanelDlgColorBand* Sec2DTestCreateBand(pmMetaDoc* doc);
void Sec2DTestDeleteBand(vdIPanelDlgColorBand*& band);
// Switches the panel to the continuous display as its radio button does (the confirmation is
// answered by the modal runner); true when the panel then draws continuous.
bool Sec2DTestMakeContinuous(vdIPanelDlgColorBand* band);
