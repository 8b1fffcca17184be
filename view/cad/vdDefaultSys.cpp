/*
 * Defaults both out of line; the navigation comes from vdCadSysBase.
 */
#include "cad/vdDefaultSys.h"

vdDefaultSys::vdDefaultSys() = default;
vdDefaultSys::~vdDefaultSys() = default;
