// Start-up of GDI+, the wrappers' allocator, and the unit's small routines.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "graphics/VadGDIP.h"
#include "platform/gdi/Gdi.h"

namespace {

// Keeps GDI+ running for the wrappers and supplies the small conversions they share. A static
// initializer starts the session, and the TGdiplusBase constructor and operator new ask for it
// again, which costs only a check of the started flag while it runs. Shutdown is left to an exit
// handler. Apart from the session, the module holds two pieces of state: the last DPI scale and
// the look flags. The colour, geometry and encoder helpers keep nothing between calls.
struct TGdiplusSession {
  bool started = false;
  uintptr_t token = 0;
  uintptr_t hookToken = 0;
  GdiplusStartupInput input;
  GdiplusStartupOutput output{};
};

// Built on the first call, so a static initializer can reach the session whatever order the
// globals are set up in.
TGdiplusSession& TheSession() {
  static TGdiplusSession session;
  return session;
}

struct TLookFlags {
  bool scenicRibbon = false;
  bool win8 = false;
  bool win10 = false;
  bool glass = false;
};

TLookFlags gLookFlags;
float gDpiScale = 1.0f;

constexpr uint32_t kSystemColorFlag = 0xFF000000u;

// GDI+ runs from the program's start, before any window draws, to its end.
const bool kStartedWithTheProgram = [] {
  StartGdiplusLayer();
  return true;
}();

}  // namespace

void StartGdiplusLayer() {
  TGdiplusSession& s = TheSession();
  if (s.started) return;
  s.input.GdiplusVersion = 1;
  s.input.SuppressBackgroundThread = 1;
  s.input.SuppressExternalCodecs = 0;
  // On failure started stays false, so the next wrapper that is constructed or allocated tries
  // again.
  if (GdiplusStartup(&s.token, &s.input, &s.output) != Ok) return;
  s.started = true;
  // A static local registers the exit handler once, even if the layer is shut down and started
  // again.
  static const bool shutdownAtExit = std::atexit(ShutdownGdiplusLayer) == 0;
  (void)shutdownAtExit;
}

void ShutdownGdiplusLayer() {
  TGdiplusSession& s = TheSession();
  // Makes a second shutdown do nothing, for example an explicit call followed by the exit handler.
  if (!s.started) return;
  GdiplusShutdown(s.token);
  s.started = false;
}

void* TGdiplusBase::operator new(std::size_t size) {
  StartGdiplusLayer();
  void* memory = GdipAlloc(size);
  if (memory == nullptr) {
    TGdiplusSession& s = TheSession();
    // Start again with the same token and blocks, then try once more.
    GdiplusStartup(&s.token, &s.input, &s.output);
    memory = GdipAlloc(size);
  }
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void TGdiplusBase::operator delete(void* ptr) { GdipFree(ptr); }

// Objects on the stack never pass through operator new, so the base constructor starts the layer
// too, before a derived constructor body runs.
TGdiplusBase::TGdiplusBase() { StartGdiplusLayer(); }

// Caps the length only from above: 10 for a text of 4 gives 4, while -1 stays -1.
int ClampTextLength(const String& text, int length) { return std::min(length, static_cast<int>(text.size())); }

// Each byte is widened before its shift: 128, 255, 0, 16 gives 0x80FF0010.
ARGB BuildARGB(Byte a, Byte r, Byte g, Byte b) { return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b); }

ARGB BuildOpaqueARGB(Byte r, Byte g, Byte b) { return BuildARGB(255, r, g, b); }

// A top byte of 0xFF marks a system colour whose index is the low byte: 0xFF00000F asks
// GetSysColor for 15. Otherwise the low 24 bits are a COLORREF with red lowest, so 0x000000FF with
// alpha 255 becomes 0xFFFF0000.
ARGB ColorToARGB(Byte alpha, int32_t color) {
  const uint32_t value = static_cast<uint32_t>(color);
  const COLORREF rgb = (value & kSystemColorFlag) == kSystemColorFlag ? GetSysColor(static_cast<int>(value & 0xFF))
                                                                      : value & 0x00FFFFFFu;
  return BuildARGB(alpha, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

ARGB ColorToOpaqueARGB(int32_t color) { return ColorToARGB(255, color); }

// Stores the scale for LastDPIScale as well as returning it: 144 pixels per inch gives 1.5. A
// false flag resets the stored value to 1.
float CalcDPIScale(bool flag, HDC dc) {
  if (!flag) {
    gDpiScale = 1.0f;
    return gDpiScale;
  }
  const int pixelsPerInch = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : ScreenPixelsPerInch();
  gDpiScale = pixelsPerInch == 96 ? 1.0f : static_cast<float>(pixelsPerInch / 96.0);
  return gDpiScale;
}

float LastDPIScale() { return gDpiScale; }

Byte ARGBRed(ARGB color) { return static_cast<Byte>(color >> 16); }
Byte ARGBGreen(ARGB color) { return static_cast<Byte>(color >> 8); }
Byte ARGBBlue(ARGB color) { return static_cast<Byte>(color); }

TGPPoint BuildPoint(int x, int y) { return {x, y}; }
TGPPointF BuildPointF(float x, float y) { return {x, y}; }
TGPRectF BuildRectF(float x, float y, float width, float height) { return {x, y, width, height}; }

void SetScenicRibbonFlag(bool value) { gLookFlags.scenicRibbon = value; }
bool GetScenicRibbonFlag() { return gLookFlags.scenicRibbon; }
void SetWin8Flag(bool value) { gLookFlags.win8 = value; }
bool GetWin8Flag() { return gLookFlags.win8; }
void SetWin10Flag(bool value) { gLookFlags.win10 = value; }
void SetGlassFlag(bool value) { gLookFlags.glass = value; }
bool GetGlassFlag() { return gLookFlags.glass; }

void FindImageEncoderCLSID(TImageType imageType, CLSID& CLSID_) {
  static const char16_t* const kMimeTypes[] = {u"image/png", u"image/bmp", u"image/jpeg", u"image/tiff", u"image/gif"};
  // The type indexes the table directly, so its values must run from 0 to 4 in the table's order.
  const std::u16string_view wanted = kMimeTypes[imageType];
  // Cleared first, so a failed query or a missing encoder leaves an all-zero CLSID.
  CLSID_ = CLSID{};
  UINT count = 0;
  UINT size = 0;
  if (GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return;
  // The size is in bytes and is rounded up to whole aligned units: with 16-byte units, 100 bytes
  // take 7. The strings the entries point to lie in this block too.
  std::vector<std::max_align_t> buffer((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  auto* encoders = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (GdipGetImageEncoders(count, size, encoders) != Ok) return;
  for (UINT i = 0; i < count; ++i) {
    if (encoders[i].MimeType != nullptr && wanted == encoders[i].MimeType) {
      CLSID_ = encoders[i].Clsid;
      return;
    }
  }
}

void BuildQualityEncoderParams(int quality, TQualityEncoderParams& params) {
  params.Quality = static_cast<uint32_t>(std::clamp(quality, 0, 100));
  params.Params.Count = 1;
  params.Params.Parameter[0].Guid = EncoderQuality;
  params.Params.Parameter[0].NumberOfValues = 1;
  params.Params.Parameter[0].Type = EncoderParameterValueTypeLong;
  // Points into params itself, so the structure must stay alive and in place until the encoder has
  // read it; a plain copy would still point at the first one.
  params.Params.Parameter[0].Value = &params.Quality;
}
