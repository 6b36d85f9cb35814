// Page controls: controls anchored inside a tab sheet keep the distances they were given, also
// when the page control's window is made afterwards; focused, the active tab shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QImage>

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
    edit->SetAnchors(c.anchors);
    placed.push_back(edit);
  }
  form.Show();
  ASSERT_TRUE(pages->HandleAllocated());
  EXPECT_EQ(sheet->BoundsRect(), designed);
  for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->BoundsRect(), cases[i].bounds) << i;
}

// The tab row of the form's picture.
QImage TabRow(TForm& form, TPageControl& pages) {
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("page-control-tabs-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(RenderControlToPng(form, shot.u16string()));
  QImage picture(QString::fromStdString(shot.string()));
  std::filesystem::remove(shot);
  return picture.copy(pages.Left(), pages.Top(), pages.Width(), pages.Pages(1)->Top() - 4);
}

TEST(PageControls, AFocusedPageControlShowsAFocusRectangleOnItsActiveTab) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  pages->SetBounds(8, 8, 280, 180);
  for (const char16_t* caption : {u"First", u"Second"}) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  auto* edit = new TEdit(&form);
  edit->SetParent(pages->Pages(1));
  pages->SetActivePageIndex(1);
  form.Show();
  edit->SetFocus();
  const QImage plain = TabRow(form, *pages);
  pages->SetFocus();
  const QImage focused = TabRow(form, *pages);
  ASSERT_EQ(focused.size(), plain.size());
  // Only the active (second) tab changes: nothing left of its middle's left half of the row.
  int changedLeft = 0, changedRight = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != focused.pixel(x, y)) ++(x < 50 ? changedLeft : changedRight);
  EXPECT_EQ(changedLeft, 0);
  EXPECT_GT(changedRight, 20);
  if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
    RenderControlToPng(form, (std::filesystem::path(keep) / "page-control-focused.png").u16string());
  edit->SetFocus();  // the focus leaves: the tab is plain again
  EXPECT_EQ(TabRow(form, *pages), plain);
}

}  // namespace
