/*
 * Drives the text, cipher and archive routines with arguments cut from a fuzz input. Each entry
 * point reads its parameters from the front through TInput and uses the remainder as the main
 * data, so short inputs still give a complete set of arguments. Many calls only have to survive.
 * Where a result is known in advance, such as a round trip or the range of a search position,
 * Check compares it and aborts on a mismatch.
 */
#include "tests/crashreport/fuzz/kovFuzzRoutines.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/Unicode.h"

namespace {

// Reads the input front to back; past its end every read gives zeros.
class TInput {
 public:
  // Keeps a reference only, so the bytes have to outlive the reader.
  explicit TInput(const TBytes& bytes) : FBytes(bytes) {}
  uint8_t Byte() { return FAt < FBytes.size() ? FBytes[FAt++] : 0; }
  // The first byte is the highest: 00 00 01 02 gives 258. If only a single 01 is left, the zeros
  // that follow make it 0x01000000.
  int32_t Int() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return int32_t(value);
  }
  // Cuts the request to what is left, so asking for 8 with 3 remaining gives 3 bytes and moves to
  // the end. Unlike Byte, it adds no zeros.
  AnsiString Text(size_t length) {
    const size_t from = std::min(FAt, FBytes.size());
    const size_t take = std::min(length, FBytes.size() - from);
    FAt = from + take;
    return AnsiString(FBytes.begin() + ptrdiff_t(from), FBytes.begin() + ptrdiff_t(from + take));
  }
  // Asks for the full size and relies on Text to cut that to the remainder.
  AnsiString Rest() { return Text(FBytes.size()); }

 private:
  const TBytes& FBytes;
  size_t FAt = 0;
};

// Byte pairs as UTF-16 code units, so that every unit (surrogates too) can occur.
String Wide(const AnsiString& bytes) {
  String text;
  // The casts stop bytes from 0x80 up being sign-extended into the other half. 41 01 gives U+0141,
  // and an odd last byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
  return text;
}

// A broken promise of a routine ends the run, so the fuzzer reports it.
void Check(bool holds) {
  // Unlike assert, this also works in builds that define NDEBUG.
  if (!holds) std::abort();
}

void ReplaceAll(const AnsiString& text, const AnsiString& searched, const AnsiString& replacement) {
  const String wideText = Wide(text), wideSearched = Wide(searched), wideReplacement = Wide(replacement);
  for (bool resume : {false, true}) {
    // The routines edit in place, so each one gets a fresh copy in both passes; otherwise the
    // second would start from text already replaced.
    AnsiString a = text, b = text;
    String c = wideText, d = wideText;
    ReplaceEveryA(a, searched, replacement, resume);
    ReplaceEveryNoCaseA(b, searched, replacement, resume);
    ReplaceEveryW(c, wideSearched, wideReplacement, resume);
    ReplaceEveryNoCaseW(d, wideSearched, wideReplacement, resume);
  }
  String removed = wideText;
  RemoveSubStrW(removed, wideSearched);
}

void Search(const AnsiString& text, const AnsiString& searched, int32_t start, int32_t end) {
  const String wideText = Wide(text), wideSearched = Wide(searched);
  for (bool noCase : {false, true}) {
    const int32_t found = noCase ? SearchTextA(searched, text, start, end) : SearchStrA(searched, text, start, end);
    // Zero and the full length are both allowed, anything beyond is not: for a text of 3
    // characters, 4 ends the run. The limits start and end come straight from the input and may be
    // negative or reversed.
    Check(found >= 0 && found <= int32_t(text.size()));
    const int32_t wideFound =
        noCase ? SearchTextW(wideSearched, wideText, start, end) : SearchStrW(wideSearched, wideText, start, end);
    Check(wideFound >= 0 && wideFound <= int32_t(wideText.size()));
    ScanBufA(searched.data(), text.data(), int32_t(searched.size()), end, start, noCase, int32_t(text.size()));
  }
  BeginsWithA(searched, text);
  BeginsWithNoCaseW(wideSearched, wideText);
  EqualsNoCaseA(searched, text);
  EqualsNoCaseW(wideSearched, wideText);
  CompareNoCaseW(wideSearched, wideText);
  HasListItemW(wideText, wideSearched, u'|');
  HasListItemNoCaseW(wideText, wideSearched, u'|');
}

void CutAndShape(const AnsiString& text, int32_t start, int32_t count, int8_t length, char delimiter) {
  const String wide = Wide(text);
  WithoutRangeA(text, start, count);
  WithoutRangeW(wide, start, count);
  AnsiString kept = text;
  KeepRangeA(kept, start, count);
  String keptWide = wide;
  KeepRangeW(keptWide, start, count);
  TailTextW(wide, count);
  PadTextA(text, length, delimiter);
  PadTextW(wide, length, char16_t(delimiter));
  // This routine gets a bare pointer and trusts the count, so the count is limited to the text:
  // 100 with 5 characters becomes 5, and a negative length becomes 0. The wide call is limited by
  // its own, shorter text.
  DigitsToIntA(start & 1, text.data(), std::min<int32_t>(int32_t(text.size()), length < 0 ? 0 : length));
  DigitsToIntW(start & 1, wide.data(), std::min<int32_t>(int32_t(wide.size()), length < 0 ? 0 : length));
  PartOfA(text, count, delimiter);
  PartOfW(wide, count, char16_t(delimiter));
  PartCountA(text, delimiter);
  String list = wide;
  TidyListW(list, char16_t(delimiter));
  TCharSet set;
  // Takes the set from the first bytes of the text itself, so the searches have something to find.
  for (char c : text.substr(0, 4)) set.Include(uint8_t(c));
  FindInCharSetA(set, text, start, count);
  FindInCharSetW(set, wide, start, count);
  FindNotInCharSetW(set, wide, start, count);
  String trimmed = wide;
  RemoveCharSetW(trimmed, set);
}

void Convert(const AnsiString& text) {
  const String wide = Wide(text);
  AnsiString blanks = text;
  TrimBlanksA(blanks);
  String wideBlanks = wide;
  TrimBlanksW(wideBlanks);
  UpperTextA(text);
  UpperTextW(wide);
  LowerTextW(wide);
  // The result is not compared, because arbitrary bytes need not be valid UTF-8 and may not come
  // back the same.
  WideStrToUtf8(Utf8ToWideStr(text));
  Ansi1252ToWide(WideToAnsi1252(wide));
  const String terminated = wide + u'\0';
  LowBytesToAnsi(terminated.c_str());
  IsIdentNameW(wide, true);
  FileNamePartW(wide);
  FolderPartW(wide);
  FileExtPartW(wide);
  DriveRootW(wide);
}

}  // namespace

void FuzzTextRoutines(const TBytes& bytes) {
  TInput input(bytes);
  // The order of the reads is the input format: two numbers, length, delimiter, then two strings
  // each preceded by its size, and the text. Changing it gives saved inputs another meaning.
  const int32_t start = input.Int(), end = input.Int();
  const auto length = int8_t(input.Byte());
  const char delimiter = char(input.Byte());
  // At most 7 bytes, so a match within the text stays likely; a size byte of 10 gives 2.
  const AnsiString searched = input.Text(input.Byte() % 8);
  const AnsiString replacement = input.Text(input.Byte() % 8);
  const AnsiString text = input.Rest();
  ReplaceAll(text, searched, replacement);
  Search(text, searched, start, end);
  CutAndShape(text, start, end, length, delimiter);
  Convert(text);
}

void FuzzCrypt(const TBytes& bytes) {
  TInput input(bytes);
  // The lowest bit becomes the flag of BlowfishRun and the other seven the counter: 5 gives flag 1
  // and counter 2, while 0 and 1 give counter 0 and so the block modes.
  const uint8_t mode = input.Byte();
  // Lengths from 0 to 71 cover the empty password and ones longer than the 56 bytes Blowfish takes
  // as a key.
  const AnsiString password = input.Text(input.Byte() % 72);
  const AnsiString data = input.Rest();
  // Block modes undo themselves in the other direction; counter mode by running the same keystream again.
  const uint64_t counter = mode >> 1;
  AnsiString buffer = data;
  BlowfishRun(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size(), true, mode & 1, counter, password);
  BlowfishRun(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size(), counter != 0, mode & 1, counter, password);
  Check(buffer == data);
  AnsiString deciphered = data;
  // The data was never enciphered, so there is no expected result to compare with.
  DecipherStr(deciphered, password, counter);
  AnsiString legacy = data;
  EncipherLegacyStr(legacy, password);
  DecipherLegacyStr(legacy, password);
  DecipherLegacyStr(deciphered, password);
  Check(Base64DecodeStr(Base64EncodeStr(data)) == data);
  // Raw input is rarely valid Base64; this call tries the decoder on malformed text.
  Base64DecodeStr(data);
}

// Files named and filled from the input, archived and read back.
void FuzzZip(const TBytes& bytes) {
  // One folder per process, created once and reused; each run overwrites the files of the one
  // before.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kov-fuzz-zip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TInput input(bytes);
  const AnsiString name = input.Text(input.Byte() % 16);
  // Up to 255 * 8 = 2040 bytes, which leaves the rest of a longer input for the second file.
  const AnsiString first = input.Text(size_t(input.Byte()) * 8);
  const AnsiString second = input.Rest();
  std::vector<String> paths;
  for (const AnsiString* content : {&first, &second}) {
    // The number of paths so far serves as the name, giving f0 and f1.
    const std::filesystem::path path = folder / ("f" + std::to_string(paths.size()));
    std::ofstream(path, std::ios::binary) << *content;
    paths.push_back(Utf8ToString(path.string()));
  }
  // Two names stand against three paths, the last of which does not exist, so the writer also
  // meets a short list and a missing file.
  paths.push_back(Utf8ToString((folder / "missing").string()));
  WriteZipFile(Utf8ToString((folder / "out.zip").string()), paths, {Utf8ToWideStr(name), Wide(name)});
  const AnsiString packed = PackStr(second);
  Check(UnpackStr(packed) == second);
  // Allows for data that grows when compressed: 1000 bytes get room for 1112, and empty data still
  // gets 12.
  std::vector<uint8_t> deflated(second.size() * 11 / 10 + 12);
  const uint32_t size = DeflateBuf(reinterpret_cast<const uint8_t*>(second.data()), deflated.data(),
                                   uint32_t(second.size()), uint32_t(deflated.size()));
  AnsiString inflated(second.size(), '\0');
  // A size of 0 means that nothing was deflated, so there is nothing to compare; otherwise the
  // full length has to come back.
  Check(size == 0 || InflateBuf(deflated.data(), reinterpret_cast<uint8_t*>(inflated.data()), size,
                                uint32_t(second.size())) == second.size());
  // Inflates raw input, which is rarely a valid stream, into a buffer of limited size. The
  // deflated bytes may be overwritten now, as the check above is done with them.
  InflateBuf(reinterpret_cast<const uint8_t*>(first.data()), deflated.data(), uint32_t(first.size()),
             uint32_t(deflated.size()));
}
