#include "crashreport/dialogs/kovExceptDetailsPaint.h"

#include <gtest/gtest.h>

#include "crashreport/dialogs/kovExceptDetailsCells.h"
#include "crashreport/dialogs/kovExceptDetailsViews.h"
#include "tests/crashreport/dialogs/DetailsTestText.h"

namespace {

struct ColorCase {
  uint32_t force;
  size_t column, columns;
  bool selected;
  int bits;
  COLORREF expected;
};

TEST(ExceptDetailsPaintTest, CellColoursStripeDarkenAndFallBackToAPalette) {
  const ColorCase cases[] = {
      {0, 0, 3, false, 32, kBlueStripe},
      {0, 1, 3, false, 32, kWhite},
      {0, 2, 3, false, 32, kRedStripe},
      {0, 4, 5, false, 32, kBlueStripe},
      {0, 0, 1, false, 32, kWhite},
      {0, 0, 3, true, 32, kBlueStripe - 0x101010},
      {kCurrentLineColor, 1, 3, false, 32, kCurrentLineColor},
      {kCurrentLineColor, 1, 3, true, 8, 0x80},
      {kCurrentLineColor, 1, 3, false, 8, 0xFF},
      {0, 2, 3, true, 8, 0x808000},
      {0, 2, 3, false, 8, 0xFFFF80},
      {0, 0, 3, true, 8, 0x8080},
      {0, 0, 3, false, 8, 0xC0FFFF},
      {kWhite, 0, 3, true, 8, 0xC0C0C0},
      {kWhite, 0, 3, false, 8, kWhite},
      {0x123456, 0, 3, true, 8, 0x123456},
  };
  for (const ColorCase& c : cases) {
    EXPECT_EQ(DetailsCellColor(c.force, c.column, c.columns, c.selected, c.bits), c.expected)
        << std::hex << c.force << " column " << c.column << " selected " << c.selected << " bits " << std::dec
        << c.bits;
  }
}

TEST(ExceptDetailsPaintTest, PathsAreRecognisedByTheirDrive) {
  const std::pair<const char16_t*, bool> cases[] = {{u"c:\\windows\\system32\\kernel32.dll", true},
                                                    {u"C:\\", true},
                                                    {u"c:", false},
                                                    {u"1:\\x", false},
                                                    {u"kernel32.dll", false},
                                                    {u"\\\\server\\share", false}};
  for (const auto& [text, path] : cases) EXPECT_EQ(LooksLikePath(text), path) << Narrow(text);
}

TEST(ExceptDetailsPaintTest, CellsAreTrimmedEscapedAndCasedPerColumn) {
  TColumns columns;
  SetColumnHeaders(columns, u"^a|b|c");
  EXPECT_EQ(DetailsCells(u" 7c80\u00e4 \t Tom & Jerry\tx\ty", columns),
            (std::vector<String>{u"7C80\u00c4", u"Tom && Jerry", u"x\ty"}));
  EXPECT_EQ(DetailsCells(u">> main thread", columns), (std::vector<String>{u">>", u"", u""}));
  EXPECT_EQ(DetailsCells(u"only", columns), (std::vector<String>{u"ONLY", u"", u""}));
}

}  // namespace
