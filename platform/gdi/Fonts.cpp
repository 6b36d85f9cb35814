// Fonts: the alias table of face names, logical fonts, text metrics and extents.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/gdi/TextInternal.h"

namespace {

// Turns LOGFONT descriptions into Qt fonts and measures text with them. A face name is resolved to
// a family through the alias table or the installed fonts, the requested height becomes a pixel
// size, and CreateFontIndirect stores the font together with its description and an identity
// number. The measuring functions then work on the font selected in a context. Family lookups,
// cell ratios and identities sit in static tables guarded by locks, so they are shared by all
// threads and last as long as the program.
struct FaceAlias {
  const char* face;
  const char* family;
};

// The face names the windows ask for, mapped to the families installed with the program.
constexpr FaceAlias kAliases[] = {
    {"Segoe UI", "DejaVu Sans"},          {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},           {"MS Shell Dlg 2", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},  {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"},
    {"Consolas", "DejaVu Sans Mono"},     {"Symbol", "DejaVu Sans"},
};

// What the font mapper substitutes for a face it cannot find.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// Used when a LOGFONT gives a height of zero.
constexpr int kDefaultCellHeight = 16;

// The scan stops at LF_FACESIZE, so a name that fills the whole array without a terminator is
// still read within bounds.
QString FaceName(const LOGFONT& log) {
  int length = 0;
  while (length < LF_FACESIZE && log.lfFaceName[length] != 0) ++length;
  return QString::fromUtf16(log.lfFaceName, length);
}

// Values worked out once per name, on any thread: fonts are made for every caption drawn, and
// asking the font configuration again each time would be most of their making.
template <class T>
class NamedOnce {
 public:
  template <class Make>
  T Get(const QString& name, Make make) {
    {
      // The lock is dropped while make runs, so a slow font query does not hold up other names.
      // Two threads that miss together both work the value out, which does no harm as long as make
      // depends on the name alone. The result is returned by value because a later insert may move
      // the table's entries.
      const std::lock_guard guard(lock_);
      if (const auto found = values_.constFind(name); found != values_.cend()) return *found;
    }
    T value = make(name);
    const std::lock_guard guard(lock_);
    values_.insert(name, value);
    return value;
  }

 private:
  std::mutex lock_;
  QHash<QString, T> values_;
};

// The em size of a family's font whose cell (ascent + descent) is one pixel.
double EmPerCell(const QString& family) {
  static NamedOnce<double> ratios;
  return ratios.Get(family, [](const QString& name) {
    QFont probe(name);
    // The large probe size keeps rounding out of the ratio. If ascent and descent add up to 1250
    // here, the ratio is 0.8.
    probe.setPixelSize(1000);
    const QFontMetricsF metrics(probe);
    return 1000.0 / (metrics.ascent() + metrics.descent());
  });
}

// A positive height asks for the cell (ascent + descent), a negative one for the em size.
int PixelSize(const QString& family, LONG height) {
  // At a ratio of 0.8, a height of -12 is used directly as 12, 20 gives 16, and 0 takes the
  // default cell of 16 and gives 12.8, rounded to 13. The lower bound of 1 keeps a tiny cell from
  // rounding to a zero size, which Qt does not accept.
  if (height < 0) return static_cast<int>(-height);
  const LONG cell = height == 0 ? kDefaultCellHeight : height;
  return std::max(1, static_cast<int>(std::lround(cell * EmPerCell(family))));
}

QString LookUpFontFamily(const QString& faceName) {
  // Aliases are tried first and win even when the requested face is itself installed. An empty
  // result means that neither source knows the name, and MakeFont then uses the fallback family.
  for (const FaceAlias& alias : kAliases)
    if (faceName.compare(QLatin1String(alias.face), Qt::CaseInsensitive) == 0) return QString::fromLatin1(alias.family);
  if (!faceName.isEmpty() && QFontDatabase::hasFamily(faceName)) return faceName;
  return QString();
}

QFont MakeFont(const LOGFONT& log) {
  // Qt needs its application object before fonts can be used, so this comes ahead of the family
  // lookup as well.
  EnsureGuiApplication();
  QString family = ResolveFontFamily(FaceName(log));
  if (family.isEmpty()) family = QString::fromLatin1(kFallbackFamily);
  QFont font(family);
  font.setPixelSize(PixelSize(family, log.lfHeight));
  // Qt weights share the 100 to 900 scale, so the number carries over once clamped: 1000 becomes
  // 900.
  const int weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(log.lfWeight, 100, 900);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(log.lfItalic != 0);
  font.setUnderline(log.lfUnderline != 0);
  font.setStrikeOut(log.lfStrikeOut != 0);
  font.setKerning(false);  // extents are sums of advances, as the windows measure them
  if (log.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Fonts are made and freed for every caption drawn, so measures are kept by description.
quint64 IdentityOf(const LOGFONT& log) {
  static std::mutex lock;
  static std::map<std::string, quint64> identities;
  const std::lock_guard guard(lock);
  // The key is the raw bytes of the whole structure, so any differing field gives another
  // identity. Characters left behind the end of the face name count too; they can only cost a
  // second entry, not mix up two fonts.
  const std::string key(reinterpret_cast<const char*>(&log), sizeof log);
  // Numbers start at 1 and follow the order of first use; a description already in the map keeps
  // its number.
  return identities.try_emplace(key, identities.size() + 1).first->second;
}

}  // namespace

QString ResolveFontFamily(const QString& faceName) {
  static NamedOnce<QString> families;
  // Failed lookups are remembered as well, so a family installed while the program runs is not
  // noticed once its name has been asked for. Names are stored as spelled, and two spellings that
  // differ in case take two entries.
  return families.Get(faceName, LookUpFontFamily);
}

bool FontFamilyAvailable(const String& name) {
  return !ResolveFontFamily(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()))).isEmpty();
}

HFONT CreateFontIndirect(const LOGFONT* log) {
  if (log == nullptr) return nullptr;
  auto font = std::make_unique<FontObject>();
  font->log = *log;
  font->font = MakeFont(*log);
  font->identity = IdentityOf(*log);
  return AsHandle<HFONT>(AddObject(std::move(font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char16_t* faceName) {
  LOGFONT log;
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most LF_FACESIZE - 1 characters are copied, which keeps the last place for the terminator;
  // a null faceName copies nothing.
  for (int i = 0; faceName != nullptr && i < LF_FACESIZE - 1 && faceName[i] != 0; ++i) log.lfFaceName[i] = faceName[i];
  return CreateFontIndirect(&log);
}

QFont FontOfHandle(HFONT handle) {
  if (auto* font = FindAs<FontObject>(handle)) return font->font;
  return FindAs<FontObject>(GetStockObject(DEFAULT_GUI_FONT))->font;
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || metrics == nullptr) return FALSE;
  const FontObject& font = SelectedFont(*dc);
  const QFontMetrics fm(font.font);
  TEXTMETRIC tm;
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // The part of the cell beyond the em size: an ascent of 15 and a descent of 4 at pixel size 16
  // give 3.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - font.font.pixelSize());
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = font.font.weight();
  tm.tmItalic = font.font.italic() ? 1 : 0;
  tm.tmUnderlined = font.font.underline() ? 1 : 0;
  tm.tmStruckOut = font.font.strikeOut() ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = ScreenPixelsPerInch();
  const bool fixed = QFontInfo(font.font).fixedPitch();
  // TMPF_FIXED_PITCH works against its name: by the Windows definition the bit is set for
  // variable-pitch fonts and clear for fixed ones.
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = font.log.lfCharSet;
  *metrics = tm;
  return TRUE;
}

int GetTextFace(HDC handle, int count, char16_t* name) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  // The name reported is the one asked for in the LOGFONT, not the family that replaced it.
  const LOGFONT& log = SelectedFont(*dc).log;
  int length = 0;
  while (length < LF_FACESIZE && log.lfFaceName[length] != 0) ++length;
  // Without a buffer the result is the room needed, terminator included; with one it is the number
  // of characters copied, without it.
  if (name == nullptr) return length + 1;
  // One place is kept for the terminator: "Tahoma" with a count of 5 copies "Taho" and returns 4.
  // A count of zero or less writes nothing.
  const int copied = std::max(0, std::min(length, count - 1));
  std::copy(log.lfFaceName, log.lfFaceName + copied, name);
  if (count > 0) name[copied] = 0;
  return copied;
}

BOOL GetTextExtentPoint32(HDC handle, const char16_t* text, int length, SIZE* size) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  const FontMeasure measure(SelectedFont(*dc));
  *size = SIZE{measure.Advance(QString::fromUtf16(text, length)), measure.Metrics().height()};
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC handle, const char16_t* text, int length, int maxExtent, int* fit, int* extents,
                          SIZE* size) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  const FontMeasure measure(SelectedFont(*dc));
  const QFontMetrics& fm = measure.Metrics();
  const QString whole = QString::fromUtf16(text, length);
  int fitting = 0;
  for (int i = 1; i <= length; ++i) {
    // Each prefix is measured from the start, so the extents are running totals and rounding does
    // not add up from character to character. The cost grows with the square of the length.
    const int extent = fm.horizontalAdvance(whole.left(i));
    if (extents != nullptr) extents[i - 1] = extent;
    // A negative maxExtent means no limit. With extents 7, 15 and 22 and a limit of 16, two
    // characters fit; the loop still runs on so that extents is filled for the whole text.
    if (maxExtent < 0 || extent <= maxExtent) fitting = i;
  }
  if (fit != nullptr) *fit = fitting;
  // The size covers the whole text, not just the part that fits.
  if (size != nullptr) *size = SIZE{measure.Advance(whole), fm.height()};
  return TRUE;
}
