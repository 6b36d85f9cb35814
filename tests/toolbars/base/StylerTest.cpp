// The base styler: its values at creation, which change broadcasts which kind
// to the registered controls, Assign, the named styles' pager switches and
// the release of dock panels and pagers when it goes away.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "graphics/VadGDIP.h"
#include "platform/rtl/SysUtils.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbarbase/VadToolBarStylers.h"

using namespace vad_toolbar;

namespace {

// A control that paints with a styler and records the kinds it is told.
class TRecordingControl : public TCustomControl, public TToolBarStylerClient {
 public:
  // An empty name leaves the control unnamed, which matters because the styler's walk passes over
  // controls without a name. The default name makes the recorder reachable.
  explicit TRecordingControl(TComponent* owner, const String& name = u"Recorder") : TCustomControl(owner) {
    if (!name.empty()) SetName(name);
  }
  // The kind is recorded before the throw, so a failing receiver still shows what it was told.
  void ToolBarStylerChanged(int kind) override {
    Kinds.push_back(kind);
    if (Throws) throw Exception(u"receiver failed");
  }
  std::vector<int> Kinds;
  bool Throws = false;
};

// One row of the broadcast table: Change is run on a fresh styler, and Kinds is the full sequence
// a registered control must then have received. An empty list demands silence.
struct TBroadcastCase {
  const char* What;
  std::function<void(TCustomVadToolBarStyler&)> Change;
  std::vector<int> Kinds;
};

}  // namespace

// Fixes the defaults that other tests build on, for example that setting SysButtonColor to clBlack
// is no change. A styler without an owner also has a menu styler from the start, the internal one.
TEST(BaseStyler, ValuesAtCreation) {
  TCustomVadToolBarStyler styler(nullptr);
  EXPECT_TRUE(styler.BackGroundTransparent());
  EXPECT_EQ(styler.BackGroundDisplay(), bdTile);
  EXPECT_EQ(styler.DragGripStyle(), dsDots);
  EXPECT_EQ(styler.Font()->Name(), u"Segoe UI");
  EXPECT_EQ(styler.Font()->Size(), 9);
  EXPECT_EQ(styler.CaptionFont()->Name(), u"Segoe UI");
  EXPECT_EQ(styler.RightHandleColor(), TColor(0x9E9E9E));
  EXPECT_EQ(styler.RightHandleColorDownTo(), TColor(0x2DA0FF));
  EXPECT_EQ(styler.FloatingWindowBorderWidth(), 2);
  EXPECT_EQ(styler.FloatingWindowBorderColor(), TColor(0x6D6D6D));
  EXPECT_EQ(styler.ColorHot()->Color(), clNone);
  EXPECT_EQ(styler.ColorHot()->ColorTo(), clNone);
  EXPECT_EQ(styler.FormBorderColor(), clGray);
  EXPECT_EQ(styler.SysButtonColor(), clBlack);
  EXPECT_EQ(styler.VadStyle(), tsOffice2003Blue);
  EXPECT_EQ(styler.Bevel(), bvNone);
  EXPECT_TRUE(styler.ShowShadow());
  EXPECT_TRUE(styler.Show3D());
  EXPECT_TRUE(styler.RoundEdges());
  ASSERT_NE(styler.CurrentVadMenuStyler(), nullptr);
  EXPECT_EQ(styler.CurrentVadMenuStyler()->Name(), u"InternalMenuStyler");
  EXPECT_EQ(styler.AppColor()->AppButtonColor(), TColor(0xC67200));
}

TEST(BaseStyler, EachChangeBroadcastsItsKind) {
  // The setters do not share one rule for equal values: SysButtonColor set to its present clBlack
  // is silent, while RoundEdges set to its present true still broadcasts 2. Likewise a change to a
  // member of Color broadcasts, but assigning Color as a whole does not. Keep these differences
  // when touching a setter.
  const std::vector<TBroadcastCase> cases = {
      {"Color.ColorTo", [](auto& s) { s.Color()->SetColorTo(clRed); }, {2}},
      {"Color.Mirror.Color (not connected)", [](auto& s) { s.Color()->Mirror()->SetColor(clRed); }, {}},
      {"DockColor.Steps", [](auto& s) { s.DockColor()->SetSteps(64); }, {2}},
      {"CaptionAppearance.CaptionColor", [](auto& s) { s.CaptionAppearance()->SetCaptionColor(clRed); }, {2}},
      {"ContainerAppearance.Line3D", [](auto& s) { s.ContainerAppearance()->SetLine3D(false); }, {4}},
      {"GlowButtonAppearance.Color", [](auto& s) { s.GlowButtonAppearance()->SetColor(clRed); }, {7}},
      {"CompactGlowButtonAppearance.ColorHot",
       [](auto& s) { s.CompactGlowButtonAppearance()->SetColorHot(clRed); },
       {7}},
      {"TabAppearance.TextColor", [](auto& s) { s.TabAppearance()->SetTextColor(clRed); }, {10}},
      {"PageAppearance.Color", [](auto& s) { s.PageAppearance()->SetColor(clRed); }, {10}},
      {"GroupAppearance.TabAppearance.ColorHot",
       [](auto& s) { s.GroupAppearance()->TabAppearance()->SetColorHot(clRed); },
       {10}},
      {"PagerCaption.TextColor", [](auto& s) { s.PagerCaption()->SetTextColor(clRed); }, {11}},
      {"QATAppearance.Color", [](auto& s) { s.QATAppearance()->SetColor(clRed); }, {12}},
      {"SysButtonColor", [](auto& s) { s.SetSysButtonColor(clRed); }, {11}},
      {"SysButtonColor unchanged", [](auto& s) { s.SetSysButtonColor(clBlack); }, {}},
      {"DragGripStyle", [](auto& s) { s.SetDragGripStyle(dsNone); }, {5}},
      {"BackGroundDisplay", [](auto& s) { s.SetBackGroundDisplay(bdStretch); }, {1}},
      {"Font", [](auto& s) { s.SetFont(s.Font()); }, {1}},
      {"RoundEdges to its value", [](auto& s) { s.SetRoundEdges(true); }, {2}},
      {"RightHandleColorHot", [](auto& s) { s.SetRightHandleColorHot(clRed); }, {2}},
      {"Bevel", [](auto& s) { s.SetBevel(bvRaised); }, {2}},
      {"UpdateStyle", [](auto& s) { s.UpdateStyle(); }, {2}},
      {"VadMenuStyler to none", [](auto& s) { s.SetVadMenuStyler(nullptr); }, {6}},
      {"Color assigned", [](auto& s) { s.SetColor(s.ColorHot()); }, {}},
      {"DockColor assigned", [](auto& s) { s.SetDockColor(s.DockColor()); }, {}},
      {"ColorHot member", [](auto& s) { s.ColorHot()->SetColor(clRed); }, {}},
      {"ButtonAppearance member", [](auto& s) { s.ButtonAppearance()->SetColor(clRed); }, {}},
      {"AppColor member", [](auto& s) { s.AppColor()->SetTextColor(clRed); }, {}},
      {"FormBorderColor", [](auto& s) { s.SetFormBorderColor(clRed); }, {}},
      {"DragGripImage", [](auto& s) { s.SetDragGripImage(s.DragGripImage()); }, {}},
      {"SystemFont off", [](auto& s) { s.SetSystemFont(false); }, {}},
  };
  for (const auto& c : cases) {
    // Each row gets its own form, styler and control, so a change made by one row cannot alter the
    // next. The styler is declared after the form that owns it and so is destroyed first; in the
    // other order the form would try to free an object on the stack.
    TForm form(nullptr);
    TCustomVadToolBarStyler styler(&form);
    auto* control = new TRecordingControl(&form);
    styler.AddControl(control);
    c.Change(styler);
    // The whole sequence is compared, so a kind sent twice fails just as a missing one does.
    EXPECT_EQ(control->Kinds, c.Kinds) << c.What;
  }
}

TEST(BaseStyler, AGlowAppearanceDifferingInThreeMembersBroadcastsThreeTimes) {
  TForm form(nullptr);
  TCustomVadToolBarStyler styler(&form);
  auto* control = new TRecordingControl(&form);
  styler.AddControl(control);
  // Three members of the source are moved off their defaults. The setter copies member by member,
  // and each one that differs sends its own 7, so receivers must cope with several notifications
  // for one assignment.
  TGlowButtonAppearance source;
  source.SetColor(clRed);
  source.SetBorderColorHot(clLime);
  source.SetGradient(ggRadial);
  styler.SetGlowButtonAppearance(&source);
  EXPECT_EQ(control->Kinds, (std::vector<int>{7, 7, 7}));
}

TEST(BaseStyler, ReceiversThatFailOrHaveNoNameDoNotStopTheWalk) {
  TForm form(nullptr);
  TCustomVadToolBarStyler styler(&form);
  auto* failing = new TRecordingControl(&form, u"Failing");
  failing->Throws = true;
  auto* unnamed = new TRecordingControl(&form, u"");
  auto* last = new TRecordingControl(&form, u"Last");
  styler.AddControl(failing);
  styler.AddControl(unnamed);
  styler.AddControl(last);
  styler.AddControl(last);
  // A null control is not registered: the count is 4, made of failing, unnamed and last twice.
  styler.AddControl(nullptr);
  EXPECT_EQ(styler.ControlCount(), 4);
  // The first receiver throws, yet the later ones are still told and the exception does not reach
  // this caller.
  styler.NotifyChange(2);
  EXPECT_EQ(failing->Kinds, std::vector<int>{2});
  EXPECT_TRUE(unnamed->Kinds.empty());
  // Registered twice, told twice; each removal takes one registration.
  EXPECT_EQ(last->Kinds, (std::vector<int>{2, 2}));
  styler.RemoveControl(last);
  styler.NotifyChange(4);
  EXPECT_EQ(last->Kinds, (std::vector<int>{2, 2, 4}));
  // Deleting a control takes its remaining registration with it. The count went from 4 to 3 with
  // RemoveControl and now falls to 2, so the next walk does not touch the freed object.
  delete last;
  EXPECT_EQ(styler.ControlCount(), 2);
  styler.NotifyChange(7);
  EXPECT_EQ(failing->Kinds, (std::vector<int>{2, 4, 7}));
}

TEST(BaseStyler, SystemFontBackOnResetsTheFontsWithoutBroadcast) {
  TForm form(nullptr);
  TCustomVadToolBarStyler styler(&form);
  auto* control = new TRecordingControl(&form);
  styler.AddControl(control);
  // The switch goes off first, so that turning it on again is a real change that resets the fonts
  // edited in between.
  styler.SetSystemFont(false);
  styler.Font()->SetName(u"Arial");
  styler.Font()->SetSize(20);
  styler.CaptionFont()->SetName(u"Arial");
  styler.SetSystemFont(true);
  EXPECT_EQ(styler.Font()->Name(), u"Segoe UI");
  EXPECT_EQ(styler.Font()->Size(), 9);
  EXPECT_EQ(styler.CaptionFont()->Name(), u"Segoe UI");
  // Neither the edits made directly on the font objects nor the reset told the control anything.
  // SetFont, by contrast, broadcasts 1.
  EXPECT_TRUE(control->Kinds.empty());
}

// Assign copies a fixed selection, not the whole styler. Colour, grip style, form border, button
// appearance and Show3D arrive; BorderColor, the glow button appearance and SysButtonColor stay at
// the target's defaults. The source changes members of both groups so that each side of the line
// is tested.
TEST(BaseStyler, AssignCopiesItsListAndLeavesTheRest) {
  TCustomVadToolBarStyler source(nullptr), target(nullptr);
  source.Color()->SetColor(clRed);
  source.SetDragGripStyle(dsFlatDots);
  source.SetFormBorderColor(clBlue);
  source.ButtonAppearance()->SetColorHot(clLime);
  source.SetShow3D(false);
  source.SetBorderColor(clYellow);
  source.GlowButtonAppearance()->SetColor(clRed);
  source.SetSysButtonColor(clRed);
  target.Assign(source);
  EXPECT_EQ(target.Color()->Color(), clRed);
  EXPECT_EQ(target.DragGripStyle(), dsFlatDots);
  EXPECT_EQ(target.FormBorderColor(), clBlue);
  EXPECT_EQ(target.ButtonAppearance()->ColorHot(), clLime);
  EXPECT_FALSE(target.Show3D());
  EXPECT_EQ(target.BorderColor(), clNone);
  EXPECT_EQ(target.GlowButtonAppearance()->Color(), TColor(0xFFFFFF));
  EXPECT_EQ(target.SysButtonColor(), clBlack);
  // A source of an unrelated class raises EConvertError here, whereas TPersistence ignores one.
  EXPECT_THROW(target.Assign(TAppColor()), EConvertError);
}

TEST(BaseStyler, MenuStylerAssignedAndGoneFallsBackToTheInternalOne) {
  TForm form(nullptr);
  TCustomVadToolBarStyler styler(&form);
  auto* control = new TRecordingControl(&form);
  styler.AddControl(control);
  auto* menus = new TVadMenuStyler(&form);
  styler.SetVadMenuStyler(menus);
  EXPECT_EQ(styler.CurrentVadMenuStyler(), menus);
  // Freeing the assigned menu styler clears the styler's reference to it, so CurrentVadMenuStyler
  // falls back to the internal one rather than to a dangling pointer. Controls hear kind 6 for the
  // assignment and again for the loss.
  delete menus;
  EXPECT_EQ(styler.VadMenuStyler(), nullptr);
  EXPECT_EQ(styler.CurrentVadMenuStyler()->Name(), u"InternalMenuStyler");
  EXPECT_EQ(control->Kinds, (std::vector<int>{6, 6}));
}

TEST(BaseStyler, NamedStylesSetGlassAndScenicModeOfEachPager) {
  struct Case {
    TVadStyle Style;
    bool Glass, Scenic;
  };
  // The rows cover three outcomes: scenic mode without glass, both together, and neither.
  for (const Case& c : {Case{tsWindows7, false, true}, Case{tsWindows8, false, true},
                        Case{tsOffice2010Silver, true, true}, Case{tsOffice2007Luna, false, false}}) {
    TForm form(nullptr);
    TCustomVadToolBarStyler styler(&form);
    auto* first = new TVadToolBarPager(&form);
    auto* second = new TVadToolBarPager(&form);
    // SetToolBarStyler is what makes a pager known to the styler; ApplyStyleToPagers then reaches
    // both of them, and FirstPager gives the one that was connected first.
    first->SetToolBarStyler(&styler);
    second->SetToolBarStyler(&styler);
    styler.ApplyStyleToPagers(c.Style);
    EXPECT_EQ(styler.NewVURStyle(), c.Style);
    for (TVadToolBarPager* pager : {first, second}) {
      EXPECT_EQ(pager->TabSettings()->Glass(), c.Glass);
      EXPECT_EQ(pager->Win7ScenicRibbon(), c.Scenic);
      EXPECT_TRUE(pager->ReloadHelpPictures());
      EXPECT_FALSE(pager->ShadeTabBackground());
    }
    EXPECT_EQ(styler.FirstPager(), first);
    first->TabSettings()->SetGlass(false);
  }
}

TEST(BaseStyler, CustomStyleLeavesGlassAndScenicModeAlone) {
  TForm form(nullptr);
  TCustomVadToolBarStyler styler(&form);
  auto* pager = new TVadToolBarPager(&form);
  pager->SetToolBarStyler(&styler);
  // Scenic mode is switched on beforehand, so a custom style that wrote false would be noticed.
  // ReloadHelpPictures is still set, which shows that the pager was visited.
  pager->SetWin7ScenicRibbon(true);
  styler.ApplyStyleToPagers(tsCustom);
  EXPECT_TRUE(pager->Win7ScenicRibbon());
  EXPECT_TRUE(pager->ReloadHelpPictures());
}

TEST(BaseStyler, AStylerGoingAwayReleasesThePagersThatUseIt) {
  TForm form(nullptr);
  auto* pager = new TVadToolBarPager(&form);
  auto* recorder = new TRecordingControl(&form);
  {
    // The styler has no owner and lives only in this block, so it goes away while the form, the
    // pager and the recorder remain.
    TCustomVadToolBarStyler styler(nullptr);
    pager->SetToolBarStyler(&styler);
    styler.AddControl(recorder);
    EXPECT_EQ(pager->CurrentStyler(), &styler);
    // The pager registered itself through SetToolBarStyler, which together with the recorder makes
    // 2.
    EXPECT_EQ(styler.ControlCount(), 2);
  }
  EXPECT_EQ(pager->ToolBarStyler(), nullptr);
  EXPECT_NE(pager->CurrentStyler(), nullptr);
  // The pager now has another styler to paint with. Notifying through it shows that this styler is
  // alive and can walk its controls.
  pager->CurrentStyler()->NotifyChange(2);
}
