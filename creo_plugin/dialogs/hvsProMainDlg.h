// hvsProMainDlg: the plug-in's main dialog "VandrelMain": what to analyse (the whole part or
// chosen faces), the accuracy (a resolution, or chord length and height), and Launch, which has
// the dialog's tessellation document write the .vd file and start the main program.
//
// The resolution is kept between sessions in the user's settings ("Resolution").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ProHost.h"
#include "tessellation/MainDoc.h"
#include "ui/hvsProUIComponent.h"
#include "ui/hvsProUIDialog.h"

class hvsProMainDlg : public hvsProUIDialog {
 public:
  hvsProMainDlg();
  ~hvsProMainDlg() override;

  int UpdateData(int save) override { return save; }
  const char* GetName() const override { return "VandrelMain"; }

  int DoModal();
  int CollectSettings();
  void SelectAction();
  void HighLightSelectedObject(int id);
  void HighLightSelectedObjectWithDiffColor(int id);
  void UnhighlightItem(int id);
  void RemoveAllEntries();
  void HighlightListItems();
  void ShowSelectionCount();
  void MainDlgTessellate();
  void ReadResolution();
  void WriteResolution();

  static void OnLaunch(char*, char*, void* data);
  static void OnSelectEntity(char*, char*, void* data);
  static void OnCancel(char*, char*, void* data);
  static void OnClose(char*, char*, void* data);
  static void OnAccuracyModeChange(char*, char*, void* data);
  static void OnPartFaceChange(char*, char*, void* data);
  static void OnResolutionChange(char*, char*, void* data);
  static void OnListSelect(char*, char*, void* data);
  static void OnChordHeightEnter(char*, char*, void* data);
  static void OnChordLengthEnter(char*, char*, void* data);
  static void OnRemove(char*, char*, void* data);
  static void OnRemoveAll(char*, char*, void* data);

  MainDoc* GetDoc() { return m_doc.get(); }
  unsigned char IsPartMode() const { return m_partMode; }
  // List entries for the part (model id) and for a face (surface id); 1 on success.
  int AddPartEntry(int modelId);
  int AddFaceEntry(int surfaceId);
  void SetWindowToActivate(int window) { m_window = window; }
  void ActivateStoredWindow();
  hvsProUIList& List() { return m_list; }

 private:
  void FreeSelections();
  void UpdateLaunch();
  void RefreshStepSag();
  void Launch();

  hvsProUIRadioGroup m_partFace{this, "RG_PartFaceSel"};
  hvsProUIList m_list{this, "List_PartFace"};
  hvsProUIPushButton m_removeWf{this, "PB_Remove_WF1"}, m_removeAllWf{this, "PB_RemoveAll_WF1"},
      m_addMoreWf{this, "PB_AddMore_WF1"};
  hvsProUIPushButton m_remove{this, "PB_Remove"}, m_removeAll{this, "PB_RemoveAll"}, m_addMore{this, "PB_AddMore"};
  hvsProUICheckButton m_quilts{this, "CB_QuiltSurfaces"};
  hvsProUIRadioGroup m_accuracy{this, "RG_ResStepSag"};
  hvsProUISpinBox m_spin{this, "SpnBx_AccuracyControl"};
  hvsProUIInputPanel m_chordLength{this, "InPanel_ChordLength"}, m_chordHeight{this, "InPanel_ChordHeight"};
  hvsProUIPushButton m_launch{this, "PB_Launch"}, m_cancel{this, "PB_Cancel"}, m_select{this, "PB_SelectEntity"};
  hvsProUILayout m_layoutPartFace{this, "Layout_PartFace"}, m_layoutList{this, "Layout_PartFaceList"},
      m_layoutAccuracy{this, "Layout_AccuracyControl"};
  hvsProUILabel m_labelLength{this, "Label_ChordLength"}, m_labelHeight{this, "Label_ChordHeight"},
      m_labelResolution{this, "Label_Resolution"};

  unsigned char m_partMode = 1;
  std::unique_ptr<MainDoc> m_doc;
  std::vector<ProSelection> m_selections;
  int m_window = -1;
};
