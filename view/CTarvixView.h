// CTarvixView: the 3-D view of a document window (pane (0, 1) of its child frame).
//
// An OpenGL widget (compatibility profile, fixed-function drawing) holding one viewer of the
// scene library that shows its document's model scene. Each frame paints the background (the
// Display option's colour when that option is on, otherwise the CAD adapter's background, the
// default dark blue without an adapter), then the viewer renders and calls back: without an
// active analysis the view draws the document's display mesh (lit front faces by GL light 3, back
// faces by the two shared lights), with one it hands drawing to the analysis' per-view part.
// Mouse and keys go to the CAD-system adapter chosen by the model's CAD name, which moves this
// view's camera; probing and picking go to the active analysis.
//
// Shared between views: the two viewer lights (made by the first view, deleted with the last)
// and the CAD adapters (held through the factory; a view binds itself as its adapter's target
// before every event and draw it hands over). The most recently created live view receives the
// options-changed notice; when it goes, the next most recent one does.
//
// Owned by its child frame's splitter pane (Qt parent). User-interface thread only; GL calls only
// while the widget's context is current. On a platform without OpenGL the view exists but is
// never shown (IsGlAvailable), so no context is ever made.
#pragma once

#include "IPlexaViewListener.h"
#include "IPlexaWindow.h"
#include "plxMultiNodeSelector.h"
#include "vdGLObj.h"

#include <QColor>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>

#include <memory>

class CTarvixDoc;
class IPlexaCamera;
class IPlexaScene;
class IPlexaView;
class QImage;
class QTimer;
class plxPointSelector;
class pmMetaView;
class vdICadSys;
class vdOptionsSheet;
class vdAnimation;
class vdPlaneWidget;
class QImage;
class QPrinter;
class rwtklFacet;
class vdMenu;
struct vdCadTarget;
struct vdCommandState;

class CTarvixView : public QOpenGLWidget, public IPlexaViewListener, public vdGLObj, public IPlexaWindow {
  Q_OBJECT
 public:
  // The background without an adapter: RGB(0, 0, 64).
  static QColor DefaultBackground();

  explicit CTarvixView(QWidget* parent = nullptr);
  ~CTarvixView() override;

  // The view that receives the options-changed notice: the most recently created live view.
  static CTarvixView* GetLastCreated();
  // The options the view reads (the application's sheet); null: defaults.
  static void SetOptionsSheet(vdOptionsSheet* sheet);
  static vdOptionsSheet* GetOptionsSheet();

  // ---- set-up by the document's open road -----------------------------------------------------
  // Takes the adapter the factory gives for the CAD name (and gives back the previous one).
  void SetCadSystem(const QString& cadSystemName);
  const QString& GetCadSystemName() const { return m_cadSystem; }
  // Makes the camera animator for the facet count unless the view has one.
  void CreateAnimation(int facetCount);
  int GetAnimationFacetCount() const { return m_animationFacets; }
  vdAnimation* GetAnimation() const { return m_animation.get(); }
  // Gives the plane widget the box of the viewer's scene (which resets its plane).
  void UpdatePlaneWidgetBox();
  // The document whose scene the view shows; found through the child frames when not set.
  void SetDocument(CTarvixDoc* doc) { m_document = doc; }
  CTarvixDoc* GetDocument() const;

  // ---- used by the other parts --------------------------------------------------------------
  // Redraws the scene (flag: the viewer leaves the scene's own nodes out).
  void RedrawScene(int flag = 0);
  IPlexaCamera* GetCamera() const;
  vdICadSys* GetCadSys() const { return m_adapter; }
  // The adapter's current mouse mode; 5 (select) without an adapter.
  int GetMouseMode() const;
  // Pro/ENGINEER and Creo reset the view on Ctrl+D.
  bool UsesCtrlDReset() const;
  bool IsPrintPreview() const { return m_printPreview; }
  int GetProbeMode() const { return m_probeMode; }
  IPlexaView* GetViewer() const { return m_viewer; }
  // The picker of the model point under the cursor (its last Select's result).
  plxPointSelector* GetPointSelector() const { return m_pointPicker.get(); }
  vdPlaneWidget* GetPlaneWidget() const { return m_widget.get(); }
  bool IsClipOn() const { return m_clipOn; }
  void SetClipOn(bool on);
  bool IsShowCap() const { return m_showCap; }
  void SetShowCap(bool on) { m_showCap = on; }

  void ShowBoundsScene();
  void ShowModelScene();
  void ResetCamera();
  void SaveCamera(double* record16) const;
  void RestoreCamera(const double* record16);
  // The orientation record of standard view 1 Front, 2 Back, 3 Top, 4 Bottom, 5 Right, 6 Left;
  // false (record untouched) for any other kind.
  static bool GetStandardViewRecord(int kind, double* record16);
  // Standard view 0 is the default orientation (ResetCamera); 1 to 6 restore their record.
  void ShowStandardView(int kind);
  void SetLightsSpecular(const float* rgba);
  void SetModelTransparency(float transparency);
  // Clip refresh after a camera change: the plane is given to GL with the next frame.
  void UpdateClipPlane();
  void OnActiveToolChanged();
  // The Reset command (32780), the clip refresh again and a redraw (also Ctrl+R and Ctrl+D).
  void ResetView();
  // Reset: face-on to the clip plane with clip on, else the tool view's reset, else the
  // default orientation.
  void OnReset();
  // The face-on orientation of a clip plane with unit normal n: the camera's record with its
  // rotation replaced and its translation cleared (elements 3, 7, 11, 15 kept).
  static void FaceOnRecord(const double* n, double* record16);

  // ---- commands (CTarvixViewCommands.cpp) ----------------------------------------------------
  // The view's commands: modes, probe kinds, draw modes, standard views, Reset, Zoom to Fit,
  // clip commands, sections at the selection, Clip At Selection and printing. True when the id
  // is the view's.
  bool OnCommand(unsigned commandId);
  // Enabled and ticked state of the view's commands; false for another id.
  bool GetCommandState(unsigned commandId, vdCommandState* state);
  // Menu 8001, its first sub-menu, at the global position (not blocking); null when it cannot be
  // loaded. The last one shown stays until the next (tests).
  vdMenu* ShowContextMenu(const QPoint& globalPos);
  vdMenu* GetLastContextMenu() const;
  void OnClip();
  void OnSectionAtSelection(bool section2D);

  // ---- region focus (CTarvixViewFocus.cpp) --------------------------------------------------
  void ShowRegion(rwtklFacet* facet, const double* box);
  void ShowSection3DRegion(rwtklFacet* facet, const double* box);
  void ShowSection2DRegion(class vdCriticalRegion* region, const double* box);
  void OrientToRegion(rwtklFacet* facet, const double* box);
  void ClipAtRegion(rwtklFacet* facet);
  void OnClipAtSelection();
  void FocusSectionRegion(const double* box);

  // ---- printing and capture (CTarvixViewPrint.cpp) ------------------------------------------
  // Print (57607, the print dialog through its seam), direct print (57608), print preview
  // (57609) and page setup (57606).
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  void OnFilePageSetup();
  // The framework's three printing steps.
  void OnPreparePrinting(QPrinter* printer);
  // Prints the view's picture with legend and model name on one page; false when nothing could
  // be painted on the printer at all.
  bool OnPrint(QPrinter* printer);
  void OnEndPrinting();
  // The picture the printer gets: the view at its size with the legend and model name over it;
  // null without GL.
  QImage RenderPrintPicture();
  // The current picture, 32-bit, top row first; false (image null) on failure. The view always
  // returns to drawing on the screen.
  bool CaptureImage(QImage* image);
  // Nothing to start or stop here (picture support is always there).
  static void StartGdiplus() {}
  static void ShutdownGdiplus() {}
  // The options changed: probe mode and display precision again, redraw. Returns 0.
  int OnOptionsChanged();

  // The colour the view clears to when the Display option sets one, else DefaultBackground.
  QColor GetBackgroundColor() const;
  // Number of completed paints (tests wait for a frame with it).
  int GetPaintCount() const { return m_paintCount; }

  static bool IsGlAvailable();
  void setVisible(bool visible) override;

  // ---- IPlexaViewListener and IPlexaWindow ----------------------------------------------------
  void OnDrawScene() override;
  void OnDrawOverlay() override;
  bool MakeCurrent() override;

  // The number of views using the shared lights (tests).
  static int GetSharedLightUsers();

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The active analysis' part for this view; null without one.
  pmMetaView* ToolView() const;
  bool HasActiveTool() const;
  // Binds the adapter to this view; false without an adapter.
  bool BindAdapter() const;
  // The clip at a selection or a region (CTarvixViewFocus.cpp): the whole part in view, then a
  // turn to look against the plane's normal, a pan to the box's centre (and a tilt by the view
  // angle when `tilt`), the clip at the plane and a zoom to the box.
  void ClipThroughPlane(const double* point, const double* normal, const double* box, bool tilt);
  vdCadTarget MakeTarget() const;
  void CreateViewer();
  void ReleaseViewer();
  void SyncScene();
  void DrawPlainModel();
  void PaintBackground();
  void OnMouseMovePass(unsigned flags, const QPoint& point);
  void OnHover();
  // One frame into the current context (paintGL and the off-screen paths).
  void PaintFrame();
  // Paints at once (animation steps).
  void PaintNow();
  bool IsThicknessCheckerOrNone() const;
  void RestoreToolBarsAfterPrinting();

  QString m_cadSystem;
  IPlexaView* m_viewer = nullptr;  // owned
  std::unique_ptr<plxPointSelector> m_pointPicker;
  std::unique_ptr<vdPlaneWidget> m_widget;
  bool m_clipOn = false;
  bool m_showCap = false;
  plxMultiNodeSelector m_nodePicker;
  vdICadSys* m_adapter = nullptr;  // held through the factory
  int m_animationFacets = -1;      // -1: no animation made yet
  std::unique_ptr<vdAnimation> m_animation;
  bool m_tckClip = false;
  int m_probeMode = 1;
  bool m_printPreview = false;
  bool m_boundsScene = false;
  bool m_usesLights = false;
  bool m_inPaint = false;
  bool m_widgetBoxSet = false;
  int m_skipNodes = 0;
  int m_paintCount = 0;
  CTarvixDoc* m_document = nullptr;
  QTimer* m_hoverTimer = nullptr;
  QPoint m_hoverPoint;
};

// Standard view kind 0 Isometric (the default orientation), 1 Front, 2 Back, 3 Top, 4 Bottom,
// 5 Right, 6 Left on the view (the clip refresh follows); 1 for those kinds, 0 (nothing done)
// for any other.
int vdSetStandardView(int kind, CTarvixView* view);
