// An MDI frame tiles or cascades its children while a child is being closed, and the child's
// OnCloseQuery or OnClose frees that child, a sibling or the frame: the arranging goes on with
// what is left, the close with what is left. Run under ASan: a read of what a handler freed is
// the failure.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace mdi_arrange_frees {

using freeing_fixture::PumpAll;

// Which form the closing child's handler frees: itself, the next child, or the frame.
enum TVictim { vcItself, vcSibling, vcFrame };
const char* const kVictimNames[] = {"Itself", "Sibling", "Frame"};

// Where the freeing is: OnCloseQuery deletes, OnClose asks caFree (the child alone) or deletes.
enum THow { hwCloseQueryDelete, hwCloseDelete, hwCloseFree };
const char* const kHowNames[] = {"CloseQueryDelete", "CloseDelete", "CloseFree"};

// Which comes first: the tiling closes the child (the first child's OnResize), or the closing
// child's OnCloseQuery arranges the frame before it goes.
enum TOrder { orArrangeCloses, orCloseArranges };
const char* const kOrderNames[] = {"ArrangeCloses", "CloseArranges"};

class MDIArrangeFrees : public testing::TestWithParam<std::tuple<int, int, int, bool>> {
 protected:
  void Build() {
    Frame = freeing_fixture::MakeMDIFrame();
    Children = freeing_fixture::ShowMDIChildren(*Frame, 3);
    PumpAll();
  }
  void TearDown() override { Frame.reset(); }

  std::unique_ptr<TForm> Frame;
  std::vector<TForm*> Children;
};

TEST_P(MDIArrangeFrees, TheArrangingAndTheCloseGoOnWithWhatIsLeft) {
  const auto victim = static_cast<TVictim>(std::get<0>(GetParam()));
  const auto how = static_cast<THow>(std::get<1>(GetParam()));
  const auto order = static_cast<TOrder>(std::get<2>(GetParam()));
  const bool tile = std::get<3>(GetParam());
  Build();
  TGuard<TForm> frame(Frame.get());
  std::vector<TGuard<TForm>> alive(Children.begin(), Children.end());
  TForm* closing = Children[1];
  TGuard<TForm> freed(victim == vcItself ? closing : victim == vcSibling ? Children[2] : Frame.get());
  auto arrange = [&] {
    if (!frame) return;
    if (tile) Frame->Tile();
    else Frame->Cascade();
  };
  int freedCount = 0;
  auto freeVictim = [&] {
    if (freedCount++ || !freed) return;
    freeing_fixture::DeleteMDIForm(freed.Get(), Frame);
  };
  if (how == hwCloseQueryDelete) {
    closing->OnCloseQuery = [&](TPersistent*, bool& canClose) {
      if (order == orCloseArranges) arrange();
      canClose = true;
      freeVictim();
    };
  } else {
    closing->OnCloseQuery = [&](TPersistent*, bool& canClose) {
      if (order == orCloseArranges) arrange();
      canClose = true;
    };
    closing->OnClose = [&](TPersistent*, TCloseAction& action) {
      if (how == hwCloseFree && victim == vcItself) action = caFree;
      else freeVictim();
    };
  }
  int closes = 0;
  if (order == orArrangeCloses) {
    Children[0]->OnResize = [&](TPersistent*) {
      if (!closes++ && alive[1]) closing->Close();
    };
    arrange();
  } else {
    closing->Close();
  }
  PumpAll();
  const std::string where = std::string(kVictimNames[victim]) + " " + kHowNames[how] + " " + kOrderNames[order] +
                            (tile ? " Tile" : " Cascade");
  EXPECT_FALSE(freed) << where;
  if (!frame) return;
  for (size_t i = 0; i < alive.size(); ++i)
    if (alive[i]) {
      EXPECT_TRUE(alive[i]->Visible()) << where << ": child " << i + 1;
    }
  EXPECT_TRUE(Frame->ActiveMDIChild() == nullptr || Frame->ActiveMDIChild()->Visible()) << where;
}

INSTANTIATE_TEST_SUITE_P(Cases, MDIArrangeFrees,
                         testing::Combine(testing::Range(0, 3), testing::Range(0, 3), testing::Range(0, 2),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, int, int, bool>>& info) {
                           return std::string(kVictimNames[std::get<0>(info.param)]) + "_" +
                                  kHowNames[std::get<1>(info.param)] + "_" + kOrderNames[std::get<2>(info.param)] +
                                  (std::get<3>(info.param) ? "_Tile" : "_Cascade");
                         });

}  // namespace mdi_arrange_frees
