// The size, capacity and time texts the main window shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/SizeTexts.h"
#include "platform/rtl/Unicode.h"

namespace {

std::string Utf8(const String& text) { return StringToUtf8(text); }

// Units step by 1024 and the fraction is cut, not rounded: 1536 bytes are 1.5 kB and show as "1
// kB". The dot groups thousands and is no decimal point, so 1048575, one byte short of a megabyte,
// reads "1.023 kB". GB is the largest unit tested: 2^40 bytes stay "1.024 GB".
TEST(SizeTexts, ByteSizesTruncateToTheirUnitWithDotsBetweenThousands) {
  struct Case {
    int64_t Bytes;
    const char* Text;
  } cases[] = {{0, "0"},
               {512, "512"},
               {1023, "1.023"},
               {1536, "1 kB"},
               {1048575, "1.023 kB"},
               {1234567, "1 MB"},
               {5368709120, "5 GB"},
               {int64_t(1) << 40, "1.024 GB"}};
  for (const Case& c : cases) EXPECT_EQ(Utf8(FormatByteSize(c.Bytes)), c.Text) << c.Bytes;
  EXPECT_EQ(Utf8(FormatThousands(1234567)), "1.234.567");
  EXPECT_EQ(Utf8(FormatThousands(999)), "999");
}

// 52428800 bytes are 50 MB, which at ten a minute makes 5.00 min. The last argument of
// ProjectSizeText picks minutes (true) or megabytes (false).
TEST(SizeTexts, AudioCountsTenMegabytesAMinute) {
  EXPECT_EQ(Utf8(FormatPlayTime(52428800)), "5.00 min");
  EXPECT_EQ(Utf8(ProjectSizeText(u"Total: ", 52428800, true)), "Total: 5.00 min");
  EXPECT_EQ(Utf8(ProjectSizeText(u"Total size on the disk: ", 0, false)), "Total size on the disk: 0.00 MB");
}

// 4700372992 / 1048576 is exactly 4482.625, so the expected .63 pins a half being rounded up.
// Thousands take a comma here, unlike in FormatByteSize.
TEST(SizeTexts, DriveItemsShowTheMediumInMegabytes) {
  EXPECT_EQ(Utf8(DriveItemText(u"F: Writer", 4700372992.0)), "F: Writer (4,482.63 MB)");
  EXPECT_EQ(Utf8(DriveItemText(u"F: Writer", 0)), "F: Writer (0.00 MB)");
}

TEST(SizeTexts, ScaleLabelsForMegabytesMinutesAndGigabytes) {
  struct Case {
    int32_t CapacityMB;
    bool Audio;
    // The three-quarter text is the capacity less its truncated quarter: 703 - 175 = 528, where
    // 703 * 3 / 4 would truncate to 527. A capacity of 0 falls back to a 700 MB scale, and audio
    // gets 80 minutes although 4700 is passed in.
    std::vector<std::string> Texts;  // at 20, W - 20, W div 2, W div 4, W - W div 4
  } cases[] = {
      {ScaleCapacity(703, false), false, {"0MB", "703MB", "351MB", "175MB", "528MB"}},
      {ScaleCapacity(0, false), false, {"0MB", "700MB", "350MB", "175MB", "525MB"}},
      {ScaleCapacity(4700, true), true, {"0 min", "80 min", "40 min", "20 min", "60 min"}},
      {static_cast<int32_t>(RoundedMB(4700372992.0)), false, {"0MB", "4.38 GB", "2.19 GB", "1.09 GB", "3.28 GB"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    std::vector<int> places;
    for (const TScaleLabel& label : ScaleLabels(c.CapacityMB, c.Audio, 1000)) {
      texts.push_back(Utf8(label.Text));
      places.push_back(label.X);
    }
    EXPECT_EQ(texts, c.Texts) << c.CapacityMB;
    EXPECT_EQ(places, (std::vector<int>{20, 980, 500, 250, 750}));
  }
}

// On a narrow bar the labels do not print over each other: zero and the capacity stay, the
// others only where they stand apart; a wide bar shows all five.
TEST(SizeTexts, ScaleLabelsStandApartOnANarrowBar) {
  // A fixed 7 units a character keeps the outcome independent of fonts: "703MB" is 35 wide.
  const auto textWidth = [](const String& text) { return static_cast<int>(text.size()) * 7; };
  struct Case {
    int Width;
    std::vector<std::string> Texts;
  } cases[] = {
      {1000, {"0MB", "703MB", "351MB", "175MB", "528MB"}}, {200, {"0MB", "703MB", "351MB"}}, {100, {"0MB", "703MB"}}};
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    // Starting at -1 lets the first label begin at 0 under the strict comparison below.
    int right = -1;
    std::vector<TPlacedLabel> placed = PlaceScaleLabels(ScaleLabels(703, false, c.Width), textWidth, c.Width);
    for (const TPlacedLabel& label : placed) texts.push_back(Utf8(label.Text));
    EXPECT_EQ(texts, c.Texts) << c.Width;
    // Labels come back in order of importance, zero and capacity first, so they are sorted by left
    // edge before neighbours are compared; the texts were collected before that.
    std::sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.Left < b.Left; });
    for (const TPlacedLabel& label : placed) {
      EXPECT_GT(label.Left, right) << c.Width << " " << Utf8(label.Text) << " touches the label before it";
      EXPECT_LE(label.Left + textWidth(label.Text), c.Width);
      right = label.Left + textWidth(label.Text);
    }
  }
}

// The width is bar * project / capacity, truncated: 100 MB of 700 on a bar of 1000 gives 142. It
// is not clamped, so a project of twice the capacity gives 2000, and callers can tell an overfull
// disc by a width beyond the bar.
TEST(SizeTexts, OverlayGrowsWithTheProjectAndIsEmptyWithoutACapacity) {
  const double cd = 734003200;  // 700 MB
  struct Case {
    int64_t Project;
    double Capacity;
    int Width;
  } cases[] = {{0, cd, 0},
               {104857600, cd, 1000 * 100 / 700},
               {734003200, cd, 1000},
               {1468006400, cd, 2000},
               {104857600, 0, 0},
               {104857600, 400000, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(OverlayWidth(1000, c.Project, c.Capacity), c.Width) << c.Project << " " << c.Capacity;
}

// The argument is in milliseconds: 3723000 is 1 h 2 min 3 s. Hours do not wrap at 24 and may take
// a third digit.
TEST(SizeTexts, ElapsedTimeKeepsCountingHours) {
  EXPECT_EQ(Utf8(ElapsedText(0)), "00:00:00");
  EXPECT_EQ(Utf8(ElapsedText(3723000)), "01:02:03");
  EXPECT_EQ(Utf8(ElapsedText(360000000)), "100:00:00");
}

}  // namespace
