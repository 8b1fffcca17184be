/*
 * Gives the base class's defaulted destructor its one out-of-line definition.
 */
#include "vdCadUIParametersBase.h"

vdCadUIParametersBase::~vdCadUIParametersBase() = default;
