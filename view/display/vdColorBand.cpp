#include "display/vdColorBand.h"

bool vdColorBand::AcceptsIntervalCount(int) { return false; }
void vdColorBand::ComputeBandAreas(vdBandAreaRows&) {}
double vdColorBand::GetTotalArea() { return 0.0; }
