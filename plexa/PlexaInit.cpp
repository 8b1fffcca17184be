/*
 * Hands out the shared plxApi instance after rejecting a null out-pointer.
 */
#include "PlexaInit.h"

#include "plxApi.h"

EnumPlexaError PlexaInit(IPlexaApi** api) {
  if (!api) return PLX_ERR_NULL_ARGUMENT;
  *api = plxApi::Instance();
  return PLX_OK;
}
