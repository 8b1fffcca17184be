// Message-box seam: every message the program shows to the user goes through vdMessageBox.
//
// Three modes, process-wide:
//  - Interactive: a modal QMessageBox (needs a QApplication on a real display; without one,
//    or on the "offscreen"/"minimal" platform, the message is written to standard error and the
//    default answer is returned, so nothing ever blocks without a display);
//  - Batch: the text goes to standard error as "<caption>: <text>" and the default answer is
//    returned at once;
//  - Recording: used by tests (vdMessageRecorder): each message is recorded and answered from
//    the recorder's queue of answers, else with the default answer.
// The default answer is the result of the default button (vdMB_DEFBUTTON1..3 of the type).
//
// Types and results keep the framework's numeric values so that callers and tests can use the
// numbers the program has always used.
//
// Thread-safety: meant for the UI thread; the mode flag and the recorder are guarded by a lock
// so that a stray call from a worker thread cannot corrupt them (it still must not show a box).
#pragma once

#include <QString>
#include <deque>
#include <mutex>
#include <vector>

// Button sets.
inline constexpr unsigned vdMB_OK = 0x0;
inline constexpr unsigned vdMB_OKCANCEL = 0x1;
inline constexpr unsigned vdMB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned vdMB_YESNOCANCEL = 0x3;
inline constexpr unsigned vdMB_YESNO = 0x4;
inline constexpr unsigned vdMB_RETRYCANCEL = 0x5;
inline constexpr unsigned vdMB_TYPEMASK = 0xF;
// Icons.
inline constexpr unsigned vdMB_ICONERROR = 0x10;  // also "stop" / "hand"
inline constexpr unsigned vdMB_ICONQUESTION = 0x20;
inline constexpr unsigned vdMB_ICONWARNING = 0x30;  // also "exclamation"
inline constexpr unsigned vdMB_ICONINFORMATION = 0x40;
inline constexpr unsigned vdMB_ICONMASK = 0xF0;
// Default button.
inline constexpr unsigned vdMB_DEFBUTTON1 = 0x000;
inline constexpr unsigned vdMB_DEFBUTTON2 = 0x100;
inline constexpr unsigned vdMB_DEFBUTTON3 = 0x200;
inline constexpr unsigned vdMB_DEFMASK = 0xF00;

// Results.
inline constexpr int vdIDOK = 1;
inline constexpr int vdIDCANCEL = 2;
inline constexpr int vdIDABORT = 3;
inline constexpr int vdIDRETRY = 4;
inline constexpr int vdIDIGNORE = 5;
inline constexpr int vdIDYES = 6;
inline constexpr int vdIDNO = 7;

enum class vdMessageMode { Interactive, Batch, Recording };

void vdSetMessageMode(vdMessageMode mode);
vdMessageMode vdGetMessageMode();

// Caption used when the caller gives none.
inline constexpr const char* vdDefaultMessageCaption = "Vandrel";

// Shows the message; returns the pressed button's result (vdIDOK, vdIDYES, ...).
int vdMessageBox(const QString& text, unsigned type = vdMB_OK, const QString& caption = QString());
// The same with a string-table text (vdLoadString).
int vdMessageBoxId(unsigned stringId, unsigned type = vdMB_OK, const QString& caption = QString());

// The result of the default button of a type (what batch runs and unanswered tests get).
int vdMessageDefaultAnswer(unsigned type);

struct vdMessageRecord {
  QString text;
  QString caption;
  unsigned type = 0;
  int answer = 0;
};

// Test sink: while it lives, the mode is Recording and every message lands in Messages().
// Answers are taken from the queue (AddAnswer) in order, then the default answer is used.
// The previous mode comes back at destruction. Not nestable (the newest recorder wins).
class vdMessageRecorder {
 public:
  vdMessageRecorder();
  ~vdMessageRecorder();
  vdMessageRecorder(const vdMessageRecorder&) = delete;
  vdMessageRecorder& operator=(const vdMessageRecorder&) = delete;

  void AddAnswer(int result);
  std::vector<vdMessageRecord> Messages() const;
  // Number of messages recorded so far.
  std::size_t Count() const;
  // Text of the last message; empty when none.
  QString LastText() const;
  void Clear();

  // Called by vdMessageBox in Recording mode.
  int Record(const QString& text, const QString& caption, unsigned type);

 private:
  mutable std::mutex m_lock;
  std::vector<vdMessageRecord> m_messages;
  std::deque<int> m_answers;
  vdMessageMode m_previousMode;
  vdMessageRecorder* m_previousRecorder;
};
