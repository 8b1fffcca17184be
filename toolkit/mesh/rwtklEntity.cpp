/*
 * Defines the root's virtual destructor out of line, once for all.
 */
#include "mesh/rwtklEntity.h"

rwtklEntity::~rwtklEntity() = default;
