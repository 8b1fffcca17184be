#include "CTarvixView.h"

#include "vdOptionsSheet.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QSurfaceFormat>

namespace {
QPointer<CTarvixView>& LastCreated() {
  static QPointer<CTarvixView> view;
  return view;
}
vdOptionsSheet*& Sheet() {
  static vdOptionsSheet* sheet = nullptr;
  return sheet;
}
}  // namespace

QColor CTarvixView::DefaultBackground() { return QColor(0, 0, 64); }

CTarvixView::CTarvixView(QWidget* parent) : QOpenGLWidget(parent) {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setObjectName(QStringLiteral("CTarvixView"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(0, 0);
  LastCreated() = this;
  if (vdOptionsSheet* sheet = Sheet()) m_probeMode = sheet->m_preferencesPage.GetProbeMode();
}

CTarvixView::~CTarvixView() = default;

CTarvixView* CTarvixView::GetLastCreated() { return LastCreated().data(); }

void CTarvixView::SetOptionsSheet(vdOptionsSheet* sheet) { Sheet() = sheet; }

void CTarvixView::SetCadSystem(const QString& cadSystemName) { m_cadSystem = cadSystemName; }

bool CTarvixView::UsesCtrlDReset() const {
  const QString name = m_cadSystem.toUpper();
  return name == QLatin1String("PROE") || name == QLatin1String("CREO");
}

QColor CTarvixView::GetBackgroundColor() const {
  if (vdOptionsSheet* sheet = Sheet()) {
    const vdDisplayPage& display = sheet->m_displayPage;
    if (display.GetBackgroundColorStatus() != 0) return vdColorRefToQColor(display.GetBackgroundColor());
  }
  return DefaultBackground();
}

void CTarvixView::RedrawScene(int /*flag*/) { update(); }

void CTarvixView::ResetView() { RedrawScene(0); }

void CTarvixView::OnActiveToolChanged() { update(); }

int CTarvixView::OnOptionsChanged() {
  if (vdOptionsSheet* sheet = Sheet()) m_probeMode = sheet->m_preferencesPage.GetProbeMode();
  update();
  return 0;
}

bool CTarvixView::IsGlAvailable() {
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CTarvixView::setVisible(bool visible) { QOpenGLWidget::setVisible(visible && IsGlAvailable()); }

void CTarvixView::initializeGL() {}

void CTarvixView::paintGL() {
  QOpenGLFunctions* gl = context()->functions();
  const QColor back = GetBackgroundColor();
  gl->glClearColor(static_cast<float>(back.redF()), static_cast<float>(back.greenF()),
                   static_cast<float>(back.blueF()), 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ++m_paintCount;
}
