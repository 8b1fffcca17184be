// The options sheet's window on the offscreen platform, run by the settings road as File >
// Options runs it; the modal run is answered in code, messages, file and colour dialogs too.
#include "dialogs/options/vdOptionsSheetDlg.h"

#include "common/vdUtils.h"
#include "controls/vdColorBandStaticCtrl.h"
#include "controls/vdControlId.h"
#include "controls/vdOptionsTabCtrl.h"
#include "dialogs/options/vdOptionsPageDlg.h"
#include "settings/vdOptionsSheet.h"
#include "settings/vdSettingsRoad.h"
#include "vdMessageBox.h"
#include "vdRegistry.h"
#include "vdSeams.h"
#include "vdStrings.h"
#include "vdUiTestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Body = std::function<void(vdOptionsSheetDlg&)>;

// Runs the options sheet through the settings road without a user. RunOptions stores a body and
// calls the road's LoadSettings; the road's runSheet hook builds the dialog over m_sheet, and the
// modal runner shows it, runs the body on it and hands back its result. The registry file and HOME
// point into a temporary folder, so the tests compare real settings files and registry values
// there. m_sheet and m_road live for a whole test, so a second RunOptions goes on from what the
// first one left, and counters add up unless they are reset.
class vdOptionsSheetGui : public ::testing::Test {
 protected:
  // The order matters. The registry and HOME are redirected before the application folder is
  // cleared and before the road first loads, so that load finds no settings file and makes the
  // default one. A road's first load brings up no sheet, while later ones do, so it has to be
  // spent here for RunOptions to reach the dialog. The counter and the recorder are cleared
  // afterwards so that start-up does not show in a test's numbers.
  void SetUp() override {
    vdEnsureOffscreenApp();
    ASSERT_TRUE(m_dir.isValid());
    vdRegistry::UseFile(m_dir.filePath("registry.ini"));
    m_savedHome = qgetenv("HOME");
    QDir().mkpath(m_dir.filePath("home"));
    qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
    QDir(vdGetAppDataFolder() + "/Vandrel").removeRecursively();
    m_messages = std::make_unique<vdMessageRecorder>();
    m_road.SetHooks(Hooks());
    ASSERT_TRUE(m_road.LoadSettings());  // start-up: the file is made, no sheet
    m_path = DefaultPath();
    ASSERT_TRUE(QFile::exists(m_path));
    m_changed = 0;
    m_messages->Clear();
    vdDialog::SetModalRunner([this](vdDialog& d) {
      // The runner is called for whatever vdDialog runs modally; a dialog of another type fails
      // the test and is answered with 2, the same result as Cancel.
      auto* sheet = dynamic_cast<vdOptionsSheetDlg*>(&d);
      EXPECT_NE(sheet, nullptr);
      if (!sheet) return 2;
      sheet->show();  // makes the window and its first page
      m_changed = 0;  // the road's load told the view already; count what the sheet brings
      if (m_body) m_body(*sheet);
      if (sheet->isVisible()) sheet->reject();  // a body that leaves it open: cancelled
      return sheet->result();
    });
  }
  // The modal runner captures this fixture, so it is taken out before the fixture goes away. The
  // read-only test leaves the settings file without write permission, which is given back before
  // the folder is removed. HOME is restored last, because vdGetAppDataFolder is still asked for
  // the folder to clear.
  void TearDown() override {
    vdDialog::SetModalRunner(nullptr);
    m_messages.reset();
    QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir(vdGetAppDataFolder() + "/Vandrel").removeRecursively();
    vdRegistry::UseFile(QString());
    qputenv("HOME", m_savedHome);
  }
  // Both the road and the sheet report through the same m_changed, so a test sees their sum: one
  // changed page that is applied and the road's own call make 2. The dialog lives on the stack of
  // runSheet, so it is gone once DoModal has returned.
  vdSettingsRoad::Hooks Hooks() {
    vdSettingsRoad::Hooks h;
    h.optionsChanged = [this] { ++m_changed; };
    h.isSheetOpen = [] { return vdOptionsSheetDlg::Current() != nullptr; };
    // Current() is used here without a test for null, so the road has to have had a yes from
    // isSheetOpen first.
    h.cancelOpenSheet = [] { vdOptionsSheetDlg::Current()->reject(); };
    h.runSheet = [this] {
      vdOptionsSheetDlg::Hooks sh;
      sh.optionsChanged = [this] { ++m_changed; };
      sh.refocusCriticalRegion = [this] { ++m_refocused; };
      vdOptionsSheetDlg dlg(m_sheet, std::move(sh));
      return dlg.DoModal();
    };
    return h;
  }
  // File > Options with the body acting on the open sheet.
  void RunOptions(Body body) {
    // LoadSettings does not return until the runner is done, so the body has run and the sheet is
    // closed when the caller goes on. The body is dropped afterwards because it usually holds
    // references to the test's locals.
    m_body = std::move(body);
    EXPECT_TRUE(m_road.LoadSettings());
    m_body = nullptr;
  }
  static QString DefaultPath() { return vdGetDefaultSettingsPath("Vandrel"); }
  // A file that cannot be opened gives an empty array, not a failure.
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Cuts out one element with its tags. The dot has to match line ends because an element spans
  // several lines, and the opening tag must have no attributes. If nothing matches, the result is
  // an empty string.
  static QString Section(const QByteArray& bytes, const char* name) {
    const QRegularExpression re(QStringLiteral("<%1>.*</%1>").arg(name), QRegularExpression::DotMatchesEverythingOption);
    return re.match(QString::fromUtf8(bytes)).captured(0);
  }
  static QString RegistryPath() {
    QString p;
    vdOptionsSheet::ReadSettingsPath(&p);
    return p;
  }
  template <class T>
  static T* Item(vdOptionsSheetDlg& s, int page, int id) {
    // Switching to the page comes first, because its window does not exist until the tab has been
    // shown. The switch has an effect of its own: leaving a page takes its controls' values into
    // the sheet's data, so the order of Item calls in a test counts.
    EXPECT_TRUE(s.SetActivePage(page));
    auto* w = vdFindControlAs<T>(s.GetPageWindow(page), id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  static void Click(vdOptionsSheetDlg& s, int page, int id) { Item<QAbstractButton>(s, page, id)->click(); }
  // Button 1 is OK. If the pages accept, the sheet closes with result 1; if one refuses, the sheet
  // stays open and the runner then rejects it, which gives 2.
  static void Ok(vdOptionsSheetDlg& s) { vdFindControlAs<QAbstractButton>(&s, 1)->click(); }
  // Joins the recorded texts in order with a bar, so one comparison checks the number, the order
  // and the wording of the messages.
  QString MessageTexts() const {
    QStringList t;
    for (const auto& m : m_messages->Messages()) t << m.text;
    return t.join('|');
  }

  // Declared first and so destroyed last: the folder outlasts the members that work with files in
  // it.
  QTemporaryDir m_dir;
  QByteArray m_savedHome;
  std::unique_ptr<vdMessageRecorder> m_messages;
  vdOptionsSheet m_sheet;
  // The road is constructed from m_sheet, so m_sheet has to be declared above it.
  vdSettingsRoad m_road{m_sheet};
  QString m_path;
  Body m_body;
  int m_changed = 0;
  int m_refocused = 0;
};

// Tab positions, as taken by SetActivePage and GetPageWindow; they follow the order of the tab
// texts.
enum { kPrefs = 0, kBand = 1, kCritical = 2, kDisplay = 3, kPlm = 4 };

TEST_F(vdOptionsSheetGui, OpensWithFiveTabsInOrderAndTheFileInItsTitle) {
  bool ran = false;
  RunOptions([&](vdOptionsSheetDlg& s) {
    ran = true;
    EXPECT_EQ(s.windowTitle(), "Options( tarnsettings.vdopt )");
    EXPECT_EQ(s.GetTabTexts(), (QStringList{"Preferences", "Color Band", "Critical Thickness", "Display", "PLM Tracking"}));
    EXPECT_EQ(s.GetActivePage(), 0);
    EXPECT_NE(s.GetPageWindow(0), nullptr);
    EXPECT_EQ(s.GetPageWindow(1), nullptr) << "a page's window is made when its tab is first shown";
    EXPECT_EQ(vdFindControlAs<QAbstractButton>(&s, 1371)->text(), "Load Settings");
    EXPECT_EQ(vdFindControlAs<QAbstractButton>(&s, 1376)->text(), "Save As");
    EXPECT_EQ(vdFindControlAs<QAbstractButton>(&s, 2)->text(), "Cancel");
    EXPECT_EQ(vdFindControl(&s, 12321), nullptr) << "no Apply";
    // Tabs in the interface colour.
    EXPECT_EQ(vdOptionsTabCtrl::BackgroundColor().rgb(), QColor(0xEC, 0xE9, 0xD8).rgb());
    // Template ids in tab order, so a page placed under the wrong tab shows up here.
    const int ids[] = {319, 374, 318, 179, 396};
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(s.SetActivePage(i));
      EXPECT_EQ(s.GetPageWindow(i)->GetTemplateId(), ids[i]);
    }
    // Tab order: pages, Load Settings, Save As, OK, Cancel.
    QWidget* load = vdFindControl(&s, 1371);
    // Save As may be the first or the second link after Load Settings, which leaves room for one
    // other widget in the focus chain.
    EXPECT_EQ(load->nextInFocusChain()->nextInFocusChain() == vdFindControl(&s, 1376) ||
                  load->nextInFocusChain() == vdFindControl(&s, 1376),
              true);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(vdOptionsSheetDlg::Current(), nullptr);
}

TEST_F(vdOptionsSheetGui, OkUnchangedWritesNothingAndTheViewFollowsOnce) {
  const QByteArray before = Bytes(m_path);
  RunOptions([&](vdOptionsSheetDlg& s) {
    // Showing the five pages makes their windows, so OK has real controls to read on every page
    // and still must find no difference.
    for (int i = 0; i < 5; ++i) s.SetActivePage(i);
    Ok(s);
    EXPECT_EQ(s.result(), 1);
  });
  EXPECT_EQ(Bytes(m_path), before);
  EXPECT_EQ(m_changed, 1) << "one options-changed call, from the road";
  EXPECT_EQ(RegistryPath(), m_path);
  EXPECT_EQ(m_messages->Count(), 0u) << MessageTexts().toStdString();
}

TEST_F(vdOptionsSheetGui, ProbeChangeTouchesOnlyPreferences) {
  const QByteArray before = Bytes(m_path);
  RunOptions([&](vdOptionsSheetDlg& s) {
    s.SetActivePage(kDisplay);  // another page with a window, unchanged
    // Display got its window one line above but keeps its values, so it must neither be written
    // nor add a call to m_changed.
    Click(s, kPrefs, 1135);     // Mouse Hover
    Ok(s);
  });
  const QByteArray after = Bytes(m_path);
  EXPECT_EQ(m_sheet.m_preferencesPage.m_probeMode, 0);
  EXPECT_NE(Section(after, "Preferences"), Section(before, "Preferences"));
  for (const char* other : {"ColorBand", "CriticalThickness", "Display", "PLM"})
    EXPECT_EQ(Section(after, other), Section(before, other)) << other;
  EXPECT_EQ(m_changed, 2) << "the page apply and the road";
}

TEST_F(vdOptionsSheetGui, ReadOnlyFileShowsThePathAndTheFormerValue) {
  ASSERT_TRUE(QFile(m_path).setPermissions(QFileDevice::ReadOwner));
  const QByteArray before = Bytes(m_path);
  RunOptions([&](vdOptionsSheetDlg& s) {
    // Changing the spin control updates the edit beside it at once, so the edit shows 3 before OK
    // is tried.
    Item<QSpinBox>(s, kDisplay, 1258)->setValue(3);
    EXPECT_EQ(Item<QLineEdit>(s, kDisplay, 1259)->text(), "3");
    Ok(s);
    EXPECT_TRUE(s.isVisible()) << "the sheet stays open";
    // When the write fails, the page's value goes back as well: the edit shows 2 again and the
    // sheet's data keeps 2.
    EXPECT_EQ(Item<QLineEdit>(s, kDisplay, 1259)->text(), "2");
  });
  EXPECT_EQ(MessageTexts(), vdLoadString(183) + " " + m_path + "\n" + vdLoadString(184));
  EXPECT_EQ(Bytes(m_path), before);
  EXPECT_EQ(m_sheet.m_displayPage.m_decimalPlaces, 2);
}

TEST_F(vdOptionsSheetGui, LoadSettingsRefusesForeignXmlAndTakesASettingsFile) {
  const QString foreign = m_dir.filePath("foreign.vdopt");
  const QString other = m_dir.filePath("other.vdopt");
  {
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Well-formed XML that even has a Display element, but under another root, so it must be
    // refused as a settings file.
    f.write("<Something><Display/></Something>");
  }
  {
    // A separate sheet writes the second file, which leaves m_sheet out of it. Everything but the
    // decimal places and the second preset stays at its default.
    vdOptionsSheet writer;
    writer.m_displayPage.m_decimalPlaces = 4;
    writer.m_colorBandPage.m_presetStatus[1] = 1;
    writer.m_colorBandPage.m_presetMin[1] = 2.5;
    ASSERT_TRUE(writer.SaveSettings(other));
  }
  QString chosen = foreign;
  QString folderAsked;
  // The answer reads chosen by reference, so changing that variable between two clicks picks
  // another file. folderAsked keeps the last request, which was made while the former file was
  // still the current one.
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* path) {
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.defaultExtension, "vdopt");
    folderAsked = r.initialFolder;
    *path = chosen;
    return true;
  });
  RunOptions([&](vdOptionsSheetDlg& s) {
    // The colour band page is shown before the load, so its existing window has to be refreshed,
    // whereas the Display window is made after it. Both must show the loaded values.
    s.SetActivePage(kBand);
    vdFindControlAs<QAbstractButton>(&s, 1371)->click();
    EXPECT_EQ(m_messages->LastText(), vdLoadString(181));
    EXPECT_EQ(s.windowTitle(), "Options( tarnsettings.vdopt )");
    EXPECT_EQ(m_sheet.GetSettingsPath(), m_path);
    chosen = other;
    vdFindControlAs<QAbstractButton>(&s, 1371)->click();
    EXPECT_EQ(s.windowTitle(), "Options( other.vdopt )");
    EXPECT_EQ(m_sheet.GetSettingsPath(), other);
    // Control 1305 is the minimum of the preset with index 1; 2.5 is shown with five decimals.
    EXPECT_EQ(Item<QLineEdit>(s, kBand, 1305)->text(), "2.50000");
    EXPECT_EQ(Item<QLineEdit>(s, kDisplay, 1259)->text(), "4");
    EXPECT_EQ(RegistryPath(), m_path) << "the registry follows only at OK";
    Ok(s);
  });
  EXPECT_EQ(QDir(folderAsked).absolutePath(), QFileInfo(m_path).absolutePath());
  EXPECT_EQ(RegistryPath(), other);
}

// A failed Save As shows string 160 and leaves the title and the current path alone, so the OK
// that follows registers the former file.
TEST_F(vdOptionsSheetGui, SaveAsIntoAnUnwritableFolderChangesNothing) {
  vdScopedFileDialog files([&](const vdFileDialogRequest& r, QString* path) {
    EXPECT_FALSE(r.open);
    *path = m_dir.filePath("no/such/folder/new.vdopt");
    return true;
  });
  RunOptions([&](vdOptionsSheetDlg& s) {
    vdFindControlAs<QAbstractButton>(&s, 1376)->click();
    EXPECT_EQ(m_messages->LastText(), vdLoadString(160));
    EXPECT_EQ(s.windowTitle(), "Options( tarnsettings.vdopt )");
    Ok(s);
  });
  EXPECT_EQ(m_sheet.GetSettingsPath(), m_path);
  EXPECT_EQ(RegistryPath(), m_path);
}

TEST_F(vdOptionsSheetGui, SaveAsWritesANewFileThatOkThenRegisters) {
  const QString target = m_dir.filePath("saved.vdopt");
  vdScopedFileDialog files([&](const vdFileDialogRequest&, QString* path) {
    *path = target;
    return true;
  });
  RunOptions([&](vdOptionsSheetDlg& s) {
    // The new value is still just in the control when Save As is clicked; it has to be collected
    // from the page to get into the file.
    Item<QSpinBox>(s, kDisplay, 1258)->setValue(4);
    vdFindControlAs<QAbstractButton>(&s, 1376)->click();
    EXPECT_EQ(s.windowTitle(), "Options( saved.vdopt )");
    Ok(s);
  });
  EXPECT_TRUE(vdOptionsSheet::IsSettingsFile(target));
  EXPECT_TRUE(Bytes(target).contains("<DecimalPlaces>4</DecimalPlaces>"));
  // Save As changed the title at once; after OK the registry names the new file too.
  EXPECT_EQ(RegistryPath(), target);
}

// OK checks the pages before it writes one of them. The change on Preferences is valid and comes
// earlier in the order, yet the file must stay as it was because the colour band fails.
TEST_F(vdOptionsSheetGui, BadPresetRefusesOkBeforeAnyPageWrites) {
  const QByteArray before = Bytes(m_path);
  RunOptions([&](vdOptionsSheetDlg& s) {
    Click(s, kPrefs, 1139);  // Sphere: a valid change on a page applied before the colour band
    Click(s, kBand, 1304);
    // A minimum of 5 above a maximum of 1 brings message 149. With 9 as the maximum the row is
    // good, and the next OK stops at the last row instead, with 148.
    Item<QLineEdit>(s, kBand, 1305)->setText("5");
    Item<QLineEdit>(s, kBand, 1306)->setText("1");
    // Goes back to the first page so that it is OK, and not the test, that brings the colour band
    // to the front.
    s.SetActivePage(kPrefs);
    Ok(s);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.GetActivePage(), kBand) << "the page of the failure is shown";
    EXPECT_EQ(s.focusWidget(), vdFindControl(s.GetPageWindow(kBand), 1306)) << "the focus goes to the offending max";
    Item<QLineEdit>(s, kBand, 1306)->setText("9");
    Click(s, kBand, 1313);  // the last row checked with both edits empty: 148, focus to its min
    Ok(s);
    EXPECT_EQ(s.focusWidget(), vdFindControl(s.GetPageWindow(kBand), 1314));
  });
  EXPECT_EQ(MessageTexts(), vdLoadString(149) + "|" + vdLoadString(148));
  EXPECT_EQ(Bytes(m_path), before);
  EXPECT_EQ(m_sheet.m_preferencesPage.m_method, 0) << "Cancel gave back the opening values";
}

TEST_F(vdOptionsSheetGui, CancelAfterEditsOnTwoPagesRestores) {
  RunOptions([&](vdOptionsSheetDlg& s) {
    Click(s, kPrefs, 1139);
    Item<QSpinBox>(s, kDisplay, 1258)->setValue(5);
    s.SetActivePage(kPrefs);  // leaving Display takes its controls
    // The edit has already reached the sheet's data here, so Cancel cannot just drop the controls;
    // it has to put back the values from the opening.
    EXPECT_EQ(m_sheet.m_displayPage.m_decimalPlaces, 5);
    vdFindControlAs<QAbstractButton>(&s, 2)->click();
    EXPECT_EQ(s.result(), 2);
  });
  EXPECT_EQ(m_sheet.m_preferencesPage.m_method, 0);
  EXPECT_EQ(m_sheet.m_displayPage.m_decimalPlaces, 2);
  // Neither the sheet nor the road reports a change after Cancel.
  EXPECT_EQ(m_changed, 0);
}

TEST_F(vdOptionsSheetGui, SixIntervalsAreWrittenAndShownAgain) {
  RunOptions([&](vdOptionsSheetDlg& s) {
    auto* list = Item<QComboBox>(s, kBand, 1316);
    list->setCurrentIndex(5);
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so the signal is sent
    // by hand. Index 5 is the sixth entry and stands for 6 intervals.
    emit list->activated(5);
    Ok(s);
  });
  const QByteArray bytes = Bytes(m_path);
  EXPECT_TRUE(bytes.contains("<Interval>6</Interval>"));
  EXPECT_TRUE(bytes.contains("<Color6>"));
  EXPECT_FALSE(bytes.contains("<Color7>"));
  EXPECT_EQ(m_sheet.m_colorBandPage.m_colors.size(), 6u);
  // A second run makes a new dialog, so what it shows comes from the stored settings and not from
  // controls left over from the first.
  RunOptions([&](vdOptionsSheetDlg& s) {
    EXPECT_EQ(Item<QComboBox>(s, kBand, 1316)->currentText(), "6");
    std::vector<vdColorRef> shown;
    s.SetActivePage(kBand);
    static_cast<vdColorBandPageDlg*>(s.GetPageWindow(kBand))->GetBand()->GetColors(&shown);
    EXPECT_EQ(shown, m_sheet.m_colorBandPage.m_colors);
  });
}

TEST_F(vdOptionsSheetGui, FlipColorReversesTheDefaults) {
  RunOptions([&](vdOptionsSheetDlg& s) {
    Click(s, kBand, 1382);
    Ok(s);
  });
  // The four default colours back to front: (255, 147, 45), the first by default, is now the last.
  const std::vector<vdColorRef> expected = {vdMakeColorRef(45, 172, 255), vdMakeColorRef(45, 255, 135),
                                            vdMakeColorRef(159, 255, 45), vdMakeColorRef(255, 147, 45)};
  EXPECT_EQ(m_sheet.m_colorBandPage.m_colors, expected);
}

TEST_F(vdOptionsSheetGui, LegendClickEditsTheColourUnderIt) {
  int asked = 0;
  vdScopedColorDialog colours([&](uint32_t, uint32_t* chosen) {
    ++asked;
    *chosen = vdMakeColorRef(1, 2, 3);
    return true;
  });
  RunOptions([&](vdOptionsSheetDlg& s) {
    s.SetActivePage(kBand);
    vdColorBandStaticCtrl* band = static_cast<vdColorBandPageDlg*>(s.GetPageWindow(kBand))->GetBand();
    // A fixed size makes the point (10, 5) fall near the top of the legend, whatever size the
    // layout gave the band.
    band->resize(40, 160);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), band->mapToGlobal(QPointF(10, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press at once, so the colour dialog has been answered before OK is
    // clicked.
    QCoreApplication::sendEvent(band, &press);
    Ok(s);
  });
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(m_sheet.m_colorBandPage.m_colors.size(), 4u);
  const auto& c = m_sheet.m_colorBandPage.m_colors;
  // Just one of the four colours may change; which one is not checked here.
  EXPECT_EQ(std::count(c.begin(), c.end(), vdMakeColorRef(1, 2, 3)), 1);
}

TEST_F(vdOptionsSheetGui, RestoreDefaultsThenCancelRestores) {
  m_sheet.m_colorBandPage.m_presetStatus[0] = 1;
  m_sheet.m_colorBandPage.m_presetMin[0] = 1;
  m_sheet.m_colorBandPage.m_presetMax[0] = 9;
  m_sheet.m_colorBandPage.m_intervalCount = 3;
  // The colours are cut to the same number as the intervals, so the two agree in the saved file.
  m_sheet.m_colorBandPage.m_colors.resize(3);
  // The values are saved first because the road loads the file again before it shows the sheet.
  ASSERT_TRUE(m_sheet.SaveSettings(m_path));
  RunOptions([&](vdOptionsSheetDlg& s) {
    EXPECT_EQ(Item<QLineEdit>(s, kBand, 1303)->text(), "9.00000");
    // The answer has to be queued before the click, as the button asks for confirmation with
    // string 163.
    m_messages->AddAnswer(vdIDYES);
    Click(s, kBand, 1333);
    EXPECT_EQ(m_messages->LastText(), vdLoadString(163));
    EXPECT_EQ(Item<QLineEdit>(s, kBand, 1303)->text(), "");
    EXPECT_FALSE(Item<QLineEdit>(s, kBand, 1303)->isEnabled());
    EXPECT_EQ(Item<QComboBox>(s, kBand, 1316)->currentText(), "4");
    // The defaults reach the sheet's data at once, without OK, which is why the reject below has
    // something to undo: 4 intervals go back to 3.
    EXPECT_EQ(m_sheet.m_colorBandPage.m_intervalCount, 4);
    s.reject();
  });
  EXPECT_EQ(m_sheet.m_colorBandPage.m_intervalCount, 3);
  EXPECT_EQ(m_sheet.m_colorBandPage.m_presetMax[0], 9);
}

TEST_F(vdOptionsSheetGui, PlmDisableClearsAndEnableRestores) {
  m_sheet.m_plmTrackingPage.m_trackingState = 0;
  // The two switches start out different, so that enabling again can be seen to bring back each
  // former state and not to set both alike.
  m_sheet.m_plmTrackingPage.m_logUserInfo = 1;
  m_sheet.m_plmTrackingPage.m_logDateTime = 0;
  ASSERT_TRUE(m_sheet.SaveSettings(m_path));
  RunOptions([&](vdOptionsSheetDlg& s) {
    auto* user = Item<QCheckBox>(s, kPlm, 1388);
    auto* date = Item<QCheckBox>(s, kPlm, 1389);
    EXPECT_TRUE(user->isChecked());
    EXPECT_TRUE(user->isEnabled());
    // 1387 turns tracking off: both boxes are cleared and disabled. 1386 further down turns it on
    // again, on the same window, so the two pointers stay good.
    Click(s, kPlm, 1387);
    EXPECT_FALSE(user->isChecked());
    EXPECT_FALSE(date->isChecked());
    EXPECT_FALSE(user->isEnabled());
    EXPECT_FALSE(date->isEnabled());
    Click(s, kPlm, 1386);
    EXPECT_TRUE(user->isChecked());
    EXPECT_FALSE(date->isChecked());
    EXPECT_TRUE(user->isEnabled());
    EXPECT_TRUE(date->isEnabled());
  });
}

TEST_F(vdOptionsSheetGui, ShowAllWarningsRemovesTheWarningsKey) {
  const QString key = vdRegistry::ProgramKey() + "\\Warnings";
  ASSERT_TRUE(vdRegistry::WriteString(key, "SomeWarning", "0"));
  // The body never clicks OK and the sheet ends cancelled, so the key is removed by the click
  // itself and Cancel does not bring it back.
  RunOptions([&](vdOptionsSheetDlg& s) { Click(s, kDisplay, 1298); });
  EXPECT_FALSE(vdRegistry::KeyExists(key));
}

TEST_F(vdOptionsSheetGui, ViewAngleChecksAtOk) {
  const struct {
    const char* text;
    const char* message;
    bool closes;
  } cases[] = {{"abc", "View Angle should be numeric and positive.", false},
               {"46", "The angle value should be between 0 and 45 degrees", false},
               {"45", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m_messages->Clear();
    bool closed = false;
    RunOptions([&](vdOptionsSheetDlg& s) {
      Item<QLineEdit>(s, kCritical, 1331)->setText(QString::fromLatin1(c.text));
      Ok(s);
      // Read inside the body, since the runner closes a sheet that was left open and it would look
      // closed afterwards.
      closed = !s.isVisible();
    });
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(MessageTexts(), QString::fromLatin1(c.message));
  }
  EXPECT_EQ(m_sheet.m_criticalThicknessPage.m_viewAngle, 45.0);
  EXPECT_TRUE(Bytes(m_path).contains("45"));
}

TEST_F(vdOptionsSheetGui, ChangedRegionViewRefocusesThePanelOnce) {
  RunOptions([&](vdOptionsSheetDlg& s) {
    Click(s, kCritical, 1329);
    Ok(s);
  });
  EXPECT_EQ(m_refocused, 1);
  RunOptions([&](vdOptionsSheetDlg& s) {
    Click(s, kCritical, 1247);  // animation only: no re-focus
    Ok(s);
  });
  // The counter is not reset between the two runs, so still 1 means the second run added nothing.
  EXPECT_EQ(m_refocused, 1);
  EXPECT_EQ(m_sheet.m_criticalThicknessPage.m_regionView, 1);
}

TEST_F(vdOptionsSheetGui, CustomBackgroundColourThroughTheColourDialog) {
  vdScopedColorDialog colours([&](uint32_t initial, uint32_t* chosen) {
    EXPECT_EQ(initial, vdMakeColorRef(0, 64, 128));
    *chosen = vdMakeColorRef(10, 20, 30);
    return true;
  });
  RunOptions([&](vdOptionsSheetDlg& s) {
    auto* button = Item<QAbstractButton>(s, kDisplay, 1019);
    // The colour button is disabled until the custom background is chosen with 1260, so that click
    // has to come first.
    EXPECT_FALSE(button->isEnabled());
    Click(s, kDisplay, 1260);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    Ok(s);
  });
  EXPECT_EQ(m_sheet.m_displayPage.m_backgroundColor, vdMakeColorRef(10, 20, 30));
  EXPECT_EQ(m_sheet.m_displayPage.m_backgroundColorStatus, 1);
  const QByteArray bytes = Bytes(m_path);
  EXPECT_TRUE(bytes.contains("<Red>10</Red>"));
  EXPECT_TRUE(bytes.contains("<BkgroundColorStatus>1</BkgroundColorStatus>"));
}

TEST_F(vdOptionsSheetGui, OptionsWhileTheSheetIsOpenCancelsIt) {
  RunOptions([&](vdOptionsSheetDlg& s) {
    Click(s, kPrefs, 1139);
    // A second Options command (say, from the CAD side) ends the open sheet as cancelled.
    EXPECT_TRUE(m_road.LoadSettings());
    // The sheet can still be read because DoModal has not returned yet. The runner sees that it is
    // no longer visible and does not reject it a second time.
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), 2);
  });
  EXPECT_EQ(m_sheet.m_preferencesPage.m_method, 0);
}

TEST_F(vdOptionsSheetGui, ToolTipsSpinRangesAndTheHelpPage) {
  RunOptions([&](vdOptionsSheetDlg& s) {
    s.SetActivePage(kPrefs);
    QWidget* prefs = s.GetPageWindow(kPrefs);
    EXPECT_FALSE(vdFindControl(prefs, 1369)->isVisible()) << "Intelligent Mode stays hidden";
    EXPECT_FALSE(vdFindControl(prefs, 1377)->isVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move sent to the page window makes it set its tool tips, the one of the hidden
    // control included. Without the event the texts would not be checked in the state the user
    // meets.
    QCoreApplication::sendEvent(prefs, &move);
    EXPECT_EQ(vdFindControl(prefs, 1369)->toolTip(), vdLoadString(62023));
    s.SetActivePage(kDisplay);
    QWidget* display = s.GetPageWindow(kDisplay);
    QCoreApplication::sendEvent(display, &move);
    EXPECT_EQ(vdFindControl(display, 1298)->toolTip(), vdLoadString(143));
    auto* places = Item<QSpinBox>(s, kDisplay, 1258);
    EXPECT_EQ(places->minimum(), 0);
    EXPECT_EQ(places->maximum(), 5);
    EXPECT_TRUE(Item<QLineEdit>(s, kDisplay, 1259)->isReadOnly());
    auto* angle = Item<QSpinBox>(s, kCritical, 1330);
    // The spin control stops at 45, the same upper end that the check at OK accepts for typed
    // text.
    EXPECT_EQ(angle->maximum(), 45);
    angle->setValue(30);
    EXPECT_EQ(Item<QLineEdit>(s, kCritical, 1331)->text(), "30");
  });
}

}  // namespace
