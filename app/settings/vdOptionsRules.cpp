/*
 * Judges the texts typed into the options pages and carries accepted values into the settings
 * file. The check functions keep no state and answer with a string id and the field at fault. The
 * caller runs them first and puts the numbers into the sheet's pages; Apply then compares a page
 * with its applied copy, deals with a read-only file, writes the section and notifies through the
 * hooks. Apply does not renew the applied copy. The sheet is held by reference and must outlive
 * the vdOptionsApply object.
 */
#include "settings/vdOptionsRules.h"

#include "common/vdUtils.h"
#include "common/vdXmlError.h"
#include "settings/vdOptionsSheet.h"
#include "vdMessageBox.h"
#include "vdStrings.h"

#include <exception>

namespace vdOptionsRules {

namespace {
constexpr unsigned kNotNumeric = 146;
constexpr unsigned kTooLarge = 147;
constexpr unsigned kBothEmpty = 148;
constexpr unsigned kMinNotBelowMax = 149;
constexpr unsigned kAngleNotNumeric = 161;
constexpr unsigned kAngleOutOfRange = 158;

// An empty text counts as 0 in the checks, whereas TakeLimit stores it as -1.
double ValueOf(const QString& text) { return text.isEmpty() ? 0.0 : vdParseDouble(text); }
// 99999.5 passes and 100000 does not. The negated comparison makes NaN count as too large.
bool TooLarge(double v) { return !(v / 100000.0 < 1.0); }
}  // namespace

// The order of the tests decides which message appears: a bad minimum is reported before the
// maximum is looked at.
Failure CheckPresetRow(const QString& min, const QString& max) {
  if (!vdIsNumber(min)) return {-1, kNotNumeric, Field::Min};
  const double lo = ValueOf(min);
  if (TooLarge(lo)) return {-1, kTooLarge, Field::Min};
  if (!vdIsNumber(max)) return {-1, kNotNumeric, Field::Max};
  if (min.isEmpty() && max.isEmpty()) return {-1, kBothEmpty, Field::Min};
  // An empty maximum sets no upper limit. Without this return it would count as 0, and a minimum
  // of 3 would fail the comparison below.
  if (max.isEmpty()) return {};
  const double hi = ValueOf(max);
  if (TooLarge(hi)) return {-1, kTooLarge, Field::Max};
  // 1.000001 and 1.000002 both round to 1.00000 and so fail. An empty minimum takes part as 0, so
  // the maximum must then be above 0.
  if (!(vdRoundToFiveDecimals(lo) < vdRoundToFiveDecimals(hi))) return {-1, kMinNotBelowMax, Field::Max};
  return {};
}

Failure CheckPresets(const std::array<PresetRowTexts, kPresetRows>& rows) {
  for (int i = 0; i < kPresetRows; ++i) {
    if (!rows[i].checked) continue;
    Failure f = CheckPresetRow(rows[i].min, rows[i].max);
    if (!f.Passed()) {
      f.row = i;
      return f;
    }
  }
  return {};
}

// The -1 is the page's mark for "none", so a typed -1 is stored as the same value.
double TakeLimit(const QString& text) { return text.isEmpty() ? -1.0 : vdParseDouble(text); }

unsigned CheckViewAngle(const QString& text, double* angle) {
  if (!vdIsNumber(text)) return kAngleNotNumeric;
  const double a = ValueOf(text);
  // The number is handed out before the range test, so a caller gets 60 together with the failure
  // 158.
  if (angle) *angle = a;
  if (!(a >= 0.0 && a <= 45.0)) return kAngleOutOfRange;
  return 0;
}

}  // namespace vdOptionsRules

bool vdOptionsApply::IsReadOnly(const QString& path) const {
  return m_hooks.isReadOnly ? m_hooks.isReadOnly(path) : vdIsReadOnlyFile(path);
}

bool vdOptionsApply::IsPageChanged(const vdOptionsSheet& sheet, Page page) {
  switch (page) {
    case Page::Preferences: return !sheet.m_preferencesPage.EqualsAppliedCopy();
    case Page::ColorBand: return !sheet.m_colorBandPage.EqualsAppliedCopy();
    case Page::CriticalThickness: return !sheet.m_criticalThicknessPage.EqualsAppliedCopy();
    case Page::Display: return !sheet.m_displayPage.EqualsAppliedCopy();
    case Page::PLMTracking: return !sheet.m_plmTrackingPage.EqualsAppliedCopy();
  }
  return false;
}

void vdOptionsApply::NoteRegionView() {
  m_notedRegionView = m_sheet.m_criticalThicknessPage.m_regionView;
  m_notedAngle = m_sheet.m_criticalThicknessPage.m_viewAngle;
}

bool vdOptionsApply::WriteSection(Page page, const QString& path) const {
  if (m_hooks.writeSection) return m_hooks.writeSection(page, path);
  switch (page) {
    case Page::Preferences: return m_sheet.m_preferencesPage.UpdateSection(path);
    case Page::ColorBand: return m_sheet.m_colorBandPage.UpdateSection(path);
    case Page::CriticalThickness: return m_sheet.m_criticalThicknessPage.UpdateSection(path);
    case Page::Display: return m_sheet.m_displayPage.UpdateSection(path);
    case Page::PLMTracking: return m_sheet.m_plmTrackingPage.UpdateSection(path);
  }
  return false;
}

vdOptionsApply::Result vdOptionsApply::Apply(Page page) {
  // This test comes first, so an unchanged page gives no read-only message.
  if (!IsPageChanged(m_sheet, page)) return Result::Unchanged;
  const QString path = m_sheet.GetSettingsPath();
  if (IsReadOnly(path)) {
    OnSettingsFileReadOnly();
    return Result::ReadOnly;
  }
  if (page == Page::CriticalThickness) {
    const vdCriticalThicknessPage& c = m_sheet.m_criticalThicknessPage;
    // This runs before the write, so a failed save does not hold back the re-focus. Noting the
    // pair afterwards keeps the next apply from repeating it for the same values.
    if (c.m_regionView != m_notedRegionView || c.m_viewAngle != m_notedAngle) {
      if (m_hooks.refocusCriticalRegion) m_hooks.refocusCriticalRegion();
      NoteRegionView();
    }
  }
  Result result = Result::Written;
  try {
    const bool written = WriteSection(page, path);
    if (!written) result = Result::NotWritten;
  } catch (const std::exception&) {
    // The file is written through a temporary file: a failed save leaves it as it was.
    vdMessageBoxId(160, vdMB_OK | vdMB_ICONERROR);
    result = Result::WriteFailed;
  }
  // Called after a failed write too, because the changed values stay in force in memory.
  if (m_hooks.optionsChanged) m_hooks.optionsChanged();
  return result;
}

void vdOptionsApply::OnSettingsFileReadOnly() {
  vdMessageBox(vdLoadString(183) + u' ' + m_sheet.GetSettingsPath() + u'\n' + vdLoadString(184),
               vdMB_OK | vdMB_ICONWARNING);
  // All five pages go back, not just the one being applied. The refresh must follow, or the
  // controls would show the discarded values.
  m_sheet.RestoreAppliedCopies();
  if (m_hooks.refreshPages) m_hooks.refreshPages();
}

bool vdOptionsApply::LoadFile(const QString& path) {
  if (!vdOptionsSheet::IsSettingsFile(path)) {
    vdMessageBoxId(181, vdMB_OK | vdMB_ICONWARNING);
    return false;
  }
  try {
    if (!m_sheet.LoadSettings(path)) return false;
  } catch (const std::exception&) {
    // Only the write-back of an added PLM section can fail here; what was read stays loaded.
    vdMessageBoxId(160, vdMB_OK | vdMB_ICONERROR);
  }
  // Reached after a failed write-back as well, since the pages are filled by then. The path
  // changes only in memory; the registry is written by StoreSettingsPath.
  m_sheet.TakeAppliedCopies();
  m_sheet.SetTitle(vdOptionsSheet::MakeTitle(path));
  m_sheet.SetSettingsPath(path);
  return true;
}

bool vdOptionsApply::SaveAs(const QString& path) {
  try {
    // A plain false is turned into an exception so that both kinds of failure share one message
    // and leave title and path alone.
    if (!m_sheet.SaveSettings(path)) throw vdXmlError(vdXmlError::kFail, path);
  } catch (const std::exception&) {
    vdMessageBoxId(160, vdMB_OK | vdMB_ICONERROR);
    return false;
  }
  m_sheet.SetTitle(vdOptionsSheet::MakeTitle(path));
  m_sheet.SetSettingsPath(path);
  return true;
}
