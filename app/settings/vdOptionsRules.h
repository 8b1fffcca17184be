// vdOptionsRules: what the options sheet's pages decide, without widgets.
//
// The page windows hand in the texts and states of their controls and get back which message to
// show and where the focus goes (colour-band presets, the view angle), the numbers to store, and
// the outcome of an apply. vdOptionsApply holds the sheet's values object and does the applies,
// the read-only handling, "Load Settings" and "Save As" on it: a failed write never escapes as an
// exception (string 160), and a read-only file is never written (strings 183, 184).
//
// No state beyond the sheet reference, the installed hooks and the noted region view. User-interface
// thread only.
#pragma once

#include <QString>

#include <array>
#include <functional>

class vdOptionsSheet;

namespace vdOptionsRules {

inline constexpr int kPresetRows = 5;

// Which edit of a preset row a failed check points at.
enum class Field { None, Min, Max };

struct Failure {
  int row = -1;          // 0..4, -1 for a single-row check
  unsigned stringId = 0;  // 0: passed
  Field field = Field::None;
  bool Passed() const { return stringId == 0; }
};

struct PresetRowTexts {
  bool checked = false;
  QString min;
  QString max;
};

// One checked row: strings 146 (not a number), 147 (99999 exceeded), 148 (both empty), 149 (min
// not below max after rounding both to five decimals).
Failure CheckPresetRow(const QString& min, const QString& max);
// Rows in order, checked ones only; the first failure.
Failure CheckPresets(const std::array<PresetRowTexts, kPresetRows>& rows);
// The number a limit edit stores: -1 for an empty text, else the number the text begins with
// (0 when it begins with none).
double TakeLimit(const QString& text);
// The view angle's edit text: 161 when it is no number, 158 outside 0..45; 0 when it passes.
// *angle gets the number (0 for an empty text) whenever the text is one.
unsigned CheckViewAngle(const QString& text, double* angle = nullptr);

}  // namespace vdOptionsRules

class vdOptionsApply {
 public:
  enum class Page { Preferences = 0, ColorBand, CriticalThickness, Display, PLMTracking };
  static constexpr int kPageCount = 5;

  // What an apply did.
  enum class Result {
    Unchanged,   // the values equal the applied copy: nothing written
    Written,     // the section was updated in the file
    NotWritten,  // the file could not be read or is no settings file (message shown); values kept
    WriteFailed, // the save failed (string 160); the file is as it was, the values kept
    ReadOnly,    // read-only handling ran; the apply answers FALSE
  };

  struct Hooks {
    std::function<bool(const QString& path)> isReadOnly;  // empty: the file's mode bits
    std::function<void()> optionsChanged;                 // the most recent 3-D view, when it exists
    std::function<void()> refocusCriticalRegion;          // the active critical-regions panel, when any
    std::function<void()> refreshPages;                   // every page window refreshes its controls
    // Writes the page's section into the file (empty: the page's update writer); raises when
    // the file cannot be written. Tests put a failing disk here.
    std::function<bool(Page page, const QString& path)> writeSection;
  };

  explicit vdOptionsApply(vdOptionsSheet& sheet) : m_sheet(sheet) {}
  void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
  Hooks& GetHooks() { return m_hooks; }
  vdOptionsSheet& Sheet() { return m_sheet; }

  static bool IsPageChanged(const vdOptionsSheet& sheet, Page page);
  // The common page apply on the values as they are (the caller validated and took the controls).
  Result Apply(Page page);
  // The framework's answer of an apply: FALSE only for the read-only case.
  static bool Accepted(Result r) { return r != Result::ReadOnly; }

  // Message 183 + " " + path + "\n" + 184; every page back to its applied copy; refresh.
  void OnSettingsFileReadOnly();

  // The critical-thickness page notes its region view and angle when its window is created; an
  // apply that finds them changed re-focuses the panel's region and notes them again.
  void NoteRegionView();

  // "Load Settings" of a chosen file: 181 for a file that is no settings file; otherwise the
  // values are loaded, the applied copies taken, the title and the settings path set. The caller
  // refreshes the page windows. A failure to write (the PLM section of an old file) gives 160.
  bool LoadFile(const QString& path);
  // "Save As" to a chosen file: the whole file; on success the title and the settings path follow.
  // A write that fails shows 160 and changes neither.
  bool SaveAs(const QString& path);

 private:
  bool IsReadOnly(const QString& path) const;
  bool WriteSection(Page page, const QString& path) const;

  vdOptionsSheet& m_sheet;
  Hooks m_hooks;
  int m_notedRegionView = 0;
  double m_notedAngle = 0.0;
};
