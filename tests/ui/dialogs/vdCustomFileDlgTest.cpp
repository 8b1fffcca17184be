// The report's file dialog: the check box follows the filter; the folder chooser.
#include <gtest/gtest.h>

#include "dialogs/vdCustomFileDlg.h"
#include "dialogs/vdFolderSelectionDlg.h"
#include "vdSeams.h"

namespace {

TEST(vdCustomFileDlgTest, BoxRuleWithTwoFilters) {
  vdCustomFileDlg dlg(false, QStringLiteral("xml"), QString(), 0, QStringLiteral("xml (*.xml)|*.xml|All (*.*)|*.*||"));
  EXPECT_EQ(vdCustomFileDlg::QtFilters(QStringLiteral("xml (*.xml)|*.xml|All (*.*)|*.*||")),
            (QStringList{"xml (*.xml)", "All (*.*)"}));
  EXPECT_TRUE(dlg.IsCheckBoxEnabled());
  dlg.OnTypeChange(2);
  EXPECT_FALSE(dlg.IsCheckBoxEnabled());
  dlg.OnFileNameOK(true);
  EXPECT_FALSE(dlg.OpenWithDefaultXsl());  // disabled box: no stylesheet
  dlg.OnTypeChange(1);
  EXPECT_TRUE(dlg.IsCheckBoxEnabled());
  EXPECT_FALSE(dlg.OpenWithDefaultXsl());  // re-enabled, but only OK sets the flag
  EXPECT_TRUE(dlg.OnFileNameOK(true));
  EXPECT_TRUE(dlg.OpenWithDefaultXsl());

  // Through the seam: the second filter selected with the box checked gives no stylesheet.
  vdScopedFileDialog seam([](const vdFileDialogRequest& r, QString* chosen) {
    *chosen = QStringLiteral("/tmp/r.xml");
    *r.checkBoxResult = true;
    *r.selectedFilter = QStringLiteral("All (*.*)");
    return true;
  });
  ASSERT_EQ(dlg.DoModal(), 1);
  EXPECT_EQ(dlg.GetPathName(), "/tmp/r.xml");
  EXPECT_FALSE(dlg.OpenWithDefaultXsl());
}

TEST(vdCustomFileDlgTest, FolderSelectionAnswersTheFolderOrCancel) {
  QString result = QStringLiteral("unchanged");
  QString folder;
  vdScopedFolderDialog seam([&](const QString& title, const QString&, QString* chosen) {
    EXPECT_EQ(title, "Select");
    if (folder.isEmpty()) return false;
    *chosen = folder;
    return true;
  });
  vdFolderSelectionDlg dlg(&result, 61670);
  EXPECT_EQ(dlg.DoModal(), 2);
  EXPECT_EQ(result, "unchanged");
  folder = QStringLiteral("/opt/help");
  EXPECT_EQ(dlg.DoModal(), 1);
  EXPECT_EQ(result, "/opt/help");
}

}  // namespace
