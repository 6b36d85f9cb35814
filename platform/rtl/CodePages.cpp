/*
 * Converts strings between UTF-16 and byte encodings, and detects and supplies byte-order marks.
 * Code-page text takes one of three routes: pure ASCII is copied unit by unit, UTF-8 goes to the
 * Unicode helpers, and the rest runs through an iconv descriptor cached per thread and per
 * direction. iconv works on UTF-16LE bytes here, so strings are split into bytes before encoding
 * and reassembled after decoding. The page that CP_ACP stands for is one process-wide atomic.
 * DecodeText and EncodeText choose a route by encoding and leave the mark to their caller.
 */
#include "platform/rtl/CodePages.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/rtl/DesktopLanguage.h"
#include "platform/rtl/Unicode.h"

namespace {

// 0 until first needed, then the desktop's unless set.
std::atomic<uint32_t> gSystemCodePage{0};

uint32_t Resolve(uint32_t codePage) { return codePage == CP_ACP ? SystemAnsiCodePage() : codePage; }

// Pages listed here go by their standard names; other numbers get the CP prefix, so 1250 becomes
// "CP1250". A name iconv does not know shows up later as an invalid converter.
std::string IconvName(uint32_t codePage) {
  switch (codePage) {
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 20866: return "KOI8-R";
    default: return "CP" + std::to_string(codePage);
  }
}

bool IsAscii(const char16_t* text, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (text[i] >= 0x80) return false;
  return true;
}

bool IsAscii(const AnsiString& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// One conversion descriptor, opened lazily and kept per thread.
class TConverter {
 public:
  // iconv_open reports failure as (iconv_t)-1, not null, so Valid must be asked before Run, and
  // the destructor closes only a descriptor that was opened.
  TConverter(const std::string& to, const std::string& from) : FHandle(iconv_open(to.c_str(), from.c_str())) {}
  ~TConverter() {
    if (Valid()) iconv_close(FHandle);
  }
  // The descriptor has one owner; a copy would close it twice.
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

  // Converts in to bytes; an input unit the target lacks becomes `unknown` in the output.
  std::string Run(const char* in, size_t inSize, size_t unitSize, const std::string& unknown) {
    // The descriptor is reused between calls, so this returns it to its initial shift state before
    // new input.
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    // A first guess, not a limit: 3 input bytes give 22 bytes of room, and Grow doubles that when
    // needed.
    std::string out(inSize * 2 + 16, '\0');
    char* input = const_cast<char*>(in);
    char* output = out.data();
    size_t inLeft = inSize, outLeft = out.size();
    while (inLeft > 0) {
      // iconv advances the pointers and counts even when it fails, so each round resumes where the
      // last one stopped. Success means all input was consumed.
      if (iconv(FHandle, &input, &inLeft, &output, &outLeft) != static_cast<size_t>(-1)) break;
      // The room check covers the placeholder written below. After growing, the same input is
      // tried again, so nothing is skipped for lack of space.
      if (errno == E2BIG || outLeft < unknown.size()) {
        Grow(out, output, outLeft);
        continue;
      }
      // The clamp keeps inLeft from wrapping below zero when the input ends in the middle of a
      // unit.
      const size_t skip = std::min(inLeft, SkipLength(input, inLeft, unitSize));
      input += skip;
      inLeft -= skip;
      for (char c : unknown) *output++ = c;
      outLeft -= unknown.size();
    }
    // Cuts the buffer to the bytes really written.
    out.resize(output - out.data());
    return out;
  }

 private:
  // Resizing may move the buffer, so output is rebuilt from its offset. With 20 of 22 bytes used,
  // the buffer becomes 44 bytes with 24 left.
  static void Grow(std::string& out, char*& output, size_t& outLeft) {
    const size_t used = output - out.data();
    out.resize(out.size() * 2);
    output = out.data() + used;
    outLeft = out.size() - used;
  }

  // A surrogate pair is skipped whole.
  static size_t SkipLength(const char* input, size_t inLeft, size_t unitSize) {
    if (unitSize != 2 || inLeft < 4) return unitSize;
    // In UTF-16LE the second byte is the high one: U+1F600 is stored as 3D D8 00 DE, so D8 marks a
    // pair and 4 bytes are skipped for a single placeholder.
    const auto high = static_cast<unsigned char>(input[1]);
    return (high >= 0xD8 && high <= 0xDB) ? 4 : 2;
  }

  iconv_t FHandle;
};

// CodePage means something only once Converter is set.
struct TCachedConverter {
  uint32_t CodePage = 0;
  std::unique_ptr<TConverter> Converter;
};

// The cache is keyed by code page alone, so each direction needs a cache of its own. A failed open
// is kept too: later calls for that page get null without trying again. The pointer stays valid
// until the cache changes page.
TConverter* ConverterFor(TCachedConverter& cache, uint32_t codePage, bool toAnsi) {
  if (!cache.Converter || cache.CodePage != codePage) {
    const std::string name = IconvName(codePage);
    cache.Converter =
        toAnsi ? std::make_unique<TConverter>(name, "UTF-16LE") : std::make_unique<TConverter>("UTF-16LE", name);
    cache.CodePage = codePage;
  }
  return cache.Converter->Valid() ? cache.Converter.get() : nullptr;
}

// A lone last byte becomes U+FFFD rather than vanishing.
String Utf16FromLittleEndian(const Byte* data, size_t size) {
  String text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  if (size % 2 != 0) text += u'\uFFFD';
  return text;
}

// The first byte of each pair is the high one, so 01 0D gives U+010D. An odd last byte is handled
// as in the little-endian case.
String Utf16FromBigEndian(const Byte* data, size_t size) {
  String text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>((data[2 * i] << 8) | data[2 * i + 1]);
  if (size % 2 != 0) text += u'\uFFFD';
  return text;
}

TBytes Utf16Bytes(const String& text, bool bigEndian) {
  TBytes bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    const Byte low = static_cast<Byte>(c & 0xFF), high = static_cast<Byte>(c >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

}  // namespace

uint32_t SystemAnsiCodePage() {
  // Zero means not chosen yet, so the desktop is asked only until a page is stored.
  if (const uint32_t chosen = gSystemCodePage.load()) return chosen;
  uint32_t chosen = 0;
  const uint32_t desktop = DesktopAnsiCodePage();
  // If another thread stored a page meanwhile, the exchange fails and loads that page into chosen,
  // so both threads return the same value.
  return gSystemCodePage.compare_exchange_strong(chosen, desktop) ? desktop : chosen;
}

void SetSystemAnsiCodePage(uint32_t codePage) {
  // CP_ACP is resolved at once; storing it would put back the zero that means not chosen.
  gSystemCodePage.store(codePage == CP_ACP ? DesktopAnsiCodePage() : codePage);
}

AnsiString StringToAnsi(const String& text, uint32_t codePage) {
  codePage = Resolve(codePage);
  // This shortcut relies on the code page agreeing with ASCII below 0x80.
  if (IsAscii(text.data(), text.size())) return AnsiString(text.begin(), text.end());
  if (codePage == CP_UTF8) return StringToUtf8(text);
  // An iconv descriptor carries conversion state and must not be used by two threads at once,
  // hence one cache per thread.
  thread_local TCachedConverter cache;
  TConverter* converter = ConverterFor(cache, codePage, true);
  // Without a converter the result keeps the length in UTF-16 units, with '?' for each.
  if (!converter) return AnsiString(text.size(), '?');
  const TBytes bytes = Utf16Bytes(text, false);
  return converter->Run(reinterpret_cast<const char*>(bytes.data()), bytes.size(), 2, "?");
}

String AnsiToString(const AnsiString& bytes, uint32_t codePage) {
  codePage = Resolve(codePage);
  if (IsAscii(bytes)) return String(bytes.begin(), bytes.end());
  if (codePage == CP_UTF8) return Utf8ToString(bytes);
  thread_local TCachedConverter cache;
  TConverter* converter = ConverterFor(cache, codePage, false);
  if (!converter) return String(bytes.size(), u'?');
  // The placeholder is '?' as a UTF-16LE unit. Its length is given because a plain C string would
  // end before the zero byte.
  const std::string utf16 = converter->Run(bytes.data(), bytes.size(), 1, std::string("?\0", 2));
  return Utf16FromLittleEndian(reinterpret_cast<const Byte*>(utf16.data()), utf16.size());
}

bool FitsCodePage(const String& text, uint32_t codePage) {
  // A round trip finds lost characters: U+010D becomes '?' in page 1252 and no longer equals the
  // text, while 1250 holds it as E8 and gives it back.
  return IsAscii(text.data(), text.size()) || AnsiToString(StringToAnsi(text, codePage), codePage) == text;
}

// Sizes are tested before bytes are read, so short or empty data is fine; EF BB alone counts as no
// mark.
TTextEncoding DetectBom(const Byte* data, size_t size, size_t& bomLength) {
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    bomLength = 3;
    return teUtf8;
  }
  bomLength = 2;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return teUtf16LE;
  if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) return teUtf16BE;
  bomLength = 0;
  return teAnsi;
}

bool LooksLikeUtf8(const Byte* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool plainAscii = std::all_of(bytes.begin(), bytes.end(), [](char ch) { return (ch & 0x80) == 0; });
  // Malformed sequences show up as bytes that differ after the trip to UTF-16 and back. Empty data
  // counts as plain ASCII and gives false.
  return !plainAscii && StringToUtf8(Utf8ToString(bytes)) == bytes;
}

TBytes Bom(TTextEncoding encoding) {
  switch (encoding) {
    case teUtf8: return {0xEF, 0xBB, 0xBF};
    case teUtf16LE: return {0xFF, 0xFE};
    case teUtf16BE: return {0xFE, 0xFF};
    default: return {};
  }
}

// Does not look for a mark: FF FE left at the front of UTF-16LE data would become U+FEFF in the
// text, so callers step over bomLength first. teAnsi uses the system code page.
String DecodeText(const Byte* data, size_t size, TTextEncoding encoding) {
  switch (encoding) {
    case teUtf8: return Utf8ToString(std::string_view(reinterpret_cast<const char*>(data), size));
    case teUtf16LE: return Utf16FromLittleEndian(data, size);
    case teUtf16BE: return Utf16FromBigEndian(data, size);
    default: return AnsiToString(AnsiString(reinterpret_cast<const char*>(data), size));
  }
}

// The result carries no mark; a caller who wants one puts Bom(encoding) in front.
TBytes EncodeText(const String& text, TTextEncoding encoding) {
  switch (encoding) {
    case teUtf8: {
      const std::string utf8 = StringToUtf8(text);
      return TBytes(utf8.begin(), utf8.end());
    }
    case teUtf16LE: return Utf16Bytes(text, false);
    case teUtf16BE: return Utf16Bytes(text, true);
    default: {
      const AnsiString ansi = StringToAnsi(text);
      return TBytes(ansi.begin(), ansi.end());
    }
  }
}
