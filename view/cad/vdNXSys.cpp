/*
 * Builds the NX adapter by passing true to vdChordSysBase, whose chords it uses.
 */
#include "cad/vdNXSys.h"

vdNXSys::vdNXSys() : vdChordSysBase(true) {}
vdNXSys::~vdNXSys() = default;
