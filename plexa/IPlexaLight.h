// A light that views share: colours and position as OpenGL takes them (four floats each).
//
// Created by IPlexaApi::CreateLight; the caller owns it. Views keep plain pointers: after
// deleting a light, remove it from the views that still render (deleting a view never touches
// its lights). The position is in eye space: w = 0 gives a directional light fixed to the
// viewer. Switched on at creation. Not thread-safe.
#pragma once

class IPlexaLight {
 public:
  virtual ~IPlexaLight() = default;
  virtual void SwitchOn() = 0;
  virtual void SwitchOff() = 0;
  virtual bool IsOn() const = 0;
  virtual void SetPosition(const float* xyzw) = 0;
  virtual void SetAmbient(const float* rgba) = 0;
  virtual void SetDiffuse(const float* rgba) = 0;
  virtual void SetSpecular(const float* rgba) = 0;
  virtual void GetPosition(float* xyzw) const = 0;
  virtual void GetAmbient(float* rgba) const = 0;
  virtual void GetDiffuse(float* rgba) const = 0;
  virtual void GetSpecular(float* rgba) const = 0;
};
