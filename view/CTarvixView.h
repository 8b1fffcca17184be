// CTarvixView: the 3-D view of a document window (pane (0, 1) of its child frame).
//
// An OpenGL widget (compatibility profile, fixed-function drawing) that, for now, clears to the
// background: the Display option's colour when that option is switched on, else the default
// background. The model drawing, camera, mouse modes and CAD adapters come with the view's own
// work; this class already keeps what the shell relies on: the CAD-system name given by the open
// road, the probe mode copied from the options, the print-preview flag, and the record of the
// most recently created view that still exists (the options pages notify that view). On a
// platform without OpenGL the view is never shown (see IsGlAvailable); its child frame then
// keeps it outside the window.
//
// Owned by its child frame's splitter pane (Qt parent). User-interface thread only; GL calls only
// while Qt has made the widget's context current.
#pragma once

#include <QColor>
#include <QOpenGLWidget>
#include <QString>

class vdOptionsSheet;

class CTarvixView : public QOpenGLWidget {
  Q_OBJECT
 public:
  // The background used when the Display options do not set one: RGB(0, 0, 64)-ish dark blue.
  static QColor DefaultBackground();

  explicit CTarvixView(QWidget* parent = nullptr);
  ~CTarvixView() override;

  // The most recently created view that still exists; null when none.
  static CTarvixView* GetLastCreated();
  // The options the view reads (the application's sheet); null: defaults. Set by the
  // application; every new view copies its probe mode from it.
  static void SetOptionsSheet(vdOptionsSheet* sheet);

  // Keeps the CAD-system name of the document's model header (compared upper-cased).
  void SetCadSystem(const QString& cadSystemName);
  const QString& GetCadSystemName() const { return m_cadSystem; }
  // The Pro/ENGINEER and Creo Parametric adapters reset the view on Ctrl+D; the others do not.
  bool UsesCtrlDReset() const;

  // The colour the view clears to now.
  QColor GetBackgroundColor() const;
  // Redraws the scene at once (flag as the open road passes it: 0).
  void RedrawScene(int flag = 0);
  // The Reset View command (32780): camera back to the default, redraw.
  void ResetView();
  // The application switched or closed the active analysis: repaint.
  void OnActiveToolChanged();
  // Handler of the options-changed notice; redraws. Returns 0.
  int OnOptionsChanged();

  bool IsPrintPreview() const { return m_printPreview; }
  int GetProbeMode() const { return m_probeMode; }
  // Number of completed paints (tests wait for the first frame with it).
  int GetPaintCount() const { return m_paintCount; }

  // False on the platforms without OpenGL (offscreen, minimal: batch runs and widget tests).
  // There the view exists but is never shown, so no GL context is ever asked for.
  static bool IsGlAvailable();
  void setVisible(bool visible) override;

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  QString m_cadSystem;
  bool m_printPreview = false;
  int m_probeMode = 1;
  int m_paintCount = 0;
};
