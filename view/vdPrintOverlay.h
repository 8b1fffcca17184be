// vdPrintOverlay: the legend and model-name overlays drawn over a printed picture of the 3-D
// view, and the placement of that picture on the printer's page.
//
// Building an overlay is pure: BuildLegend and BuildModelName turn their inputs into a plan of
// horizontal band lines and bitmap-font texts in overlay coordinates (a 20-unit high orthographic
// frame centred on the window, see Projection). Draw puts a plan on the current GL context; its
// text uses the bitmap fonts of the GLUT library, initialised once and lazily, and only when an
// X display exists (without one the texts are left out, the lines are still drawn).
// Units: overlay units for positions, 0-1 for colour channels, pixels for the page placement.
// No ownership; user-interface thread only; Draw needs a current GL context.
#pragma once

#include <QString>

#include <array>
#include <vector>

// What the legend shows: read from the active analysis and its colour-band panel.
struct vdLegendData {
  bool hasResults = false;
  double minLimit = 0.0;
  double maxLimit = 0.0;
  bool showOutOfRange = false;
  float endColors[2][3] = {{0, 0, 0}, {0, 0, 0}};  // 0-1 per channel
  bool discrete = false;
  int intervalCount = 0;
  std::vector<std::array<float, 3>> intervalColors;  // one per interval, 0-1 per channel
  std::vector<double> intervalUpper;                 // upper limit of each interval
  std::vector<double> intervalValues;                // the area (or count) of each interval
  double total = 0.0;
  QString toolName;
  QString unitName;
};

struct vdOverlayLine {
  float y = 0.0f;
  float rgb[3] = {0, 0, 0};
};

struct vdOverlayText {
  enum Font { kHelvetica18, kFixed9x15 };
  float x = 0.0f;
  float y = 0.0f;
  Font font = kFixed9x15;
  QString text;
};

struct vdOverlayPlan {
  std::vector<vdOverlayLine> lines;  // from x = kLineLeft to kLineRight at z = kLineZ
  std::vector<vdOverlayText> texts;  // black
  bool Empty() const { return lines.empty() && texts.empty(); }
};

// Where the picture goes on the page, in page pixels.
struct vdPagePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class vdPrintOverlay {
 public:
  static constexpr int kLegendLines = 120;
  static constexpr float kLineLeft = -9.2f;
  static constexpr float kLineRight = -8.8f;
  static constexpr float kLineZ = -1.5f;

  // Nothing without results or with a negative limit.
  static vdOverlayPlan BuildLegend(const vdLegendData& data);
  static vdOverlayPlan BuildModelName(const QString& modelName);

  // The orthographic frame for a camera of width x height: {left, right, bottom, top, near, far}.
  static void Projection(int width, int height, double frame[6]);

  // A picture of the view's client size w x h fitted to the page and centred on it.
  static vdPagePlacement PlaceOnPage(int w, int h, int pageWidth, int pageHeight);

  // Draws the plan over the current picture: depth cleared, lighting off, the overlay frame for
  // the camera's size, model-view identity. The caller's matrices and attributes are restored.
  static void Draw(const vdOverlayPlan& plan, int cameraWidth, int cameraHeight);

  // Initialises the GLUT library once when an X display exists; true when its fonts can be used.
  static bool EnsureBitmapFonts();
};
