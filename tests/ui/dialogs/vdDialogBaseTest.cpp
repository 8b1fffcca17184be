// The dialog base: controls found by their ids, the interface colours, the single OnInitDialog
// and modal runs that never wait without a display.
#include "common/vdUtils.h"
#include "controls/vdControlId.h"
#include "dialogs/vdDialog.h"
#include "frames/vdColorFormView.h"
#include "vdUiTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Checks the behaviour the dialogs inherit from vdDialog, on bare dialogs built in code: finding
// controls by id, background and text colours, one-time initialisation and modal runs. This class
// counts how often OnInitDialog is reached, while the other tests read pixels, palettes or
// results. The colour sources and the modal runner are static and shared by the dialogs, so the
// fixture below resets them after each test.
class CountingDialog : public vdDialog {
 public:
  CountingDialog() : vdDialog(500) {}
  int inits = 0;

 protected:
  bool OnInitDialog() override {
    vdDialog::OnInitDialog();
    ++inits;
    return true;
  }
};

class vdDialogBaseGui : public ::testing::Test {
 protected:
  void SetUp() override { vdEnsureOffscreenApp(); }
  // A source or runner left behind would change later tests: the beige default, for one, appears
  // only while no colour source is set.
  void TearDown() override {
    vdSetCadBackColorSource(nullptr);
    vdDialog::SetColorSource(nullptr);
    vdDialog::SetModalRunner(nullptr);
  }
};

TEST_F(vdDialogBaseGui, ControlsAreFoundByTheirIds) {
  vdDialog dlg(313);
  auto* ok = dlg.AddControl(1, new QPushButton("OK"));
  // The group gets no id of its own. Finding the label inside it shows that the search goes down
  // through nested widgets.
  auto* group = new QWidget(&dlg);
  auto* nested = new QLabel(group);
  vdSetControlId(nested, 1272);
  auto* deeper = new QLabel(new QWidget(group));
  vdSetControlId(deeper, 1);  // the same id further down: the dialog's own control wins
  EXPECT_EQ(dlg.GetDlgItem(1), ok);
  EXPECT_EQ(dlg.GetDlgItem(1272), nested);
  EXPECT_EQ(dlg.GetDlgItemAs<QLabel>(1272), nested);
  // The control exists but is a label, so asking for it as a button gives null instead of a
  // wrongly typed pointer.
  EXPECT_EQ(dlg.GetDlgItemAs<QPushButton>(1272), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(999), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(0), nullptr) << "id 0 names no control";
  EXPECT_EQ(ok->parentWidget(), &dlg);
  EXPECT_EQ(vdGetControlId(&dlg), 313);
  EXPECT_EQ(dlg.GetTemplateId(), 313);
}

TEST_F(vdDialogBaseGui, WithoutAnActiveViewTheDialogIsBeigeWithBlackText) {
  vdDialog dlg(100);
  dlg.resize(120, 80);
  auto* text = dlg.AddControl(5, new QLabel("text"));
  dlg.show();
  const QImage img = dlg.grab().toImage();
  // The point lies near the left edge, low in the 120 by 80 dialog, to read background and not
  // text.
  EXPECT_EQ(QColor(img.pixel(2, 70)), QColor(236, 233, 216));
  EXPECT_EQ(dlg.palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  dlg.hide();
}

TEST_F(vdDialogBaseGui, TheActiveAdaptersColoursAreTakenAtEveryErase) {
  vdDialog dlg(100);
  dlg.resize(120, 80);
  dlg.show();
  // Set after show, so the colour can arrive only when grab paints the dialog again. The value
  // holds red in its lowest byte: 0x10 is 16, 0x20 is 32 and 0x30 is 48.
  vdSetCadBackColorSource([](uint32_t* c) {
    *c = 0x00302010;  // red 16, green 32, blue 48
    return true;
  });
  EXPECT_EQ(QColor(dlg.grab().toImage().pixel(3, 3)), QColor(16, 32, 48));
  // The first source is still installed, so this also shows that the dialog's own colour source
  // takes precedence over it.
  vdDialog::SetColorSource([](QColor& back, QColor& text) {
    back = QColor(200, 10, 10);
    text = QColor(255, 255, 255);
    return true;
  });
  EXPECT_EQ(QColor(dlg.grab().toImage().pixel(3, 3)), QColor(200, 10, 10));
  EXPECT_EQ(dlg.palette().color(QPalette::WindowText), QColor(255, 255, 255));
  dlg.hide();
}

TEST_F(vdDialogBaseGui, ColouredFormViewFillsItsBackgroundAndKeepsSystemTextColour) {
  vdColorFormView form(141);
  form.resize(60, 40);
  auto* label = new QLabel("Method", &form);
  EXPECT_EQ(form.GetBackgroundColor(), QApplication::palette().color(QPalette::Button));
  form.SetBackgroundColor(QColor(12, 34, 56));
  EXPECT_EQ(QColor(form.grab().toImage().pixel(58, 38)), QColor(12, 34, 56));
  // Only the background was changed; the label must keep the application's text colour.
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
  EXPECT_EQ(vdGetControlId(&form), 141);
}

// Dialog a is initialised first and then shown twice, b is shown first and then initialised. In
// both orders the second request must find the work already done.
TEST_F(vdDialogBaseGui, OnInitDialogRunsOnceWhetherShownOrInitialisedFirst) {
  CountingDialog a;
  a.EnsureInitialized();
  a.show();
  a.hide();
  a.show();
  EXPECT_EQ(a.inits, 1);
  a.hide();
  CountingDialog b;
  b.show();
  b.EnsureInitialized();
  EXPECT_EQ(b.inits, 1);
  b.hide();
}

TEST_F(vdDialogBaseGui, ModalRunsUseTheRunnerOrAnswerCancelWithoutADisplay) {
  vdDialog dlg(100);
  // 2 is the Cancel result. A real modal loop would wait here for ever.
  EXPECT_EQ(dlg.DoModal(), 2) << "the offscreen platform has nobody to answer";
  int runs = 0;
  // Once a runner is set it receives the dialog itself, and what it returns becomes the result of
  // DoModal.
  vdDialog::SetModalRunner([&](vdDialog& d) {
    ++runs;
    EXPECT_EQ(&d, &dlg);
    return 1;
  });
  EXPECT_EQ(dlg.DoModal(), 1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
