// CTarvixAppArgs: the automation tokens of the program's command line, read before any window
// exists.
//
// The command line is a list of tokens. A token starting with "-" is always a flag; a token
// starting with "/" is a flag only when the rest names one of the known flags (so an absolute
// path such as "/tmp/part.vd" stays a parameter). Flag names compare without regard to case.
// Flags that take a value ("title", "ref", "com", "tool", "res", "input", "sag", "step",
// "export") take the next parameter; the plane flags take the following parameters that carry
// their points (one point, three for "threepoint"). The first other parameter is the file to
// open.
//
// IsBatchRequested looks only for the batch flag, on the raw argument vector, so that main can
// choose the display platform before the QApplication exists.
//
// A plain value class: no widgets, no Qt objects, reentrant.
#pragma once

#include <QString>
#include <QStringList>

class CTarvixAppArgs {
 public:
  // The known flag names, lower-case.
  static bool IsKnownFlag(const QString& name);
  // True and the flag's name (lower-case) when the token is a flag; false for a parameter.
  static bool IsFlagToken(const QString& token, QString* name = nullptr);
  // True when "batch" is among the arguments (argv[1..]).
  static bool IsBatchRequested(int argc, const char* const* argv);

  // The arguments after the program name.
  void Parse(const QStringList& arguments);

  bool GapCommand() const { return m_gapCommand; }
  bool NoToolBar() const { return m_noToolBar; }
  bool NoStatusBar() const { return m_noStatusBar; }
  bool NoMenuBar() const { return m_noMenuBar; }
  bool NoHotKeys() const { return m_noHotKeys; }
  bool NoModalDialogs() const { return m_noModalDialogs; }
  bool OnCatiaV6() const { return m_onCatiaV6; }
  bool Batch() const { return m_batch; }
  bool HasTitle() const { return m_hasTitle; }
  const QString& Title() const { return m_title; }
  const QString& FileName() const { return m_fileName; }
  const QString& InputPath() const { return m_inputPath; }
  const QString& ReferencePath() const { return m_referencePath; }
  const QString& ComparePath() const { return m_comparePath; }
  // Flags the parser did not know (given with "-"); kept for the error report of a batch run.
  const QStringList& UnknownFlags() const { return m_unknownFlags; }

 private:
  bool m_gapCommand = false;
  bool m_noToolBar = false;
  bool m_noStatusBar = false;
  bool m_noMenuBar = false;
  bool m_noHotKeys = false;
  bool m_noModalDialogs = false;
  bool m_onCatiaV6 = false;
  bool m_batch = false;
  bool m_hasTitle = false;
  QString m_title;
  QString m_fileName;
  QString m_inputPath;
  QString m_referencePath;
  QString m_comparePath;
  QStringList m_unknownFlags;
};
