/*
 * Defines the destructor, the class's one virtual not written inline.
 */
#include "cad/vdCadUIParametersBase.h"

vdCadUIParametersBase::~vdCadUIParametersBase() = default;
