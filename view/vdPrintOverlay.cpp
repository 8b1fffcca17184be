/*
 * Plans the legend and model name as lists of coloured lines and texts, and draws such a plan over
 * the current picture. The Build methods make no GL calls; Draw later turns a plan into GL calls,
 * using the frame from Projection, in which the shorter side of the view spans -10 to 10.
 * PlaceOnPage is separate arithmetic for fitting a picture on a page. EnsureBitmapFonts decides
 * once per run whether text can be drawn at all.
 */
#include "vdPrintOverlay.h"

#include "common/vdUtils.h"
#include "core/rwtklColorMap.h"
#include "vdDisplayPrecision.h"

#include <QGuiApplication>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

namespace {

vdOverlayText Text(float x, float y, const QString& text, vdOverlayText::Font font = vdOverlayText::kFixed9x15) {
  vdOverlayText t;
  t.x = x;
  t.y = y;
  t.font = font;
  t.text = text;
  return t;
}

void AddLine(vdOverlayPlan* plan, int i, float r, float g, float b) {
  vdOverlayLine line;
  // The band starts at y = -3.7 and is 6 units high; with 120 lines they lie 0.05 apart and the
  // last is at -9.65.
  line.y = -3.7f - static_cast<float>(i) * 6.0f / vdPrintOverlay::kLegendLines;
  line.rgb[0] = r;
  line.rgb[1] = g;
  line.rgb[2] = b;
  plan->lines.push_back(line);
}

QString Fixed(double value, int places) { return QString::asprintf("%.*f", places, value); }

}  // namespace

vdOverlayPlan vdPrintOverlay::BuildLegend(const vdLegendData& data) {
  vdOverlayPlan plan;
  // Without results or with a negative limit the plan stays empty, and Draw then returns at once.
  if (!data.hasResults || data.minLimit < 0.0 || data.maxLimit < 0.0) return plan;
  const int places = vdGetDisplayPrecision();
  const int n = data.intervalCount;
  if (data.showOutOfRange) {
    for (int i = 0; i < kLegendLines; ++i) {
      // The upper half of the band takes the first end colour, the lower half the second.
      const float* c = data.endColors[i < kLegendLines / 2 ? 0 : 1];
      AddLine(&plan, i, c[0], c[1], c[2]);
    }
    plan.texts.push_back(Text(-8.65f, -5.1f, QStringLiteral("< ") + vdFormatNumber(data.minLimit)));
    plan.texts.push_back(Text(-8.65f, -8.1f, QStringLiteral("> ") + vdFormatNumber(data.maxLimit)));
  } else {
    if (data.discrete) {
      // Integer division: a count that does not divide 120 leaves the last lines empty.
      const int per = n > 0 ? kLegendLines / n : 0;
      for (int k = 0; k < n; ++k) {
        // An interval without a colour in the list is drawn black.
        const std::array<float, 3> c =
            k < static_cast<int>(data.intervalColors.size()) ? data.intervalColors[k] : std::array<float, 3>{0, 0, 0};
        for (int j = 0; j < per; ++j) AddLine(&plan, k * per + j, c[0], c[1], c[2]);
      }
    } else {
      rwtklColorMap ramp;
      ramp.SetHueRange(0.0, 165.0, 255.0, 150.0);
      ramp.SetValueRange(0.0, 100.0);
      for (int i = 0; i < kLegendLines; ++i) {
        double r = 0, g = 0, b = 0;
        // The ramp runs from 0 at the top, beside the minimum, to just under 100 at the bottom;
        // its 0 to 255 colours are scaled to GL's 0 to 1.
        ramp.GetColor(100.0 * i / kLegendLines, &r, &g, &b);
        AddLine(&plan, i, static_cast<float>(r / 255.0), static_cast<float>(g / 255.0), static_cast<float>(b / 255.0));
      }
    }
    plan.texts.push_back(Text(-8.65f, -3.6f, vdFormatNumber(data.minLimit)));
    plan.texts.push_back(Text(-8.65f, -9.6f, vdFormatNumber(data.maxLimit)));
    if (n > 0) {
      // Four intervals are 1.5 units high each, so the inner limits stand at -5.2, -6.7 and -8.2.
      // The outer two are the minimum and maximum texts above.
      const float step = 6.0f / static_cast<float>(n);
      for (int k = 1; k < n; ++k) {
        if (k - 1 < static_cast<int>(data.intervalUpper.size()))
          plan.texts.push_back(Text(-8.65f, -3.7f - step * k, Fixed(data.intervalUpper[k - 1], places)));
      }
      // The shares depend on this exact tool name; any other spelling drops them.
      if (data.toolName == QLatin1String("Thickness Checker")) {
        for (int k = 0; k < n; ++k) {
          const double value = k < static_cast<int>(data.intervalValues.size()) ? data.intervalValues[k] : 0.0;
          // An empty result has no shares: every interval reads 0 rather than a division by 0.
          const double share = data.total < 1e-5 ? 0.0 : 100.0 * value / data.total;
          // Half a step lower than the interval's upper edge, so the share stands beside its
          // middle: -4.45 for the first of four.
          plan.texts.push_back(Text(-10.5f, -3.7f - step * k - step * 0.5f, QString::asprintf("%.2f%%", share)));
        }
      }
    }
  }
  plan.texts.push_back(Text(-2.0f, -9.7f, QStringLiteral("All units in (") + data.unitName + QStringLiteral(")")));
  return plan;
}

vdOverlayPlan vdPrintOverlay::BuildModelName(const QString& modelName) {
  vdOverlayPlan plan;
  plan.texts.push_back(
      Text(-0.15f * static_cast<float>(modelName.size()), -8.7f, modelName, vdOverlayText::kHelvetica18));
  return plan;
}

void vdPrintOverlay::Projection(int width, int height, double frame[6]) {
  const double w = width;
  const double h = height == 0 ? 1.0 : height;
  const double a = w / h;
  // One unit is equally long on both axes: 800 x 400 gives -20 to 20 across and -10 to 10 up, 400
  // x 800 the reverse.
  if (h < w) {
    frame[0] = -10.0 * a;
    frame[1] = 10.0 * a;
    frame[2] = -10.0;
    frame[3] = 10.0;
  } else {
    frame[0] = -10.0;
    frame[1] = 10.0;
    frame[2] = -10.0 / a;
    frame[3] = 10.0 / a;
  }
  frame[4] = -1.0;
  frame[5] = 10.0;
}

vdPagePlacement vdPrintOverlay::PlaceOnPage(int w, int h, int pageWidth, int pageHeight) {
  vdPagePlacement place;
  if (w <= 0 || h <= 0) return place;
  const double r = static_cast<double>(h) / w;
  // A wide picture is first fitted to the page width, a square or tall one to the height. An 800 x
  // 600 picture on a 1000 x 1400 page becomes 1000 x 750, placed at y = 325.
  if (r < 1.0) {
    place.width = pageWidth;
    place.height = static_cast<int>(pageWidth * r);
  } else {
    place.width = static_cast<int>(pageHeight / r);
    place.height = pageHeight;
  }
  // Fitting by one side alone would push the other past the page (a square view on a portrait
  // page, a wide view on a landscape one) and cut the picture: then fit by the other side.
  if (place.height > pageHeight) {
    place.width = static_cast<int>(pageHeight / r);
    place.height = pageHeight;
  } else if (place.width > pageWidth) {
    place.width = pageWidth;
    place.height = static_cast<int>(pageWidth * r);
  }
  place.x = (pageWidth - place.width) / 2;
  place.y = (pageHeight - place.height) / 2;
  return place;
}

bool vdPrintOverlay::EnsureBitmapFonts() {
  static int state = -1;  // -1 not tried, 0 unavailable, 1 ready
  if (state >= 0) return state == 1;
  // The GLUT library ends the program when it cannot reach a display, so it is only started on
  // the X platform with a display named.
  const char* display = std::getenv("DISPLAY");
  const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  if (!x11 || !display || !*display) {
    // The refusal is remembered too, so the conditions are not looked at again in this run.
    state = 0;
    return false;
  }
  // Another drawing may have started GLUT already; a second glutInit ends the program.
  if (!glutGet(GLUT_INIT_STATE)) {
    int argc = 1;
    char name[] = "Vandrel";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
  }
  state = 1;
  return true;
}

// Needs the view's GL context current. The attributes and both matrices are put back at the end,
// but the cleared depth buffer is not.
void vdPrintOverlay::Draw(const vdOverlayPlan& plan, int cameraWidth, int cameraHeight) {
  if (plan.Empty()) return;
  double frame[6];
  Projection(cameraWidth, cameraHeight, frame);
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
  // Drops the model's depths so that it cannot hide the overlay, which must therefore be drawn
  // after the model.
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(frame[0], frame[1], frame[2], frame[3], frame[4], frame[5]);
  glViewport(0, 0, cameraWidth, cameraHeight == 0 ? 1 : cameraHeight);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  if (!plan.lines.empty()) {
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    for (const vdOverlayLine& line : plan.lines) {
      glColor3f(line.rgb[0], line.rgb[1], line.rgb[2]);
      glVertex3f(kLineLeft, line.y, kLineZ);
      glVertex3f(kLineRight, line.y, kLineZ);
    }
    glEnd();
  }
  // Without the fonts the coloured lines still appear and the texts are left out.
  if (!plan.texts.empty() && EnsureBitmapFonts()) {
    // Set before glRasterPos2f, which captures the current colour for the characters that follow.
    glColor3f(0.0f, 0.0f, 0.0f);
    for (const vdOverlayText& text : plan.texts) {
      void* font = text.font == vdOverlayText::kHelvetica18 ? GLUT_BITMAP_HELVETICA_18 : GLUT_BITMAP_9_BY_15;
      glRasterPos2f(text.x, text.y);
      const QByteArray bytes = text.text.toLatin1();
      // Each character moves the raster position on by its own width, so the text needs one
      // starting position.
      for (char c : bytes) glutBitmapCharacter(font, static_cast<unsigned char>(c));
    }
  }
  // The stacks are popped under their own matrix modes before glPopAttrib brings back the caller's
  // mode.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}
