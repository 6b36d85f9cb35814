// Handlers of the ribbon pager that free the page their event is about, the
// page being left or the pager itself, driven by mouse and key input given as
// a device gives it: the pager goes on with what is left, never with what went.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

using namespace vad_toolbar;

namespace pager_freed {

using TNames = std::vector<std::string>;

struct TPagerScene {
  TPagerScene() {
    // Without a glow interval a tab's glow holds the state a press gave it.
    SetGlowSpeed(0);
    Form.SetBounds(100, 100, 640, 240);
    Pager->SetParent(&Form);
    for (const char16_t* caption : {u"&Home", u"&Insert", u"&Layout", u"&View"}) {
      const int index = Pager->AddVadPage(caption);
      Pager->VadPages(index)->SetShortCutHint(String(1, caption[1]));
    }
    Pager->SetActivePageIndex(0);
    Pager->FreeNotification(&Watch);
    Watch.Gone = [this] { Pager = nullptr; };
    Form.Show();
    Pager->Update();
    Application->ProcessMessages();
    Pager->DblClickTimer()->SetInterval(60000);
  }
  ~TPagerScene() {
    if (Pager) Pager->RemoveFreeNotification(&Watch);
    SetGlowSpeed(GlowSpeedBefore);
  }
  // Frees the pager's page with that caption, once; a page freed while it is
  // active makes the pager change pages, which raises the same events again.
  void FreePage(const std::string& name) {
    for (int i = 0; Pager && i < Pager->VadPageCount(); ++i) {
      if (Name(*Pager->VadPages(i)) != name || Freed) continue;
      Freed = true;
      delete Pager->VadPages(i);
      return;
    }
  }
  void FreePager() {
    if (Freed || !Pager) return;
    Freed = true;
    delete Pager;
  }
  static std::string Name(const TVadPage& page) {
    std::string s;
    for (char16_t c : page.Caption())
      if (c != u'&') s += static_cast<char>(c);
    return s;
  }
  TNames Names() const {
    TNames names;
    for (int i = 0; Pager && i < Pager->VadPageCount(); ++i) names.push_back(Name(*Pager->VadPages(i)));
    return names;
  }
  // The tab whose push glow runs, as a press on a tab that becomes active starts it.
  std::string Pushed() const {
    std::string pushed;
    for (int i = 0; Pager && i < Pager->VadPageCount(); ++i)
      if (Pager->VadPages(i)->GlowState() == gsPush) pushed += Name(*Pager->VadPages(i));
    return pushed;
  }
  std::string Active() const {
    if (!Pager) return "gone";
    const TVadPage* page = Pager->ActivePage();
    return page ? Name(*page) + (page->Visible() ? "" : " hidden") : "none";
  }
  TPoint TabScreenPoint(int index) const {
    const TRect t = Pager->TabRect(index);
    return Pager->ClientToScreen(TPoint(t.Left + t.Width() / 2, t.Top + t.Height() / 2));
  }
  // A press and a release queued as a device gives them, Count times.
  void ClickScreen(TPoint p, int count = 1) {
    std::vector<INPUT> inputs{MouseInputAt(p, MOUSEEVENTF_MOVE)};
    for (int i = 0; i < count; ++i) {
      inputs.push_back(MouseInputAt(p, MOUSEEVENTF_LEFTDOWN));
      inputs.push_back(MouseInputAt(p, MOUSEEVENTF_LEFTUP));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Application->ProcessMessages();
  }

  struct TWatch : TComponent {
    TWatch() : TComponent(nullptr) {}
    std::function<void()> Gone;
    void Notification(TComponent* component, TOperation operation) override {
      TComponent::Notification(component, operation);
      if (operation == opRemove && Gone) Gone();
    }
  };

  const int GlowSpeedBefore = GlowSpeed();
  TForm Form{nullptr};
  TVadToolBarPager* Pager = new TVadToolBarPager(&Form);
  TWatch Watch;
  bool Freed = false;
};

struct TPagerCase {
  const char* Name;
  int StartPage;
  std::function<void(TPagerScene&)> Wire;   // sets the handler that frees
  std::function<void(TPagerScene&)> Input;  // what the person does
  TNames Pages;
  std::string Active;
  std::string Pushed;  // the tab that glows pressed, if any
};

void ClickTab(TPagerScene& s, int index) { s.ClickScreen(s.TabScreenPoint(index)); }

void AltAnd(WORD key) {
  InputKey(key, {ssAlt});
  Application->ProcessMessages();
}

// Alt tapped alone brings the tabs' key tips (by the pager's timer); then the tab's tip is typed.
void AltThenTip(TPagerScene& s, WORD tip) {
  InputKey(VK_MENU);
  for (int i = 0; i < 400 && s.Pager && !s.Pager->TabShortCutHintShowing(); ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(s.Pager && s.Pager->TabShortCutHintShowing());
  InputKey(tip);
  Application->ProcessMessages();
}

// A click on View whose OnTabClick takes the active page Home off the pager
// (detached or freed), once: the pager hands over to Insert first, with the
// change's events, before the click shows View.
void RemoveHomeOnTabClick(TPagerScene& s, bool free) {
  auto done = std::make_shared<bool>(false);
  s.Pager->OnTabClick = [&s, free, done](TPersistent*, int) {
    if (*done || !s.Pager) return;
    *done = true;
    TVadPage* home = s.Pager->VadPages(0);
    if (free) delete home;
    else home->SetVadToolBarPager(nullptr);
  };
}

const std::vector<TPagerCase>& PagerCases() {
  static const std::vector<TPagerCase> cases{
      {"tab click frees the clicked tab's page",
       0,
       [](TPagerScene& s) { s.Pager->OnTabClick = [&s](TPersistent*, int) { s.FreePage("Layout"); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {"Home", "Insert", "View"},
       "Home",
       ""},
      {"tab click frees the active page",
       0,
       [](TPagerScene& s) { s.Pager->OnTabClick = [&s](TPersistent*, int) { s.FreePage("Home"); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {"Insert", "Layout", "View"},
       "Layout",
       "Layout"},
      {"tab click frees the pager",
       0,
       [](TPagerScene& s) { s.Pager->OnTabClick = [&s](TPersistent*, int) { s.FreePager(); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {},
       "gone",
       ""},
      // The tabs after the page left close up under the index the click asked for.
      {"changing frees the page being left, before the tab clicked",
       0,
       [](TPagerScene& s) { s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePage("Home"); }; },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Insert", "Layout", "View"},
       "View",
       "View"},
      {"changing frees the page to show",
       0,
       [](TPagerScene& s) { s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePage("Layout"); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {"Home", "Insert", "View"},
       "Home",
       ""},
      {"changing frees the pager",
       0,
       [](TPagerScene& s) { s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePager(); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {},
       "gone",
       ""},
      // The clicked tab's press glows on it, not on the tab that took its place.
      {"change frees the page left",
       0,
       [](TPagerScene& s) { s.Pager->OnChange = [&s](TPersistent*) { s.FreePage("Home"); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {"Insert", "Layout", "View"},
       "Layout",
       "Layout"},
      {"change frees the pager",
       0,
       [](TPagerScene& s) { s.Pager->OnChange = [&s](TPersistent*) { s.FreePager(); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {},
       "gone",
       ""},
      {"tab changed frees the pager",
       0,
       [](TPagerScene& s) { s.Pager->OnTabChanged = [&s](TPersistent*) { s.FreePager(); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {},
       "gone",
       ""},
      // No tab glows pressed: the one pressed is gone.
      {"tab changed frees the page shown",
       0,
       [](TPagerScene& s) { s.Pager->OnTabChanged = [&s](TPersistent*) { s.FreePage("Layout"); }; },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {"Home", "Insert", "View"},
       "View",
       ""},
      {"collapse by a double click frees the pager",
       0,
       [](TPagerScene& s) { s.Pager->OnCollaps = [&s](TPersistent*) { s.FreePager(); }; },
       [](TPagerScene& s) { s.ClickScreen(s.TabScreenPoint(0), 2); },
       {},
       "gone",
       ""},
      {"tab click on a collapsed ribbon frees the clicked page",
       0,
       [](TPagerScene& s) {
         s.Pager->SetExpanded(false);
         s.Pager->OnTabClick = [&s](TPersistent*, int) { s.FreePage("Layout"); };
       },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {"Home", "Insert", "View"},
       "Home",
       ""},
      {"tab click on a collapsed ribbon frees the pager",
       0,
       [](TPagerScene& s) {
         s.Pager->SetExpanded(false);
         s.Pager->OnTabClick = [&s](TPersistent*, int) { s.FreePager(); };
       },
       [](TPagerScene& s) { ClickTab(s, 2); },
       {},
       "gone",
       ""},
      {"Alt and a tab's letter, changing frees the page being left, before that tab",
       0,
       [](TPagerScene& s) { s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePage("Home"); }; },
       [](TPagerScene&) { AltAnd('V'); },
       {"Insert", "Layout", "View"},
       "View",
       ""},
      {"Alt and then a tab's key tip, tab changed frees the pager",
       0,
       [](TPagerScene& s) { s.Pager->OnTabChanged = [&s](TPersistent*) { s.FreePager(); }; },
       [](TPagerScene& s) { AltThenTip(s, 'L'); },
       {},
       "gone",
       ""},
      {"the active page detached, changing frees it",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, false);
         s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePage("Home"); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Insert", "Layout", "View"},
       "View",
       "View"},
      {"the active page detached, changing frees the page to show",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, false);
         s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePage("Insert"); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Layout", "View"},
       "View",
       "View"},
      {"the active page detached, change frees it",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, false);
         s.Pager->OnChange = [&s](TPersistent*) { s.FreePage("Home"); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Insert", "Layout", "View"},
       "View",
       "View"},
      {"the active page detached, change frees the page shown",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, false);
         s.Pager->OnChange = [&s](TPersistent*) { s.FreePage("Insert"); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Layout", "View"},
       "View",
       "View"},
      {"the active page detached, changing frees the pager",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, false);
         s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePager(); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {},
       "gone",
       ""},
      {"the active page detached, tab changed frees the pager",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, false);
         s.Pager->OnTabChanged = [&s](TPersistent*) { s.FreePager(); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {},
       "gone",
       ""},
      {"the active page freed, change frees the page shown",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, true);
         s.Pager->OnChange = [&s](TPersistent*) { s.FreePage("Insert"); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Layout", "View"},
       "View",
       "View"},
      {"the active page freed, changing frees the page to show",
       0,
       [](TPagerScene& s) {
         RemoveHomeOnTabClick(s, true);
         s.Pager->OnChanging = [&s](TPersistent*, int, int, bool&) { s.FreePage("Insert"); };
       },
       [](TPagerScene& s) { ClickTab(s, 3); },
       {"Layout", "View"},
       "View",
       "View"},
  };
  return cases;
}

TEST(RibbonPagerFreedTest, HandlersThatFreeAPageOrThePagerLeaveItWhole) {
  for (const TPagerCase& c : PagerCases()) {
    SCOPED_TRACE(c.Name);
    TPagerScene s;
    s.Pager->SetActivePageIndex(c.StartPage);
    c.Wire(s);
    c.Input(s);
    EXPECT_TRUE(s.Freed);
    EXPECT_EQ(s.Names(), c.Pages);
    EXPECT_EQ(s.Active(), c.Active);
    EXPECT_EQ(s.Pushed(), c.Pushed);
    // The pager left goes on answering the mouse.
    if (s.Pager) {
      s.Pager->OnTabClick = nullptr;
      s.Pager->OnChanging = nullptr;
      s.Pager->OnChange = nullptr;
      s.Pager->OnTabChanged = nullptr;
      s.Pager->Expand();
      ClickTab(s, 0);
      EXPECT_EQ(s.Active(), s.Names().front());
    }
  }
}

// The program's timer frees the window while the caption's window menu shows, and a command is
// chosen: the right click ends with the window gone.
TEST(RibbonPagerFreedTest, AWindowFreedWhileTheCaptionsWindowMenuShowsEndsTheRightClick) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 640, 240);
  auto* pager = new TVadToolBarPager(form.get());
  pager->SetParent(form.get());
  pager->AddVadPage(u"Home");
  pager->Caption()->SetCaption(u"Kestrune");
  form->Show();
  Application->ProcessMessages();
  auto* timer = new TTimer(form.get());
  timer->SetInterval(20);
  bool menuShown = false;
  timer->OnTimer = [&](TPersistent*) {
    if (ActiveMenuWindow()) menuShown = true, form.reset();
  };
  // The person then chooses the menu's first command.
  WhileModal([&form] { return !form && ActiveMenuWindow(); }, [] { toolbar_tests::PressKeys({VK_DOWN, VK_RETURN}); });
  InputClick(*pager, TPoint(200, 6), mbRight);
  for (int i = 0; i < 100 && form; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  KillTimer(nullptr, while_modal::Timer);
  while_modal::Step = nullptr;
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(form, nullptr);
}

}  // namespace pager_freed
