/*
 * Turns a model or results file into session bodies and then into a scene tree. Load picks the
 * road by extension: the model road parses into the session, then BuildScene walks every body
 * there and BuildBodyNode turns its facets into one leaf, while the results road is a replaceable
 * function that may call BuildScene itself. Errors travel upward as integer codes, become message
 * text in ReadModel and are shown in ReadModelFile. The session must be filled before BuildScene
 * runs, and the list of loaded bodies holds bare pointers into it.
 */
#include "document/ModelLoader.h"

#include <QFileInfo>
#include <exception>

#include "IPlexaScene.h"
#include "common/vdDebugLog.h"
#include "document/vdModelFileReader.h"
#include "mesh/rwtklLibBody.h"
#include "mesh/rwtklLibFace.h"
#include "mesh/rwtklLibFacet.h"
#include "mesh/rwtklLibVertex.h"
#include "plxBranchNode.h"
#include "plxNodeProperty.h"
#include "plxSingleDataLeafNode.h"
#include "plxSmoothFacets.h"
#include "vdMessageBox.h"
#include "vdSeams.h"
#include "vdStrings.h"

namespace {

// A function-local static is constructed on first use, so an importer can be installed while other
// files' globals are still being initialised.
ModelLoader::ImportFn& Importer() {
  static ModelLoader::ImportFn importer;
  return importer;
}

void ShowMessage(unsigned id) { vdMessageBox(vdLoadString(id), vdMB_OK | vdMB_ICONERROR); }

}  // namespace

ModelLoader::ModelLoader() = default;

ModelLoader::~ModelLoader() = default;

ModelLoader::ImportFn ModelLoader::SetResultsImporter(ImportFn importer) {
  ImportFn old = std::move(Importer());
  Importer() = std::move(importer);
  return old;
}

unsigned ModelLoader::MessageIdForCode(int code) {
  switch (code) {
    case vdModelFileReader::kCodeInvalidData:
      return 61692;
    case vdModelFileReader::kCodeBadGeometry:
      return 61693;
    default:
      return 61547;
  }
}

bool ModelLoader::Load(const QString& path, rwtklHandle session, IPlexaScene* scene) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == QLatin1String("vd")) {
    const bool read = ReadModelFile(path, session, scene);
    FinishFacets(session);
    return read;
  }
  // Without import mode a results file falls through to the unsupported-type message, even when an
  // importer is installed.
  if (m_importMode && (extension == QLatin1String("vdx") || extension == QLatin1String("vdr")))
    return ImportResults(path, session, scene);
  ShowMessage(61546);
  return false;
}

bool ModelLoader::ReadModelFile(const QString& path, rwtklHandle session, IPlexaScene* scene) {
  const int64_t start = vdNowSeconds();
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) {
    ShowMessage(61547);
    return false;
  }
  bool complete = false;
  // ReadModel reports failures as a QString, so catching that type here lets both outcomes close
  // the file before returning.
  try {
    complete = ReadModel(file, session);
  } catch (const QString& message) {
    vdMessageBox(message, vdMB_OK | vdMB_ICONERROR);
    std::fclose(file);
    return false;
  }
  std::fclose(file);
  vdLogWriteDuration(QStringLiteral("Document Reading Time"), start, vdNowSeconds());

  const int64_t buildStart = vdNowSeconds();
  // This also runs after a cancelled read: whatever bodies reached the session get a scene, and
  // the caller still receives false.
  BuildScene(session, scene, true);
  if (m_buildDisplayMesh) m_buildDisplayMesh();
  vdLogWriteDuration(QStringLiteral("Batch Objects Creation Time"), buildStart, vdNowSeconds());
  return complete;
}

bool ModelLoader::ReadModel(std::FILE* file, rwtklHandle session) {
  vdModelFileReader reader(file);
  reader.SetProgress(m_progress);
  try {
    const bool complete = reader.ReadModel(session);
    // The header is taken once the reader returns, cancelled or not. When the reader throws,
    // m_header keeps its earlier value.
    m_header = reader.GetHeader();
    return complete;
  } catch (int code) {
    // A throw inside a handler is not caught by the sibling handlers below, so the text goes
    // straight to the caller.
    throw vdLoadString(MessageIdForCode(code));
  } catch (const std::exception&) {
    // Out of memory above all: a huge but well-formed model.
    throw vdLoadString(61547);
  }
}

bool ModelLoader::ImportResults(const QString& path, rwtklHandle session, IPlexaScene* scene) {
  if (!Importer()) {
    // A build without the exchange-file import cannot read results files.
    ShowMessage(61694);
    return false;
  }
  return Importer()(*this, path, session, scene);
}

void ModelLoader::BuildScene(rwtklHandle session, IPlexaScene* scene, bool buildTopology) {
  m_root = new plxBranchNode();
  // The root is rebuilt from every body of the session, so the list starts again too.
  m_loadedBodies.clear();
  const int count = rwtklGetBodyCount(session);
  for (int i = 0; i < count; ++i) {
    rwtklLibBody* body = rwtklGetBody(session, i);
    if (!body) continue;
    // Reading a model file asks for topology; the results import passes false.
    if (buildTopology) body->BuildTopology();
    double box[6];
    body->GetBox(box);
    if (scene) scene->AddBoundingBox(box);
    auto* branch = new plxBranchNode();
    BuildBodyNode(body, branch);
    m_loadedBodies.push_back(body);
    m_root->PushChild(branch);
  }
  // The scene takes the finished tree. With no scene the tree is deleted here, but the body list
  // and the topology remain, so the function is usable without a display.
  if (scene) {
    scene->SetRoot(m_root);
  } else {
    delete m_root;  // nobody to hand it to
  }
  m_root = nullptr;
  m_currentFacets = nullptr;
  if (m_sceneBuilt) m_sceneBuilt();
}

// Works in two passes because the facet store gets its size at construction: the first counts
// facets over the faces, the second fills them. The index runs on across faces; with faces of 2
// and 3 facets the store holds 5, and the second face fills slots 2 to 4.
void ModelLoader::BuildBodyNode(rwtklLibBody* body, plxBranchNode* branch) {
  int facetCount = 0;
  const int faceCount = body->GetFaceCount();
  for (int j = 0; j < faceCount; ++j) facetCount += body->GetFace(j)->GetFacetCount();

  auto* leaf = new plxSingleDataLeafNode(plxNodeProperty(0.67f, 0.67f, 0.67f, 0.0f), 0);
  m_currentFacets = new plxSmoothFacets(facetCount);
  int index = 0;
  for (int j = 0; j < faceCount; ++j) {
    rwtklLibFace* face = body->GetFace(j);
    const int n = face->GetFacetCount();
    for (int k = 0; k < n; ++k) {
      rwtklLibFacet* facet = face->GetFacet(k);
      rwtklLibVertex* const* vertices = facet->GetVertices();
      double normal[3];
      facet->GetNormal(normal);
      float positions[9];
      float normals[9];
      for (int c = 0; c < 3; ++c) {
        const double* p = vertices[c]->Position();
        for (int a = 0; a < 3; ++a) {
          // Three corners of three coordinates are packed in sequence: corner 2, axis 1 lands in
          // element 7. All corners receive the same facet normal.
          positions[3 * c + a] = static_cast<float>(p[a]);
          // The stored normal points into the material; the display wants the outward one.
          normals[3 * c + a] = static_cast<float>(-normal[a]);
        }
      }
      m_currentFacets->AddData(index++, positions, normals);
    }
  }
  leaf->SetData(m_currentFacets);
  branch->AddChild(leaf);
}

void ModelLoader::FinishFacets(rwtklHandle session) {
  const int count = rwtklGetBodyCount(session);
  for (int i = 0; i < count; ++i)
    if (rwtklLibBody* body = rwtklGetBody(session, i)) body->CheckOrientations();
}

// Adds the boxes again for the bodies of the last BuildScene call. Those bodies must still exist
// in their session.
void ModelLoader::AddBoxesToScene(IPlexaScene* scene) {
  if (!scene) return;
  for (rwtklLibBody* body : m_loadedBodies) {
    double box[6];
    body->GetBox(box);
    scene->AddBoundingBox(box);
  }
}
