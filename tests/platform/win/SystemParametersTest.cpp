// The frame's sizes and fonts as SystemParametersInfo reports them.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/win/Environment.h"
#include "platform/win/SystemParameters.h"

namespace {

TEST(SystemParameters, NonClientMetricsNeedTheirSizeAndGiveTheFrameAndTheInterfaceFont) {
  struct TCase {
    UINT Size;
    bool Answered;
  };
  // The full record and the one that ends just before iPaddedBorderWidth are accepted; an empty
  // size and one four bytes too long are refused.
  const TCase cases[] = {{sizeof(NONCLIENTMETRICS), true},
                         {offsetof(NONCLIENTMETRICS, iPaddedBorderWidth), true},  // the older record
                         {0, false},
                         {sizeof(NONCLIENTMETRICS) + 4, false}};
  for (const TCase& c : cases) {
    NONCLIENTMETRICS metrics;
    metrics.cbSize = c.Size;
    // The -1 marks the last field as untouched. Only the full size may turn it into 4; with the
    // shorter size the call must not write past the bytes the caller declared.
    metrics.iPaddedBorderWidth = -1;
    EXPECT_EQ(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, c.Size, &metrics, 0) != FALSE, c.Answered) << c.Size;
    if (!c.Answered) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      EXPECT_EQ(metrics.iCaptionHeight, 0);
    }
    EXPECT_EQ(metrics.iPaddedBorderWidth, c.Size == sizeof(NONCLIENTMETRICS) ? 4 : -1) << c.Size;
  }
  NONCLIENTMETRICS metrics;
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(metrics.iCaptionHeight, GetSystemMetrics(SM_CYSIZE));
  EXPECT_EQ(metrics.iMenuHeight, GetSystemMetrics(SM_CYMENUSIZE));
  EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  for (const LOGFONT* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                              &metrics.lfStatusFont, &metrics.lfMessageFont}) {
    EXPECT_EQ(String(font->lfFaceName), u"Segoe UI");
    // A negative height is that of the characters, not of the cell: 9 points at 96 dots per inch
    // are 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(font->lfHeight, -12);
    EXPECT_EQ(font->lfWeight, 400);
  }
  // At 144 dots per inch the font and the padded border grow by half.
  EnvironmentProfile profile = Environment();
  profile.Dpi = 144;
  SetEnvironment(profile);
  // The record is used again with cbSize still set from above. The expected values are 12 * 144 /
  // 96 = 18 and 4 * 144 / 96 = 6.
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(metrics.lfMenuFont.lfHeight, -18);
  EXPECT_EQ(metrics.iPaddedBorderWidth, 6);
  ResetEnvironment();
}

}  // namespace
