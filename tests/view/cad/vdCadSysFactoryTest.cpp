// Adapter choice by CAD name, adapter sharing and lifetime, and the mode pair.
#include "cad/vdCadSysBase.h"
#include "cad/vdCadSysFactory.h"
#include "cad/vdCatiaSys.h"
#include "cad/vdICadUIParameters.h"
#include "framework/vdToolRegistry.h"

#include <gtest/gtest.h>

namespace {

// The factory keeps its current adapter and live count outside any single test, and the current
// adapter survives its last release. Resetting on both sides of a test lets the absolute counts
// below start from zero and leaves nothing for the next test.
class vdCadSysFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { vdResetCadSysFactory(); }
  void TearDown() override { vdResetCadSysFactory(); }
};

}  // namespace

// Walks a table of header names through create, query and release. Matching ignores case but takes
// the whole name: "catia" gets the CATIA adapter, while "CATIA V5" and "NX 8" fall back to the
// default one, recognisable by its empty CAD name.
TEST_F(vdCadSysFactoryTest, ChoosesTheAdapterByUpperCasedName) {
  struct Case {
    const char* header;
    const char* name;
    const char* install;
    const char* help;
    const char* tutorial;
    bool ctrlD;
    uint32_t back;
  };
  const uint32_t catiaBack = vdRgb(247, 231, 198), plainBack = vdRgb(236, 233, 216);
  const Case cases[] = {
      {"DEFAULT", "", "", "", "", false, plainBack},
      {"CATIA V6", "CATIA V6", "ENV_TKL_CATIAV6", "ENV_TKL_HELPV6", "ENV_TKL_TUTORIALSV6", false, catiaBack},
      {"CATIA", "CATIA", "ENV_TKL_CATIA", "ENV_TKL_HELP", "ENV_TKL_TUTORIALS", false, catiaBack},
      {"catia", "CATIA", "ENV_TKL_CATIA", "ENV_TKL_HELP", "ENV_TKL_TUTORIALS", false, catiaBack},
      {"PROE", "Pro/ENGINEER", "ENV_VD_PROE", "ENV_VD_HELP_PROE", "ENV_VD_HELP_PROE", true, plainBack},
      {"CREO", "Creo Parametric", "ENV_VD_PROE", "ENV_VD_HELP_PROE", "ENV_VD_HELP_PROE", true, plainBack},
      {"NX", "NX", "ENV_VD_NX", "ENV_VD_HELP_NX", "ENV_VD_HELP_NX", false, catiaBack},
      {"CATIA V5", "", "", "", "", false, plainBack},
      {"NX 8", "", "", "", "", false, plainBack},
      {"", "", "", "", "", false, plainBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    vdICadSys* a = vdCreateCadSys(QString::fromLatin1(c.header), vdCadTarget());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCadName(), QString::fromLatin1(c.name));
    EXPECT_EQ(a->GetInstallVariable(), QString::fromLatin1(c.install));
    EXPECT_EQ(a->GetHelpVariable(), QString::fromLatin1(c.help));
    EXPECT_EQ(a->GetTutorialVariable(), QString::fromLatin1(c.tutorial));
    EXPECT_EQ(a->UsesCtrlDReset(), c.ctrlD);
    ASSERT_NE(a->GetUIParameters(), nullptr);
    EXPECT_EQ(a->GetUIParameters()->GetBackColor(), c.back);
    // The starting mode does not depend on the CAD name: 5 for every row.
    EXPECT_EQ(a->GetMouseMode(), 5);
    // Balances this row's create, so no holder is carried into the next row.
    vdDeleteCadSys(a);
  }
}

TEST_F(vdCadSysFactoryTest, SameNameSharesOneAdapter) {
  vdICadSys* first = vdCreateCadSys("CREO", vdCadTarget());
  vdICadSys* second = vdCreateCadSys("creo", vdCadTarget());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetCadName(), "Creo Parametric");
  EXPECT_EQ(vdGetLiveCadSysCount(), 1);
  // Each create counts as a holder, even when it returns an existing adapter, so two creates need
  // two releases.
  vdDeleteCadSys(first);
  vdDeleteCadSys(second);
  // Still the current adapter: kept for the next document of that CAD system.
  EXPECT_EQ(vdGetLiveCadSysCount(), 1);
  EXPECT_EQ(vdGetCurrentCadSys(), first);
}

// A view still holding a replaced adapter keeps using it; the adapter goes when released.
TEST_F(vdCadSysFactoryTest, ReplacedAdapterLivesWhileAViewHoldsIt) {
  vdICadSys* creo = vdCreateCadSys("CREO", vdCadTarget());
  vdICadSys* proe = vdCreateCadSys("PROE", vdCadTarget());
  ASSERT_NE(creo, proe);
  EXPECT_EQ(proe->GetCadName(), "Pro/ENGINEER");
  EXPECT_EQ(vdGetCurrentCadName(), "PROE");
  EXPECT_EQ(vdGetLiveCadSysCount(), 2);
  EXPECT_EQ(creo->GetCadName(), "Creo Parametric");  // still valid
  // No longer current and now without a holder, so it is destroyed: the count goes from 2 to 1 and
  // the pointer must not be used again.
  vdDeleteCadSys(creo);
  EXPECT_EQ(vdGetLiveCadSysCount(), 1);
  // Also the last holder, but this adapter is still current, so the count stays at 1.
  vdDeleteCadSys(proe);
  EXPECT_EQ(vdGetLiveCadSysCount(), 1);
  vdDeleteCadSys(proe);  // a release too many, and unknown pointers, are ignored
  vdDeleteCadSys(nullptr);
  EXPECT_EQ(vdGetLiveCadSysCount(), 1);
  // Only the reset lets go of the current adapter.
  vdResetCadSysFactory();
  EXPECT_EQ(vdGetLiveCadSysCount(), 0);
}

TEST_F(vdCadSysFactoryTest, ModePairFollowsCommands) {
  vdICadSys* a = vdCreateCadSys("DEFAULT", vdCadTarget());
  // Needed for GetBaseMode, which is read through the base class; the cast is unchecked and relies
  // on the factory's adapters deriving from vdCadSysBase.
  auto* base = static_cast<vdCadSysBase*>(a);
  struct Step {
    enum { Mouse, Probe, Reset, ProbeDefault } op;
    int mode, flag, current, baseMode;
  };
  // The order matters, as each row starts from the mode the previous one left, the first from 5.
  // Repeating a mouse mode toggles it off: 1 gives 1, then 5, then 1 again. A probe mode toggles
  // only with flag 1: 6 then 5; with flag 0 a repeat stays at 6.
  const Step steps[] = {
      {Step::Mouse, 1, 0, 1, 1},  {Step::Mouse, 1, 0, 5, 5},  {Step::Mouse, 1, 0, 1, 1},
      {Step::Mouse, 2, 0, 2, 2},  {Step::Probe, 6, 1, 6, 6},  {Step::Probe, 6, 1, 5, 5},
      {Step::Probe, 6, 0, 6, 6},  {Step::Probe, 6, 0, 6, 6},  {Step::Reset, 0, 0, 5, 5},
      {Step::ProbeDefault, 0, 0, 6, 6},
  };
  for (const Step& s : steps) {
    switch (s.op) {
      case Step::Mouse: a->SetMouseMode(s.mode); break;
      case Step::Probe: a->SetProbeMode(s.mode, s.flag); break;
      case Step::Reset: a->ResetMouseMode(); break;
      case Step::ProbeDefault: a->SetProbeModeDefault(); break;
    }
    EXPECT_EQ(a->GetMouseMode(), s.current);
    EXPECT_EQ(base->GetBaseMode(), s.baseMode);
  }
  vdCommandState state;
  a->SetMouseMode(3);
  // The same state object serves all four checks, so an update must clear the mark as well as set
  // it.
  a->UpdateModeCheck(&state, 3);
  EXPECT_TRUE(state.checked);
  a->UpdateModeCheck(&state, 2);
  EXPECT_FALSE(state.checked);
  a->SetProbeModeDefault();
  // The default probe mode counts as 6 with flag 1: asking for 6 with flag 0 leaves the mark off,
  // so the flag is compared along with the mode.
  a->UpdateProbeCheck(&state, 6, 1);
  EXPECT_TRUE(state.checked);
  a->UpdateProbeCheck(&state, 6, 0);
  EXPECT_FALSE(state.checked);
  vdDeleteCadSys(a);
}

TEST_F(vdCadSysFactoryTest, CatiaForgetsHeldEventsOnClear) {
  vdICadSys* a = vdCreateCadSys("CATIA", vdCadTarget());
  // The event list is reached through the concrete class, so the checked cast also proves which
  // adapter the factory chose.
  auto* catia = dynamic_cast<vdCatiaSys*>(a);
  ASSERT_NE(catia, nullptr);
  a->ClearEvents();
  EXPECT_EQ(catia->GetEvents().GetCount(), 0);
  // After a clear, -1 stands for no removed event.
  EXPECT_EQ(catia->GetEvents().GetLastRemoved(), -1);
  EXPECT_TRUE(a->AllowsContextMenu());
  vdDeleteCadSys(a);
}
