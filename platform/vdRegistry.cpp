/*
 * Keeps registry-style keys and typed values in a QSettings store. Key paths turn into nested
 * groups through GroupOf, and a value's type travels with it as a text tag that the Write methods
 * add and ReadStored takes off again. Each operation opens its own QSettings object and changes
 * are synced before the method returns, so the only state shared between calls is the file path
 * set by UseFile. A key without values is held in place by a marker value, which ValueNames hides
 * from callers.
 */
#include "vdRegistry.h"

#include <QRegularExpression>
#include <QSettings>
#include <memory>
#include <mutex>

namespace {

const char* const kOrganisation = "Halvorn Software";
const char* const kApplication = "Vandrel";
// Value name that marks a key created without values (an INI file keeps no empty groups).
const char* const kKeyMarker = "@@key";
// The tag is put before every text, so the content cannot be mistaken for another type: the text
// "dword:5" is stored as "sz:dword:5" and reads back as a string.
const char* const kStringTag = "sz:";
const char* const kNumberTag = "dword:";
// Unlike the two prefixes above, this tag has no colon and stands as a list element of its own,
// ahead of the values.
const char* const kMultiTag = "multisz";

std::mutex g_fileLock;
QString g_file;

std::unique_ptr<QSettings> Open() {
  QString file;
  {
    // The path is copied so that the lock is not held while the settings file is opened.
    std::lock_guard<std::mutex> guard(g_fileLock);
    file = g_file;
  }
  if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
}

// "SOFTWARE\Halvorn Software\Vandrel" -> "SOFTWARE/Halvorn Software/Vandrel"; empty parts dropped.
QString GroupOf(const QString& key) {
  // QSettings separates groups with "/", so both kinds of slash are accepted and doubled, leading
  // or trailing ones vanish: "\A\\B/" becomes "A/B".
  QStringList parts = key.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
  return parts.join(u'/');
}

QString PathOf(const QString& key, const QString& name) {
  const QString group = GroupOf(key);
  // Without a group the name is looked up at the root of the store. WriteRaw refuses such keys
  // beforehand, so nothing is written there.
  return group.isEmpty() ? name : group + u'/' + name;
}

bool Flush(QSettings& s) {
  // setValue and remove report no failure themselves; an error in writing the file shows in
  // status() only after sync().
  s.sync();
  return s.status() == QSettings::NoError;
}

// Only the field that belongs to type is filled in. None stands for a missing value as well as for
// one whose tag is absent or whose number cannot be parsed.
struct Stored {
  vdRegType type = vdRegType::None;
  QString text;
  uint32_t number = 0;
  QStringList list;
};

Stored ReadStored(QSettings& s, const QString& path) {
  Stored out;
  if (!s.contains(path)) return out;
  const QVariant v = s.value(path);
  if (v.typeId() == QMetaType::QStringList) {
    QStringList list = v.toStringList();
    if (!list.isEmpty() && list.front() == QLatin1String(kMultiTag)) {
      list.removeFirst();
      out.type = vdRegType::MultiString;
      out.list = list;
    }
    return out;
  }
  const QString raw = v.toString();
  // An INI file does not tell a list of one element from a plain string, so an empty multi-string,
  // stored as the tag alone, can come back as text. This branch turns it into an empty list again.
  if (raw == QLatin1String(kMultiTag)) {
    out.type = vdRegType::MultiString;
  } else if (raw.startsWith(QLatin1String(kStringTag))) {
    out.type = vdRegType::String;
    out.text = raw.mid(int(qstrlen(kStringTag)));
  } else if (raw.startsWith(QLatin1String(kNumberTag))) {
    bool ok = false;
    const uint32_t n = raw.mid(int(qstrlen(kNumberTag))).toUInt(&ok);
    // The whole rest must be a decimal number that fits 32 bits; "dword:12x" or "dword:4294967296"
    // leaves the type at None, and ReadNumber then fails.
    if (ok) {
      out.type = vdRegType::Number;
      out.number = n;
    }
  }
  return out;
}

bool WriteRaw(const QString& key, const QString& name, const QVariant& value) {
  // The marker name is reserved: letting a caller write it would create a value that ValueNames
  // does not list and DeleteValue refuses to remove.
  if (GroupOf(key).isEmpty() || name.isEmpty() || name == QLatin1String(kKeyMarker)) return false;
  auto s = Open();
  if (!s->isWritable()) return false;
  s->setValue(PathOf(key, name), value);
  return Flush(*s);
}

}  // namespace

QString vdRegistry::ProgramKey() { return QStringLiteral("SOFTWARE\\Halvorn Software\\Vandrel"); }
QString vdRegistry::ProfileKey() {
  return QStringLiteral("Software\\Local AppWizard-Generated Applications\\Vandrel");
}

bool vdRegistry::KeyExists(const QString& key) {
  const QString group = GroupOf(key);
  if (group.isEmpty()) return false;
  auto s = Open();
  s->beginGroup(group);
  // A key exists as soon as something lies below it, be it a value, a subkey or the marker.
  // Writing a value under "A\B\C" therefore makes "A" and "A\B" exist too.
  const bool exists = !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
  s->endGroup();
  return exists;
}

bool vdRegistry::CreateKey(const QString& key) {
  if (KeyExists(key)) return true;
  const QString group = GroupOf(key);
  if (group.isEmpty()) return false;
  auto s = Open();
  if (!s->isWritable()) return false;
  // The marker stays when real values are added later, which is why ValueNames has to filter it
  // out.
  s->setValue(group + u'/' + QLatin1String(kKeyMarker), QString());
  return Flush(*s);
}

bool vdRegistry::WriteString(const QString& key, const QString& name, const QString& value) {
  return WriteRaw(key, name, QString(QLatin1String(kStringTag) + value));
}

bool vdRegistry::WriteNumber(const QString& key, const QString& name, uint32_t value) {
  return WriteRaw(key, name, QString(QLatin1String(kNumberTag) + QString::number(value)));
}

bool vdRegistry::WriteMultiString(const QString& key, const QString& name, const QStringList& values) {
  // {"a", "b"} is stored as {"multisz", "a", "b"}; ReadStored recognises the list by its first
  // element and drops it.
  QStringList list{QString::fromLatin1(kMultiTag)};
  list += values;
  return WriteRaw(key, name, list);
}

bool vdRegistry::ReadString(const QString& key, const QString& name, QString* out) {
  auto s = Open();
  const Stored v = ReadStored(*s, PathOf(key, name));
  if (v.type != vdRegType::String) return false;
  // As in the other two readers, out may be null, and the call then only tests that the value
  // exists with this type.
  if (out) *out = v.text;
  return true;
}

bool vdRegistry::ReadNumber(const QString& key, const QString& name, uint32_t* out) {
  auto s = Open();
  const Stored v = ReadStored(*s, PathOf(key, name));
  if (v.type != vdRegType::Number) return false;
  if (out) *out = v.number;
  return true;
}

bool vdRegistry::ReadMultiString(const QString& key, const QString& name, QStringList* out) {
  auto s = Open();
  const Stored v = ReadStored(*s, PathOf(key, name));
  if (v.type != vdRegType::MultiString) return false;
  if (out) *out = v.list;
  return true;
}

vdRegType vdRegistry::ValueType(const QString& key, const QString& name) {
  if (name == QLatin1String(kKeyMarker)) return vdRegType::None;
  auto s = Open();
  return ReadStored(*s, PathOf(key, name)).type;
}

QStringList vdRegistry::ValueNames(const QString& key) {
  auto s = Open();
  s->beginGroup(GroupOf(key));
  QStringList names = s->childKeys();
  s->endGroup();
  names.removeAll(QString::fromLatin1(kKeyMarker));
  return names;
}

QStringList vdRegistry::SubKeys(const QString& key) {
  auto s = Open();
  s->beginGroup(GroupOf(key));
  QStringList groups = s->childGroups();
  s->endGroup();
  return groups;
}

bool vdRegistry::DeleteValue(const QString& key, const QString& name) {
  if (name.isEmpty() || name == QLatin1String(kKeyMarker)) return false;
  auto s = Open();
  const QString path = PathOf(key, name);
  // Checked first because remove() does not tell whether there was something to remove.
  if (!s->contains(path)) return false;
  const QString group = GroupOf(key);
  s->remove(path);
  // The key itself stays, as a registry key does when its last value goes.
  s->beginGroup(group);
  // Looked at after the removal. A marker already present counts as a child key, so it is added
  // only when the group would otherwise vanish, and before the one Flush that saves both changes.
  const bool empty = s->childKeys().isEmpty() && s->childGroups().isEmpty();
  s->endGroup();
  if (empty) s->setValue(group + u'/' + QLatin1String(kKeyMarker), QString());
  return Flush(*s);
}

bool vdRegistry::DeleteKey(const QString& key) {
  // This also stops an empty key, for which KeyExists is false. It must not get through to
  // remove(), since QSettings takes an empty name to mean every entry of the current group, here
  // the whole store.
  if (!KeyExists(key)) return false;
  auto s = Open();
  if (!s->isWritable()) return false;
  s->remove(GroupOf(key));
  return Flush(*s);
}

QString vdRegistry::GetProfileString(const QString& section, const QString& entry,
                                     const QString& defaultValue) {
  QString value;
  // The default also covers an entry stored as a number, while a stored empty text is returned as
  // it is.
  return ReadString(ProfileKey() + u'\\' + section, entry, &value) ? value : defaultValue;
}

bool vdRegistry::WriteProfileString(const QString& section, const QString& entry, const QString& value) {
  return WriteString(ProfileKey() + u'\\' + section, entry, value);
}

int vdRegistry::GetProfileInt(const QString& section, const QString& entry, int defaultValue) {
  uint32_t value = 0;
  return ReadNumber(ProfileKey() + u'\\' + section, entry, &value) ? static_cast<int>(value) : defaultValue;
}

bool vdRegistry::WriteProfileInt(const QString& section, const QString& entry, int value) {
  // Negative numbers survive the unsigned store: -1 is written as "dword:4294967295", and the cast
  // in GetProfileInt turns it back into -1.
  return WriteNumber(ProfileKey() + u'\\' + section, entry, static_cast<uint32_t>(value));
}

void vdRegistry::UseFile(const QString& iniPath) {
  std::lock_guard<std::mutex> guard(g_fileLock);
  // Takes effect with the next call, as no QSettings object is kept open between calls.
  g_file = iniPath;
}

QString vdRegistry::StorePath() { return Open()->fileName(); }
