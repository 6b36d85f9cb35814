/*
 * Checks two rules and aborts when an input breaks one: a load that passes must survive a save and
 * a reload unchanged, and a load that raises must do so with the expected message and leave the
 * styler as it was. Saved lines stand for the styler's values in these comparisons. The seeds come
 * from the same saving routine: two whole bodies and one cut short.
 */
#include "tests/toolbars/fuzz/StyleFileFuzzTarget.h"

#include <cstdlib>
#include <string>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/SysUtils.h"
#include "toolbars/styling/StyleFile.h"

using namespace vad_toolbar;

namespace {

std::vector<uint8_t> Bytes(const String& text) {
  const AnsiString ansi = StringToAnsi(text);
  return {ansi.begin(), ansi.end()};
}

String FileText(const std::vector<String>& body, const String& line1) {
  String text = line1 + u"\r\n";
  for (const String& line : body) text += line + u"\n";
  return text;
}

}  // namespace

int StyleFileFuzzOneInput(const uint8_t* data, size_t size) {
  const String text = AnsiToString(AnsiString(reinterpret_cast<const char*>(data), size));
  const std::vector<String> lines = SplitStyleText(text);
  TToolBarStyle style = bsCustom;
  if (!lines.empty()) PresetFromLineName(lines[0], style);
  TCustomVadToolBarStyler styler(nullptr);
  const std::vector<String> before = SaveStyleLines(styler);
  try {
    // The first line holds the preset name, so only the rest is loaded; with no lines at all,
    // begin() + 1 would run past the end.
    LoadStyleLines(styler, lines.empty() ? lines : std::vector<String>(lines.begin() + 1, lines.end()));
    // A file that loads writes back and loads again to the same values.
    const std::vector<String> written = SaveStyleLines(styler);
    TCustomVadToolBarStyler again(nullptr);
    LoadStyleLines(again, written);
    if (SaveStyleLines(again) != written) std::abort();
  } catch (const Exception& error) {
    if (error.Message() != u"Corrupt file" || SaveStyleLines(styler) != before) std::abort();
  }
  return 0;
}

std::vector<std::vector<uint8_t>> StyleFileFuzzSeeds() {
  TCustomVadToolBarStyler styler(nullptr);
  std::vector<String> body = SaveStyleLines(styler);
  std::vector<std::vector<uint8_t>> seeds;
  seeds.push_back(Bytes(FileText(body, u"bsCustom")));
  styler.Font()->SetStyle({fsBold, fsItalic});
  styler.ButtonAppearance()->CaptionFont()->SetName(u"Courier New");
  styler.SetDragGripStyle(dsFlatDots);
  styler.GlowButtonAppearance()->SetGradient(ggDiagonalForward);
  seeds.push_back(Bytes(FileText(SaveStyleLines(styler), u"BSOFFICE2007LUNA")));
  // body was saved before the setters above ran, so this seed is the default style less its last
  // line.
  body.pop_back();
  seeds.push_back(Bytes(FileText(body, u"bsWhidbey")));
  return seeds;
}
