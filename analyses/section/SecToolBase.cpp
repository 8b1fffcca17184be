/*
 * Holds the critical-region list of a section analysis together with the host the list works
 * through, and starts the analysis in the active document. InitRegions has to run before the list
 * can be used.
 */
#include "section/SecToolBase.h"

#include "frames/vdSplitterWnd.h"
#include "panels/vdCriticalPanelFormView.h"
#include "regions/vdICriticalRegionList.h"
#include "section/SecDocBase.h"
#include "section/SecRegionHost.h"
#include "shell/CChildFrame.h"
#include "vdAnalysisTools.h"

SecToolBase::SecToolBase(pmMetaHost* app, int criticalPanelIndex)
    : pmMetaTool(app), m_criticalPanelIndex(criticalPanelIndex) {}

SecToolBase::~SecToolBase() {
  // The list was created with a raw pointer to m_regionHost, so it goes here in the body, while
  // that member is still alive.
  if (m_regionList) m_regionList->Clear();
  vdDeleteCriticalRegionList(&m_regionList, m_regionKind);
}

void SecToolBase::InitRegions(std::unique_ptr<SecRegionHost> host, int regionKind) {
  m_regionHost = std::move(host);
  m_regionKind = regionKind;
  vdCreateCriticalRegionList(&m_regionList, regionKind, m_regionHost.get());
}

vdICriticalPanelFormView* SecToolBase::GetCriticalPanel(CChildFrame* frame) {
  vdSplitterWnd* splitter = frame ? frame->GetSplitter() : nullptr;
  return splitter ? dynamic_cast<vdICriticalPanelFormView*>(splitter->GetView(GetCriticalPanelIndex()))
                  : nullptr;
}

void SecToolBase::Run() {
  if (auto* part = dynamic_cast<SecDocBase*>(vdGetStartableDoc(this))) part->StartAnalysis();
}
