// TGDIPFill's persistence: INI sections, hex text, component streams and the clipboard.
#include <cstring>

#include "graphics/GDIPFill.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/win/GlobalMemory.h"

namespace {

// Indexed by a value from 0 to 15, half a byte at a time.
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// The hex length of "Picture" has a key of its own: "PictureSize" is the
// property's key, which some files hold the hex length under.
const String kPictureHexSizeKey = u"PictureHexSize";

// Reads a number that has to fit an enumeration or a Byte. T is deduced from both the current
// value and the setter, so a setter for another type doesn't compile.
template <class T>
void ReadRanged(TCustomIniFile& ini, const String& section, const String& key, T current, int32_t highest,
                void (TGDIPFill::*setter)(T), TGDIPFill& fill) {
  // The current value is the default, so an absent key ends in a setter call that changes nothing.
  int32_t value = ini.ReadInteger(section, key, static_cast<int32_t>(current));
  // The check runs on the 32-bit number before the cast. An opacity of 300 is dropped here; cast
  // first, it would wrap to 44 and look valid.
  if (value >= 0 && value <= highest) (fill.*setter)(static_cast<T>(value));
}

// No range check, on purpose for colours: clNone and the VCL's system colours lie outside the
// plain RGB range, and system colours are negative as 32-bit integers. A limit would lose them.
void ReadNumber(TCustomIniFile& ini, const String& section, const String& key, int32_t current,
                void (TGDIPFill::*setter)(int32_t), TGDIPFill& fill) {
  (fill.*setter)(ini.ReadInteger(section, key, current));
}

// Goes through a memory stream because an INI value is text and the picture writes binary data.
// The position left by SaveToStream doesn't matter, as StreamToHex rewinds.
String PictureHex(const TVadGDIPPicture& picture) {
  TMemoryStream stream;
  picture.SaveToStream(stream);
  return StreamToHex(stream);
}

// Gives 0 to 15. Letters are folded to upper case first, so hand-edited files in lower case load
// too.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  throw EConvertError(u"No Hex-Number");
}

}  // namespace

String StreamToHex(TStream& stream) {
  // Starts from the beginning whatever the position was, and leaves the stream at its end.
  stream.SetPosition(0);
  String hex;
  // Two characters per byte, reserved up front so that a large picture doesn't make the string
  // grow again and again.
  hex.reserve(static_cast<size_t>(stream.Size()) * 2);
  Byte byte = 0;
  while (stream.Read(&byte, 1) == 1) {
    // High half first. The byte 74 gives 74 >> 4 = 4 and 74 & 15 = 10, which is "4A".
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0x0F];
  }
  return hex;
}

Byte HexPairToByte(const String& pair) {
  // Guards the two index accesses below. Characters after the second are not looked at.
  if (pair.size() < 2) throw EConvertError(u"No Hex-Number");
  // The reverse of StreamToHex: "4A" gives 4 * 16 + 10 = 74. The largest result, for "FF", is 255,
  // so the cast loses nothing.
  return static_cast<Byte>(HexValue(pair[0]) * 16 + HexValue(pair[1]));
}

void HexToStream(const String& hex, TStream& stream) {
  // Old content is dropped first; otherwise a shorter text would leave the tail of the previous
  // data behind.
  stream.SetSize(0);
  stream.SetPosition(0);
  // Written as i + 1 < size because size() is unsigned and size() - 1 would wrap for an empty
  // text. With five characters the pairs at 0 and 2 are read, and the loop stops at 4.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    // May throw in the middle of the text, in which case the stream keeps the bytes decoded so
    // far.
    Byte byte = HexPairToByte(hex.substr(i, 2));
    stream.WriteBuffer(&byte, 1);
  }
}

void TGDIPFill::SaveToFile(const String& fileName, const String& section) {
  TIniFile ini(fileName);
  SaveToFile(ini, section);
  // Written here, so a failure reaches the caller rather than the freeing of the file object.
  ini.UpdateFile();
}

void TGDIPFill::LoadFromFile(const String& fileName, const String& section) {
  TIniFile ini(fileName);
  LoadFromFile(ini, section);
}

// The keys have to match those in LoadFromFile, so a property added to one side needs its line on
// the other.
void TGDIPFill::SaveToFile(TCustomIniFile& ini, const String& section) {
  // Enumerations and Bytes widen to 32-bit integers here, so one loop can write them all.
  const std::pair<const char16_t*, int32_t> numbers[] = {
      {u"Color", FColor},
      {u"ColorTo", FColorTo},
      {u"ColorMirror", FColorMirror},
      {u"ColorMirrorTo", FColorMirrorTo},
      {u"GradientType", FGradientType},
      {u"GradientMirrorType", FGradientMirrorType},
      {u"HatchStyle", FHatchStyle},
      {u"HatchStyleMirror", FHatchStyleMirror},
      {u"BackGroundPictureMode", FBackGroundPictureMode},
      {u"BackGroundPicturePosition", FBackGroundPicturePosition},
      {u"BackGroundPictureLeft", FBackGroundPictureLeft},
      {u"BackGroundPictureTop", FBackGroundPictureTop},
      {u"PicturePosition", FPicturePosition},
      {u"PictureLeft", FPictureLeft},
      {u"PictureTop", FPictureTop},
      {u"PictureSize", FPictureSize},
      {u"PictureWidth", FPictureWidth},
      {u"PictureHeight", FPictureHeight},
      {u"Opacity", FOpacity},
      {u"OpacityTo", FOpacityTo},
      {u"OpacityMirror", FOpacityMirror},
      {u"OpacityMirrorTo", FOpacityMirrorTo},
      {u"BorderColor", FBorderColor},
      {u"BorderOpacity", FBorderOpacity},
      {u"BorderWidth", FBorderWidth},
      {u"Rounding", FRounding},
      {u"RoundingType", FRoundingType},
      {u"ShadowOffset", FShadowOffset},
      {u"ShadowColor", FShadowColor},
      {u"Angle", FAngle},
      {u"Glow", FGlow},
      {u"GlowGradientColor", FGlowGradientColor},
      {u"GlowRadialColor", FGlowRadialColor},
  };
  for (const auto& [key, value] : numbers) ini.WriteInteger(section, key, value);
  const String picture = PictureHex(*FPicture);
  ini.WriteString(section, u"Picture", picture);
  // Counts hex characters, not bytes: a picture of 100 bytes stores 200.
  ini.WriteInteger(section, kPictureHexSizeKey, static_cast<int32_t>(picture.size()));
  const String background = PictureHex(*FBackGroundPicture);
  ini.WriteString(section, u"BackgroundPicture", background);
  ini.WriteInteger(section, u"BackgroundPictureSize", static_cast<int32_t>(background.size()));
}

// Numbers come first and pictures last, so unreadable picture text is met only after the plain
// settings have been applied. Each setter that changes something calls Changed at once; wrap the
// call in BeginUpdate and EndUpdate to treat the load as one update.
void TGDIPFill::LoadFromFile(TCustomIniFile& ini, const String& section) {
  TGDIPFill& f = *this;
  const String& s = section;
  ReadNumber(ini, s, u"Color", FColor, &TGDIPFill::SetColor, f);
  ReadNumber(ini, s, u"ColorTo", FColorTo, &TGDIPFill::SetColorTo, f);
  ReadNumber(ini, s, u"ColorMirror", FColorMirror, &TGDIPFill::SetColorMirror, f);
  ReadNumber(ini, s, u"ColorMirrorTo", FColorMirrorTo, &TGDIPFill::SetColorMirrorTo, f);
  ReadRanged(ini, s, u"GradientType", FGradientType, gtNone, &TGDIPFill::SetGradientType, f);
  ReadRanged(ini, s, u"GradientMirrorType", FGradientMirrorType, gtNone, &TGDIPFill::SetGradientMirrorType, f);
  // HatchStyleMax is the library's own name for its highest hatch style, so the bound follows the
  // enumeration.
  ReadRanged(ini, s, u"HatchStyle", FHatchStyle, HatchStyleMax, &TGDIPFill::SetHatchStyle, f);
  ReadRanged(ini, s, u"HatchStyleMirror", FHatchStyleMirror, HatchStyleMax, &TGDIPFill::SetHatchStyleMirror, f);
  ReadRanged(ini, s, u"BackGroundPictureMode", FBackGroundPictureMode, pmOutsideFill,
             &TGDIPFill::SetBackGroundPictureMode, f);
  ReadRanged(ini, s, u"BackGroundPicturePosition", FBackGroundPicturePosition, ppCustom,
             &TGDIPFill::SetBackGroundPicturePosition, f);
  ReadNumber(ini, s, u"BackGroundPictureLeft", FBackGroundPictureLeft, &TGDIPFill::SetBackGroundPictureLeft, f);
  ReadNumber(ini, s, u"BackGroundPictureTop", FBackGroundPictureTop, &TGDIPFill::SetBackGroundPictureTop, f);
  ReadRanged(ini, s, u"PicturePosition", FPicturePosition, ppCustom, &TGDIPFill::SetPicturePosition, f);
  ReadNumber(ini, s, u"PictureLeft", FPictureLeft, &TGDIPFill::SetPictureLeft, f);
  ReadNumber(ini, s, u"PictureTop", FPictureTop, &TGDIPFill::SetPictureTop, f);
  // A file that holds the hex length under "PictureSize": the range check drops it.
  ReadRanged(ini, s, u"PictureSize", FPictureSize, psCustom, &TGDIPFill::SetPictureSize, f);
  ReadNumber(ini, s, u"PictureWidth", FPictureWidth, &TGDIPFill::SetPictureWidth, f);
  ReadNumber(ini, s, u"PictureHeight", FPictureHeight, &TGDIPFill::SetPictureHeight, f);
  // The opacities are Bytes, hence the limit of 255; the ranged reader keeps larger numbers from
  // wrapping.
  ReadRanged(ini, s, u"Opacity", FOpacity, 255, &TGDIPFill::SetOpacity, f);
  ReadRanged(ini, s, u"OpacityTo", FOpacityTo, 255, &TGDIPFill::SetOpacityTo, f);
  ReadRanged(ini, s, u"OpacityMirror", FOpacityMirror, 255, &TGDIPFill::SetOpacityMirror, f);
  ReadRanged(ini, s, u"OpacityMirrorTo", FOpacityMirrorTo, 255, &TGDIPFill::SetOpacityMirrorTo, f);
  ReadNumber(ini, s, u"BorderColor", FBorderColor, &TGDIPFill::SetBorderColor, f);
  ReadRanged(ini, s, u"BorderOpacity", FBorderOpacity, 255, &TGDIPFill::SetBorderOpacity, f);
  ReadNumber(ini, s, u"BorderWidth", FBorderWidth, &TGDIPFill::SetBorderWidth, f);
  ReadNumber(ini, s, u"Rounding", FRounding, &TGDIPFill::SetRounding, f);
  ReadRanged(ini, s, u"RoundingType", FRoundingType, rtRight, &TGDIPFill::SetRoundingType, f);
  ReadNumber(ini, s, u"ShadowOffset", FShadowOffset, &TGDIPFill::SetShadowOffset, f);
  ReadNumber(ini, s, u"ShadowColor", FShadowColor, &TGDIPFill::SetShadowColor, f);
  ReadNumber(ini, s, u"Angle", FAngle, &TGDIPFill::SetAngle, f);
  ReadRanged(ini, s, u"Glow", FGlow, gmRadialGradient, &TGDIPFill::SetGlow, f);
  ReadNumber(ini, s, u"GlowGradientColor", FGlowGradientColor, &TGDIPFill::SetGlowGradientColor, f);
  ReadNumber(ini, s, u"GlowRadialColor", FGlowRadialColor, &TGDIPFill::SetGlowRadialColor, f);
  ReadPictureHex(ini, section, u"Picture", *FPicture);
  ReadPictureHex(ini, section, u"BackgroundPicture", *FBackGroundPicture);
  // The pictures were loaded directly, without Store, so this call reports a load in which nothing
  // else differed. It is skipped when a picture raises an exception.
  Changed();
}

// The hex text is read at its real length; the stored length is never trusted to size anything.
void TGDIPFill::ReadPictureHex(TCustomIniFile& ini, const String& section, const String& key,
                               TVadGDIPPicture& picture) {
  const String hex = ini.ReadString(section, key, u"");
  // Empty text means there is nothing to load, and the picture keeps what it holds instead of
  // being cleared.
  if (hex.empty()) return;
  TMemoryStream stream;
  // Decoded completely before the picture is touched, so bad hex text leaves the old picture
  // intact.
  HexToStream(hex, stream);
  // Writing left the position at the end, where LoadFromStream would find no data.
  stream.SetPosition(0);
  picture.LoadFromStream(stream);
}

void SaveFillToStream(TStream& stream, TGDIPFill* fill) {
  if (!fill) throw Exception(u"Assertion failure");
  // No owner, since the saver is a local object destroyed when the function returns.
  TSaver saver(nullptr);
  saver.SetSaveObject(fill);
  TWriter writer(stream);
  writer.WriteRootComponent(saver);
}

void LoadFillFromStream(TStream& stream, TGDIPFill* fill) {
  if (!fill) throw Exception(u"Assertion failure");
  TSaver saver(nullptr);
  saver.SetSaveObject(fill);
  TReader reader(stream);
  // The saver is passed in as the root, so the reader fills it and, through SaveObject, the
  // caller's fill, rather than building a new component.
  reader.ReadRootComponent(&saver);
}

UINT FillClipboardFormat() {
  // Registered once, on first use. Windows returns the same number for the same name in other
  // programs of the session, which lets them exchange fills.
  static const UINT format = RegisterClipboardFormat(u"GDI+ Fill");
  return format;
}

void CopyFillToClipboard(TGDIPFill* fill) {
  TMemoryStream stream;
  // Streaming comes before any clipboard call, so an exception here leaves the clipboard as it
  // was.
  SaveFillToStream(stream, fill);
  // SetClipboardData requires a movable block, which is why the stream's own memory can't be
  // handed over.
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(stream.Size()));
  if (!block) return;
  void* bytes = GlobalLock(block);
  if (!bytes || !OpenClipboard(nullptr)) {
    GlobalFree(block);
    return;
  }
  std::memcpy(bytes, stream.Memory(), static_cast<size_t>(stream.Size()));
  // The block must be unlocked before it is given to the clipboard.
  GlobalUnlock(block);
  EmptyClipboard();
  // After a successful call the system owns the block and it must not be freed here. Only on
  // failure does it still belong to this function.
  if (!SetClipboardData(FillClipboardFormat(), block)) GlobalFree(block);
  CloseClipboard();
}

void LoadFillFromClipboard(TGDIPFill* fill) {
  if (!OpenClipboard(nullptr)) return;
  // Loading can throw, and a clipboard left open would block other programs, so closing is tied to
  // leaving the scope.
  TScopeExit closeClipboard([] { CloseClipboard(); });
  // The handle stays the property of the clipboard: it is locked and copied from, but never freed.
  HANDLE block = GetClipboardData(FillClipboardFormat());
  const void* bytes = block ? GlobalLock(block) : nullptr;
  if (!bytes) return;
  TMemoryStream stream;
  // GlobalSize may report more than was asked for at allocation, so the copy can end in a few
  // extra bytes behind the streamed component.
  stream.WriteBuffer(bytes, static_cast<int32_t>(GlobalSize(block)));
  // The stream has its own copy by now, so the block can be released before the parsing that may
  // throw.
  GlobalUnlock(block);
  stream.SetPosition(0);
  LoadFillFromStream(stream, fill);
}

void TGDIPFill::SaveToClipBoard() { CopyFillToClipboard(this); }

void TGDIPFill::LoadFromClipBoard() { LoadFillFromClipboard(this); }
