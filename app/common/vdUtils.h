// Shared utilities of the main program: extensions, version texts, numbers with the display
// precision, rounding, the colour-band interval centre, the thickness operation of a method,
// the settings-file folders, files, registry strings, localised dates and times, the file
// dialog, help pages and the CAD background colour. vdPath and vdStrtok have their own headers.
//
// Numbers are formatted and parsed in the C locale whatever locale Qt or the user sets.
// Texts are QStrings (UTF-8 on disk). Paths use "/".
//
// A few answers come from parts of the program that are not always present (the display
// precision from the 3-D view's options, the CAD background colour and install variable from
// the active view's CAD adapter, the active document's model name). Those parts install a
// source function here; without one the documented default is used.
//
// All functions keep no state between calls except the installed sources. UI thread, except
// the pure number, path and date functions, which are reentrant.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "api/rwtklInterface.h"
#include "common/vdPath.h"
#include "common/vdStrtok.h"

// ---- sources installed by other parts -------------------------------------------------------

// Display precision (decimal places of displayed values); default 2.
void vdSetDisplayPrecisionSource(std::function<int()> source);
int vdGetUtilsDisplayPrecision();
// Dialog background colour (COLORREF) of the active 3-D view's CAD adapter; the source answers
// false when there is no active 3-D view.
void vdSetCadBackColorSource(std::function<bool(uint32_t* colorRef)> source);
// Name of the environment variable holding the CAD system's install folder (active 3-D view's
// adapter); the source answers false when there is no active 3-D view.
void vdSetInstallVariableSource(std::function<bool(QString* variableName)> source);

// ---- strings and paths ------------------------------------------------------------------------

// The text after the last "." of the whole path, without the dot; empty when there is no "."
// (a "." in a folder name counts: "/a.b/file" gives "b/file").
QString vdGetExtension(const QString& path);
// String 61594 "Version :  " followed by "2.5 SP1".
QString vdGetVersionText();
// "VandrelControlBarState-2.5": the profile key of the tool-bar state.
QString vdGetBarStateKey();
// The user's login name; empty when it cannot be read.
QString vdGetUserName();

inline constexpr const char* vdVersionNumber = "2.5";
inline constexpr const char* vdVersionFull = "2.5 SP1";

// ---- numbers (C locale) -------------------------------------------------------------------

// The decimal number at the start of the text (leading blanks skipped); 0 when there is none.
double vdParseDouble(const QString& text);
// Parses a number prefix: leading blanks, sign, digits, point, exponent. Answers the number of
// characters used (0 when there is no number) and the value.
int vdParseNumberPrefix(const QString& text, double* value);
// True when the whole text is one decimal number (leading blanks allowed, trailing not); an
// empty text counts as a number.
bool vdIsNumber(const QString& text);
// "%4.*f" with the display precision (or the given one).
QString vdFormatNumber(double value);
QString vdFormatNumber(double value, int precision);
// printf-style "%<width>.<precision>f" in the C locale (width pads with blanks on the left).
QString vdFormatFixed(double value, int precision, int width = 0);
// False (text unchanged) when the text is not wholly a number or is negative; otherwise the
// text becomes "%0.*f" with the display precision and the answer is true (empty counts as 0).
bool vdNormalizeNumberText(QString* text);
bool vdNormalizeNumberText(QString* text, int precision);
// The value printed with "%4.*f" and the display precision, read back.
double vdRoundToDisplay(double value);
double vdRoundToDisplay(double value, int precision);
// Half-up at the sixth decimal for positive values, truncated at the fifth for negative ones.
// Values too large for the arithmetic (beyond about 9.2e12) and non-finite values come back
// unchanged: they carry no sixth decimal anyway.
double vdRoundToFiveDecimals(double value);
// Centre of the colour-band interval that holds the value; -1 when the value lies outside
// [minimum, maximum], the interval count is below 1, or an input is not a number. A band of
// zero width answers the minimum.
double vdGetBandCenter(double minimum, double maximum, int intervalCount, double value);

// The toolkit operation of a thickness method: 0 one ray, 1 five rays, 2 sphere, 3 clearance;
// any other method leaves *operation unchanged.
void vdGetThicknessOperation(int method, rwtklFacetOperation* operation);

// ---- files, folders, settings path ----------------------------------------------------------

// <application data>/<folderName>/Options/tarnsettings.vdopt
QString vdGetDefaultSettingsPath(const QString& folderName);
inline constexpr const char* vdSettingsFileName = "tarnsettings.vdopt";
// Creates <application data>/<folderName> and its "Options" subfolder, each when missing; a
// folder that cannot be created is reported in a message box and the next step still runs.
// True when both exist afterwards.
bool vdCreateSettingsFolders(const QString& folderName);
// 1 when the folder exists or was created (one level); otherwise a message box with the format
// filled with the path ("%s", else the path on a line of its own) and 0.
int vdCreateFolder(const QString& folderPath, const QString& messageFormat);
// True only when the file exists and its mode bits allow no writing by its owner.
bool vdIsReadOnlyFile(const QString& path);
// Writes the text (replacing the file, through a temporary file beside it). When it cannot be
// written: a message box "%s %s" with string 61574 and the path, and false.
bool vdWriteTextFile(const QString& path, const QString& text);
// Deletes the file when its extension is ".vdr" (any case); true when a file was deleted.
bool vdDeleteTempResults(const QString& path);
// Copies <install>/Documents/<subFolder>/<fileName> to <targetFolder>/<fileName>, overwriting.
// The install folder is the value of the variable the active CAD adapter names. False without an
// active 3-D view, an unset variable, an unreadable source or a failed copy.
bool vdCopyInstallDocument(const QString& subFolder, const QString& fileName, const QString& targetFolder);

// ---- registry strings (values under HKEY_CURRENT_USER) --------------------------------------

enum vdRegRoot : int { vdHKEY_CURRENT_USER = 1 };
// Creates or opens the subkey and writes the text as a string value; 1 on success, 0 otherwise.
int vdRegWriteString(vdRegRoot root, const QString& text, const QString& subKey, const QString& valueName);
// Reads a string (or multi-string, joined by line ends) value. False when the key or value is
// missing or the value is not a text; for a value of another type the text becomes empty; for
// a missing key it is left as it was.
bool vdRegReadString(vdRegRoot root, const QString& subKey, const QString& valueName, QString* text);
// Buffer form: *size in bytes (in: buffer size, out: bytes used with the terminating zero).
// A value that does not fit gives false and an empty buffer; nothing is written beyond it.
bool vdRegReadString(vdRegRoot root, const QString& subKey, const QString& valueName, uint32_t* size,
                     char* buffer);
// Deletes the subkey "name" of subKey with everything below it; true when both existed.
bool vdRegDeleteTree(vdRegRoot root, const QString& subKey, const QString& name);

// ---- dates and times (injected clock: vdNow) -------------------------------------------------

// The language is a display name ("English", "German", ...), compared without case.
QString vdFormatDate(const QString& language);
QString vdFormatTime(const QString& language);
// Date, one blank, time.
QString vdFormatDateTime(const QString& language);
// Year within the Japanese era of the date (Reiwa from 1 May 2019, Heisei from 8 Jan 1989,
// Showa from 25 Dec 1926).
int vdJapaneseEraYear(int year, int month, int day);

// ---- file dialog --------------------------------------------------------------------------

// Framework flags the dialog always adds: long names, explorer, path and file must exist.
inline constexpr unsigned vdOFN_DEFAULTS = 0x281800;
// Shows the open or save dialog through the seam with the filter for the extension (without the
// dot). Cancel: false. OK: *path is the chosen path; when its extension differs (case-sensitive)
// from the given one string 61546 is shown and the answer is false, else true.
bool vdShowFileDialog(bool open, unsigned extraFlags, QString* path, const QString& extension,
                      const QString& initialFolder);
// The same operation under the name other parts use.
inline bool vdRunFileDialog(bool open, unsigned extraFlags, QString* path, const QString& extension,
                            const QString& initialFolder) {
  return vdShowFileDialog(open, extraFlags, path, extension, initialFolder);
}
// "%s (*.%s)|*.%s| All Files (*.*)|*.*||" filled with the extension.
QString vdBuildFileFilterText(const QString& extension);

// ---- user-interface helpers ---------------------------------------------------------------

// Background colour of the active CAD adapter; 0xD8E9EC without an active 3-D view.
uint32_t vdGetCadBackColor();
inline uint32_t vdGetCadHighlightColor() { return vdGetCadBackColor(); }
// Control types of the framework's colour message that take the CAD background colour:
// message boxes (0), buttons (3), dialogs (4) and static controls (6).
bool vdCtlColorUsesBackColor(int controlType);
// Opens <folder>/<pageFolder>/Index.htm; the folder is the variable's value, asked for with the
// folder chooser when unset or when the page is not found. True when a page was opened.
bool vdOpenHelpIndex(const QString& pageFolder, const QString& variable, unsigned titleId, unsigned hintId);
// Opens <folder>/<helpFolder>/HelpFiles/<page> in the same way.
bool vdOpenHelpFile(const QString& helpFolder, const QString& variable, const QString& page, unsigned titleId,
                    unsigned hintId);
// Version code the owner-drawn menu uses; this system counts as "another NT version" (1).
int vdGetWindowsVersion();
