// vdDebugToolDlg: the Thickness Checker's debug window (dialog 131), modeless and without caption.
//
// Shows one picked facet of the body under inspection: "&Go" picks the facet with the typed facet
// id on the face at the typed index (a face or facet outside the body picks nothing), "&Clear"
// drops it; list 1001 shows the facet's own data (face, id, corners, normal, area, thickness),
// list 1000 what the thickness algorithm left on it (ray origin, hit facet and point, or the
// sphere's diameter and centre, and the face's triangles). "&Save" writes both lists as a text
// file chosen through the file-dialog seam. The three check boxes (Show Ray/Sphere, Show
// Tessellation, Show Mid-Surface) say what the owner's view draws for the picked facet; every change
// of a box or of the picked facet calls the owner's redraw handler.
//
// One window per owner (the Thickness Checker's document part) through ShowFor / HideFor /
// DestroyFor: the owner destroys it when it goes; Escape destroys it and the owner forgets it, so a
// later run makes a new one; the close box does nothing. The body is not owned: the owner's
// document keeps it alive while the window lives. User-interface thread only.
#pragma once

#include "dialogs/vdDialog.h"

#include <QString>
#include <functional>
#include <utility>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class rwtklLibBody;
class rwtklLibFacet;

class vdDebugToolDlg : public vdDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 131;
  enum : int {
    kAlgorithmListId = 1000,
    kTriangleListId = 1001,
    kFaceIdEdit = 1006,
    kFacetIdEdit = 1007,
    kGoId = 1008,
    kClearId = 1009,
    kShowTessellationId = 1010,
    kShowRaySphereId = 1011,
    kShowMidSurfaceId = 1012,
    kSaveId = 430,
  };

  explicit vdDebugToolDlg(QWidget* parent = nullptr);
  ~vdDebugToolDlg() override;

  // The owner's window: made when there is none (string 61558 when that fails) and shown minimised,
  // with the body under inspection. Answers the window, or null.
  static vdDebugToolDlg* ShowFor(const void* owner, rwtklLibBody* body, QWidget* parent = nullptr);
  static void HideFor(const void* owner);
  static void DestroyFor(const void* owner);
  static vdDebugToolDlg* Find(const void* owner);

  void SetBody(rwtklLibBody* body);
  rwtklLibBody* GetBody() const { return m_body; }
  rwtklLibFacet* GetPickedFacet() const { return m_picked; }
  void OnGo();
  void OnClear();
  void OnSave();
  // The text Save writes.
  QString BuildSaveText() const;
  QStringList TriangleLines() const;
  QStringList AlgorithmLines() const;
  int GetShowRaySphere() const { return m_showRaySphere; }
  int GetShowTessellation() const { return m_showTessellation; }
  int GetShowMidSurface() const { return m_showMidSurface; }
  // Called after a box or the picked facet changed (the owner redraws its views); replaces the
  // previous handler.
  void SetRedrawHandler(std::function<void()> handler) { m_redraw = std::move(handler); }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillLists();
  void Changed();

  QListWidget* m_triangleList = nullptr;
  QListWidget* m_algorithmList = nullptr;
  QLineEdit* m_faceEdit = nullptr;
  QLineEdit* m_facetEdit = nullptr;
  int m_showRaySphere = 0;
  int m_showTessellation = 0;
  int m_showMidSurface = 0;
  rwtklLibBody* m_body = nullptr;
  rwtklLibFacet* m_picked = nullptr;
  int m_faceId = 1;
  int m_facetId = 1;
  std::function<void()> m_redraw;
};
