// The caption renderer's measures, kept per thread between calls: a font's height is read from
// its metrics and a run's width is shaped once, so a caption drawn or hit-tested again on the
// next paint or mouse move is not shaped again.
#include <string>
#include <unordered_map>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"

namespace HTMLText {

namespace {

// Enough for every caption of a program's windows; a full cache starts again.
constexpr size_t kMaxEntries = 8192;
// Marks widths measured as TextWidth does, apart from DrawTextEx's.
constexpr UINT kExtentFlags = 0xFFFFFFFF;

class TMeasureCache {
 public:
  TMeasureCache() = default;
  TMeasureCache(const TMeasureCache&) = delete;
  TMeasureCache& operator=(const TMeasureCache&) = delete;
  ~TMeasureCache() {
    if (FDc) DeleteDC(FDc);
  }

  int Height(HFONT font) {
    const std::string key = FontKey(font);
    if (auto found = FHeights.find(key); found != FHeights.end()) return found->second;
    TEXTMETRIC metrics{};
    GetTextMetrics(Select(font), &metrics);
    Deselect();
    return Remember(FHeights, key, metrics.tmHeight);
  }

  int Width(HFONT font, const String& text, int boxWidth, UINT flags) {
    std::string key = FontKey(font);
    key.append(reinterpret_cast<const char*>(&flags), sizeof flags);
    key.append(reinterpret_cast<const char*>(&boxWidth), sizeof boxWidth);
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    if (auto found = FWidths.find(key); found != FWidths.end()) return found->second;
    const HDC dc = Select(font);
    int width = 0;
    if (flags == kExtentFlags) {
      SIZE size{};
      GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
      width = size.cx;
    } else {
      RECT r{0, 0, boxWidth, 0x4000};
      DrawTextEx(dc, text.data(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT, nullptr);
      width = r.right - r.left;
    }
    Deselect();
    return Remember(FWidths, key, width);
  }

 private:
  // The font as a key; rotation changes no measure.
  static std::string FontKey(HFONT font) {
    LOGFONT log;
    GetObject(AsObject(font), sizeof log, &log);
    log.lfEscapement = log.lfOrientation = 0;
    return std::string(reinterpret_cast<const char*>(&log), sizeof log);
  }
  static int Remember(std::unordered_map<std::string, int>& map, const std::string& key, int value) {
    if (map.size() >= kMaxEntries) map.clear();
    map.emplace(key, value);
    return value;
  }
  HDC Select(HFONT font) {
    if (!FDc) FDc = CreateCompatibleDC(nullptr);
    SelectObject(FDc, AsObject(font));
    return FDc;
  }
  // A font is not freed while it is selected anywhere.
  void Deselect() { SelectObject(FDc, GetStockObject(SYSTEM_FONT)); }

  HDC FDc = nullptr;
  std::unordered_map<std::string, int> FHeights;
  std::unordered_map<std::string, int> FWidths;
};

thread_local TMeasureCache tMeasures;

}  // namespace

int FontHeight(TCanvas& Canvas) { return tMeasures.Height(Canvas.Font()->Handle()); }

int RunWidth(TCanvas& Canvas, const String& Run, const TRect& Box, UINT Flags) {
  // Only a shortened run's width depends on the room it has.
  const int room = (Flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) ? Box.Width() : 0;
  return tMeasures.Width(Canvas.Font()->Handle(), Run, room, Flags);
}

int TextWidthOf(TCanvas& Canvas, const String& Text) {
  return tMeasures.Width(Canvas.Font()->Handle(), Text, 0, kExtentFlags);
}

}  // namespace HTMLText
