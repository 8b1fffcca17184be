/*
 * Defaults both; construction runs through vdCatiaSys, so its moves apply here.
 */
#include "cad/vdCatiaV6Sys.h"

vdCatiaV6Sys::vdCatiaV6Sys() = default;
vdCatiaV6Sys::~vdCatiaV6Sys() = default;
