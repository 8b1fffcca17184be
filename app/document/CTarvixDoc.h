// CTarvixDoc: one open part model with everything the program keeps for it.
//
// The document owns its two scenes (the model scene, one branch per body, and the bounds-only
// scene that receives only the bodies' boxes), the model header, the toolkit session that holds
// the bodies, and the model loader. The open road (OnOpenDocument) reads the header, gives the
// 3-D view the model's CAD system, shows the loading notice (outside batch and import mode),
// lets every tool create its per-document part, reads the file into the session through the
// ModelLoader, and on success adds the bodies' boxes to the bounds-only scene, updates the
// views, removes a hand-over file (vdHandOverFile.h) and counts the facets.
//
// After a .vd read the document builds its display mesh (the 3-D view's render mesh of the
// session) with its display-mesh builder (weld tolerance 1e-5, crease angle 90 degrees).
//
// Created by CTarvixDocTemplate (new), closed by OnCloseDocument (which deletes it), or deleted
// directly when its frame never existed. Lengths are in the model's unit (the header's).
// User-interface thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "api/rwtklInterface.h"
#include "document/vdHandOverFile.h"
#include "document/vdModelHeader.h"
#include "document/vdReportEntryList.h"

class IPlexaApi;
class QWidget;
class IPlexaScene;
class ModelLoader;
class rwtklSession;
class vdDisplayMesh;
class vdDisplayMeshBuilder;
struct vdFacetColorBand;

class CTarvixDoc {
 public:
  CTarvixDoc();
  // Deletes the model scene, the bounds-only scene, the model loader, the toolkit session, the
  // display-mesh builder and the display mesh, in this order.
  virtual ~CTarvixDoc();
  CTarvixDoc(const CTarvixDoc&) = delete;
  CTarvixDoc& operator=(const CTarvixDoc&) = delete;

  // Every live document, in creation order (the document road and its tests look documents
  // up by path; a pointer not in this list is not a document).
  static const std::vector<CTarvixDoc*>& GetDocuments();
  static bool IsDocument(const CTarvixDoc* doc);

  // Import mode's preparation of an exchange file (version check, conversion of an old file,
  // the CAD-system name and version from its header): false refuses the open (the hook shows
  // its message). A converted copy named in *convertedCopy is removed when the open ends.
  // Installed by the exchange-file commands; without it an import is refused with 61694.
  using ImportPrepareFn =
      std::function<bool(const QString& path, QString* cadName, QString* cadVersion, QString* convertedCopy)>;
  static ImportPrepareFn SetImportPreparer(ImportPrepareFn preparer);

  // ---- framework ----------------------------------------------------------------------------
  // Every tool creates its per-document part; true.
  virtual bool OnNewDocument();
  // The open road (see the class comment); false when the model could not be opened (the
  // messages were shown, a cancelled load shows none).
  virtual bool OnOpenDocument(const QString& path);
  // Every tool removes its part, the diagnostic log closes, the document is deleted.
  virtual void OnCloseDocument();
  void SetModifiedFlag(bool modified) { m_modified = modified; }
  bool IsModified() const { return m_modified; }

  // How the current open request arrived (decides the hand-over removal); UserOpened by default.
  void SetOpenOrigin(vdOpenOrigin origin) { m_origin = origin; }
  vdOpenOrigin GetOpenOrigin() const { return m_origin; }

  const QString& GetPathName() const { return m_pathName; }
  void SetPathName(const QString& path) { m_pathName = path; }
  const QString& GetTitle() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }

  // ---- model --------------------------------------------------------------------------------
  const vdModelHeader& GetModelHeader() const { return m_header; }
  vdModelHeader& GetModelHeader() { return m_header; }
  // The path name reduced to the file name without extension ("part.prt.vd" gives "part").
  QString GetModelName() const;
  // Reads the 120 header bytes after the version text and the start marker into the header;
  // a file that does not open, or is too short, leaves the header unchanged.
  void ReadModelHeader(const QString& path);
  // The sum of the facets of every face of every body of the session.
  void CountFacets();
  int GetFacetCount() const { return m_facetCount; }

  rwtklHandle GetSession() { return &m_session; }
  IPlexaScene* GetModelScene() const { return m_modelScene; }
  IPlexaScene* GetBoundsScene() const { return m_boundsScene; }
  ModelLoader* GetModelLoader() const { return m_loader.get(); }

  // Adds the box (six doubles) to the model scene and to the bounds-only scene.
  void AddSceneBox(const double* box);
  void ToggleWireframe() { m_wireframe = m_wireframe ? 0 : 1; }
  int GetWireframe() const { return m_wireframe; }
  // Updates every 3-D view of the document.
  void UpdateAllViews();

  // ---- display mesh (CTarvixDocDisplay.cpp) --------------------------------------------------
  // The display mesh of every facet of the session (displayed value; no colour for excluded or
  // suppressed facets); replaces the old one. True when a display mesh exists afterwards. A
  // batch run draws nothing and builds none (false).
  bool BuildDisplayMesh();
  // The same over the model loader's reference bodies (the gap analysis' reference part), with
  // the computed value and no colour for excluded facets only.
  bool BuildLoaderDisplayMesh();
  void DeleteDisplayMesh();
  vdDisplayMesh* GetDisplayMesh() const { return m_displayMesh; }
  // Draws the display mesh (when a model was loaded): with its cap pass while the active 3-D
  // view shows the cap, and with its edges while the wireframe flag is set. Needs the view's GL
  // context current.
  void DrawModel();
  // DrawModel lit by lights 0 and 1 with the material following the colour, as the plain view
  // draws the model (a result texture modulates it); the GL state is restored after.
  void DrawModelLit();
  // The next draw rebuilds the mesh's display lists.
  void ResetDisplayLists();
  // Stored in the display mesh (as its alpha); nothing without a display mesh.
  void SetModelTransparency(float transparency);
  void ShowResultColors();
  void HideResultColors();
  // Hands the colour band to the display mesh: with textureOnly set only the texture and its
  // value map are rebuilt (a preview; the facets keep their texture coordinates), otherwise the
  // facets get new coordinates too and the display lists are rebuilt at the next draw. Nothing
  // without a display mesh; a band the mesh refuses leaves it as it was.
  void SetFacetColors(const vdFacetColorBand& band, bool textureOnly);

  // ---- the document window's left pane -----------------------------------------------------
  // Selects the tab of the active child frame's form view and repaints it; 0 without one.
  int SelectPanelTab(int tab);
  // Inserts the panel as a tab of that form view and repaints it; 0 without one.
  int AddPanelTab(QWidget* panel, int index, const QString& caption);
  // Removes the page with the id from the active child frame's left pane (the last remaining
  // page becomes current) and redraws the pane; 0 without an active frame.
  int RemovePanelTab(int index);
  // The Report Manager of this document.
  void ShowReportManager();
  // The entries added to this document's report (owned; deleted with the document).
  vdReportEntryList& GetReportList() { return m_reportList; }
  bool IsReportListEmpty() const { return m_reportList.IsEmpty(); }

  // ---- loading progress ---------------------------------------------------------------------
  // One more face read: the notice's bar to step x 100 / total, pending events handled (its
  // Cancel works); false once the notice is hidden (cancelled; the step count starts again).
  bool StepLoadProgress(long long total);
  // The bar position for a step of a total: 0 for a total below 1, at most 100; never wraps.
  static int LoadProgressPercent(long long step, long long total);
  long long GetLoadStep() const { return m_loadStep; }

  // The gap analysis' second model: loaded with the same loader into the same session and model
  // scene, without notice and without removing the file. The bodies that were in the session
  // become the compare part, the new ones the reference part. False (after the loader's message)
  // when the file could not be read completely.
  bool LoadSecondModel(const QString& path);

 private:
  IPlexaApi* m_plexa = nullptr;
  IPlexaScene* m_modelScene = nullptr;   // owned
  IPlexaScene* m_boundsScene = nullptr;  // owned
  vdModelHeader m_header;
  rwtklSession* m_session = nullptr;  // owned, through rwtklDestroySession
  std::unique_ptr<ModelLoader> m_loader;
  vdDisplayMeshBuilder* m_meshBuilder = nullptr;  // owned (CTarvixDocDisplay.cpp)
  vdDisplayMesh* m_displayMesh = nullptr;         // owned (CTarvixDocDisplay.cpp)
  int m_facetCount = 0;
  int m_wireframe = 0;
  bool m_modified = false;
  vdOpenOrigin m_origin = vdOpenOrigin::UserOpened;
  QString m_pathName;
  QString m_title;
  long long m_loadStep = 0;
  bool m_noticeShown = false;
  vdReportEntryList m_reportList;

  // After a scene root was set: the active 3-D view hands the scene's box to its clip plane.
  static void UpdateActiveViewPlaneBox();
  // Make and free the display-mesh builder and the mesh (CTarvixDocDisplay.cpp).
  void CreateDisplayParts();
  void DestroyDisplayParts();
};

// x * x' + y * y' + z * z' computed in floats, answered as a double (the display-mesh builder's
// normal comparisons).
double vdDotProduct(const float* a, const float* b);
