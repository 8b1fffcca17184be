/*
 * Keeps one plug-in object for the process, made by the first Instance call and gone after
 * Destroy. RunBatch hands the start-up options to a fresh argument object and sets the batch flag
 * by the result. ImportAnnotations passes child elements to a note builder according to their node
 * name; titles of refused details gather in a member list and are shown together after the loop.
 */
#include "app/hvsProApp.h"

#include "batch/hvsProBatchArgs.h"
#include "common/vdPluginUtils.h"
#include "dialogs/hvsProAboutDlg.h"
#include "dialogs/hvsProAnnoListDlg.h"
#include "dialogs/hvsProMainDlg.h"
#include "import/hvsProAnnoBuilder.h"
#include "xml/vdXMLDocument.h"

#include <cstring>
#include <stdexcept>

namespace {
hvsProApp* g_app = nullptr;
}

hvsProApp* hvsProApp::Instance() {
  if (!g_app) g_app = new hvsProApp;
  return g_app;
}

void hvsProApp::Destroy() {
  delete g_app;
  g_app = nullptr;
}

// g_app is still null while this runs, so the dialogs' constructors must not call Instance, which
// would start another object.
hvsProApp::hvsProApp() {
  m_mainDlg = std::make_unique<hvsProMainDlg>();
  m_aboutDlg = std::make_unique<hvsProAboutDlg>();
  m_annoListDlg = std::make_unique<hvsProAnnoListDlg>();
}

hvsProApp::~hvsProApp() {
  m_mainDlg.reset();
  m_aboutDlg.reset();
  m_batchArgs.reset();
  m_annoListDlg.reset();
  m_duplicateTitles.clear();
}

void hvsProApp::SetModelName(const std::string& name) { m_modelName = vdWiden(name); }

void hvsProApp::GetModelName(std::wstring* name) const { *name = vdWiden(vdNarrow(m_modelName.c_str())); }

int hvsProApp::RunBatch(int argc, char** argv, const char* cadName, const char* version, const char* build) {
  // Raised before Run, so code called from there sees batch mode. Only result 0 lowers it again; a
  // part that fails to load gives 1 and leaves it set.
  m_batch = 1;
  m_batchArgs = std::make_unique<hvsProBatchArgs>();
  m_batchArgs->GetDoc()->SetCadInfo(cadName, version, build);
  const int result = m_batchArgs->Run(argc, argv);
  if (result == 0) m_batch = 0;
  return result;
}

void hvsProApp::ShowDuplicateTitles(const std::vector<std::string>& titles) {
  std::string text;
  for (const std::string& t : titles) text += t + "\n";
  m_annoListDlg->SetText(text);
  m_annoListDlg->DoModal();
  m_mainDlg->ActivateStoredWindow();
}

void hvsProApp::ImportAnnotations(const vdXMLNodeList& children) {
  const long n = children.GetSize();
  if (n == 0) return;
  // The titles of an earlier import that ended early never reach this one.
  m_duplicateTitles.clear();
  struct Clear {
    std::vector<std::string>& titles;
    ~Clear() { titles.clear(); }
  } clear{m_duplicateTitles};
  hvsProAnnoBuilder builder;
  bool duplicates = false;
  for (long i = 0; i < n; ++i) {
    const vdXMLNode* child = children[i];
    char name[128] = "";
    if (!child || child->GetNodeName(name, sizeof name) <= 0) continue;
    if (std::strcmp(name, "VDAnnotationDetails") == 0) {
      const int status = builder.CreateDetailNote(*child);
      // Treated as a duplicate title, which does not stop the loop: if the second of three details
      // gets this status, the third is still tried.
      if (status == PROHOST_BAD_INPUTS) {
        m_duplicateTitles.push_back(hvsProAnnoBuilder::Attribute(*child, "Title"));
        duplicates = true;
      } else if (status == PROHOST_NOT_FINITE) {
        throw std::runtime_error("a region's point is not a number");
      }
    } else if (std::strcmp(name, "VDAnnotationSummary") == 0) {
      if (builder.CreateSummaryNote(*child) != 0) throw std::runtime_error("the summary note failed");
    } else if (std::strcmp(name, "PLM") == 0) {
      builder.CreateAnalysisParameter();
      builder.CreatePlmParameters(*child);
    }
  }
  if (duplicates) ShowDuplicateTitles(m_duplicateTitles);
}
