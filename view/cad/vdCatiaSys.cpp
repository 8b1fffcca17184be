/*
 * Passes false to the base, which then creates vdCatiaViewTransformations for the moves.
 */
#include "cad/vdCatiaSys.h"

vdCatiaSys::vdCatiaSys() : vdChordSysBase(false) {}
vdCatiaSys::~vdCatiaSys() = default;
