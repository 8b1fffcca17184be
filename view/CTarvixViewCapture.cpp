// CTarvixView::CaptureImage: the view's picture through the viewer's off-screen read-back.
#include <QImage>

#include "CTarvixView.h"
#include "IPlexaView.h"

bool CTarvixView::CaptureImage(QImage* image) {
  if (!image || !IsGlAvailable() || width() <= 0 || height() <= 0) return false;
  if (!m_viewer) {
    // The first paint creates the viewer.
    grabFramebuffer();
    if (!m_viewer) return false;
  }
  m_viewer->SetOffscreen(true);
  const QImage frame = grabFramebuffer();  // paints once; the viewer reads the frame back
  int w = 0, h = 0;
  const unsigned char* pixels = m_viewer->GetImage(&w, &h);
  bool done = false;
  if (pixels && w > 0 && h > 0) {
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int r = 0; r < h; ++r) {
      // Source rows are bottom first: row r goes to row h - 1 - r.
      const unsigned char* src = pixels + size_t(r) * size_t(w) * 4;
      QRgb* dst = reinterpret_cast<QRgb*>(picture.scanLine(h - 1 - r));
      for (int x = 0; x < w; ++x) dst[x] = qRgba(src[4 * x], src[4 * x + 1], src[4 * x + 2], 255);
    }
    *image = picture;
    done = true;
  } else if (!frame.isNull()) {
    *image = frame.convertToFormat(QImage::Format_ARGB32);
    done = true;
  }
  m_viewer->ReleaseImage();
  m_viewer->SetOffscreen(false);
  return done;
}
