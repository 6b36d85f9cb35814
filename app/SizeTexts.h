#pragma once
// The texts and measures of sizes, capacities and times the main window shows.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/RtlTypes.h"

// Digits with "." between groups of three: 1234567 gives "1.234.567".
String FormatThousands(int64_t n);
// Bytes, kB, MB or GB, truncated: 1536 gives "1 kB".
String FormatByteSize(int64_t n);
// Audio play time at 10 MB a minute: 52428800 gives "5.00 min".
String FormatPlayTime(int64_t n);
// A drive-box item: the device text and its medium size in MB, " (4,482.63 MB)".
String DriveItemText(const String& device, double mediumSize);
// Bytes to whole MB, ties to even.
int64_t RoundedMB(double bytes);

// One label of the capacity scale: its centre and its text.
struct TScaleLabel {
  int X;
  String Text;
};
// Capacity of the scale in MB (800 for an audio CD, 700 when unknown).
int32_t ScaleCapacity(int32_t velikostMB, bool audio);
// The labels of a scale W pixels wide: "0", W div 4, W div 2, W - W div 4 and W - 20.
std::vector<TScaleLabel> ScaleLabels(int32_t capacityMB, bool audio, int width);

// A label's text as drawn: its left edge and its text.
struct TPlacedLabel {
  int Left;
  String Text;
};
// The labels drawn on a bar W pixels wide, each centred on its mark and kept inside the bar; in
// the order given, a label that would touch one already placed is left out, so on a narrow bar
// the first ones (zero, the capacity) stay readable.
std::vector<TPlacedLabel> PlaceScaleLabels(const std::vector<TScaleLabel>& labels,
                                           const std::function<int(const String&)>& textWidth, int width);

// The project-size text of the status bar.
String ProjectSizeText(const String& prefix, int64_t projectBytes, bool audio);
// Width of the size overlay over a bar of barWidth pixels; an empty bar when the
// capacity rounds to 0 MB.
int OverlayWidth(int barWidth, int64_t projectBytes, double capacityBytes);

// Elapsed job time "hh:mm:ss", hours not wrapped.
String ElapsedText(uint32_t milliseconds);
