#include "app/hvsProApp.h"

#include "batch/hvsProBatchArgs.h"
#include "common/vdPluginUtils.h"
#include "dialogs/hvsProAboutDlg.h"
#include "dialogs/hvsProAnnoListDlg.h"
#include "dialogs/hvsProMainDlg.h"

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
