// vdCriticalRegionListCtrl: the report list of the critical-regions panel (control 1216): one row
// per critical region of the active tool's region list.
//
// The control holds no regions, only row texts; every operation reaches the region list through
// its host and maps a row to its region by the "Region" text (FindRegionIndex), because filtered
// and sorted rows and regions come in different orders. The user sorts by the first four
// columns, filters by status, clicks a row to show and blink its region (a 500 ms timer, stopped
// by itself after the 12th tick), cycles the status with a press on the "Status" cell, picks the
// colour on the "Color" cell, renames and comments in place (a double click), and edits status,
// comment and colour of the selected rows with the edit dialog.
//
// A new name is checked against every region of the list (the list's rule), not only the rows a
// filter shows. The control watches the lists for deleted regions, so a blinking or edited region
// that goes away is forgotten at once.
//
// Host not owned (the application's by default). User-interface thread only; Qt parent ownership.
#pragma once

#include <QTimer>
#include <vector>

#include "controls/vdListCtrl.h"
#include "regions/vdICriticalRegionList.h"

class vdCriticalRegion;
class vdICriticalPanelHost;

class vdCriticalRegionListCtrl : public vdListCtrl {
  Q_OBJECT
 public:
  static constexpr int kControlId = 1216;
  static constexpr int kEditCommand = 33012;
  static constexpr int kBlinkTimerId = 1;
  static constexpr int kBlinkPeriodMs = 500;
  enum Column { kRegion = 0, kMin = 1, kMax = 2, kArea = 3, kStatus = 4, kColor = 5, kComment = 6 };

  explicit vdCriticalRegionListCtrl(QWidget* parent = nullptr);
  ~vdCriticalRegionListCtrl() override;

  void SetHost(vdICriticalPanelHost* host);
  vdICriticalPanelHost* GetHost() const { return m_host; }

  void SetupColumns();
  void FillAll();
  void Refill();
  void ClearList();
  void SetStatusFilter(const QString& text) { m_filter = text; }
  const QString& GetStatusFilter() const { return m_filter; }
  void Deselect();
  void SelectRegion(int index);
  void ShowSelectedRegion();
  void GetRegionsInDisplayOrder(std::vector<vdCriticalRegion*>* regions) const;
  // The panel's key pre-translation: Enter ends, Escape cancels an open in-place edit; true
  // when the key was consumed.
  bool HandleEditKeys(QKeyEvent* event);
  int FindRegionIndex(int row) const;
  vdCriticalRegion* GetRegionAt(int index) const;

  // ---- handlers (the widget events call them; tests drive them directly) --------------------
  void OnClick(int row, Qt::KeyboardModifiers modifiers);
  void OnColumnClick(int column);
  void OnDblClick(int row, int column);
  void OnTimer(int timerId);
  void OnEditRegion();
  void CycleStatus(int row);
  void ChooseColor(int row);
  void StartBlink();
  void StopBlink();
  // Ends an open in-place edit with the list's rule; false (box open, message shown) when
  // the text is refused.
  bool EndEdit();

  int GetCurrentRegion() const { return m_current; }
  bool IsBlinking() const { return m_blinkTimerId >= 0 && m_timer.isActive(); }
  static int GetBlinkTicks();
  static void SetBlinkTicks(int ticks);
  // The background a row paints with (custom draw); invalid for the default colours.
  QColor GetRowBackground(int row) const;

  // A region of a list is about to be deleted (told through the lists' observer, which forwards
  // to every live control, so no list ever holds a control that has gone).
  void OnRegionDeleted(vdCriticalRegion* region);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  vdICriticalRegionList* List() const;
  void AddRow(vdCriticalRegion* region);
  void UpdateRow(int row, vdCriticalRegion* region);
  void ApplyRowColors(int row);
  void MarkInspected(int row);
  int FirstSelectedRow() const;
  std::vector<int> SelectedRows() const;
  void Watch();
  void ShowRegionInView(vdCriticalRegion* region);

  vdICriticalPanelHost* m_host;
  QString m_filter;
  int m_current = -1;
  int m_blinkTimerId = -1;
  QTimer m_timer;
  vdCriticalRegion* m_blinkRegion = nullptr;  // the region whose blink flag the control set
  vdCriticalRegion* m_editRegion = nullptr;   // the region of the open in-place edit
};
