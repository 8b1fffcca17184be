// The method panel: the method's name from the document's method dialog and the change road.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "dialogs/vdSelectMethodDlg.h"
#include "panels/vdPanelDlgCalculateMethod.h"
#include "panels/vdPanelFactory.h"
#include "vdPanelTestDoc.h"
#include "vdUiTestApp.h"

namespace {

// Joins a method panel to a test document and a real method dialog, so the label can be checked
// against the dialog's state. UpdateMethodText reads the choice from the dialog the document
// points to, and a change request goes to the document, whose onChangeMethod callback plays the
// user's pick. Dialog and document must exist before the panel and outlive it.
class vdPanelDlgCalculateMethodGui : public ::testing::Test {
 protected:
  void SetUp() override {
    vdEnsureOffscreenApp();
    dlgPtr = std::make_unique<vdSelectMethodDlg>();
    doc.methodDlg = dlgPtr.get();
    panelPtr = std::make_unique<vdPanelDlgCalculateMethod>(&doc);
    panelPtr->EnsureInitialized();
  }
  // Members are destroyed in reverse order, so the panel goes before the dialog and the document
  // it relies on.
  vdPanelTestDoc doc;
  std::unique_ptr<vdSelectMethodDlg> dlgPtr;
  std::unique_ptr<vdPanelDlgCalculateMethod> panelPtr;
  vdSelectMethodDlg& dlg() { return *dlgPtr; }
  vdPanelDlgCalculateMethod& panel() { return *panelPtr; }
};

TEST_F(vdPanelDlgCalculateMethodGui, TheLabelNamesTheMethodTheDialogHolds) {
  struct Case {
    int choice;
    bool contact;
    const char* text;
  };
  // The contact flag selects between the two sphere texts. The choices 3 and -1 match no method
  // and give an empty label.
  const Case cases[] = {
      {vdSelectMethodDlg::kRay, false, "Ray Method"},
      {vdSelectMethodDlg::kSphere, true, "Sphere Method (Contact Distance)"},
      {vdSelectMethodDlg::kSphere, false, "Sphere Method (Diameter)"},
      {vdSelectMethodDlg::kMultiRay, false, "Multi-Ray"},
      {3, false, ""},
      {-1, false, ""},
  };
  for (const Case& c : cases) {
    dlg().SetMethodChoice(c.choice);
    dlg().SetContactDistance(c.contact);
    panel().UpdateMethodText();
    EXPECT_EQ(panel().GetMethodText(), QString::fromLatin1(c.text)) << c.choice;
  }
  // Without a method dialog the label is empty.
  vdPanelTestDoc none;
  vdPanelDlgCalculateMethod bare(&none);
  bare.UpdateMethodText();
  EXPECT_EQ(bare.GetMethodText(), "");
}

TEST_F(vdPanelDlgCalculateMethodGui, ChangeAsksTheDocumentAndShowsTheNewMethod) {
  doc.onChangeMethod = [this] { dlg().SetMethodChoice(vdSelectMethodDlg::kMultiRay); };
  // click() runs the connected handler before it returns, so the count and the label can be
  // checked at once.
  panel().GetDlgItemAs<QPushButton>(vdPanelDlgCalculateMethod::kChangeId)->click();
  EXPECT_EQ(doc.methodChanges, 1);
  EXPECT_EQ(panel().GetMethodText(), "Multi-Ray");
  // The change-method key does the same while the dialog is closed ...
  panel().ChangeMethod(0);
  EXPECT_EQ(doc.methodChanges, 2);
  // ... and closes it, as cancelled, while it is open.
  dlg().setWindowFlags(Qt::Widget);
  // show() returns at once, unlike exec(), so the key can be tried while the dialog is open.
  dlg().show();
  ASSERT_TRUE(dlg().isVisible());
  panel().ChangeMethod(0);
  EXPECT_EQ(doc.methodChanges, 2);
  EXPECT_FALSE(dlg().isVisible());
  // The cancel code here is 2, not Qt's own Rejected, which is 0.
  EXPECT_EQ(dlg().result(), 2);
}

TEST_F(vdPanelDlgCalculateMethodGui, TheFactoryMakesTheMethodPanel) {
  vdIPanelDlgCalculateMethod* method = nullptr;
  vdCreatePanelDlgCalculateMethod(&method, &doc);
  ASSERT_NE(method, nullptr);
  method->UpdateMethodText();
  // Takes the pointer by reference and sets it to null, so the caller keeps no dangling pointer.
  vdDeletePanelDlg(method);
  EXPECT_EQ(method, nullptr);
}

}  // namespace
