/*
 * Makes the texts for sizes and times and works out the capacity bar. One MB is 1048576 bytes, and
 * audio is counted as 10 MB a minute throughout. For the scale, ScaleLabels gives texts with their
 * centres in order of importance, and PlaceScaleLabels turns such a list into left edges, dropping
 * later labels that do not fit. Nothing is kept between calls.
 */
#include "app/SizeTexts.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

namespace {

constexpr int64_t kKB = 1024;
constexpr int64_t kMB = 1048576;
constexpr int64_t kGB = 1073741824;

String ScaleValue(int32_t value, const String& unit) { return IntToStr(value) + unit; }

String ScaleGB(double mb) { return FormatFloat(u"#,##0.00\" GB\"", mb / 1024); }

}  // namespace

// The sign is set aside so that only digits are counted; otherwise -123 would become "-.123". In
// 1234567 a point goes in where 6 and 3 digits are left.
String FormatThousands(int64_t n) {
  const String digits = IntToStr(n);
  const size_t sign = !digits.empty() && digits[0] == u'-' ? 1 : 0;
  String grouped;
  for (size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += u'.';
    grouped += digits[i];
  }
  return digits.substr(0, sign) + grouped;
}

// Each limit belongs to the larger unit: 1048575 gives "1.023 kB" and 1048576 gives "1 MB". Plain
// bytes carry no unit, and a negative count, being below kKB, is shown as bytes.
String FormatByteSize(int64_t n) {
  if (n < kKB) return FormatThousands(n);
  if (n < kMB) return FormatThousands(n / kKB) + u" kB";
  if (n < kGB) return FormatThousands(n / kMB) + u" MB";
  return FormatThousands(n / kGB) + u" GB";
}

String FormatPlayTime(int64_t n) { return FormatFloat(u"###0.00\" min\"", static_cast<double>(n) / 1024 / 1024 / 10); }

String DriveItemText(const String& device, double mediumSize) {
  return device + u" (" + FormatFloat(u"#,##0.00\" MB\"", mediumSize / 1024 / 1024) + u")";
}

// 1.5 MB and 2.5 MB both give 2 under the default rounding mode, which nearbyint follows.
int64_t RoundedMB(double bytes) { return static_cast<int64_t>(std::nearbyint(bytes / kMB)); }

int32_t ScaleCapacity(int32_t velikostMB, bool audio) {
  if (audio) return 800;
  return velikostMB == 0 ? 700 : velikostMB;
}

std::vector<TScaleLabel> ScaleLabels(int32_t capacityMB, bool audio, int width) {
  const String unit = audio ? u" min" : u"MB";
  // An audio capacity of 800 MB becomes 80, for labels of 80, 40, 20 and 60 min.
  const int32_t c = audio ? capacityMB / 10 : capacityMB;
  std::vector<TScaleLabel> labels{{20, u"0" + unit}};
  // From 1024 MB on the labels are in GB with fractions: 4482 gives 4.38, 2.19, 1.09 and 3.28.
  if (capacityMB > 1023) {
    const double mb = capacityMB;
    labels.push_back({width - 20, ScaleGB(mb)});
    labels.push_back({width / 2, ScaleGB(mb / 2)});
    labels.push_back({width / 4, ScaleGB(mb / 4)});
    labels.push_back({width - width / 4, ScaleGB(mb - mb / 4)});
    return labels;
  }
  labels.push_back({width - 20, ScaleValue(c, unit)});
  labels.push_back({width / 2, ScaleValue(c / 2, unit)});
  labels.push_back({width / 4, ScaleValue(c / 4, unit)});
  labels.push_back({width - width / 4, ScaleValue(c - c / 4, unit)});
  return labels;
}

std::vector<TPlacedLabel> PlaceScaleLabels(const std::vector<TScaleLabel>& labels,
                                           const std::function<int(const String&)>& textWidth, int width) {
  constexpr int kGap = 4;
  std::vector<TPlacedLabel> placed;
  std::vector<int> rights;
  for (const TScaleLabel& label : labels) {
    const int textPixels = textWidth(label.Text);
    // A text 50 wide centred on 20 would start at -5 and is moved to 0. The inner max keeps the
    // upper bound from going below 0 when the text is wider than the bar, as std::clamp needs
    // ordered bounds.
    const int left = std::clamp(label.X - textPixels / 2, 0, std::max(width - textPixels, 0));
    const int right = left + textPixels;
    bool apart = true;
    // Placed.Left and rights run in step by index. With a label over 0 to 50, the next may start
    // at 54 or later.
    for (size_t i = 0; i < placed.size() && apart; ++i)
      apart = right + kGap <= placed[i].Left || rights[i] + kGap <= left;
    if (!apart) continue;
    placed.push_back({left, label.Text});
    rights.push_back(right);
  }
  return placed;
}

String ProjectSizeText(const String& prefix, int64_t projectBytes, bool audio) {
  const double mb = static_cast<double>(projectBytes) / kMB;
  if (audio) return prefix + FormatFloat(u"###0.00\" min\"", mb / 10);
  return prefix + FormatFloat(u"###0.00\" MB\"", mb);
}

// 350 MB of 700 on a 200 pixel bar gives 100. The product is made in 64 bits, and the result
// exceeds barWidth when the project exceeds the capacity.
int OverlayWidth(int barWidth, int64_t projectBytes, double capacityBytes) {
  const int64_t capacityMB = RoundedMB(capacityBytes);
  if (capacityMB <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(barWidth) * RoundedMB(static_cast<double>(projectBytes)) / capacityMB);
}

// 3725000 gives "01:02:05"; the largest value gives "1193:02:47".
String ElapsedText(uint32_t e) {
  return Format(u"%2.2d:%2.2d:%2.2d",
                {static_cast<int>(e / 3600000), static_cast<int>(e / 60000 % 60), static_cast<int>(e / 1000 % 60)});
}
