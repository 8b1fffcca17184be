/*
 * Moves option values between page controls, the shared sheet and settings files, with m_apply
 * doing the loading and saving. m_pageWindows fills in as tabs are shown, so loops over it skip
 * null entries, and m_shown names the page whose controls may hold edits not yet taken.
 * SetActivePage exchanges the old page before another appears, which keeps hidden pages up to date
 * for validation. OnInitDialog takes copies of the opening values and reject puts them back,
 * bracketing the edits made in between.
 */
#include "dialogs/options/vdOptionsSheetDlg.h"

#include "common/vdUtils.h"
#include "controls/vdOptionsTabCtrl.h"
#include "dialogs/options/vdOptionsPageDlg.h"
#include "settings/vdOptionsSheet.h"
#include "vdStrings.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Returning the static by reference lets the constructor and destructor assign the pointer that
// Current only reads.
vdOptionsSheetDlg*& OpenSheet() {
  static vdOptionsSheetDlg* open = nullptr;
  return open;
}
// Framework flags of the file dialogs.
constexpr unsigned kHideReadOnly = 0x4;
constexpr unsigned kOverwritePrompt = 0x2;
constexpr unsigned kNoReadOnlyReturn = 0x8000;
}  // namespace

vdOptionsSheetDlg::vdOptionsSheetDlg(vdOptionsSheet& sheet, Hooks hooks, QWidget* parent)
    : vdDialog(0, parent), m_sheet(sheet), m_hooks(std::move(hooks)), m_apply(sheet) {
  // m_hooks is kept beside these copies because MakePage still needs showHelpTopic later.
  // refreshPages may capture this, since m_apply is a member and is destroyed with the dialog.
  vdOptionsApply::Hooks applyHooks;
  applyHooks.isReadOnly = m_hooks.isReadOnly;
  applyHooks.optionsChanged = m_hooks.optionsChanged;
  applyHooks.refocusCriticalRegion = m_hooks.refocusCriticalRegion;
  applyHooks.refreshPages = [this] { RefreshAllPages(); };
  m_apply.SetHooks(std::move(applyHooks));

  setWindowTitle(m_sheet.GetTitle());
  auto* layout = new QVBoxLayout(this);
  m_tabs = new vdOptionsTabCtrl(this);
  m_stack = new QStackedWidget(this);
  static const char* const kCaptions[vdOptionsApply::kPageCount] = {"Preferences", "Color Band", "Critical Thickness",
                                                                     "Display", "PLM Tracking"};
  // Tab i, slot i and Page value i must stay in step, because MakePage casts the tab index to a
  // Page. The empty slots fix the stack's indices now, although the pages themselves come later
  // and in whatever order the tabs are visited.
  for (int i = 0; i < vdOptionsApply::kPageCount; ++i) {
    m_tabs->addTab(QString::fromLatin1(kCaptions[i]));
    m_slots[i] = new QWidget(m_stack);
    auto* box = new QVBoxLayout(m_slots[i]);
    box->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_slots[i]);
  }
  layout->addWidget(m_tabs);
  layout->addWidget(m_stack, 1);
  auto* buttons = new QHBoxLayout();
  m_load = AddControl(kLoadSettingsId, new QPushButton(vdLoadString(174), this));
  m_saveAs = AddControl(kSaveAsId, new QPushButton(vdLoadString(180), this));
  m_ok = AddControl(1, new QPushButton(QStringLiteral("OK"), this));
  m_cancel = AddControl(2, new QPushButton(vdLoadString(61674), this));
  m_ok->setDefault(true);
  buttons->addWidget(m_load);
  buttons->addStretch(1);
  buttons->addWidget(m_saveAs);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);

  connect(m_load, &QPushButton::clicked, this, [this] { OnLoadSettings(); });
  connect(m_saveAs, &QPushButton::clicked, this, [this] { OnSaveAs(); });
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Qt passes -1 for a click that hits no tab, hence the test before the page change.
  connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && !SetActivePage(index)) m_tabs->setCurrentIndex(m_shown);
  });
  OpenSheet() = this;
}

vdOptionsSheetDlg::~vdOptionsSheetDlg() {
  // If a newer dialog has registered itself meanwhile, destroying this one must not hide the newer
  // one from Current.
  if (OpenSheet() == this) OpenSheet() = nullptr;
}

vdOptionsSheetDlg* vdOptionsSheetDlg::Current() { return OpenSheet(); }

bool vdOptionsSheetDlg::OnInitDialog() {
  vdDialog::OnInitDialog();
  // m_shown is still -1 here, so no page is exchanged out and the call just builds the first page.
  SetActivePage(0);
  m_sheet.TakeOpenCopies();
  // Pages first, then "Load Settings", "Save As", OK, Cancel.
  setTabOrder(m_tabs, m_stack);
  setTabOrder(m_stack, m_load);
  setTabOrder(m_load, m_saveAs);
  setTabOrder(m_saveAs, m_ok);
  setTabOrder(m_ok, m_cancel);
  return true;
}

// The caller stores the returned pointer, so m_pageWindows still holds null for this page while it
// initializes. The slot is its Qt parent and deletes it with the dialog.
vdOptionsPageDlg* vdOptionsSheetDlg::MakePage(int index) {
  QWidget* slot = m_slots[index];
  vdOptionsPageDlg* page = nullptr;
  switch (static_cast<vdOptionsApply::Page>(index)) {
    case vdOptionsApply::Page::Preferences:
      page = new vdPreferencesPageDlg(m_apply, m_hooks.showHelpTopic, slot);
      break;
    case vdOptionsApply::Page::ColorBand: page = new vdColorBandPageDlg(m_apply, slot); break;
    case vdOptionsApply::Page::CriticalThickness: page = new vdCriticalThicknessPageDlg(m_apply, slot); break;
    case vdOptionsApply::Page::Display: page = new vdDisplayPageDlg(m_apply, slot); break;
    case vdOptionsApply::Page::PLMTracking: page = new vdPLMTrackingPageDlg(m_apply, slot); break;
  }
  slot->layout()->addWidget(page);
  page->EnsureInitialized();
  page->show();
  return page;
}

int vdOptionsSheetDlg::GetActivePage() const { return m_shown; }

// m_shown and the two widgets change last, so a refused exchange leaves the old page current.
// Going from page 0 to page 3 for the first time takes page 0's controls and builds page 3; going
// back takes page 3's controls and refills page 0 from its values.
bool vdOptionsSheetDlg::SetActivePage(int index) {
  if (index < 0 || index >= vdOptionsApply::kPageCount) return false;
  if (index == m_shown) return true;
  // Leaving a page takes its values from its controls; a page whose exchange fails stays.
  if (m_shown >= 0 && m_pageWindows[m_shown] && !m_pageWindows[m_shown]->DoDataExchange(true)) return false;
  if (!m_pageWindows[index])
    m_pageWindows[index] = MakePage(index);
  else
    m_pageWindows[index]->DoDataExchange(false);
  m_shown = index;
  m_stack->setCurrentIndex(index);
  m_tabs->setCurrentIndex(index);
  return true;
}

QStringList vdOptionsSheetDlg::GetTabTexts() const {
  QStringList texts;
  for (int i = 0; i < m_tabs->count(); ++i) texts << m_tabs->tabText(i);
  return texts;
}

// Stops at the first page that refuses; pages before it have already been taken.
bool vdOptionsSheetDlg::UpdateAllPagesFromControls() {
  for (vdOptionsPageDlg* page : m_pageWindows)
    if (page && !page->DoDataExchange(true)) return false;
  return true;
}

void vdOptionsSheetDlg::RefreshAllPages() {
  for (vdOptionsPageDlg* page : m_pageWindows)
    if (page) page->RefreshControls();
}

bool vdOptionsSheetDlg::ValidateAll() {
  for (int i = 0; i < vdOptionsApply::kPageCount; ++i) {
    vdOptionsPageDlg* page = m_pageWindows[i];
    if (page && !page->Validate()) {
      // Brings the failing page forward so the user sees what was refused.
      if (i != m_shown) SetActivePage(i);
      return false;
    }
  }
  return true;
}

void vdOptionsSheetDlg::OnOK() {
  EnsureInitialized();
  // The shown page alone needs this exchange, because SetActivePage took the others when they were
  // left.
  if (m_shown >= 0 && m_pageWindows[m_shown] && !m_pageWindows[m_shown]->DoDataExchange(true)) return;
  // Every check before the first write: a refused OK leaves the file as it was.
  if (!ValidateAll()) return;
  // A false from OnApply ends the loop with the dialog still open, after earlier pages have
  // already applied.
  for (vdOptionsPageDlg* page : m_pageWindows) {
    if (page && !page->OnApply()) return;
  }
  done(1);
}

void vdOptionsSheetDlg::reject() {
  // Restored before the base ends the run, so the caller already finds the opening values when the
  // run returns.
  m_sheet.RestoreOpenCopies();
  vdDialog::reject();
}

void vdOptionsSheetDlg::closeEvent(QCloseEvent* event) {
  // The close box ends the run as cancelled, with the values the sheet opened with.
  event->ignore();
  reject();
}

// An empty result means that no settings path is registered.
QString vdOptionsSheetDlg::StartFolder() const {
  QString registered;
  if (!vdOptionsSheet::ReadSettingsPath(&registered)) return QString();
  return vdPath(registered).GetFolder();
}

void vdOptionsSheetDlg::OnLoadSettings() {
  QString path;
  if (!vdShowFileDialog(true, kHideReadOnly, &path, QStringLiteral("vdopt"), StartFolder())) return;
  // A failed load returns before the controls or the title are touched.
  if (!m_apply.LoadFile(path)) return;
  RefreshAllPages();
  setWindowTitle(m_sheet.GetTitle());
}

// The page checks come before the file dialog, so no name is asked for while they fail. The ok
// flag collects the result instead of returning at once, so the critical thickness page is still
// validated and the display page still taken after a color band failure.
void vdOptionsSheetDlg::OnSaveAs() {
  EnsureInitialized();
  bool ok = true;
  using P = vdOptionsApply::Page;
  // The downcast holds because MakePage puts a vdColorBandPageDlg at this index.
  if (auto* band = static_cast<vdColorBandPageDlg*>(m_pageWindows[static_cast<int>(P::ColorBand)])) {
    if (band->ValidatePresets())
      band->TakeControlValues();
    else
      ok = false;
  }
  if (vdOptionsPageDlg* critical = m_pageWindows[static_cast<int>(P::CriticalThickness)]) {
    if (!critical->Validate()) ok = false;
  }
  if (vdOptionsPageDlg* display = m_pageWindows[static_cast<int>(P::Display)]) display->DoDataExchange(true);
  if (!ok) return;
  QString path;
  if (!vdShowFileDialog(false, kOverwritePrompt | kNoReadOnlyReturn, &path, QStringLiteral("vdopt"), StartFolder()))
    return;
  // Covers the pages not handled above, and catches a display page refusal whose result was
  // ignored there.
  if (!UpdateAllPagesFromControls()) return;
  if (!m_apply.SaveAs(path)) return;
  setWindowTitle(m_sheet.GetTitle());
}
