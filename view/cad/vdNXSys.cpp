#include "cad/vdNXSys.h"

vdNXSys::vdNXSys() = default;
vdNXSys::~vdNXSys() = default;
