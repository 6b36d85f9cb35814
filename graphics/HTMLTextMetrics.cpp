// The caption renderer's measures, kept per thread between calls: a font's height is read from
// its metrics and a run's width is shaped once, so a caption drawn or hit-tested again on the
// next paint or mouse move is not shaped again. Fonts are told apart by what they are made of,
// so a hit kept needs no font handle at all.
#include <functional>
#include <string_view>
#include <unordered_map>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"

namespace html_text {

namespace {

// Enough for every caption of a program's windows; a full cache starts again.
constexpr size_t kMaxEntries = 8192;
// Marks widths measured as TextWidth does, apart from DrawTextEx's.
constexpr UINT kExtentFlags = 0xFFFFFFFF;

// What a font handle is made of; colour and rotation change no measure. Lookups compare the
// canvas's font itself, so finding a measure copies nothing.
struct TFontKey {
  String Name;
  int Height = 0;
  unsigned Style = 0;
  int Charset = 0;
  int Pitch = 0;
  int Quality = 0;
  bool operator==(const TFontKey&) const = default;

  explicit TFontKey(const TFont& font)
      : Name(font.Name()),
        Height(font.Height()),
        Style(font.Style().Bits()),
        Charset(font.Charset()),
        Pitch(static_cast<int>(font.Pitch())),
        Quality(static_cast<int>(font.Quality())) {}
};

bool Same(const TFontKey& key, const TFont& font) {
  return key.Height == font.Height() && key.Style == font.Style().Bits() && key.Charset == font.Charset() &&
         key.Pitch == static_cast<int>(font.Pitch()) && key.Quality == static_cast<int>(font.Quality()) &&
         key.Name == font.Name();
}

struct TWidthKey {
  TFontKey Font;
  UINT Flags;
  int Room;
  String Text;
  bool operator==(const TWidthKey&) const = default;
};

// A width looked for: the canvas's font and the run as they are.
struct TWidthProbe {
  const TFont& Font;
  UINT Flags;
  int Room;
  std::u16string_view Text;
};

size_t Mix(size_t seed, size_t value) { return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }

size_t HashFont(std::u16string_view name, int height, unsigned style, int charset, int pitch, int quality) {
  size_t seed = std::hash<std::u16string_view>{}(name);
  for (size_t part : {size_t(height), size_t(style), size_t(charset), size_t(pitch), size_t(quality)})
    seed = Mix(seed, part);
  return seed;
}

size_t HashWidth(size_t font, UINT flags, int room, std::u16string_view text) {
  return Mix(Mix(Mix(font, std::hash<std::u16string_view>{}(text)), flags), size_t(room));
}

struct TKeyHash {
  using is_transparent = void;
  size_t operator()(const TFontKey& key) const {
    return HashFont(key.Name, key.Height, key.Style, key.Charset, key.Pitch, key.Quality);
  }
  size_t operator()(const TFont& font) const {
    return HashFont(font.Name(), font.Height(), font.Style().Bits(), font.Charset(), static_cast<int>(font.Pitch()),
                    static_cast<int>(font.Quality()));
  }
  size_t operator()(const TWidthKey& key) const { return HashWidth((*this)(key.Font), key.Flags, key.Room, key.Text); }
  size_t operator()(const TWidthProbe& probe) const {
    return HashWidth((*this)(probe.Font), probe.Flags, probe.Room, probe.Text);
  }
};

struct TKeyEqual {
  using is_transparent = void;
  template <class Key>
  bool operator()(const Key& a, const Key& b) const {
    return a == b;
  }
  bool operator()(const TFont& font, const TFontKey& key) const { return Same(key, font); }
  bool operator()(const TFontKey& key, const TFont& font) const { return Same(key, font); }
  bool operator()(const TWidthProbe& probe, const TWidthKey& key) const { return Matches(key, probe); }
  bool operator()(const TWidthKey& key, const TWidthProbe& probe) const { return Matches(key, probe); }

 private:
  static bool Matches(const TWidthKey& key, const TWidthProbe& probe) {
    return key.Flags == probe.Flags && key.Room == probe.Room && key.Text == probe.Text && Same(key.Font, probe.Font);
  }
};

template <class Key>
using TMeasures = std::unordered_map<Key, int, TKeyHash, TKeyEqual>;

template <class Key>
int Remember(TMeasures<Key>& map, Key&& key, int value) {
  if (map.size() >= kMaxEntries) map.clear();
  map.emplace(std::move(key), value);
  return value;
}

class TMeasureCache {
 public:
  TMeasureCache() = default;
  TMeasureCache(const TMeasureCache&) = delete;
  TMeasureCache& operator=(const TMeasureCache&) = delete;
  ~TMeasureCache() {
    if (FDc) DeleteDC(FDc);
  }

  int Height(const TFont& font) {
    if (auto found = FHeights.find(font); found != FHeights.end()) return found->second;
    TEXTMETRIC metrics{};
    GetTextMetrics(Select(font.Handle()), &metrics);
    Deselect();
    return Remember(FHeights, TFontKey(font), metrics.tmHeight);
  }

  int Width(const TFont& font, const String& text, int boxWidth, UINT flags) {
    if (auto found = FWidths.find(TWidthProbe{font, flags, boxWidth, text}); found != FWidths.end())
      return found->second;
    const HDC dc = Select(font.Handle());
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
    return Remember(FWidths, TWidthKey{TFontKey(font), flags, boxWidth, text}, width);
  }

 private:
  HDC Select(HFONT font) {
    if (!FDc) FDc = CreateCompatibleDC(nullptr);
    SelectObject(FDc, AsObject(font));
    return FDc;
  }
  // A font is not freed while it is selected anywhere.
  void Deselect() { SelectObject(FDc, GetStockObject(SYSTEM_FONT)); }

  HDC FDc = nullptr;
  TMeasures<TFontKey> FHeights;
  TMeasures<TWidthKey> FWidths;
};

thread_local TMeasureCache tMeasures;

}  // namespace

int FontHeight(TCanvas& canvas) { return tMeasures.Height(*canvas.Font()); }

int RunWidth(TCanvas& canvas, const String& run, const TRect& box, UINT flags) {
  // Only a shortened run's width depends on the room it has.
  const int room = (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) ? box.Width() : 0;
  return tMeasures.Width(*canvas.Font(), run, room, flags);
}

int TextWidthOf(TCanvas& canvas, const String& text) { return tMeasures.Width(*canvas.Font(), text, 0, kExtentFlags); }

}  // namespace html_text
