// The toolbar container painted and rendered to PNG: the etched frame with
// its caption set into the top line, over what lies behind the container.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor kBack = TColor(0xE0F0F0);
constexpr TColor kLine = TColor(0x804000);
constexpr TColor kWhite = TColor(0xFFFFFF);
constexpr int kLeft = 10;
constexpr int kTop = 10;

struct Probe {
  int X;
  int Y;
  TColor Expected;
};

struct Case {
  const char* Picture;
  const char16_t* Caption;
  TColor LineColor;
  bool Line3D;
  std::vector<Probe> Probes;  // in the container's coordinates (200 x 70, frame inset 2)
};

class ToolBarContainerPaintTest : public testing::TestWithParam<Case> {};

TEST_P(ToolBarContainerPaintTest, TheFrameIsDrawnOverTheParentsBackground) {
  const Case& c = GetParam();
  TForm form{nullptr};
  form.SetBounds(0, 0, 260, 120);
  form.SetColor(kBack);
  auto& container = *new TVadToolBarContainer(&form);
  container.SetParent(&form);
  container.SetBounds(kLeft, kTop, 200, 70);
  container.SetCaption(c.Caption);
  container.SetLineColor(c.LineColor);
  container.SetLine3D(c.Line3D);
  form.Show();
  Application->ProcessMessages();
  auto picture = RenderToPicture(form, c.Picture);
  for (const Probe& p : c.Probes)
    EXPECT_EQ(PixelAt(*picture, kLeft + p.X, kTop + p.Y), p.Expected) << c.Picture << " at " << p.X << "," << p.Y;
}

// The top line runs at y 4, the left side at x 0, the bottom at y 68, the right side at x 198.
const std::vector<Probe> kFrame = {{0, 30, kLine}, {100, 68, kLine}, {198, 30, kLine}, {100, 40, kBack}};
const std::vector<Probe> kEtch = {{1, 30, kWhite}, {100, 69, kWhite}, {199, 30, kWhite}};

std::vector<Probe> Join(std::initializer_list<std::vector<Probe>> parts) {
  std::vector<Probe> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ToolBarContainerPaintTest,
    testing::Values(Case{"container-plain.png", u"", kLine, true,
                         Join({kFrame, kEtch, {{12, 4, kLine}, {12, 5, kWhite}, {197, 4, kLine}}})},
                    // The caption breaks the top line from x 9 to just past its text.
                    Case{"container-caption.png", u"Font", kLine, true,
                         Join({kFrame, kEtch, {{8, 4, kLine}, {9, 4, kBack}, {8, 5, kWhite}, {197, 4, kLine}}})},
                    Case{"container-caption-cs.png", u"Písmo a odstavec", kLine, false,
                         Join({kFrame,
                               {{8, 4, kLine}, {9, 4, kBack}, {197, 4, kLine}, {1, 30, kBack}, {100, 69, kBack}}})},
                    // No line colour: no frame, but the parent's background still shows.
                    Case{"container-no-line.png",
                         u"",
                         clNone,
                         true,
                         {{0, 30, kBack}, {100, 4, kBack}, {100, 68, kBack}, {100, 69, kBack}}}),
    [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
