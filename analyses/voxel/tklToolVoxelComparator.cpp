/*
 * Runs a voxel comparison from the command to the result dialog. The inputs are asked for first,
 * then a fresh document is opened and its part loads and computes them. A failure closes that
 * document again; a success leaves it open with its dialog.
 */
#include "voxel/tklToolVoxelComparator.h"

#include "dialogs/tklVoxelComparatorDlg.h"
#include "document/CTarvixDoc.h"
#include "framework/vdToolRegistry.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarvixApp.h"
#include "vdMessageBox.h"
#include "voxel/tklVocDoc.h"

tklToolVoxelComparator::tklToolVoxelComparator(pmMetaHost* app) : pmMetaTool(app) {}

QString tklToolVoxelComparator::GetName() { return QStringLiteral("Voxel Comparator"); }

void tklToolVoxelComparator::RunCommand(int commandId) {
  if (commandId == vdToolCommand::VoxelComparatorRun) Run();
}

pmMetaDoc* tklToolVoxelComparator::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new tklVocDoc(this, doc)); }

void tklToolVoxelComparator::Run() {
  CTarvixApp* app = vdGetApp();
  tklVoxelComparatorDlg dialog(app ? app->GetMainFrame() : nullptr);
  // Cancelling leaves before a document is made.
  if (dialog.DoModal() != 1) return;

  // Every run compares in a new empty document, which becomes the active one.
  if (app) app->NewDocument();
  auto* part = dynamic_cast<tklVocDoc*>(GetActiveDoc());
  if (!part) {
    vdMessageBoxId(tklVocDoc::kNotLoadedMessage);
    return;
  }
  part->SetInput(dialog.GetCurrentPath(), dialog.GetBasePath(), dialog.GetResolution());
  if (!part->Compute()) {
    // Message and document are fetched first, because closing the document deletes the part.
    const unsigned message = part->GetFailureMessage();
    CTarvixDoc* doc = part->GetDocument();
    vdMessageBoxId(message ? message : tklVocDoc::kNotLoadedMessage);
    if (CTarvixApp* app = vdGetApp()) app->CloseDocument(doc);  // deletes the part
    return;
  }
  // An empty grid counts as a successful Compute, so the dialog still follows.
  if (part->IsNothingCounted()) vdMessageBoxId(tklVocDoc::kGeometryMessage);
  part->ShowResultDialog();
  part->DrawComparison();
}
