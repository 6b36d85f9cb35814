// A panel scaled, mirrored or given a larger font walks its children, and each child's OnResize
// may free a sibling, the child itself or the panel: every child still there gets its share once.
// Run under ASan: a read of what a handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace free_while_walking_children {

// Two labels and a panel holding a third, inside the panel the button changes.
const char16_t* const kBoxForm =
    uR"(object Host: TForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 320
  Caption = 'Box'
  object btnGo: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Caption = 'Go'
  end
  object pnlBox: TPanel
    Left = 8
    Top = 40
    Width = 300
    Height = 240
    object lblA: TLabel
      Left = 10
      Top = 10
      Caption = 'Alpha'
    end
    object lblB: TLabel
      Left = 60
      Top = 40
      Caption = 'Beta'
    end
    object pnlC: TPanel
      Left = 110
      Top = 70
      Width = 120
      Height = 80
      object lblInner: TLabel
        Left = 8
        Top = 8
        Caption = 'Inner'
      end
    end
  end
end
)";

const char16_t* const kChildren[] = {u"lblA", u"lblB", u"pnlC", u"lblInner"};

// Where a child was before the button was pressed.
struct TPlace {
  int Left, Top, Width, ParentWidth;
};

struct TWalk {
  const char* Name;
  std::function<void(TPanel& box)> Change;
  // True when the child, which was at before, has had the change once.
  std::function<bool(TControl& child, const TPlace& before)> Changed;
};

const TWalk kWalks[] = {
    {"zoom", [](TPanel& box) { box.ScaleBy(3, 2); },
     [](TControl& c, const TPlace& p) { return c.Left() == p.Left * 3 / 2 && c.Top() == p.Top * 3 / 2; }},
    {"mirror", [](TPanel& box) { box.FlipChildren(true); },
     [](TControl& c, const TPlace& p) { return c.Left() == p.ParentWidth - p.Width - p.Left && c.Top() == p.Top; }},
    {"larger text", [](TPanel& box) { box.Font()->SetSize(14); },
     [](TControl& c, const TPlace&) {
       auto* label = dynamic_cast<TLabel*>(&c);
       return !label || label->Font()->Size() == 14;
     }},
};

struct TFreeCase {
  const char* Name;
  const char16_t* Freed;
  bool Release;
};

const TFreeCase kFreeCases[] = {
    {"the next label", u"lblB", false},
    {"the inner panel", u"pnlC", false},
    {"itself", u"lblA", false},
    {"the panel walking", u"pnlBox", false},
    {"the panel walking, released", u"pnlBox", true},
};

class FreeWhileWalkingChildren : public freeing_fixture::TextFormHost {
 protected:
  void Build() { ShowHost(kBoxForm); }
};

// The first label's OnResize, the first handler the walk fires, frees a sibling, itself or the
// panel; the button is clicked as a person would.
TEST_F(FreeWhileWalkingChildren, AChildsOnResizeMayFreeWhatTheWalkHolds) {
  for (const TWalk& walk : kWalks) {
    for (const TFreeCase& c : kFreeCases) {
      const std::string where = std::string(walk.Name) + ", frees " + c.Name;
      Build();
      std::map<String, TPlace> before;
      std::map<String, TGuard<TControl>> alive;
      for (const char16_t* name : kChildren) {
        TControl* child = Find(name);
        before[name] = {child->Left(), child->Top(), child->Width(), child->Parent()->ClientWidth()};
        alive[name] = TGuard<TControl>(child);
      }
      TGuard<TControl> freed(Find(c.Freed));
      int resized = 0;
      Find(u"lblA")->OnResize = [&](TPersistent*) {
        if (resized++ || !freed) return;
        freeing_fixture::DeleteOrRelease(freed.Get(), c.Release);
      };
      auto* box = Find<TPanel>(u"pnlBox");
      Find<TButton>(u"btnGo")->OnClick = [&](TPersistent*) { walk.Change(*box); };
      InputClick(*Find(u"btnGo"), TPoint(10, 10));
      Pump();
      EXPECT_GT(resized, 0) << where;
      EXPECT_FALSE(freed) << where;
      for (const char16_t* name : kChildren) {
        if (!alive[name]) continue;
        EXPECT_TRUE(walk.Changed(*alive[name].Get(), before[name])) << where << ": " << StringToUtf8(name);
      }
    }
  }
}

}  // namespace free_while_walking_children
