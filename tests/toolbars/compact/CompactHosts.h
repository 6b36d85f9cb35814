#pragma once
// A ribbon page and pager standing in for the ribbon around a compact
// toolbar: the page counts its fitting passes, the pager records the compact
// buttons dropped.
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"
#include "toolbars/hosts/VadToolBarHost.h"

namespace toolbar_tests {

class TTestPager : public vad_toolbar::IVadCompactPager {
 public:
  void SetLastDroppedCompactBtn(vad_toolbar::TVadGlowButton* button) override { Dropped.push_back(button); }
  void FocusCompactButtonUnderMouse() override { ++Focused; }
  vad_toolbar::TGlowButtonAppearance* PagerGlowButtonAppearance() const override { return Tones; }
  bool UsesPagerTones() const override { return Tones != nullptr; }
  bool TabRoundEdges() const override { return RoundEdges; }
  vad_toolbar::TGlowButtonAppearance* Tones = nullptr;
  bool RoundEdges = false;
  std::vector<vad_toolbar::TVadGlowButton*> Dropped;
  int Focused = 0;
};

class TTestRibbonPage : public TCustomControl,
                        public vad_toolbar::IVadToolBarHost,
                        public vad_toolbar::IVadCompactPage {
  KES_CLASS(TTestRibbonPage, TCustomControl)

 public:
  using TCustomControl::TCustomControl;
  vad_toolbar::TToolBarHostKind ToolBarHostKind() const override { return vad_toolbar::hkRibbonPage; }
  void UpdateAllToolBars() override { ++Fitted; }
  vad_toolbar::IVadCompactPager* CompactPager() const override { return Pager; }
  int Fitted = 0;
  vad_toolbar::IVadCompactPager* Pager = nullptr;
};

void RegisterCompactTestClasses();

}  // namespace toolbar_tests
