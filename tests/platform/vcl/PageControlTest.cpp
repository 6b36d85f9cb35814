// Controls anchored inside a tab sheet keep the distances they were given,
// also when the page control's window is made afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

TEST(PageControls, AnchoredControlsInASheetDoNotMoveWhenTheWindowIsMade) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 400, 300);
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  pages->SetBounds(8, 8, 380, 280);
  auto* sheet = new TTabSheet(&form);
  sheet->SetPageControl(pages);
  sheet->SetCaption(u"First");
  // Taken before any window exists. A sheet resized later would carry its anchored edits along: 10
  // pixels wider, the first case would end at 210 instead of 200 and the second would start at
  // 310.
  const TRect designed = sheet->BoundsRect();
  struct TCase {
    TAnchors anchors;
    TRect bounds;
  };
  const TCase cases[] = {
      {TAnchors{akLeft, akTop, akRight, akBottom}, Rect(10, 10, 200, 150)},
      {TAnchors{akRight, akBottom}, Rect(300, 200, 350, 220)},
      {TAnchors{akLeft, akTop}, Rect(5, 5, 60, 25)},
  };
  std::vector<TControl*> placed;
  for (const TCase& c : cases) {
    auto* edit = new TEdit(&form);
    edit->SetParent(sheet);
    edit->SetBoundsRect(c.bounds);
    // The anchors come after parent and bounds, so the distances to keep are those within the
    // sheet as it stands here.
    edit->SetAnchors(c.anchors);
    placed.push_back(edit);
  }
  // Showing the form makes the windows; the handle check below proves the comparison runs after
  // that.
  form.Show();
  ASSERT_TRUE(pages->HandleAllocated());
  EXPECT_EQ(sheet->BoundsRect(), designed);
  for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->BoundsRect(), cases[i].bounds) << i;
}

}  // namespace
