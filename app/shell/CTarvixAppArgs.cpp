/*
 * Turns the command line into the start-up settings held by CTarvixAppArgs. One table of flags
 * decides both which names are known and how many following tokens belong to each, and IsFlagToken
 * applies the same test to Parse and to the early batch check on raw argv. Parse walks the tokens
 * once, remembering the flag whose values are still due.
 */
#include "shell/CTarvixAppArgs.h"

#include <array>
#include <cstring>

namespace {

struct FlagInfo {
  const char* name;  // lower-case
  int values;        // parameters the flag takes after it
};

// Every flag of both command-line passes; a flag given with "/" must be one of these.
constexpr std::array<FlagInfo, 24> kFlags = {{
    {"gapcmd", 0},      {"notoolbar", 0},     {"nostatusbar", 0}, {"nomenubar", 0},
    {"nomodaldialogs", 0}, {"nohotkeys", 0},  {"title", 1},       {"ref", 1},
    {"com", 1},         {"vdoncatiav6", 0},   {"tool", 1},        {"res", 1},
    {"input", 1},       {"sag", 1},           {"step", 1},        {"batch", 0},
    {"xyplane", 1},     {"yzplane", 1},       {"xzplane", 1},     {"faceselection", 1},
    {"threepoint", 3},  {"uniform", 0},       {"export", 1},      {"edgethickness", 1},
}};

// Compares exactly, so callers must pass the name in lower case. The result points into the
// constant table and is null for an unknown name.
const FlagInfo* Find(const QString& lowerName) {
  for (const FlagInfo& f : kFlags)
    if (lowerName == QLatin1String(f.name)) return &f;
  return nullptr;
}

}  // namespace

bool CTarvixAppArgs::IsKnownFlag(const QString& name) { return Find(name.toLower()) != nullptr; }

bool CTarvixAppArgs::IsFlagToken(const QString& token, QString* name) {
  // A lone "-" or "/" is an ordinary token.
  if (token.size() < 2) return false;
  const QChar lead = token.at(0);
  if (lead != QLatin1Char('-') && lead != QLatin1Char('/')) return false;
  const QString rest = token.mid(1).toLower();
  // "/Batch" gives the name "batch", while "/home/a" matches no flag and stays a path. A leading
  // "-" makes a flag even of an unknown name.
  if (lead == QLatin1Char('/') && !Find(rest)) return false;  // an absolute path
  if (name) *name = rest;
  return true;
}

bool CTarvixAppArgs::IsBatchRequested(int argc, const char* const* argv) {
  // Starts at 1 to skip the program name.
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    QString name;
    if (IsFlagToken(QString::fromLocal8Bit(argv[i]), &name) && name == QLatin1String("batch")) return true;
  }
  return false;
}

void CTarvixAppArgs::Parse(const QStringList& arguments) {
  *this = CTarvixAppArgs();
  QString pendingFlag;  // the flag whose values come next
  int pendingValues = 0;
  for (const QString& token : arguments) {
    QString name;
    if (IsFlagToken(token, &name)) {
      // A new flag cancels values still due: "-title -batch" leaves the title empty and turns
      // batch on.
      pendingFlag.clear();
      pendingValues = 0;
      const FlagInfo* info = Find(name);
      if (!info) {
        // No values are expected after an unknown flag, so in "-foo bar" the token "bar" can
        // become the file name.
        m_unknownFlags << name;
        continue;
      }
      if (name == QLatin1String("gapcmd")) m_gapCommand = true;
      else if (name == QLatin1String("notoolbar")) m_noToolBar = true;
      else if (name == QLatin1String("nostatusbar")) m_noStatusBar = true;
      else if (name == QLatin1String("nomenubar")) m_noMenuBar = true;
      else if (name == QLatin1String("nohotkeys")) m_noHotKeys = true;
      else if (name == QLatin1String("nomodaldialogs")) m_noModalDialogs = true;
      else if (name == QLatin1String("vdoncatiav6")) m_onCatiaV6 = true;
      else if (name == QLatin1String("batch")) m_batch = true;
      else if (name == QLatin1String("title")) m_hasTitle = true;  // the value may still be empty
      pendingFlag = name;
      pendingValues = info->values;
      continue;
    }
    if (pendingValues > 0) {
      // Counted down for every flag, also those whose values are not stored: after "-threepoint"
      // three tokens are consumed and the fourth is free again.
      --pendingValues;
      if (pendingFlag == QLatin1String("title")) m_title = token;
      else if (pendingFlag == QLatin1String("ref")) m_referencePath = token;
      else if (pendingFlag == QLatin1String("com")) m_comparePath = token;
      else if (pendingFlag == QLatin1String("input")) m_inputPath = token;
      // The batch options' values (tool, numbers, plane points, export path) belong to the
      // batch pass, which reads them itself.
      continue;
    }
    // Only the first free token is kept; later ones are ignored.
    if (m_fileName.isEmpty()) m_fileName = token;
  }
}
