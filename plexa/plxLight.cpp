/*
 * Copies four floats between caller and field; a null caller pointer changes nothing.
 */
#include "plxLight.h"

plxLight::plxLight() = default;

void plxLight::Set(const float* in, float* field) {
  if (!in) return;
  for (int i = 0; i < 4; ++i) field[i] = in[i];
}

void plxLight::Get(const float* field, float* out) {
  if (!out) return;
  for (int i = 0; i < 4; ++i) out[i] = field[i];
}
