// Appearance records: their values at creation, which setters report a
// change, and what Assign copies.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/VadGDIP.h"
#include "platform/rtl/SysUtils.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbarbase/VadToolBarAppearance.h"
#include "toolbarbase/VadToolBarRibbonAppearance.h"
#include "toolbarbase/VadToolBarTabSettings.h"

using namespace vad_toolbar;
using toolbar_tests::TChangeCounter;

namespace {

// One change to a record and the number of OnChange calls it must give.
template <class R>
struct TChangeCase {
  // Printed when the count is wrong, so that a failing row can be told from its neighbours.
  const char* What;
  std::function<void(R&)> Change;
  int Expected;
};

// Every case works on a newly built record, so no row sees what an earlier one changed. The
// counter is attached after construction, and what it counts therefore comes from the Change call
// alone.
template <class R>
void CheckChanges(const std::vector<TChangeCase<R>>& cases) {
  for (const auto& c : cases) {
    R record;
    TChangeCounter changes;
    record.OnChange = changes.Event();
    c.Change(record);
    EXPECT_EQ(changes.Count, c.Expected) << c.What;
  }
}

}  // namespace

TEST(ButtonAppearance, DefaultsAndChangeRules) {
  TButtonAppearance a;
  EXPECT_EQ(a.ColorHot(), TColor(0xD2BDB6));
  EXPECT_EQ(a.ColorDown(), TColor(0xB59285));
  EXPECT_EQ(a.BorderHotColor(), TColor(0x6A240A));
  EXPECT_EQ(a.ColorChecked(), TColor(0xD8D5D4));
  EXPECT_EQ(a.Color(), clNone);
  EXPECT_EQ(a.GradientDirection(), gdVertical);
  EXPECT_EQ(a.CaptionFont()->Name(), u"Segoe UI");
  EXPECT_EQ(a.CaptionFont()->Size(), 9);
  // SetBorderColor compares before it reports: the field starts as clNone, so writing clNone
  // counts 0 and clRed counts 1. SetCaptionFont makes no such comparison and reports even when the
  // record is handed its own font.
  CheckChanges<TButtonAppearance>({
      {"BorderColor to a new value", [](auto& r) { r.SetBorderColor(clRed); }, 1},
      {"BorderColor to its value", [](auto& r) { r.SetBorderColor(clNone); }, 0},
      {"BorderHotColor writes the field only", [](auto& r) { r.SetBorderHotColor(clRed); }, 0},
      {"BorderDownColor writes the field only", [](auto& r) { r.SetBorderDownColor(clRed); }, 0},
      {"GradientDirectionHot without event", [](auto& r) { r.SetGradientDirectionHot(gdHorizontal); }, 0},
      {"GradientDirection with event", [](auto& r) { r.SetGradientDirection(gdHorizontal); }, 1},
      {"CaptionFont every time", [](auto& r) { r.SetCaptionFont(r.CaptionFont()); }, 1},
      {"SystemFont without event", [](auto& r) { r.SetSystemFont(false); }, 0},
  });
  // The source differs in three fields, of which Assign takes over two. GradientDirectionHot is
  // gdHorizontal in the source but stays gdVertical in the target. The copy is also silent: Color
  // changes to clRed and the counter still reads 0.
  TButtonAppearance other;
  other.SetColor(clRed);
  other.SetBorderHotColor(clLime);
  other.SetGradientDirectionHot(gdHorizontal);
  TChangeCounter changes;
  a.OnChange = changes.Event();
  a.Assign(other);
  EXPECT_EQ(a.Color(), clRed);
  EXPECT_EQ(a.BorderHotColor(), clLime);
  EXPECT_EQ(a.GradientDirectionHot(), gdVertical);
  EXPECT_EQ(changes.Count, 0);
  // A record of an unrelated type is neither copied nor refused here: no exception leaves Assign,
  // and Color keeps the clRed of the assignment before.
  TGradientBackground foreign;
  a.Assign(foreign);
  EXPECT_EQ(a.Color(), clRed);
}

TEST(ButtonAppearance, SystemFontBackOnResetsTheCaptionFont) {
  TButtonAppearance a;
  // A name and size chosen while the system font is off do not survive its return: Arial at 14
  // becomes Segoe UI at 9 again, the values the record was created with.
  a.SetSystemFont(false);
  a.CaptionFont()->SetName(u"Arial");
  a.CaptionFont()->SetSize(14);
  a.SetSystemFont(true);
  EXPECT_EQ(a.CaptionFont()->Name(), u"Segoe UI");
  EXPECT_EQ(a.CaptionFont()->Size(), 9);
}

TEST(Gradients, GradientAlwaysNotifiesMirrorOnlyOnChange) {
  TGradientBackground g;
  EXPECT_EQ(g.Steps(), 64);
  EXPECT_EQ(g.Color(), clWhite);
  EXPECT_EQ(g.ColorTo(), clBtnFace);
  EXPECT_EQ(g.Direction(), gdHorizontal);
  // The first two rows write back the values found at creation and still count one event each, so
  // a plain gradient's setters do not compare. Its Assign, in contrast, reports nothing.
  CheckChanges<TGradientBackground>({
      {"Color to its value", [](auto& r) { r.SetColor(clWhite); }, 1},
      {"Steps to its value", [](auto& r) { r.SetSteps(64); }, 1},
      {"Assign", [](auto& r) { r.Assign(TGradientBackground()); }, 0},
  });
  // The mirror gradient does compare: clWhite over its own clWhite counts 0, and a new mirror
  // colour counts 1.
  CheckChanges<TMirrorGradient>({
      {"Color to its value", [](auto& r) { r.SetColor(clWhite); }, 0},
      {"ColorMirror to a new value", [](auto& r) { r.SetColorMirror(clRed); }, 1},
  });
  TMirrorGradient mirror;
  EXPECT_EQ(mirror.ColorMirrorTo(), TColor(0xFFF4E3));
  EXPECT_EQ(mirror.ColorMirror(), TColor(0xEDD9C8));
  // Unlike the button record, a mirror gradient refuses a source it cannot copy from, and the
  // caller gets EConvertError.
  EXPECT_THROW(mirror.Assign(TGradientBackground()), EConvertError);
}

TEST(Gradients, VistaGradientFromAPlainGradientKeepsItsMirror) {
  TVistaGradientBackground vista;
  TChangeCounter changes;
  vista.OnChange = changes.Event();
  // The vista gradient does not pass on events of the mirror it owns, so this change leaves the
  // outer counter at 0.
  vista.Mirror()->SetColorMirror(clRed);
  EXPECT_EQ(changes.Count, 0);
  // A plain gradient has no mirror to offer, so the red mirror colour set above must outlive this
  // Assign while Color is replaced. A vista source does bring a mirror, and its default 0xEDD9C8
  // then overwrites the red.
  TGradientBackground plain;
  plain.SetColor(clBlue);
  vista.Assign(plain);
  EXPECT_EQ(vista.Color(), clBlue);
  EXPECT_EQ(vista.Mirror()->ColorMirror(), clRed);
  TVistaGradientBackground other;
  vista.Assign(other);
  EXPECT_EQ(vista.Mirror()->ColorMirror(), TColor(0xEDD9C8));
}

TEST(QuickAccessAndContainer, DefaultsAndAssign) {
  TQATAppearance q;
  EXPECT_EQ(q.FullSizeColorTo(), TColor(0xE3B28D));
  EXPECT_EQ(q.FullSizeBorderColor(), TColor(0xC59F81));
  EXPECT_EQ(q.Steps(), 64);
  EXPECT_EQ(q.Color(), TColor(0xFFFFFF));
  EXPECT_EQ(q.ColorTo(), TColor(0xC0C0C0));
  EXPECT_EQ(q.BorderColor(), TColor(0x808080));
  // FullSizeColorTo stays at its default in this source. Assigning to a new record therefore finds
  // it equal and reports nothing, although Color and BorderColor do change.
  TQATAppearance source;
  source.SetSteps(10);
  source.SetColor(clRed);
  source.SetBorderColor(clBlue);
  CheckChanges<TQATAppearance>({
      {"Assign with an equal FullSizeColorTo", [&](auto& r) { r.Assign(source); }, 0},
  });
  TChangeCounter qChanges;
  // Set before the counter is attached, so that the one event counted below belongs to Assign:
  // FullSizeColorTo goes from clLime back to 0xE3B28D.
  q.SetFullSizeColorTo(clLime);
  q.OnChange = qChanges.Event();
  q.Assign(source);
  EXPECT_EQ(qChanges.Count, 1);
  EXPECT_EQ(q.FullSizeColorTo(), TColor(0xE3B28D));
  // Steps is not among the copied values: the source holds 10 and the target keeps its 64.
  EXPECT_EQ(q.Steps(), 64);
  EXPECT_EQ(q.Color(), clRed);
  EXPECT_EQ(q.BorderColor(), clBlue);

  TContainerAppearance c;
  EXPECT_TRUE(c.Line3D());
  EXPECT_EQ(c.LineColor(), clBtnShadow);
  CheckChanges<TContainerAppearance>({
      {"Assign from equal values", [](auto& r) { r.Assign(TContainerAppearance()); }, 0},
      {"Line3D off", [](auto& r) { r.SetLine3D(false); }, 1},
  });
}

TEST(RibbonRecords, TabAppearanceChangeRules) {
  TTabAppearance tab;
  EXPECT_EQ(tab.BorderColor(), clBtnFace);
  EXPECT_EQ(tab.ColorHot(), clYellow);
  EXPECT_EQ(tab.ShadowColor(), TColor(0xE8C7AE));
  EXPECT_EQ(tab.HighLightColorSelected(), TColor(0x63CCF8));
  EXPECT_EQ(tab.Font()->Size(), 8);
  // Whether a setter reports is decided field by field: the hot border, shadow and highlight
  // colours are written silently, while BorderColorDown reports a new value. A colour set in the
  // owned BackGround gradient arrives as one event of the tab itself.
  CheckChanges<TTabAppearance>({
      {"BorderColorHot writes the field", [](auto& r) { r.SetBorderColorHot(clRed); }, 0},
      {"ShadowColor writes the field", [](auto& r) { r.SetShadowColor(clRed); }, 0},
      {"HighLightColor writes the field", [](auto& r) { r.SetHighLightColor(clRed); }, 0},
      {"BorderColorDown to a new value", [](auto& r) { r.SetBorderColorDown(clRed); }, 1},
      {"BackGround.Color through the owned gradient", [](auto& r) { r.BackGround()->SetColor(clRed); }, 1},
      {"Assign from a vista background is ignored", [](auto& r) { r.Assign(TVistaBackground()); }, 0},
  });
  // The two directions differ: a tab accepts a vista background without a report, but a vista
  // background given a tab throws.
  EXPECT_THROW(TVistaBackground().Assign(TTabAppearance()), EConvertError);
  tab.ClearColors();
  EXPECT_EQ(tab.BorderColorHot(), clNone);
  EXPECT_EQ(tab.HighLightColorSelectedHot(), clNone);
  EXPECT_EQ(tab.TextColor(), clNone);
  EXPECT_EQ(tab.Gradient(), ggVertical);
}

TEST(RibbonRecords, GroupAppearanceForwardsNotifyingChangesOfItsRecords) {
  TGroupAppearance group;
  EXPECT_EQ(group.BorderColor(), TColor(0xA3B8AC));
  EXPECT_EQ(group.Background(), clInfoBk);
  // The group reports what its records report. TextColor of the tab record arrives as one event,
  // whereas BorderColorHot is silent in the tab record and so never gets this far. For the toolbar
  // record, BorderColor is passed on but a change inside its nested Color is not.
  CheckChanges<TGroupAppearance>({
      {"TabAppearance.TextColor", [](auto& r) { r.TabAppearance()->SetTextColor(clRed); }, 1},
      {"TabAppearance.BorderColorHot", [](auto& r) { r.TabAppearance()->SetBorderColorHot(clRed); }, 0},
      {"ToolBarAppearance.Color.Color", [](auto& r) { r.ToolBarAppearance()->Color()->SetColor(clRed); }, 0},
      {"ToolBarAppearance.BorderColor", [](auto& r) { r.ToolBarAppearance()->SetBorderColor(clRed); }, 1},
      {"CaptionAppearance.CaptionColor", [](auto& r) { r.CaptionAppearance()->SetCaptionColor(clRed); }, 1},
      {"PageAppearance.ShadowColor", [](auto& r) { r.PageAppearance()->SetShadowColor(clRed); }, 0},
  });
  EXPECT_THROW(group.Assign(TCaptionAppearance()), EConvertError);
}

TEST(RibbonRecords, TextBackgroundFontAndCaptionAppearance) {
  TVistaTextBackground text;
  EXPECT_EQ(text.Font()->Size(), 8);
  EXPECT_EQ(text.TextColor(), clBlue);
  // Going off and on again does not restore the creation state: the font starts at size 8 and
  // comes back at 9.
  text.SetSystemFont(false);
  text.SetSystemFont(true);
  EXPECT_EQ(text.Font()->Size(), 9);
  TCaptionAppearance caption;
  EXPECT_EQ(caption.CaptionTextColor(), clWhite);
  EXPECT_EQ(caption.CaptionColor(), clGray);
  TCaptionAppearance source;
  source.SetCaptionColor(clRed);
  source.SetCaptionColorHotTo(clBlue);
  source.SetCaptionTextColorHot(clLime);
  TChangeCounter changes;
  caption.OnChange = changes.Event();
  // Assign reports field by field and not once for the whole copy: the three colours set in the
  // source give two events.
  caption.Assign(source);
  EXPECT_EQ(caption.CaptionColor(), clRed);
  EXPECT_EQ(changes.Count, 2);
}

TEST(RibbonSettings, PageCaptionAndTabSettings) {
  TVadPageCaption caption;
  EXPECT_EQ(caption.Height(), 26);
  // Height reports even when its own value is written back. Indent compares first, and 100 is the
  // value it holds from the start, so that row counts 0.
  CheckChanges<TVadPageCaption>({
      {"Height to its value still notifies", [](auto& r) { r.SetHeight(r.Height()); }, 1},
      {"Indent to its value", [](auto& r) { r.SetIndent(100); }, 0},
      {"Indent to a new value", [](auto& r) { r.SetIndent(90); }, 1},
  });
  TVTBTabSettings settings, other;
  EXPECT_EQ(settings.Height(), 26);
  EXPECT_EQ(settings.StartMargin(), 60);
  TChangeCounter changes, glassChanges;
  settings.OnChange = changes.Event();
  settings.OnGlassChange = glassChanges.Event();
  settings.SetGlass(false);
  EXPECT_EQ(glassChanges.Count, 0);
  // The glass setting is shared between records, which is why the untouched second one now reads
  // true. The change is announced through OnGlassChange and leaves OnChange alone.
  settings.SetGlass(true);
  EXPECT_TRUE(other.Glass());
  EXPECT_EQ(glassChanges.Count, 1);
  EXPECT_EQ(changes.Count, 0);
  // The shared flag does not belong to these two records, so it is put back for the tests that run
  // afterwards.
  settings.SetGlass(false);
  EXPECT_FALSE(GetGlassFlag());
}

TEST(RibbonSettings, DefTabHeightIsRoundedAndEven) {
  struct Case {
    int Height;
    float Factor;
    int Expected;
  };
  // The scaled height is rounded and an odd result is raised by one. 25 at 1.25 gives 31.25,
  // rounded to 31, then 32. 26 at 1.25 gives 32.5 and must end at 32, so the half may not be
  // rounded up to 33, which would lead to 34.
  for (const Case& c : {Case{25, 1.0f, 26}, Case{26, 1.0f, 26}, Case{26, 1.25f, 32}, Case{25, 1.25f, 32}})
    EXPECT_EQ(DefTabHeightFor(c.Height, c.Factor), c.Expected) << c.Height << " at " << c.Factor;
}

TEST(RibbonSettings, ScrollerRangeRefusesCrossingBounds) {
  TVTBTabScroller scroller;
  // A minimum above the current maximum is dropped and not clamped, so Min stays 0. Once Max has
  // been raised to 5 the same call succeeds, which means a caller moving both bounds up has to set
  // Max first.
  scroller.SetMin(5);
  EXPECT_EQ(scroller.Min(), 0);
  scroller.SetMax(5);
  scroller.SetMin(5);
  EXPECT_EQ(scroller.Min(), 5);
  // With Min, Max and Position all at 5 there is no room to scroll either way.
  scroller.SetPosition(5);
  EXPECT_FALSE(scroller.CanGoBack());
  EXPECT_FALSE(scroller.CanGoForward());
}

TEST(RibbonSettings, TabGroupsReportEveryChange) {
  TTabGroups groups(nullptr);
  TChangeCounter changes;
  groups.OnChange = changes.Event();
  TTabGroupItem* item = groups.Add();
  // Adding an item reports several times before Add returns, so the test asks for a lower bound
  // and then clears the counter.
  EXPECT_GE(changes.Count, 3);
  EXPECT_EQ(item->TabIndexStart(), -1);
  EXPECT_EQ(item->ImageIndex(), -1);
  changes.Count = 0;
  item->SetCaption(u"Nástroje");
  // A change in the item's own appearance record reaches the collection too; together with the
  // caption it makes two events.
  item->GroupAppearance()->SetTextColor(clRed);
  EXPECT_EQ(changes.Count, 2);
  changes.Count = 0;
  const TColor before = item->GroupAppearance()->Color();
  // A custom colour takes the item off the default appearance and spreads to its border, the end
  // of its mirror gradient and the tab's hot border. Color of the appearance is left as it was,
  // hence the copy taken before.
  item->SetCustomColor(clRed);
  EXPECT_FALSE(item->DefaultAppearance());
  EXPECT_EQ(item->GroupAppearance()->BorderColor(), clRed);
  EXPECT_EQ(item->GroupAppearance()->ColorMirrorTo(), clRed);
  EXPECT_EQ(item->GroupAppearance()->Color(), before);
  EXPECT_EQ(item->GroupAppearance()->TabAppearance()->BorderColorHot(), clRed);
  EXPECT_GT(changes.Count, 0);
}
