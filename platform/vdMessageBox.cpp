/*
 * Answers a program message with a modal box, a line on standard error or a test recorder, and
 * returns the result code of the chosen button. vdMessageBox copies the process-wide mode and
 * recorder under g_modeLock, then takes one of these three paths. Both the box and the default
 * answer rest on ButtonsOf, whose order decides which button counts as first, second or third. A
 * recorder installs itself on construction and puts the earlier mode and recorder back on
 * destruction.
 */
#include "vdMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

#include "vdStrings.h"

namespace {

// Guards g_mode and g_recorder as a pair: a recorder changes both in one step, and vdMessageBox
// must not see one without the other.
std::mutex g_modeLock;
vdMessageMode g_mode = vdMessageMode::Interactive;
vdMessageRecorder* g_recorder = nullptr;

QString CaptionOr(const QString& caption) {
  return caption.isEmpty() ? QString::fromLatin1(vdDefaultMessageCaption) : caption;
}

void WriteToStandardError(const QString& text, const QString& caption) {
  const QByteArray line = (caption + QStringLiteral(": ") + text).toUtf8();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}

// A box may be shown only with a widget application on a real display, from its own thread.
bool CanShowBox() {
  // The cast gives null without an application object and also for a plain QCoreApplication or
  // QGuiApplication, neither of which can host widgets, so the result is tested before
  // app->thread() is used.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The buttons of a type in their framework order, with their results.
struct ButtonSet {
  // Only the first count entries are results; the 0 that fills the rest matches no vdID constant.
  int results[3];
  int count;
};

// Button bits without a case of their own, such as 0x6, give the single OK button, so count is at
// least 1 and index 0 is valid for every type.
ButtonSet ButtonsOf(unsigned type) {
  switch (type & vdMB_TYPEMASK) {
    case vdMB_OKCANCEL:
      return {{vdIDOK, vdIDCANCEL, 0}, 2};
    case vdMB_ABORTRETRYIGNORE:
      return {{vdIDABORT, vdIDRETRY, vdIDIGNORE}, 3};
    case vdMB_YESNOCANCEL:
      return {{vdIDYES, vdIDNO, vdIDCANCEL}, 3};
    case vdMB_YESNO:
      return {{vdIDYES, vdIDNO, 0}, 2};
    case vdMB_RETRYCANCEL:
      return {{vdIDRETRY, vdIDCANCEL, 0}, 2};
    default:
      return {{vdIDOK, 0, 0}, 1};
  }
}

QMessageBox::StandardButton StandardButtonOf(int result) {
  switch (result) {
    case vdIDOK:
      return QMessageBox::Ok;
    case vdIDCANCEL:
      return QMessageBox::Cancel;
    case vdIDABORT:
      return QMessageBox::Abort;
    case vdIDRETRY:
      return QMessageBox::Retry;
    case vdIDIGNORE:
      return QMessageBox::Ignore;
    case vdIDYES:
      return QMessageBox::Yes;
    case vdIDNO:
      return QMessageBox::No;
    default:
      return QMessageBox::NoButton;
  }
}

int ShowBox(const QString& text, unsigned type, const QString& caption) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(caption);
  box.setText(text);
  switch (type & vdMB_ICONMASK) {
    case vdMB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case vdMB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case vdMB_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case vdMB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  const ButtonSet set = ButtonsOf(type);
  QMessageBox::StandardButtons buttons;
  // The flags carry no order, so Qt lays the buttons out in the platform's way; the order in set
  // matters only for finding the default button and the result.
  for (int i = 0; i < set.count; ++i) buttons |= StandardButtonOf(set.results[i]);
  box.setStandardButtons(buttons);
  box.setDefaultButton(StandardButtonOf(vdMessageDefaultAnswer(type)));
  // Closing the box with Escape or the title bar gives the cancel-like answer the framework
  // gives: Cancel where there is one, else the only button.
  const int pressed = box.exec();
  // exec() returns a StandardButton value, not a vdID number, so it is matched back through the
  // same mapping that built the box.
  for (int i = 0; i < set.count; ++i)
    if (StandardButtonOf(set.results[i]) == pressed) return set.results[i];
  for (int i = 0; i < set.count; ++i)
    if (set.results[i] == vdIDCANCEL) return vdIDCANCEL;
  return set.count == 1 ? set.results[0] : vdIDCANCEL;
}

}  // namespace

void vdSetMessageMode(vdMessageMode mode) {
  std::lock_guard<std::mutex> guard(g_modeLock);
  g_mode = mode;
}

vdMessageMode vdGetMessageMode() {
  std::lock_guard<std::mutex> guard(g_modeLock);
  return g_mode;
}

// Example: 0x103 is vdMB_YESNOCANCEL with vdMB_DEFBUTTON2. The set is {6, 7, 2}, the index is 1,
// and the answer is 7 (vdIDNO).
int vdMessageDefaultAnswer(unsigned type) {
  const ButtonSet set = ButtonsOf(type);
  int index = 0;
  switch (type & vdMB_DEFMASK) {
    case vdMB_DEFBUTTON2:
      index = 1;
      break;
    case vdMB_DEFBUTTON3:
      index = 2;
      break;
    default:
      index = 0;
      break;
  }
  // A default button beyond the set falls back to the first one: 0x204 asks for the third button
  // of Yes/No, so index 2 becomes 0 and the answer is vdIDYES. Without this the filler 0 would be
  // returned.
  if (index >= set.count) index = 0;
  return set.results[index];
}

int vdMessageBox(const QString& text, unsigned type, const QString& caption) {
  const QString title = CaptionOr(caption);
  vdMessageMode mode;
  vdMessageRecorder* recorder;
  {
    // The lock covers only the copying. ShowBox runs a nested event loop, and a further message
    // raised from it on this thread would deadlock on the non-recursive mutex if it were still
    // held.
    std::lock_guard<std::mutex> guard(g_modeLock);
    mode = g_mode;
    recorder = g_recorder;
  }
  if (mode == vdMessageMode::Recording && recorder) return recorder->Record(text, title, type);
  if (mode == vdMessageMode::Interactive && CanShowBox()) return ShowBox(text, type, title);
  // Reached in Batch mode, in Interactive mode when no box can be shown, and in Recording mode
  // when no recorder is installed, as vdSetMessageMode alone can bring about.
  WriteToStandardError(text, title);
  return vdMessageDefaultAnswer(type);
}

int vdMessageBoxId(unsigned stringId, unsigned type, const QString& caption) {
  return vdMessageBox(vdLoadString(stringId), type, caption);
}

// ---- vdMessageRecorder ------------------------------------------------------------------

vdMessageRecorder::vdMessageRecorder() {
  std::lock_guard<std::mutex> guard(g_modeLock);
  m_previousMode = g_mode;
  m_previousRecorder = g_recorder;
  g_mode = vdMessageMode::Recording;
  g_recorder = this;
}

vdMessageRecorder::~vdMessageRecorder() {
  std::lock_guard<std::mutex> guard(g_modeLock);
  // A recorder that has been replaced by a newer one leaves the globals alone. Otherwise the saved
  // mode returns, even over one set by vdSetMessageMode in the meantime.
  if (g_recorder == this) {
    g_recorder = m_previousRecorder;
    g_mode = m_previousMode;
  }
}

void vdMessageRecorder::AddAnswer(int result) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_answers.push_back(result);
}

std::vector<vdMessageRecord> vdMessageRecorder::Messages() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_messages;
}

std::size_t vdMessageRecorder::Count() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_messages.size();
}

QString vdMessageRecorder::LastText() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_messages.empty() ? QString() : m_messages.back().text;
}

void vdMessageRecorder::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_messages.clear();
  // Unused answers go too, so the next message gets its default answer unless a new one is queued.
  m_answers.clear();
}

int vdMessageRecorder::Record(const QString& text, const QString& caption, unsigned type) {
  std::lock_guard<std::mutex> guard(m_lock);
  int answer = vdMessageDefaultAnswer(type);
  // A queued answer is used up by one message and is not checked against the buttons of type, so a
  // test must queue answers in the order the messages will come.
  if (!m_answers.empty()) {
    answer = m_answers.front();
    m_answers.pop_front();
  }
  m_messages.push_back({text, caption, type, answer});
  return answer;
}
