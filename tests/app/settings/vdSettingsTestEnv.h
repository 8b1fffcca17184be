// Test environment of the settings tests: a private registry file, a private home (so the
// application-data folder of QStandardPaths' test mode is the test's own), a temporary folder for
// files of the test's own, and a message recorder. Nothing here touches a user's real settings,
// and tests running in parallel never share a file.
#pragma once

#include "vdMessageBox.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class vdSettingsTestEnv : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the test's temporary folder.
  QString TempPath(const QString& name) const;
  static QByteArray ReadBytes(const QString& path);
  static void WriteBytes(const QString& path, const QByteArray& bytes);
  // The registry value "SettingsPath"; empty when missing.
  static QString RegistryPath();
  static void SetRegistryPath(const QString& path);
  static QString DefaultPath();
  // The texts of the recorded messages, joined by "|".
  QString MessageTexts() const;

  // The whole file as the program writes it with the default values.
  static QByteArray GoldenDefaults();

  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<vdMessageRecorder> m_messages;
  QByteArray m_savedHome;
};
