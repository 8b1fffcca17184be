/*
 * Defines rwtklEntity's defaulted destructor out of line, in one translation unit.
 */
#include "rwtklEntity.h"

rwtklEntity::~rwtklEntity() = default;
