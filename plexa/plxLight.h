// The library's light (IPlexaLight): four colour/position records and an on switch.
//
// Plain data; the view loads it into a GL light when it renders. Defaults are OpenGL's for
// lights other than 0 except the diffuse, which is white, so a new light is visible. Null
// arguments are ignored. Not thread-safe.
#pragma once

#include "IPlexaLight.h"

class plxLight : public IPlexaLight {
 public:
  plxLight();
  void SwitchOn() override { m_on = true; }
  void SwitchOff() override { m_on = false; }
  bool IsOn() const override { return m_on; }
  void SetPosition(const float* xyzw) override { Set(xyzw, m_position); }
  void SetAmbient(const float* rgba) override { Set(rgba, m_ambient); }
  void SetDiffuse(const float* rgba) override { Set(rgba, m_diffuse); }
  void SetSpecular(const float* rgba) override { Set(rgba, m_specular); }
  void GetPosition(float* xyzw) const override { Get(m_position, xyzw); }
  void GetAmbient(float* rgba) const override { Get(m_ambient, rgba); }
  void GetDiffuse(float* rgba) const override { Get(m_diffuse, rgba); }
  void GetSpecular(float* rgba) const override { Get(m_specular, rgba); }

 private:
  static void Set(const float* in, float* field);
  static void Get(const float* field, float* out);

  bool m_on = true;
  float m_position[4] = {0, 0, 1, 0};
  float m_ambient[4] = {0, 0, 0, 1};
  float m_diffuse[4] = {1, 1, 1, 1};
  float m_specular[4] = {0, 0, 0, 1};
};
