#include "mesh/rwtkl3DEdge.h"

rwtkl3DEdge::~rwtkl3DEdge() = default;
