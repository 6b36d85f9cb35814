/*
 * Feeds fuzz bytes either to the caption markup renderer or to the loader of stored fills. A set
 * high bit in the first byte sends the rest through a temporary file to the loader; otherwise the
 * second byte sets drawing options and the remainder is UTF-8 markup. The seeds are laid out the
 * same way, so a change to how the input is split must be made in both places.
 */
#include "tests/graphics/fuzz/CaptionFuzzTarget.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/GDIPFill.h"
#include "graphics/HTMLText.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

// One byte drives all options, so they vary together. Mode 0x21 is 33: bit 0 turns wrapping on,
// bit 5 picks clYellow, 33 % 3 - 1 gives -1 and 33 % 4 gives 1.
void RenderMarkup(const String& text, uint8_t mode) {
  TBitmap surface;
  surface.SetSize(160, 80);
  TCanvas& canvas = *surface.Canvas();
  TCustomImageList images(nullptr);
  images.SetSize(8, 8);
  TBitmap square;
  square.SetSize(8, 8);
  // Gives the list one image, so markup such as idx:0 has something to refer to.
  images.Add(&square, nullptr);
  String anchor, plain, title;
  int width = 0, height = 0, links = 0, hit = -1;
  TRect hitRect;
  THTMLPictureCache cache;
  const bool wrap = (mode & 1) != 0;
  // The passes share the cache and the output variables, so the later ones start from what the
  // earlier ones left there.
  for (int pass = 0; pass < 3; ++pass) {
    DrawHTMLText(&canvas, text, TRect(2, 2, 150, 78), &images, 20, 10, mode % 3 - 1, 1, 2, pass == 1, pass == 2,
                 (mode & 2) != 0, (mode & 4) != 0, (mode & 8) != 0, (mode & 16) != 0, wrap, 1.5, clBlue,
                 (mode & 32) ? clYellow : clNone, (mode & 64) ? clRed : clNone, clGray, anchor, plain, title, width,
                 height, links, hit, hitRect, &cache, nullptr, static_cast<int>(mode % 4), bdLeftToRight);
  }
}

// The fill reader takes a file; one per process, removed when the process ends.
struct TFillFile {
  // The process id keeps fuzzers running in parallel from overwriting each other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kes-fill-fuzz-" + std::to_string(::getpid()) + ".ini")).string();
  ~TFillFile() { std::remove(path.c_str()); }
};

void LoadFill(const uint8_t* data, size_t size) {
  static const TFillFile fillFile;
  const std::string& path = fillFile.path;
  {
    // The inner block closes and flushes the file before the loader opens it, and trunc removes
    // the tail of a longer previous input.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TGDIPFill fill;
  // Only the conversion error is swallowed; other exceptions escape and end the run as a finding.
  try {
    fill.LoadFromFile(Utf8ToString(path), u"Fill");
  } catch (const EConvertError&) {
    // bad hex text is reported, not a fault
  }
}

// For markup the text itself must begin with the option byte, as in "\x07<a"; fill seeds have
// none.
std::vector<uint8_t> Seed(uint8_t reader, const std::string& text) {
  std::vector<uint8_t> bytes{reader};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

}  // namespace

int CaptionFuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t reader = data[0];
  if (reader & 0x80) {
    LoadFill(data + 1, size - 1);
  } else {
    RenderMarkup(Utf8ToString(std::string(reinterpret_cast<const char*>(data + 2), size - 2)), data[1]);
  }
  return 0;
}

std::vector<std::vector<uint8_t>> CaptionFuzzSeeds() {
  return {
      Seed(0, "\x01<FONT face=\"Segoe UI\" size=8 ><B>Burn</B><br>files &amp; folders</FONT>"),
      Seed(0, "\x07<a href=\"https://x\" title=\"t\">link</a> <a>two</a><hr color=\"#ff0000\">"),
      Seed(0,
           "\x21<ul><li type=\"square\" color=\"clred\">a</li><li>b<ol><li>c</ol></ul><p align=\"right\" "
           "bgcolor=\"#00FF00\" bgcolorto=\"clblue\">p</p>"),
      Seed(0, "\x40<img src=\"idx:0\" align=\"middle\" width=\"9\"><img src=\"ssys:file.txt\"><of x=\"10\">o</of>"),
      Seed(0,
           "\x10<body bgcolor=\"clred\" bgcolorto=\"clblue\" dir=\"v\"><sh>s</sh><sub>2</sub><sup>3</sup>"
           "<e>err</e><z>hid</z><r a=\"90\">rot</r><span style=\"background-color:#FF0000\">bg</span>"),
      Seed(0,
           "\x01<of x=\"2147483647\">far<br>on</of><of x=\"-2147483648\">back</of><in x=\"2147483647\">in"
           "<br><of x=\"99999999999\">past</of><p indent=\"2147483647\" align=\"right\">para</p>"),
      Seed(0x80, "[Fill]\nColor=255\nGradientType=3\nPictureSize=1\nPicture=89504E47\nPictureHexSize=8\n"),
      Seed(0x80, "[Fill]\nPicture=ZZ\nBackgroundPicture=0102\nRoundingType=9\nOpacity=999\n"),
  };
}
