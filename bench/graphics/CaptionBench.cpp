// Times the job chooser's longest tile caption drawn 10,000 times (the quickest of five rounds) through the
// rich-text renderer, beside the same text drawn directly with GDI+ DrawString in the
// same run, and the renderer's hit-test of the unchanged caption on mouse moves.
//
//   graphics_bench [--count N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "graphics/HTMLText.h"
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

constexpr int kRounds = 5;

const String kCaption =
    u"<FONT face=\"Segoe UI\" size=8 ><B>Vypálit CD / DVD / Blu-ray (datový disk)</B><br>"
    u"Vypalování souborů a adresářů (obrázky, dokumenty...)</FONT>";
const String kTitle = u"Vypálit CD / DVD / Blu-ray (datový disk)";
const String kSubtitle = u"Vypalování souborů a adresářů (obrázky, dokumenty...)";

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tile button's call: word wrap, blue links, grey shadow of 2, line spacing 2; a hit-test
// only looks for a link under the mouse.
void DrawCaption(TCanvas& canvas, bool hitTestOnly = false, int mouseX = -1, int mouseY = -1) {
  String anchor, plain, title;
  int width = 0, height = 0, links = 0, hit = -1;
  TRect hitRect;
  DrawHTMLText(&canvas, kCaption, TRect(64, 6, 389, 49), nullptr, mouseX, mouseY, -1, -1, 2, hitTestOnly, false, false,
               false, true, false, true, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, title, width, height,
               links, hit, hitRect, nullptr, nullptr, 2, bdLeftToRight);
}

void DrawPlain(TGPGraphics& graphics, TGPFont& bold, TGPFont& regular, TGPBrush& brush) {
  graphics.DrawString(kTitle, -1, &bold, BuildPointF(64, 6), &brush);
  graphics.DrawString(kSubtitle, -1, &regular, BuildPointF(64, 26), &brush);
}

}  // namespace

int main(int argc, char** argv) {
  int count = 10000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--count") == 0) count = std::atoi(argv[i + 1]);
  }
  TApplication application(nullptr);
  StartGdiplusLayer();
  TBitmap bitmap;
  bitmap.SetSize(389, 49);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Font()->SetName(u"Segoe UI");
  // Rounds take turns and the quickest of each is kept, so a busy machine
  // slows one round rather than one side of the comparison.
  double rich = 1e9, hitTests = 1e9, plain = 1e9;
  {
    TGPGraphics graphics(canvas.Handle());
    TGPFont bold(u"Segoe UI", 8, FontStyleBold);
    TGPFont regular(u"Segoe UI", 8, FontStyleRegular);
    TGPSolidBrush brush(0xFF000000);
    for (int round = 0; round < kRounds; ++round) {
      rich = std::min(rich, Seconds([&] {
                        for (int i = 0; i < count; ++i) DrawCaption(canvas);
                      }));
      plain = std::min(plain, Seconds([&] {
                         for (int i = 0; i < count; ++i) DrawPlain(graphics, bold, regular, brush);
                       }));
      hitTests = std::min(hitTests, Seconds([&] {
                            for (int i = 0; i < count; ++i) DrawCaption(canvas, true, 64 + i % 300, 6 + i % 40);
                          }));
    }
  }
  std::printf("caption renderer: %d draws in %.3f s (%.1f us each)\n", count, rich, rich * 1e6 / count);
  std::printf("GDI+ plain text:  %d draws in %.3f s (%.1f us each)\n", count, plain, plain * 1e6 / count);
  std::printf("caption hit-test: %d calls in %.3f s (%.1f us each)\n", count, hitTests, hitTests * 1e6 / count);
  std::printf("ratio renderer / plain: %.2f (goal: at most 1.5)\n", plain > 0 ? rich / plain : 0.0);
  ShutdownGdiplusLayer();
  return 0;
}
