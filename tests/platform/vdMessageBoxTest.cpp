/*
 * Checks what a message box answers when nobody can click it. The button flags determine a default
 * answer, and the recording, batch and no-display paths fall back on it. The message mode is
 * shared by the whole process, so a test that changes it puts the old mode back, and a later test
 * relies on that.
 */
#include <gtest/gtest.h>

#include "vdMessageBox.h"
#include "vdTestApp.h"

namespace {

// The test main puts every suite but the Gl ones on the offscreen platform.
void EnsureOffscreenApp() { vdtest::EnsureApp(); }

struct DefaultCase {
  unsigned type;
  int answer;
};

// The flags combine a button set with the position of the default button. For example, Yes/No with
// the second button as default gives No, and Yes/No/Cancel with the third gives Cancel.
TEST(MessageBox, DefaultAnswerFollowsTheDefaultButton) {
  const DefaultCase cases[] = {
      {vdMB_OK, vdIDOK},
      {vdMB_OK | vdMB_DEFBUTTON2, vdIDOK},  // no second button: the first one
      {vdMB_OKCANCEL, vdIDOK},
      {vdMB_OKCANCEL | vdMB_DEFBUTTON2, vdIDCANCEL},
      {vdMB_YESNO | vdMB_ICONQUESTION, vdIDYES},
      {vdMB_YESNO | vdMB_DEFBUTTON2, vdIDNO},
      {vdMB_YESNOCANCEL | vdMB_DEFBUTTON3, vdIDCANCEL},
      {vdMB_ABORTRETRYIGNORE | vdMB_DEFBUTTON2, vdIDRETRY},
      {vdMB_RETRYCANCEL, vdIDRETRY},
  };
  for (const auto& c : cases) EXPECT_EQ(vdMessageDefaultAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(MessageBox, RecorderKeepsMessagesAndAnswersFromItsQueue) {
  const vdMessageMode before = vdGetMessageMode();
  {
    // The recorder switches the mode for its lifetime; the inner block ends it so that the
    // restored mode can be checked afterwards.
    vdMessageRecorder recorder;
    EXPECT_EQ(vdGetMessageMode(), vdMessageMode::Recording);
    // One queued answer serves the first box. The two later calls find the queue empty and get
    // their default button.
    recorder.AddAnswer(vdIDNO);
    EXPECT_EQ(vdMessageBox(QStringLiteral("Delete?"), vdMB_YESNO, QStringLiteral("Ask")), vdIDNO);
    EXPECT_EQ(vdMessageBox(QStringLiteral("Again?"), vdMB_YESNO | vdMB_DEFBUTTON2), vdIDNO);  // default
    EXPECT_EQ(vdMessageBoxId(173), vdIDOK);
    const auto messages = recorder.Messages();
    // A fatal check, because the indexing below needs three entries.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Delete?"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Ask"));
    // The second call passed no caption, so the default one is recorded.
    EXPECT_EQ(messages[1].caption, QStringLiteral("Vandrel"));
    EXPECT_EQ(messages[1].type, vdMB_YESNO | vdMB_DEFBUTTON2);
    EXPECT_EQ(messages[2].text, QStringLiteral("Could not read the settings file."));
  }
  EXPECT_EQ(vdGetMessageMode(), before);
}

TEST(MessageBox, BatchModeWritesToStandardErrorAndNeverWaits) {
  const vdMessageMode before = vdGetMessageMode();
  vdSetMessageMode(vdMessageMode::Batch);
  testing::internal::CaptureStderr();
  const int answer =
      vdMessageBox(QStringLiteral("Exit now?"), vdMB_YESNO | vdMB_DEFBUTTON2, QStringLiteral("Vandrel"));
  const std::string err = testing::internal::GetCapturedStderr();
  // The mode is put back before the checks, so a failed expectation cannot leave batch mode on for
  // later tests.
  vdSetMessageMode(before);
  EXPECT_EQ(answer, vdIDNO);
  EXPECT_EQ(err, "Vandrel: Exit now?\n");
}

TEST(MessageBox, InteractiveWithoutApplicationFallsBackToStandardError) {
  // This path needs the interactive mode, so the test stops here if an earlier one left another
  // mode set.
  ASSERT_EQ(vdGetMessageMode(), vdMessageMode::Interactive);
  testing::internal::CaptureStderr();
  EXPECT_EQ(vdMessageBox(QStringLiteral("No display"), vdMB_OKCANCEL), vdIDOK);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No display"), std::string::npos);
}

TEST(MessageBoxGui, OffscreenPlatformNeverShowsABox) {
  EnsureOffscreenApp();
  testing::internal::CaptureStderr();
  // The third button is the default, so Cancel comes back although Yes is the first button.
  EXPECT_EQ(vdMessageBox(QStringLiteral("Offscreen"), vdMB_YESNOCANCEL | vdMB_DEFBUTTON3), vdIDCANCEL);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Offscreen"), std::string::npos);
}

}  // namespace
