// The Section 2D colour-band panel (kind 1) of a document part, for the renderer's tests.
#pragma once

class pmMetaDoc;
class vdIPanelDlgColorBand;

vdIPanelDlgColorBand* Sec2DTestCreateBand(pmMetaDoc* doc);
void Sec2DTestDeleteBand(vdIPanelDlgColorBand*& band);
