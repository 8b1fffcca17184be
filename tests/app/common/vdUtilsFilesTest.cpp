/*
 * Checks the file, folder, dialog and help functions on real files in a temporary folder, with the
 * user's side of each exchange replaced by callbacks. Messages go to a recorder, so a test can
 * tell a silent result from a reported one by count and text. Scoped objects stand in for the file
 * dialog, the folder dialog and the shell while they live. Sources set through plain functions,
 * and environment variables, outlast a test's objects, so the tests that set them reset them at
 * the end. The last test covers the colour source in the same way, without the fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/vdUtils.h"
#include "vdMessageBox.h"
#include "vdSeams.h"

namespace {

// A file that cannot be opened reads as empty, so a test that must tell missing from empty has to
// ask QFileInfo::exists as well.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so existing content is replaced. The bytes are on disk once the helper
// returns, because the QFile closes as it is destroyed. A failed ASSERT_TRUE leaves this helper
// but not the test that called it.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and a message
// count of zero.
class Files : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  vdMessageRecorder m_messages;
  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(Files, CreateFolderReportsEveryFailure) {
  // A folder that already exists counts as success, here the temporary folder itself.
  EXPECT_EQ(vdCreateFolder(m_dir.path(), QStringLiteral("Could Not Create Directory")), 1);
  EXPECT_EQ(vdCreateFolder(Path("report"), QStringLiteral("Could Not Create Directory")), 1);
  EXPECT_TRUE(QFileInfo(Path("report")).isDir());
  EXPECT_EQ(m_messages.Count(), 0u);

  // One level only: a missing parent is a failure, shown with the path.
  EXPECT_EQ(vdCreateFolder(Path("a/b"), QStringLiteral("Cannot create %s")), 0);
  // The path takes the place of "%s" in the message. A message without "%s" gets the path on a new
  // line after it, as the next case shows.
  EXPECT_EQ(m_messages.LastText(), QStringLiteral("Cannot create ") + Path("a/b"));
  // A file in the way is no folder, even though "it exists".
  WriteAll(Path("plain"), "x");
  EXPECT_EQ(vdCreateFolder(Path("plain"), QStringLiteral("Could Not Create Directory")), 0);
  EXPECT_EQ(m_messages.LastText(), QStringLiteral("Could Not Create Directory\n") + Path("plain"));
  EXPECT_EQ(m_messages.Count(), 2u);
}

TEST_F(Files, WriteTextFileReplacesOrReports) {
  const QString target = Path("report.htm");
  // The first text is longer than the second, so any part of it left behind by the second write
  // would show in the comparison.
  ASSERT_TRUE(vdWriteTextFile(target, QStringLiteral("old content that is longer")));
  ASSERT_TRUE(vdWriteTextFile(target, QStringLiteral("<html>\n</html>\n")));
  EXPECT_EQ(ReadAll(target), QByteArray("<html>\n</html>\n"));
  EXPECT_EQ(m_messages.Count(), 0u);

  const QString bad = Path("missing/report.htm");
  EXPECT_FALSE(vdWriteTextFile(bad, QStringLiteral("x")));
  EXPECT_EQ(m_messages.LastText(), QStringLiteral("Could not generate report at : ") + bad);
  EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST_F(Files, ReadOnlyUsesTheModeBits) {
  // A missing file does not count as read-only.
  EXPECT_FALSE(vdIsReadOnlyFile(Path("absent.vdopt")));
  WriteAll(Path("s.vdopt"), "<TarnSettings/>");
  EXPECT_FALSE(vdIsReadOnlyFile(Path("s.vdopt")));
  // Root can write to a file without write permission, so trying to open it for writing would give
  // a different answer there than the mode bits do.
  QFile::setPermissions(Path("s.vdopt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  EXPECT_TRUE(vdIsReadOnlyFile(Path("s.vdopt")));  // also when the tests run as root
  QFile::setPermissions(Path("s.vdopt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Files, DeleteTempResultsOnlyTouchesVdr) {
  // The extension is matched in any case, but it needs its dot: a file named just "vdr" stays.
  const std::pair<const char*, bool> cases[] = {
      {"a.vdr", true}, {"b.VDR", true}, {"c.Vdr", true}, {"d.vdx", false}, {"e.vd", false}, {"vdr", false},
  };
  for (const auto& [name, deleted] : cases) {
    WriteAll(Path(name), "x");
    EXPECT_EQ(vdDeleteTempResults(Path(name)), deleted) << name;
    EXPECT_EQ(QFileInfo::exists(Path(name)), !deleted) << name;
  }
  // Deleting a file that is not there returns false, the same answer as for a file with another
  // extension.
  EXPECT_FALSE(vdDeleteTempResults(Path("gone.vdr")));
}

TEST_F(Files, SettingsFoldersUnderTheApplicationData) {
  const QString data = vdGetAppDataFolder();
  EXPECT_EQ(vdGetDefaultSettingsPath(QStringLiteral("Vandrel")),
            data + QStringLiteral("/Vandrel/Options/tarnsettings.vdopt"));
  // This writes to the real application data folder rather than to m_dir, so the test uses a
  // folder name of its own and removes it at the end.
  EXPECT_TRUE(vdCreateSettingsFolders(QStringLiteral("VandrelFoldersTest")));
  EXPECT_TRUE(QFileInfo(data + QStringLiteral("/VandrelFoldersTest/Options")).isDir());
  EXPECT_TRUE(vdCreateSettingsFolders(QStringLiteral("VandrelFoldersTest")));  // existing: fine, silent
  EXPECT_EQ(m_messages.Count(), 0u);
  QDir(data + QStringLiteral("/VandrelFoldersTest")).removeRecursively();
}

TEST_F(Files, CopyInstallDocumentFromTheAdaptersFolder) {
  QDir(m_dir.path()).mkpath(QStringLiteral("install/Documents/Styles"));
  QDir(m_dir.path()).mkpath(QStringLiteral("report"));
  WriteAll(Path("install/Documents/Styles/right.xml"), "<style/>");
  WriteAll(Path("report/right.xml"), "older and longer");
  qputenv("VD_TEST_INSTALL", m_dir.filePath(QStringLiteral("install")).toLocal8Bit());  // no trailing "/"

  // The environment variable is already set at this point, yet the copy fails because no source
  // has supplied the variable's name.
  EXPECT_FALSE(vdCopyInstallDocument(QStringLiteral("Styles"), QStringLiteral("right.xml"),
                                     Path("report")));  // no view
  // The source hands over the name of an environment variable, not the folder itself. The path is
  // then built from the variable's value: <install>/Documents/Styles/right.xml, with the slash
  // after the install folder added by the function.
  vdSetInstallVariableSource([](QString* name) {
    *name = QStringLiteral("VD_TEST_INSTALL");
    return true;
  });
  // The copy must replace the longer file already in the report folder; a copy that refuses
  // existing targets, as QFile::copy does, would fail here.
  EXPECT_TRUE(vdCopyInstallDocument(QStringLiteral("Styles"), QStringLiteral("right.xml"), Path("report")));
  EXPECT_EQ(ReadAll(Path("report/right.xml")), QByteArray("<style/>"));
  EXPECT_FALSE(
      vdCopyInstallDocument(QStringLiteral("Styles"), QStringLiteral("missing.xsl"), Path("report")));
  EXPECT_FALSE(QFileInfo::exists(Path("report/missing.xsl")));
  // The source and the variable belong to the process, so they would carry over into later tests.
  vdSetInstallVariableSource(nullptr);
  qunsetenv("VD_TEST_INSTALL");
}

TEST_F(Files, FileDialogChecksTheExtension) {
  struct Case {
    const char* chosen;  // null: cancelled
    bool ok;
    bool message;
  };
  const Case cases[] = {
      {nullptr, false, false},
      {"/m/out.vdx", true, false},
      {"/m/out.VDX", false, true},  // the extension test is case-sensitive
      {"/m/out", false, true},
  };
  for (const auto& c : cases) {
    m_messages.Clear();
    vdFileDialogRequest seen;
    // The callback plays the user: it keeps the request for the checks below, and returning false
    // means the dialog was cancelled. Only then does the path keep its old value "before".
    vdScopedFileDialog dialog([&](const vdFileDialogRequest& r, QString* chosen) {
      seen = r;
      if (!c.chosen) return false;
      *chosen = QString::fromUtf8(c.chosen);
      return true;
    });
    QString path = QStringLiteral("before");
    EXPECT_EQ(vdShowFileDialog(false, 0x2, &path, QStringLiteral("vdx"), QStringLiteral("/m")), c.ok);
    // The chosen path is handed back even when its extension is refused.
    EXPECT_EQ(path, c.chosen ? QString::fromUtf8(c.chosen) : QStringLiteral("before"));
    EXPECT_EQ(m_messages.Count(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(m_messages.LastText(), QStringLiteral("Error! \n Invalid file extension"));
    }
    EXPECT_FALSE(seen.open);
    // The caller passed 0x2; the dialog receives it combined with the further bits 0x281800.
    EXPECT_EQ(seen.flags, 0x281802u);
    EXPECT_EQ(seen.initialFolder, QStringLiteral("/m"));
    EXPECT_EQ(seen.defaultExtension, QStringLiteral("vdx"));
    EXPECT_EQ(seen.filter, QStringLiteral("vdx (*.vdx);;All Files (*)"));
  }
  // This form separates its parts with "|" and ends in "||", while the dialog request above uses
  // ";;" between its filters.
  EXPECT_EQ(vdBuildFileFilterText(QStringLiteral("xml")),
            QStringLiteral("xml (*.xml)|*.xml| All Files (*.*)|*.*||"));
}

TEST_F(Files, HelpAsksForTheFolderWhenTheVariableIsUnset) {
  qunsetenv("VD_TEST_HELP");
  int asked = 0;
  std::vector<QString> opened;
  vdScopedShellOpen shell([&](const QString& p) {
    opened.push_back(p);
    return vdShellResult::Opened;
  });
  {
    // With the variable unset, the chooser starts at the literal text "(null)". Returning false
    // cancels it, after which nothing may be opened and the variable must stay unset.
    vdScopedFolderDialog chooser([&](const QString& title, const QString& start, QString*) {
      ++asked;
      EXPECT_EQ(title, QStringLiteral("Select Help Folder"));
      EXPECT_EQ(start, QStringLiteral("(null)"));
      return false;
    });
    EXPECT_FALSE(vdOpenHelpIndex(QStringLiteral("Help"), QStringLiteral("VD_TEST_HELP"), 61672, 61675));
  }
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(qEnvironmentVariableIsSet("VD_TEST_HELP"));
}

// The first attempt uses the variable's folder and gets FileNotFound. That brings up the message
// and then the folder chooser, and the page is tried once more below the chosen folder, which is
// also stored in the variable.
TEST_F(Files, HelpRetriesWithAnotherFolderWhenThePageIsMissing) {
  qputenv("VD_TEST_HELP", "/wrong");
  std::vector<QString> opened;
  vdScopedShellOpen shell([&](const QString& p) {
    opened.push_back(p);
    return p.startsWith(QStringLiteral("/wrong")) ? vdShellResult::FileNotFound : vdShellResult::Opened;
  });
  vdScopedFolderDialog chooser([&](const QString&, const QString&, QString* chosen) {
    *chosen = QStringLiteral("/right");
    return true;
  });
  EXPECT_TRUE(vdOpenHelpFile(QStringLiteral("Help"), QStringLiteral("VD_TEST_HELP"),
                             QStringLiteral("start.htm"), 61673, 61676));
  // This has to be an ASSERT, since the next lines index both elements.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QStringLiteral("/wrong/Help/HelpFiles/start.htm"));
  EXPECT_EQ(opened[1], QStringLiteral("/right/Help/HelpFiles/start.htm"));
  EXPECT_EQ(m_messages.LastText(), QStringLiteral("Please select 'Tutorials' folder."));
  EXPECT_EQ(qEnvironmentVariable("VD_TEST_HELP"), QStringLiteral("/right"));  // later requests find it
  qunsetenv("VD_TEST_HELP");
}

// The default colour applies both when no source is set and when a source returns false. A source
// that returns true supplies the highlight colour too.
TEST(CadColors, DefaultWithoutAnActiveView) {
  EXPECT_EQ(vdGetCadBackColor(), 0xD8E9ECu);
  vdSetCadBackColorSource([](uint32_t* c) {
    *c = 0x00112233;
    return true;
  });
  EXPECT_EQ(vdGetCadHighlightColor(), 0x00112233u);
  vdSetCadBackColorSource([](uint32_t*) { return false; });
  EXPECT_EQ(vdGetCadBackColor(), 0xD8E9ECu);
  vdSetCadBackColorSource(nullptr);
  // Of the types 0 to 6, those numbered 0, 3, 4 and 6 use the back colour.
  const std::pair<int, bool> types[] = {{0, true}, {1, false}, {2, false}, {3, true},
                                        {4, true}, {5, false}, {6, true}};
  for (const auto& [type, uses] : types) EXPECT_EQ(vdCtlColorUsesBackColor(type), uses) << type;
}

}  // namespace
