// The method dialog as a user meets it: which controls are enabled for each method and analysis,
// the stored edge option "IgnoreEdges", the threshold check and the method numbers.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "common/vdUtils.h"
#include "dialogs/vdSelectMethodDlg.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdStrings.h"
#include "vdTestApp.h"

namespace {

using Dlg = vdSelectMethodDlg;

class vdSelectMethodDlgGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdtest::EnsureApp();
    ASSERT_TRUE(dir.isValid());
    // Every test starts with an empty registry file in its own temporary folder, so a stored
    // "IgnoreEdges" of one test cannot reach the next.
    vdRegistry::UseFile(dir.filePath("registry.ini"));
  }
  void TearDown() override {
    // The runner installed by Show refers to the arguments of that call, so it is removed before
    // another test can open a dialog.
    vdDialog::SetModalRunner(nullptr);
    vdRegistry::UseFile(QString());
  }
  // Runs the dialog with the user's actions in place of the modal loop; answers its result.
  int Show(Dlg& dlg, const QString& analysis, const std::function<int(Dlg&)>& user) {
    // DoModalFor calls this runner in place of an event loop, and the number it returns becomes
    // the dialog's result: 1 for Calculate, 2 for Cancel. The cast holds because the dialog opened
    // here is a Dlg.
    vdDialog::SetModalRunner([&](vdDialog& d) { return user(static_cast<Dlg&>(d)); });
    return dlg.DoModalFor(analysis);
  }
  static bool Enabled(Dlg& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
  static void Click(Dlg& d, int id) {
    QTest::mouseClick(d.GetDlgItemAs<QAbstractButton>(id), Qt::LeftButton);
  }
  // Button 1 is Calculate. The click is handled before click() returns, so the result can be read
  // at once: 1 when accepted, 0 when the dialog refused and stays open.
  static int Calculate(Dlg& d) {
    d.GetDlgItemAs<QPushButton>(1)->click();
    return d.result();
  }
  static QString Stored() {
    QString text;
    return vdRegReadString(vdHKEY_CURRENT_USER, Dlg::RegistryKey(), QStringLiteral("IgnoreEdges"), &text)
               ? text
               : QStringLiteral("<none>");
  }

  QTemporaryDir dir;
  vdMessageRecorder messages;
  const QString checker = vdLoadString(61493);
};

TEST_F(vdSelectMethodDlgGui, EnableMatrix) {
  struct Case {
    const char* name;
    const char* analysis;
    int clickMethod;  // radio id
    bool checkEdges;
    bool edgeBox, threshold, sphereResult;
  };
  // The edge box needs both the checker analysis and the sphere method, and the threshold also
  // needs the box ticked. The sphere result choice depends on the method alone, so it is enabled
  // in "Section 2D" as well.
  const Case cases[] = {
      {"checker, ray", "Thickness Checker", Dlg::kRayId, false, false, false, false},
      {"checker, sphere", "Thickness Checker", Dlg::kSphereId, false, true, false, true},
      {"checker, sphere, edges on", "Thickness Checker", Dlg::kSphereId, true, true, true, true},
      {"section 2D, sphere", "Section 2D", Dlg::kSphereId, false, false, false, true},
      {"section 2D, ray", "Section 2D", Dlg::kRayId, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dlg dlg;
    Show(dlg, QString::fromLatin1(c.analysis), [&](Dlg& d) {
      // The dialog is not shown in this test, so isVisible would be false for every control;
      // isVisibleTo tells whether this one would appear along with the dialog.
      EXPECT_FALSE(d.GetDlgItem(Dlg::kMultiRayId)->isVisibleTo(&d));  // hidden at every opening
      EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.analysis));
      Click(d, c.clickMethod);
      if (c.checkEdges) Click(d, Dlg::kIgnoreEdgesId);
      EXPECT_EQ(Enabled(d, Dlg::kIgnoreEdgesId), c.edgeBox);
      for (int id : {Dlg::kBelowLabelId, Dlg::kThresholdId, Dlg::kUnitLabelId})
        EXPECT_EQ(Enabled(d, id), c.threshold) << id;
      for (int id : {Dlg::kSphereResultGroupId, Dlg::kDiameterId, Dlg::kContactDistanceId})
        EXPECT_EQ(Enabled(d, id), c.sphereResult) << id;
      return 2;
    });
  }
}

TEST_F(vdSelectMethodDlgGui, CalculateStoresTheEdgeOptionAndTheChoice) {
  Dlg dlg;
  const int result = Show(dlg, checker, [&](Dlg& d) {
    Click(d, Dlg::kSphereId);
    Click(d, Dlg::kIgnoreEdgesId);
    Click(d, Dlg::kContactDistanceId);
    d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->setText(QStringLiteral("0.5"));
    return Calculate(d);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(messages.Count(), 0u);
  // The flag and the threshold are stored without a separator: "1" followed by "0.50" reads
  // "10.50", which is not the number ten and a half.
  EXPECT_EQ(Stored(), QStringLiteral("10.50"));  // the flag, then the text in the display precision
  EXPECT_EQ(dlg.GetMethodChoice(), Dlg::kSphere);
  EXPECT_EQ(dlg.GetMethod(), 2);
  EXPECT_TRUE(dlg.GetIgnoreEdges());
  EXPECT_EQ(dlg.GetIgnoreValueText(), QStringLiteral("0.50"));
  EXPECT_TRUE(dlg.IsContactDistance());

  // The next opening reads the stored value back into the controls; Cancel keeps the fields.
  vdRegWriteString(vdHKEY_CURRENT_USER, QStringLiteral("01.25"), Dlg::RegistryKey(),
                   QStringLiteral("IgnoreEdges"));
  Show(dlg, checker, [&](Dlg& d) {
    // The stored "01.25" splits into flag 0 and threshold 1.25, so the box is now clear although
    // the last accepted run had it ticked.
    EXPECT_FALSE(d.GetDlgItemAs<QCheckBox>(Dlg::kIgnoreEdgesId)->isChecked());
    EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->text(), QStringLiteral("1.25"));
    // The method is not part of the stored text. It comes from the dialog object, which keeps its
    // last accepted choice between openings.
    EXPECT_TRUE(d.GetDlgItemAs<QRadioButton>(Dlg::kSphereId)->isChecked());
    Click(d, Dlg::kRayId);
    return 2;
  });
  EXPECT_EQ(dlg.GetMethodChoice(), Dlg::kSphere);  // the click was cancelled
}

TEST_F(vdSelectMethodDlgGui, StoredFlagAloneGivesAnEmptyThresholdShownAsZero) {
  vdRegWriteString(vdHKEY_CURRENT_USER, QStringLiteral("1"), Dlg::RegistryKey(),
                   QStringLiteral("IgnoreEdges"));
  Dlg dlg;
  dlg.SetMethodChoice(Dlg::kSphere);
  Show(dlg, checker, [&](Dlg& d) {
    EXPECT_TRUE(d.GetDlgItemAs<QCheckBox>(Dlg::kIgnoreEdgesId)->isChecked());
    // The edit control formats the missing threshold as 0.00, but the field behind it stays empty
    // because this opening ends with Cancel.
    EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(Enabled(d, Dlg::kThresholdId));
    return 2;
  });
  EXPECT_TRUE(dlg.GetIgnoreEdges());
  EXPECT_EQ(dlg.GetIgnoreValueText(), QString());
}

TEST_F(vdSelectMethodDlgGui, ThresholdIsCheckedBeforeTheDialogCloses) {
  struct Case {
    const char* text;
    bool accepted;
    const char* stored;
  };
  // Text that is not a number from end to end, or is negative, is refused. Empty text counts as
  // zero, so flag 1 and 0.00 give "10.00"; likewise 3 gives "13.00".
  const Case cases[] = {{"-1", false, "<none>"},
                        {"abc", false, "<none>"},
                        {"2x", false, "<none>"},
                        {"", true, "10.00"},
                        {"3", true, "13.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without the deletion a value stored in an earlier round would hide whether a refused
    // threshold had been written.
    vdRegistry::DeleteKey(Dlg::RegistryKey());
    messages.Clear();
    Dlg dlg;
    dlg.SetMethodChoice(Dlg::kSphere);
    dlg.SetReadRegistryAtOpening(false);
    // A start value of -1 is no dialog result, so the check below also fails if the user's actions
    // did not run at all.
    int afterCalculate = -1;
    Show(dlg, checker, [&](Dlg& d) {
      Click(d, Dlg::kIgnoreEdgesId);
      d.GetDlgItemAs<QLineEdit>(Dlg::kThresholdId)->setText(QString::fromLatin1(c.text));
      afterCalculate = Calculate(d);
      // A refused dialog would stay open for the user, so the runner ends it with Cancel, which
      // must not store anything either.
      return c.accepted ? afterCalculate : 2;
    });
    EXPECT_EQ(afterCalculate, c.accepted ? 1 : 0);  // refused: still open
    if (c.accepted) {
      EXPECT_EQ(messages.Count(), 0u);
    } else {
      ASSERT_EQ(messages.Count(), 1u);
      EXPECT_EQ(messages.LastText(), vdLoadString(61637));
    }
    EXPECT_EQ(Stored(), QString::fromLatin1(c.stored));
  }
}

TEST_F(vdSelectMethodDlgGui, FailedRegistryWriteIsReportedAndTheDialogGoesOn) {
  // /dev/null is not a directory, so no file can be created below it and the registry write is
  // bound to fail, whatever rights the test runs with.
  vdRegistry::UseFile(QStringLiteral("/dev/null/registry.ini"));
  Dlg dlg;
  const int result = Show(dlg, checker, [&](Dlg& d) { return Calculate(d); });
  // The failed write costs the user a message but not the calculation: the dialog still closes
  // with 1.
  EXPECT_EQ(result, 1);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.LastText(), vdLoadString(61638));
}

TEST_F(vdSelectMethodDlgGui, CalculateStartsDisabledOnceAfterSetOkEnabledFalse) {
  Dlg dlg;
  // The setting holds for one opening only, and even there the first change to a control lifts it.
  dlg.SetOkEnabled(false);
  Show(dlg, checker, [&](Dlg& d) {
    EXPECT_FALSE(Enabled(d, 1));
    Click(d, Dlg::kSphereId);  // any change enables it
    EXPECT_TRUE(Enabled(d, 1));
    return 2;
  });
  Show(dlg, checker, [&](Dlg& d) {
    EXPECT_TRUE(Enabled(d, 1));  // back to enabled at the next opening
    return 2;
  });
}

TEST_F(vdSelectMethodDlgGui, MethodNumbers) {
  Dlg dlg;
  // The method numbers do not follow the order of the choices here: sphere gives 2 and multi-ray
  // 1. An unknown choice such as 9 falls back to 0, the number of the ray method.
  const int expected[5][2] = {
      {Dlg::kRay, 0}, {Dlg::kSphere, 2}, {Dlg::kMultiRay, 1}, {Dlg::kClearance, 3}, {9, 0}};
  for (const auto& e : expected) {
    dlg.SetMethodChoice(e[0]);
    EXPECT_EQ(dlg.GetMethod(), e[1]) << e[0];
  }
}

TEST_F(vdSelectMethodDlgGui, ReturnAcceptsTheDefault) {
  Dlg dlg;
  const int result = Show(dlg, checker, [&](Dlg& d) {
    // The dialog has to be on screen for this test, because Qt's dialogs pass Return on to a
    // default button that is visible.
    d.show();
    QTest::keyClick(&d, Qt::Key_Return);
    const int r = d.result();
    d.hide();
    return r;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dlg.GetMethod(), 0);
}

}  // namespace
