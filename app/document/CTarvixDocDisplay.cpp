// CTarvixDoc's display mesh: built from the session with the 3-D view's display-mesh builder.
#include <GL/gl.h>

#include "CTarvixView.h"
#include "display/vdDisplayMesh.h"
#include "display/vdDisplayMeshBuilder.h"
#include "display/vdDisplayMeshFeed.h"
#include "display/vdFacetColorBand.h"
#include "document/CTarvixDoc.h"
#include "document/ModelLoader.h"
#include "shell/CTarvixApp.h"

void CTarvixDoc::CreateDisplayParts() { m_meshBuilder = new vdDisplayMeshBuilder(1e-5f, 90.0f); }

void CTarvixDoc::DestroyDisplayParts() {
  delete m_meshBuilder;
  m_meshBuilder = nullptr;
  DeleteDisplayMesh();
}

void CTarvixDoc::DeleteDisplayMesh() {
  if (!m_displayMesh) return;
  m_displayMesh->Clear();
  delete m_displayMesh;
  m_displayMesh = nullptr;
}

bool CTarvixDoc::BuildDisplayMesh() {
  // A batch run opens no window and draws nothing: the mesh would only cost time and memory
  // (about a second at a million facets, at the open and after every computation).
  if (CTarvixApp* app = vdGetApp(); app && app->IsBatchMode()) {
    DeleteDisplayMesh();
    return false;
  }
  // After a computation only the values have changed: they go into the mesh there is.
  if (m_displayMesh && vdRefreshSessionDisplayMesh(GetSession(), *m_displayMesh)) return true;
  std::unique_ptr<vdDisplayMesh> mesh = vdBuildSessionDisplayMesh(GetSession(), *m_meshBuilder);
  DeleteDisplayMesh();
  m_displayMesh = mesh.release();
  return m_displayMesh != nullptr;
}

bool CTarvixDoc::BuildLoaderDisplayMesh() {
  if (!m_loader) return m_displayMesh != nullptr;
  std::unique_ptr<vdDisplayMesh> mesh =
      vdBuildBodiesDisplayMesh(m_loader->GetReferenceBodies(), *m_meshBuilder);
  DeleteDisplayMesh();
  m_displayMesh = mesh.release();
  return m_displayMesh != nullptr;
}

void CTarvixDoc::DrawModel() {
  if (!m_loader || !m_displayMesh) return;
  CTarvixApp* app = vdGetApp();
  CTarvixView* view = app ? app->GetActive3DView() : nullptr;
  if (view && view->IsShowCap())
    m_displayMesh->DrawWithCap();
  else
    m_displayMesh->Draw();
  if (m_wireframe) m_displayMesh->DrawEdges();
}

void CTarvixDoc::DrawModelLit() {
  glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  DrawModel();
  glPopAttrib();
}

void CTarvixDoc::ResetDisplayLists() {
  if (m_displayMesh) m_displayMesh->DeleteDisplayLists();
}

void CTarvixDoc::SetModelTransparency(float transparency) {
  if (m_displayMesh) m_displayMesh->SetAlpha(transparency);
}

void CTarvixDoc::ShowResultColors() {
  if (m_displayMesh) m_displayMesh->SetResultColors(true);
}

void CTarvixDoc::HideResultColors() {
  if (m_displayMesh) m_displayMesh->SetResultColors(false);
}

void CTarvixDoc::SetFacetColors(const vdFacetColorBand& band, bool textureOnly) {
  if (!m_displayMesh) return;
  // The mesh's answer is not needed here: a refused band leaves the old colours in place.
  if (textureOnly)
    m_displayMesh->BuildColorTexture(band.texels.data(), band.ColourCount(), band.values.data(), band.ValueCount(),
                                     band.twoColour, band.colour1, band.colour2);
  else
    m_displayMesh->SetColorBand(band.texels.data(), band.ColourCount(), band.values.data(), band.ValueCount(),
                                band.continuous, band.twoColour, band.colour1, band.colour2);
}
