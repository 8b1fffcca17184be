#include "core/vdPtrArray.h"

// The three arrays are instantiated once here so that every user links the same code.
template class vdGrowableArray<void*>;
template class vdGrowableArray<int>;
template class vdGrowableArray<double>;
