// String table: the program's user-visible texts by numeric id.
//
// vdLoadString(id) answers the text of an id from the resource strings: the Japanese string
// file when one is loaded, else the compiled table (vdStringTable.cpp, edited by hand). An id
// that neither holds gives an empty text.
//
// The Japanese string file is our own simple format: a UTF-8 text file named
// "JapaneseDll.dll" beside the program, one entry per line "id<TAB>text"; "\n", "\t" and "\\"
// in a text stand for a line end, a tab and a backslash; blank lines and lines starting with
// "#" are ignored. Ids the file lacks fall back to the compiled table.
//
// Thread-safety: loading and freeing the string file happen at start-up and exit on the UI
// thread; vdLoadString may then be called from any thread (it only reads).
#pragma once

#include <QString>
#include <cstddef>

struct vdStringEntry {
  unsigned id;
  const char* text;  // UTF-8
};

// The compiled table, sorted by id, without duplicates.
const vdStringEntry* vdStringTable(std::size_t* count);

// The text of the id; empty when no table holds it.
QString vdLoadString(unsigned id);
// True when the compiled table or the loaded string file holds the id.
bool vdHasString(unsigned id);

// Name of the optional string file beside the program.
inline constexpr const char* vdJapaneseStringFileName = "JapaneseDll.dll";

// True when the primary language of the user's locale (QLocale::system()) is Japanese.
bool vdIsJapaneseLocale();
// At start-up: when the locale is Japanese and "JapaneseDll.dll" exists beside the program
// (vdGetProgramFolder), loads it as the resource strings. True when a file was loaded.
bool vdLoadResourceModule();
// Loads the string file at the path (replacing any loaded one); false when it cannot be read
// (nothing loaded then). Used by vdLoadResourceModule and by tests.
bool vdLoadStringFile(const QString& path);
// At exit: forgets the loaded string file; the compiled table answers again.
void vdFreeResourceModule();
// True while a string file is loaded.
bool vdIsResourceModuleLoaded();
