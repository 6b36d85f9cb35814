/*
 * Converts between UTF-8 and UTF-16 one code point at a time. There are two policies for bad data:
 * the text functions replace it with U+FFFD, while the file name functions carry each bad byte
 * through as a lone low surrogate and restore it on the way back. Both directions share the same
 * decoder and encoders, and the file name variants add only the escaping.
 */
#include "platform/rtl/Unicode.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at bytes[pos], advancing pos; malformed -> U+FFFD.
char32_t DecodeUtf8(std::string_view bytes, size_t& pos) {
  // At least this byte is consumed whatever follows, which is what lets the callers' loops end.
  // The caller must pass a pos inside bytes.
  const unsigned char lead = static_cast<unsigned char>(bytes[pos++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else return kReplacement;
  for (int i = 0; i < extra; ++i) {
    if (pos >= bytes.size()) return kReplacement;
    const unsigned char next = static_cast<unsigned char>(bytes[pos]);
    // The byte that breaks the sequence is not consumed, so decoding resumes with it as a possible
    // lead byte.
    if ((next & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (next & 0x3F);
    ++pos;
  }
  // Smallest code point that needs each number of extra bytes; anything lower is an overlong form.
  // C0 80 decodes to 0 with one extra byte, is below 0x80, and so is rejected.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(String& out, char32_t cp) {
  if (cp >= 0x10000) {
    // Code points above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, which splits
    // into D83D and DE00.
    out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// A byte that is no part of a UTF-8 sequence stands as the lone low surrogate U+DC80..U+DCFF.
constexpr char16_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(char16_t unit) { return unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF; }

std::string ToUtf8(std::u16string_view text, bool bytesEscaped) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // Real pairs are tested first, so a low surrogate that completes a pair is never taken for an
    // escaped byte.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (bytesEscaped && IsEscapedByte(text[i])) {
      out += static_cast<char>(text[i] - kEscapedByteBase);
      continue;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

String Utf8ToString(std::string_view utf8) {
  String out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) AppendUtf16(out, DecodeUtf8(utf8, pos));
  return out;
}

std::string StringToUtf8(std::u16string_view text) { return ToUtf8(text, false); }

String FileNameToString(std::string_view bytes) {
  String out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    const char32_t cp = DecodeUtf8(bytes, pos);
    // The decoder also returns U+FFFD when the name really contains that character, so the source
    // bytes decide: EF BF BD is kept as text, anything else is malformed.
    if (cp == kReplacement && bytes.substr(start, pos - start) != "\xEF\xBF\xBD") {
      // Only the first byte is escaped and decoding restarts right after it. E2 82 41 becomes
      // U+DCE2, U+DC82 and then the letter A.
      pos = start + 1;
      out += static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(bytes[start]));
    } else {
      AppendUtf16(out, cp);
    }
  }
  return out;
}

std::string StringToFileName(std::u16string_view name) { return ToUtf8(name, true); }
