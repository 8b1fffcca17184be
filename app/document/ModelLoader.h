// ModelLoader: reads a model file into a document's toolkit session and builds its model scene.
//
// Load dispatches by extension (compared without regard to case): ".vd" is read by
// vdModelFileReader (then every facet gets the orientation check, also after a failed read);
// ".vdx" and ".vdr" go to the results import while import mode is on; anything else is refused
// with 61546. A .vd read builds the scene afterwards: per body of the session its topology, its
// box added to the scene's bounds, and one branch holding a smooth-shaded leaf of its facets
// (vertices in facet order, each with the facet's outward normal, colour 0.67 grey); then the
// owner's display-mesh handler runs.
//
// Format errors are shown as the string-table message of the reader's code (1 -> 61547,
// 2 -> 61692, 3 -> 61693, any other failure -> 61547) through the message seam; a read stopped
// by the progress function shows nothing. Needs no widget: batch runs and tests use it as the
// document does. Durations go to the diagnostic log.
//
// Ownership: the body lists point into the session (not owned); the scene root is handed to the
// scene. The document owns the loader; a second-model load (gap analysis) reuses it.
// User-interface thread only.
#pragma once

#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

#include "api/rwtklInterface.h"
#include "document/vdModelHeader.h"

class IPlexaScene;
class plxBranchNode;
class plxSmoothFacets;
class rwtklLibBody;

class ModelLoader {
 public:
  // After every face: the progress total (faces of the body x bodies of the part); false stops
  // the read (the user cancelled). Empty: the read never stops early.
  using ProgressFn = std::function<bool(long long total)>;
  // The results import of ".vdx"/".vdr" files (path, session, scene) -> success; it shows its own
  // messages. Installed by the exchange-file commands.
  using ImportFn =
      std::function<bool(ModelLoader& loader, const QString& path, rwtklHandle session, IPlexaScene* scene)>;

  ModelLoader();
  virtual ~ModelLoader();
  ModelLoader(const ModelLoader&) = delete;
  ModelLoader& operator=(const ModelLoader&) = delete;

  static ImportFn SetResultsImporter(ImportFn importer);  // returns the previous one

  void SetProgress(ProgressFn progress) { m_progress = std::move(progress); }
  void SetImportMode(bool on) { m_importMode = on; }
  // Called after a scene root was set (the active 3-D view updates its clip-plane box).
  void SetSceneBuiltHandler(std::function<void()> handler) { m_sceneBuilt = std::move(handler); }
  // Called after a .vd read built the scene (the document builds its display mesh).
  void SetDisplayMeshHandler(std::function<void()> handler) { m_buildDisplayMesh = std::move(handler); }

  bool Load(const QString& path, rwtklHandle session, IPlexaScene* scene);
  bool ReadModelFile(const QString& path, rwtklHandle session, IPlexaScene* scene);
  // Start marker, bodies, end marker from the open file; false when stopped by the progress
  // function. Throws the message text (QString) on a format error.
  bool ReadModel(std::FILE* file, rwtklHandle session);
  bool ImportResults(const QString& path, rwtklHandle session, IPlexaScene* scene);
  // The document's display mesh from the session (the handler), after a scene was built.
  void BuildDisplayMesh() {
    if (m_buildDisplayMesh) m_buildDisplayMesh();
  }

  void BuildScene(rwtklHandle session, IPlexaScene* scene, bool buildTopology);
  void BuildBodyNode(rwtklLibBody* body, plxBranchNode* branch);
  void FinishFacets(rwtklHandle session);
  void AddBoxesToScene(IPlexaScene* scene);

  // The header of the last .vd file read (the default header before).
  const vdModelHeader& GetHeader() const { return m_header; }

  // Bodies placed in the model scene, in order.
  const std::vector<rwtklLibBody*>& GetLoadedBodies() const { return m_loadedBodies; }
  // The gap analysis' parts, filled by the document's second-model load.
  std::vector<rwtklLibBody*>& GetReferenceBodies() { return m_referenceBodies; }
  std::vector<rwtklLibBody*>& GetCompareBodies() { return m_compareBodies; }

  // The string-table id of a reader code (1 -> 61547, 2 -> 61692, 3 -> 61693, else 61547).
  static unsigned MessageIdForCode(int code);

 private:
  ProgressFn m_progress;
  std::function<void()> m_sceneBuilt;
  std::function<void()> m_buildDisplayMesh;
  bool m_importMode = false;
  vdModelHeader m_header;
  std::vector<rwtklLibBody*> m_referenceBodies;  // not owned
  std::vector<rwtklLibBody*> m_compareBodies;    // not owned
  std::vector<rwtklLibBody*> m_loadedBodies;     // not owned
  plxBranchNode* m_root = nullptr;               // handed to the scene
  plxSmoothFacets* m_currentFacets = nullptr;    // handed to its leaf
};
