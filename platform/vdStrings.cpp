/*
 * Answers texts by id from two layers: a map filled from the string file, then the compiled table.
 * Loading parses the file into a local map and moves it in under the lock, so a lookup sees the
 * old set or the new one. Lookups release the lock before searching the compiled table.
 */
#include "vdStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "vdSeams.h"

namespace {

// The loaded string file. Written at start-up and exit only; vdLoadString reads it under the
// lock so that a late reader on another thread never sees a half-replaced map.
std::mutex g_lock;
std::unordered_map<unsigned, QString> g_moduleStrings;
bool g_moduleLoaded = false;

// Binary search, so the table must stay sorted by id. It stops at the first id not below the key,
// hence the equality test: with ids 10 and 20, key 15 stops at 20 and gives null.
const char* FindCompiled(unsigned id) {
  std::size_t count = 0;
  const vdStringEntry* table = vdStringTable(&count);
  const vdStringEntry* end = table + count;
  const vdStringEntry* it =
      std::lower_bound(table, end, id, [](const vdStringEntry& e, unsigned key) { return e.id < key; });
  return (it != end && it->id == id) ? it->text : nullptr;
}

// One pass from left to right; a known escape consumes both characters, so two backslashes
// followed by n give a backslash and the letter n. Unknown escapes and a lone final backslash stay
// as written.
QString Unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\' && i + 1 < text.size()) {
      const QChar n = text[i + 1];
      if (n == u'n') {
        out += u'\n';
        ++i;
        continue;
      }
      if (n == u't') {
        out += u'\t';
        ++i;
        continue;
      }
      if (n == u'\\') {
        out += u'\\';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

QString vdLoadString(unsigned id) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_moduleLoaded) {
      auto it = g_moduleStrings.find(id);
      if (it != g_moduleStrings.end()) return it->second;
    }
  }
  const char* text = FindCompiled(id);
  return text ? QString::fromUtf8(text) : QString();
}

// Tells an entry with an empty text from a missing id, which vdLoadString cannot.
bool vdHasString(unsigned id) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_moduleLoaded && g_moduleStrings.count(id)) return true;
  }
  return FindCompiled(id) != nullptr;
}

bool vdIsJapaneseLocale() { return QLocale::system().language() == QLocale::Japanese; }

bool vdLoadStringFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  std::unordered_map<unsigned, QString> strings;
  while (!file.atEnd()) {
    QByteArray raw = file.readLine();
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    if (raw.isEmpty() || raw.startsWith('#')) continue;
    const qsizetype tab = raw.indexOf('\t');
    if (tab <= 0) continue;  // not an entry: ignored rather than failing the whole file
    bool ok = false;
    const unsigned id = raw.left(tab).trimmed().toUInt(&ok);
    if (!ok) continue;
    // Later tabs stay in the text; a repeated id keeps its last line.
    strings[id] = Unescape(QString::fromUtf8(raw.mid(tab + 1)));
  }
  std::lock_guard<std::mutex> guard(g_lock);
  g_moduleStrings = std::move(strings);
  // Set even when no line gave an entry.
  g_moduleLoaded = true;
  return true;
}

bool vdLoadResourceModule() {
  if (!vdIsJapaneseLocale()) return false;
  const QString path = vdGetProgramFolder() + u'/' + QString::fromLatin1(vdJapaneseStringFileName);
  if (!QFileInfo::exists(path)) return false;
  return vdLoadStringFile(path);
}

void vdFreeResourceModule() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_moduleStrings.clear();
  g_moduleLoaded = false;
}

bool vdIsResourceModuleLoaded() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_moduleLoaded;
}
