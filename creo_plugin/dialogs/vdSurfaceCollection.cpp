/*
 * Sorts the model's surfaces into the tessellation document, or picked faces into the main
 * dialog's list. The host's visits call the Usr functions: UsrLayerAction() records hidden ids and
 * has to run first, since the surface and quilt actions leave those ids out. Solid and quilt
 * surfaces take separate paths that meet in AddSurface().
 */
#include "dialogs/vdSurfaceCollection.h"

#include <string>

#include "app/hvsProApp.h"
#include "batch/hvsProBatchArgs.h"
#include "common/vdPluginUtils.h"
#include "dialogs/hvsProMainDlg.h"
#include "tessellation/MainDoc.h"

namespace {

// Batch runs have their own document in the batch arguments; otherwise it is the main dialog's.
MainDoc* Doc() {
  hvsProApp* app = hvsProApp::Instance();
  if (app->IsBatchMode() && app->GetBatchArgs()) return app->GetBatchArgs()->GetDoc();
  return app->GetMainDlg()->GetDoc();
}

}  // namespace

int UsrLayerAction(ProLayer* layer, int, void*) {
  int display = 0;
  int status = ProLayerDisplaystatusGet(layer, &display);
  if (status != PROHOST_OK || (display != PROHOST_LAYER_BLANK && display != PROHOST_LAYER_HIDDEN)) return PROHOST_OK;
  ProLayerItem* items = nullptr;
  int count = 0;
  status = ProLayerItemsGet(layer, &items, &count);
  if (items) {
    for (int i = 0; i < count; ++i) {
      if ((items[i].type == PROHOST_ITEM_FEATURE || items[i].type == PROHOST_ITEM_QUILT) && items[i].status == 0)
        status = Doc()->AddHiddenItem(items[i].id) ? PROHOST_OK : PROHOST_GENERAL_ERROR;
    }
    ProArray array = items;
    ProArrayFree(&array);
  }
  // The layer visit goes on whatever this layer gave.
  return PROHOST_OK;
}

// Answers 1 for stored, 0 for skipped and -1 for a failed store.
int SldSurfaceSelection(ProSurface surface, void* appData) {
  int id = 0;
  if (ProSurfaceIdGet(surface, &id) != PROHOST_OK) return 0;
  hvsProApp* app = hvsProApp::Instance();
  hvsProMainDlg* dlg = app->GetMainDlg();
  // Batch mode is tested first, so dlg is not used there.
  if (app->IsBatchMode() || appData != dlg || dlg->IsPartMode()) {
    if (Doc()->IsHidden(id)) return 0;
    // Stored in both lists, unlike a quilt surface, which lets the dialog tell from the counts
    // whether quilts were added.
    if (!Doc()->AddSolidSurface(id)) return -1;
    return Doc()->AddSurface(id) ? 1 : -1;
  }
  return dlg->AddFaceEntry(id) ? 1 : -1;
}

int UsrSurfAction(ProSurface surface, int, void* appData) {
  // Only a failure to store ends the visit; a skipped surface does not.
  return SldSurfaceSelection(surface, appData) < 0 ? PROHOST_GENERAL_ERROR : PROHOST_OK;
}

int SldQuiltSurfaceSelection(ProSurface surface, void*) {
  int id = 0;
  if (ProSurfaceIdGet(surface, &id) != PROHOST_OK) return 0;
  if (Doc()->IsHidden(id)) return 0;
  return Doc()->AddSurface(id) ? 1 : -1;
}

int UsrQuiltSurfAction(ProSurface surface, int, void* appData) {
  return SldQuiltSurfaceSelection(surface, appData) < 0 ? PROHOST_GENERAL_ERROR : PROHOST_OK;
}

int UsrQuiltAction(ProQuilt quilt, int, void* appData) {
  int id = 0;
  // Each early return answers OK, so one left-out quilt does not end the visit of the others.
  if (ProQuiltIdGet(quilt, &id) != PROHOST_OK || Doc()->IsHidden(id)) return PROHOST_OK;
  ProMdl model = nullptr;
  if (vdGetModel(&model) != PROHOST_OK) return PROHOST_OK;
  ProModelitem item{PROHOST_ITEM_QUILT, id, model};
  int inactive = 0;
  if (ProGeomitemIsInactive(&item, &inactive) == PROHOST_OK && inactive) return PROHOST_OK;
  ProFeature feature{};
  // A feature query that fails does not exclude the quilt; only a clear answer does.
  if (ProGeomitemFeatureGet(&item, &feature) == PROHOST_OK) {
    int status = 0, visible = 1;
    if (ProFeatureStatusGet(&feature, &status) == PROHOST_OK && status != 0) return PROHOST_OK;
    if (ProFeatureVisibilityGet(&feature, &visible) == PROHOST_OK && visible != 1) return PROHOST_OK;
    // Hidden ids come from features as well as quilts, so a hidden feature takes its quilt with
    // it.
    if (Doc()->IsHidden(feature.id)) return PROHOST_OK;
  }
  ProQuiltSurfaceVisit(quilt, UsrQuiltSurfAction, nullptr, appData);
  return PROHOST_OK;
}

int SldPartSelection(int modelId, void*) {
  return hvsProApp::Instance()->GetMainDlg()->AddPartEntry(modelId);
}
