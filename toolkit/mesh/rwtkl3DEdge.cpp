#include "mesh/rwtkl3DEdge.h"

#include <type_traits>

// The body's edge blocks free their edges without running a destructor.
static_assert(std::is_trivially_destructible_v<rwtkl3DEdge>);
