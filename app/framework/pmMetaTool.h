// pmMetaTool: the tool of an analysis, one object for the whole run.
//
// Every analysis derives its tool from this class; the application (through vdToolRegistry) and
// the frames talk to the tool only through the virtual operations below, in this order. The
// tool keeps one per-document part (pmMetaDoc) per open document: created by CreateToolDoc when
// the document opens, removed by RemoveDoc when it closes.
//
// Ownership: the application owns the tools. A tool owns its per-document parts (deleted by
// RemoveDoc and RemoveAllDocs); the application calls RemoveAllDocs before it deletes a tool.
// The host (the application) is not owned.
// Thread-safety: user-interface thread only.
#pragma once

#include <QString>
#include <cstdint>

#include "core/vdPtrArray.h"

class CChildFrame;
class CTarvixDoc;
class pmMetaDoc;
class pmMetaHost;
class vdICriticalPanelFormView;
class vdICriticalRegionList;

class pmMetaTool {
 public:
  // The host is the application object; it may be null only in tests that ask no lookups.
  explicit pmMetaTool(pmMetaHost* app);
  pmMetaTool(const pmMetaTool&) = delete;
  pmMetaTool& operator=(const pmMetaTool&) = delete;

  // Frees the per-document array; the parts must already be gone (RemoveAllDocs). Parts still
  // held are deleted here as well, so that a forgotten RemoveAllDocs leaks nothing.
  virtual ~pmMetaTool();
  // Called once right after the tool is created and appended to the tool list; 0.
  virtual int Initialize();
  // Deletes every per-document part and empties the list (capacity 10, step 1); 0.
  virtual int RemoveAllDocs();
  // The display name, also the tool list's lookup key (compared without case).
  virtual QString GetName() = 0;
  // Starts (or acts on) the analysis for the active document.
  virtual void RunCommand(int commandId) = 0;
  // True when any per-document part answers pmMetaDoc::IsRunning true.
  virtual bool IsRunning();
  // Called for every tool whenever a child frame is activated; the base does nothing.
  virtual void ClearActiveDocs();
  // Creates the per-document part for the document, its per-view parts for each 3-D view, and
  // appends it (see AddToolDoc); the analyses create their own class the same way.
  virtual pmMetaDoc* CreateToolDoc(CTarvixDoc* doc);
  // The tool's critical-region list; null in the base.
  virtual vdICriticalRegionList* GetCriticalRegionList();
  // The tool's critical-regions panel in the child frame; null in the base.
  virtual vdICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame);
  // The child frame's left-pane view id of the tool's critical-regions panel; 0 in the base.
  virtual int GetCriticalPanelIndex();
  // The size column label of the region list; the base leaves the text unchanged.
  virtual void GetAreaLabel(QString* label);
  // File names of the gap analysis' inputs; the base leaves the text unchanged.
  virtual void GetReferenceTitle(QString* title);
  virtual void GetCompareTitle(QString* title);
  // The tool's own critical-mode flag; it outlives the tool's activations.
  virtual int GetCriticalMode();
  virtual void SetCriticalMode(int mode);

  // ---- helpers (not virtual) ----------------------------------------------------------------

  // The part whose document is the host's active document; null when none.
  pmMetaDoc* GetActiveDoc();
  // The part of the document; null when none.
  pmMetaDoc* FindDoc(const CTarvixDoc* doc) const;
  // Removes the document's part keeping the order of the others and deletes it; nothing when the
  // document has no part.
  void RemoveDoc(const CTarvixDoc* doc);

  int GetDocCount() const { return m_docs.GetCount(); }
  // The part at the index in creation order; null outside 0..count-1.
  pmMetaDoc* GetDocAt(int index) const;
  pmMetaHost* GetApp() const { return m_app; }

 protected:
  // The rest of CreateToolDoc for a freshly constructed part: calls its CreateView for every 3-D
  // view of its document (host order) and appends it to the per-document list. Takes ownership;
  // returns the part.
  pmMetaDoc* AddToolDoc(pmMetaDoc* part);

 private:
  pmMetaHost* m_app;  // not owned
  vdPtrArray m_docs;  // pmMetaDoc*, owned
  int32_t m_criticalMode;
};
