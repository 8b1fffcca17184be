// vdRegistry: the program's small persistent values, kept per user in a QSettings file
// (organisation "Halvorn Software", application "Vandrel"; on Linux an INI file under the XDG
// config folder).
//
// Keys are the program's registry paths with backslashes, e.g. "SOFTWARE\Halvorn Software\Vandrel"
// or "SOFTWARE\Halvorn Software\Vandrel\Warnings"; they become nested QSettings groups. Values
// keep their type: a text value reads back as text and a number as a number, and reading a
// value as the other type fails (as reading a DWORD with a string reader does). Each value is
// stored with a short type tag ("sz:", "dword:", "multisz:") so the INI file cannot lose the type.
//
// The framework's profile (recent files, tool-bar state) lives under ProfileKey(): the key
// "Software\Local AppWizard-Generated Applications\Vandrel" with one section per subkey.
//
// Every write is flushed to the file at once. Tests never touch the user's real settings: they
// run with a private HOME / QStandardPaths test mode, or point the store at a file of their own
// (UseFile).
//
// Thread-safety: UI thread only (QSettings objects are made per call; writes are synced).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

enum class vdRegType { None, String, Number, MultiString };

class vdRegistry {
 public:
  // "SOFTWARE\Halvorn Software\Vandrel"
  static QString ProgramKey();
  // "Software\Local AppWizard-Generated Applications\Vandrel"
  static QString ProfileKey();

  // Opens (creating it when asked) the key; the registry answers "cannot open" for a missing
  // key that is not to be created.
  static bool KeyExists(const QString& key);
  static bool CreateKey(const QString& key);

  static bool WriteString(const QString& key, const QString& name, const QString& value);
  static bool WriteNumber(const QString& key, const QString& name, uint32_t value);
  static bool WriteMultiString(const QString& key, const QString& name, const QStringList& values);

  // False (and *out unchanged) when the value is missing or of another type.
  static bool ReadString(const QString& key, const QString& name, QString* out);
  static bool ReadNumber(const QString& key, const QString& name, uint32_t* out);
  static bool ReadMultiString(const QString& key, const QString& name, QStringList* out);

  static vdRegType ValueType(const QString& key, const QString& name);
  static QStringList ValueNames(const QString& key);
  static QStringList SubKeys(const QString& key);

  // Removes one value; false when it did not exist.
  static bool DeleteValue(const QString& key, const QString& name);
  // Removes the key with every value and subkey below it; false when the key did not exist.
  static bool DeleteKey(const QString& key);

  // Profile values (the framework's GetProfileString / WriteProfileString and the Int forms).
  static QString GetProfileString(const QString& section, const QString& entry,
                                  const QString& defaultValue = QString());
  static bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
  static int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
  static bool WriteProfileInt(const QString& section, const QString& entry, int value);

  // Points the store at an INI file of the caller's (tests); an empty path returns to the
  // per-user store.
  static void UseFile(const QString& iniPath);
  // The file the values are kept in.
  static QString StorePath();
};
