#include "cad/vdCatiaSys.h"

vdCatiaSys::vdCatiaSys() = default;
vdCatiaSys::~vdCatiaSys() = default;
