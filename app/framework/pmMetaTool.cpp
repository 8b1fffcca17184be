#include "framework/pmMetaTool.h"

#include <memory>

#include "framework/pmMetaDoc.h"
#include "framework/pmMetaHost.h"

pmMetaTool::pmMetaTool(pmMetaHost* app) : m_app(app), m_docs(10, 1), m_criticalMode(0) {}

pmMetaTool::~pmMetaTool() {
  // The application removes every part first; deleting stragglers here only guards against a
  // leak when it did not.
  for (int i = 0; i < m_docs.GetCount(); ++i) delete static_cast<pmMetaDoc*>(m_docs[i]);
}

int pmMetaTool::Initialize() { return 0; }

int pmMetaTool::RemoveAllDocs() {
  for (int i = 0; i < m_docs.GetCount(); ++i) delete static_cast<pmMetaDoc*>(m_docs[i]);
  m_docs = vdPtrArray(10, 1);
  return 0;
}

bool pmMetaTool::IsRunning() {
  for (int i = 0; i < m_docs.GetCount(); ++i) {
    if (static_cast<pmMetaDoc*>(m_docs[i])->IsRunning()) return true;
  }
  return false;
}

void pmMetaTool::ClearActiveDocs() {}

pmMetaDoc* pmMetaTool::CreateToolDoc(CTarvixDoc* doc) { return AddToolDoc(new pmMetaDoc(this, doc)); }

vdICriticalRegionList* pmMetaTool::GetCriticalRegionList() { return nullptr; }

vdICriticalPanelFormView* pmMetaTool::GetCriticalPanel(CChildFrame*) { return nullptr; }

int pmMetaTool::GetCriticalPanelIndex() { return 0; }

void pmMetaTool::GetAreaLabel(QString*) {}

void pmMetaTool::GetReferenceTitle(QString*) {}

void pmMetaTool::GetCompareTitle(QString*) {}

int pmMetaTool::GetCriticalMode() { return m_criticalMode; }

void pmMetaTool::SetCriticalMode(int mode) { m_criticalMode = mode; }

pmMetaDoc* pmMetaTool::GetActiveDoc() {
  if (!m_app) return nullptr;
  CTarvixDoc* active = m_app->GetActiveDoc();
  // Without an active document no part matches, not even a part made for a null document.
  return active ? FindDoc(active) : nullptr;
}

pmMetaDoc* pmMetaTool::FindDoc(const CTarvixDoc* doc) const {
  for (int i = 0; i < m_docs.GetCount(); ++i) {
    pmMetaDoc* part = static_cast<pmMetaDoc*>(m_docs[i]);
    if (part->IsForDocument(doc)) return part;
  }
  return nullptr;
}

void pmMetaTool::RemoveDoc(const CTarvixDoc* doc) {
  for (int i = 0; i < m_docs.GetCount(); ++i) {
    pmMetaDoc* part = static_cast<pmMetaDoc*>(m_docs[i]);
    if (!part->IsForDocument(doc)) continue;
    // Out of the list first, so that nothing reached from the part's destructor finds it.
    m_docs.RemoveAt(i);
    delete part;
    return;
  }
}

pmMetaDoc* pmMetaTool::GetDocAt(int index) const { return static_cast<pmMetaDoc*>(m_docs.GetAt(index)); }

pmMetaDoc* pmMetaTool::AddToolDoc(pmMetaDoc* part) {
  if (!part) return nullptr;
  // Owned from here: a failing view creation must not leak the part.
  std::unique_ptr<pmMetaDoc> owned(part);
  if (m_app) {
    for (CTarvixView* view : m_app->GetDocumentViews(part->GetDocument())) {
      if (view) part->CreateView(view);
    }
  }
  m_docs.Add(part);
  return owned.release();
}
