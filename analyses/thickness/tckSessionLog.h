// tckSessionLog: the history of the Thickness Checker's computations on one model, appended to
// "<model path>.tcklog" beside the model (bracket.vd gets bracket.vd.tcklog).
//
// One object lives for one computation: Open takes the start time and writes the opening lines,
// the computation adds the method and run lines, Close adds the session time, the results and the
// closing line. The record is collected in memory and appended to the file in one write at Close,
// so two programs computing on the same model never interleave their records and a computation
// that dies half-way leaves no half record. A file that cannot be written is skipped without a
// message box (a note on standard error in batch mode); the computation goes on.
//
// Texts follow the log's layout exactly; numbers in the C locale. Not thread-safe.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class tckSessionLog {
 public:
  tckSessionLog() = default;
  ~tckSessionLog();  // closes (writes) an open record without results
  tckSessionLog(const tckSessionLog&) = delete;
  tckSessionLog& operator=(const tckSessionLog&) = delete;

  // Starts the record for the model at the path (the document's full path name); nothing for an
  // empty path.
  void Open(const QString& modelPath);
  bool IsOpen() const { return m_open; }
  // Appends formatted text (printf rules, C locale) while the record is open.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The method line: 0 ray, 1 multi-ray, 2 sphere; no line for other numbers.
  void WriteMethod(int method);
  // The run lines: triangle count, processing time and, after a cancel, the cancel line.
  void WriteRun(long long triangles, int processingSeconds, bool cancelled);
  // The three result lines; minimum and maximum -1 and average 0 when there are no results.
  void WriteResults(double minimum, double maximum, double average);
  // The session time, the results, the closing line; then the record is appended to the file.
  // Answers whether it was written.
  bool Close(double minimum, double maximum, double average);

  // The log's path for a model path.
  static QString LogPath(const QString& modelPath);
  // The text collected so far (tests).
  const QByteArray& Record() const { return m_record; }

 private:
  bool Append();

  bool m_open = false;
  QString m_path;
  int64_t m_startSeconds = 0;
  QByteArray m_record;
};
