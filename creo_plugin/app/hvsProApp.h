// hvsProApp: the plug-in's one application object for the whole host session. It holds the main
// dialog (with its tessellation document), the about and duplicate-title dialogs, the batch
// arguments when the host was started with plug-in options, the batch flag and the batch part's
// name. Created on first use, deleted by user_terminate.
//
// Host user-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class hvsProMainDlg;
class hvsProAboutDlg;
class hvsProAnnoListDlg;
class hvsProBatchArgs;
class vdXMLNodeList;

class hvsProApp {
 public:
  static hvsProApp* Instance();
  // Deletes the object; the next Instance makes a new one.
  static void Destroy();

  unsigned char IsBatchMode() const { return m_batch; }
  void SetModelName(const std::string& name);
  void ClearModelName() { m_modelName.clear(); }
  void GetModelName(std::wstring* name) const;

  // Batch mode: 1 when it ran (the host session then ends), 0 when the options did not parse.
  int RunBatch(int argc, char** argv, const char* cadName, const char* version, const char* build);
  void ShowDuplicateTitles(const std::vector<std::string>& titles);
  // Makes the notes and parameters of the critical-thickness file's elements in the current
  // model. Throws std::runtime_error when the host refuses a detail as corrupt or a summary
  // fails (what was made stays); the duplicate titles are emptied on every path.
  void ImportAnnotations(const vdXMLNodeList& children);

  hvsProMainDlg* GetMainDlg() { return m_mainDlg.get(); }
  hvsProAboutDlg* GetAboutDlg() { return m_aboutDlg.get(); }
  hvsProBatchArgs* GetBatchArgs() { return m_batchArgs.get(); }
  std::vector<std::string>& DuplicateTitles() { return m_duplicateTitles; }

  ~hvsProApp();

 private:
  hvsProApp();

  unsigned char m_batch = 0;
  std::wstring m_modelName;
  std::vector<std::string> m_duplicateTitles;
  std::unique_ptr<hvsProMainDlg> m_mainDlg;
  std::unique_ptr<hvsProAboutDlg> m_aboutDlg;
  std::unique_ptr<hvsProAnnoListDlg> m_annoListDlg;
  std::unique_ptr<hvsProBatchArgs> m_batchArgs;
};
