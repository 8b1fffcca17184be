// tckDebugDrawing: what the Thickness Checker's debug window shows in the 3-D view for its picked
// facet, as plain geometry (the renderer draws it; tests read it without GL).
//
// - "Show Ray/Sphere": for the ray methods the ray from the facet's ray origin to its hit (the
//   recorded ray when the computation kept one, which for five rays is the accepted ray; else
//   along the facet's inward normal for the facet's value); for the sphere method the inscribed
//   sphere the probe shows (centre and radius as tckRenderer::SphereOf). Nothing for a facet
//   without a value (no opposite wall).
// - "Show Tessellation": every triangle of the picked facet's face, corners in facet order.
// - "Show Mid-Surface": every triangle of that face that has a value, moved inwards by half its
//   value along its inward normal: the surface midway through the wall behind the face.
//
// Values in model units. Plain data; built on the user-interface thread from the session's facets.
#pragma once

#include <array>
#include <vector>

class rwtklLibFacet;

class tckDebugDrawing {
 public:
  using Point = std::array<double, 3>;
  using Triangle = std::array<Point, 3>;

  struct Switches {
    bool raySphere = false;
    bool tessellation = false;
    bool midSurface = false;
  };

  // The drawing for the facet (null: nothing) under the toolkit method (0 one ray, 1 five rays,
  // 2 sphere) with the model's sag (the sphere's radius on a cylinder's axis).
  static tckDebugDrawing Build(const rwtklLibFacet* facet, int method, double sag, const Switches& switches);

  // The colours the view draws them in (red, green, blue), used by no other drawing of the view.
  static constexpr unsigned char kRaySphereColour[3] = {255, 0, 255};
  static constexpr unsigned char kTessellationColour[3] = {0, 255, 255};
  static constexpr unsigned char kMidSurfaceColour[3] = {255, 128, 0};

  bool IsEmpty() const { return !hasRay && !hasSphere && faceTriangles.empty() && midSurface.empty(); }

  bool hasRay = false;
  Point rayStart{};
  Point rayEnd{};
  bool hasSphere = false;
  Point sphereCentre{};
  double sphereRadius = 0.0;
  std::vector<Triangle> faceTriangles;
  std::vector<Triangle> midSurface;
};
