/*
 * Turns one TDebugFixture into the bytes of a text map, a TD32 block or a JDBG block, and also
 * builds a settings resource and scratch folders on disk. Each format writer walks the fixture's
 * units, publics and lines and appends to a growing string, low byte first for binary numbers.
 * Offsets that are known only later are reserved as zeros and filled in with Set32. Units belong
 * in ascending order, because the text map takes the end of the last one as the length of the
 * code.
 */
#include "tests/crashreport/support/DebugInfoWriters.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Unicode.h"

namespace {

// The digits are a minimum width: 0x1A with 8 gives "0000001A", while a longer value is written
// whole.
std::string Hex(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

// Text already at or over the width comes back uncut, so a long name shifts its columns instead of
// losing letters.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string WithoutExt(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The unit whose range holds the offset, or the last one.
size_t UnitOf(const TDebugFixture& fixture, uint32_t offset) {
  // Needs at least one unit, since size() - 1 wraps round on an empty list. Both callers ask from
  // within a loop over the units, which keeps that true.
  for (size_t i = 0; i < fixture.units.size(); ++i)
    if (offset >= fixture.units[i].start && offset < fixture.units[i].start + fixture.units[i].length) return i;
  return fixture.units.size() - 1;
}

// Higher bits are dropped, which Put32 relies on when it passes its whole value first: 0x12345678
// becomes 78 56 34 12.
void Put16(std::string& out, uint32_t value) {
  out += char(value);
  out += char(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value);
  Put16(out, value >> 16);
}

// Overwrites four bytes that must already exist; the string does not grow.
void Set32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char(value >> (8 * i));
}

// The outer remainder keeps an aligned string unchanged: size 6 gains 2 bytes, size 8 gains (4 -
// 0) % 4 = 0.
void Align4(std::string& out) { out.append((4 - out.size() % 4) % 4, '\0'); }

}  // namespace

AnsiString WriteTextMap(const TDebugFixture& f) {
  const uint32_t codeLength = f.units.empty() ? 0 : f.units.back().start + f.units.back().length;
  std::string map = "\r\n Start         Length     Name                   Class\r\n";
  map += " 0001:00401000 " + Hex(codeLength, 8) + "H " + Padded(".text", 23) + " CODE\r\n";
  map += " 0002:00410000 " + Hex(f.dataLength, 8) + "H " + Padded(".data", 23) + " DATA\r\n";
  map += "\r\n\r\nDetailed map of segments\r\n\r\n";
  for (const auto& unit : f.units)
    map += " 0001:" + Hex(unit.start, 8) + " " + Hex(unit.length, 8) +
           " C=CODE     S=.text    G=(none)   M=" + Padded(WithoutExt(unit.name), 9) + " ACBP=A9\r\n";
  map += "\r\n\r\n  Address         Publics by Value\r\n\r\n";
  for (const auto& pub : f.publics) map += " 0001:" + Hex(pub.offset, 8) + "       " + pub.name + "\r\n";
  for (size_t u = 0; u < f.units.size(); ++u) {
    std::string entries;
    int perLine = 0;
    for (const auto& line : f.lines) {
      // An offset outside every unit counts as the last unit's, so no line is lost from the map.
      if (UnitOf(f, line.offset) != u) continue;
      char entry[32];
      std::snprintf(entry, sizeof entry, "%6d 0001:%s", line.line, Hex(line.offset, 8).c_str());
      entries += entry;
      // Four entries fill a row; the count restarts with each unit.
      entries += ++perLine % 4 == 0 ? "\r\n" : "";
    }
    if (entries.empty()) continue;
    map += "\r\n\r\nLine numbers for " + WithoutExt(f.units[u].name) + "(" + f.units[u].name +
           ") segment .text\r\n\r\n" + entries + "\r\n";
  }
  map += "\r\n\r\nProgram entry point at 0001:" + Hex(f.entryPoint, 8) + "\r\n";
  return map;
}

namespace {

// Collects the block in FOut and its directory in FEntries side by side, because the directory is
// written after the bodies it describes. FEntries is not cleared, so an object serves for one
// Build, and the fixture is held by reference and must outlive it.
class TTd32Writer {
 public:
  explicit TTd32Writer(const TDebugFixture& fixture) : f(fixture) {}

  std::string Build(bool newVersion) {
    FOut = newVersion ? "FB0A" : "FB09";
    Put32(FOut, 0);  // the directory offset, set at the end
    // The order here fixes the one-based name numbers used below: unit u is u + 1 and public i is
    // units + i + 1. With two units, the third public is name 5.
    std::vector<std::string> names;
    for (const auto& unit : f.units) names.push_back("C:\\src\\" + unit.name);
    for (const auto& pub : f.publics) names.push_back(pub.name);
    Subsection(0x130, NameTable(names));
    for (size_t u = 0; u < f.units.size(); ++u) {
      Subsection(0x120, Module(u));
      Subsection(0x127, SourceLines(u));
    }
    Subsection(newVersion ? 0x129 : 0x125, Publics(newVersion));
    // The directory begins at the present end, so its offset must be taken before the header is
    // appended.
    Set32(FOut, 4, uint32_t(FOut.size()));
    Put16(FOut, 16);
    Put16(FOut, 12);
    Put32(FOut, uint32_t(FEntries.size()));
    Put32(FOut, 0);
    Put32(FOut, 0);
    FOut += FEntries;
    return FOut;
  }

 private:
  // Padding comes before the offset is taken, so the entry points at the body's first byte and the
  // size leaves the padding out.
  void Subsection(uint16_t type, const std::string& body) {
    Align4(FOut);
    Put16(FEntries, type);
    Put16(FEntries, 0);
    Put32(FEntries, uint32_t(FOut.size()));
    Put32(FEntries, uint32_t(body.size()));
    FOut += body;
  }

  static std::string NameTable(const std::vector<std::string>& names) {
    std::string out;
    Put32(out, uint32_t(names.size()));
    for (const auto& name : names) {
      // The length takes one byte, so a name can have at most 255 characters; the closing zero is
      // not counted.
      out += char(name.size());
      out += name;
      out += '\0';
    }
    return out;
  }

  std::string Module(size_t u) const {
    std::string out(28, '\0');
    Set32(out, 4, 1);  // one segment (the 16-bit count; the next word stays 0)
    Set32(out, 8, uint32_t(u + 1));
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, f.units[u].start);
    Put32(out, f.units[u].length);
    return out;
  }

  std::string SourceLines(size_t u) const {
    std::vector<TDebugFixture::TLine> lines;
    for (const auto& line : f.lines)
      if (UnitOf(f, line.offset) == u) lines.push_back(line);
    std::string out;
    // A unit without lines announces no file, although the record below is still written with a
    // line count of 0.
    Put16(out, lines.empty() ? 0 : 1);
    Put16(out, 1);
    Put32(out, 8);  // the file record
    // The line block follows the 8-byte head and the 20 bytes of the file record, so it starts at
    // 28.
    const uint32_t block = 8 + 4 + 4 + 8 + 4;
    Put16(out, 1);
    Put16(out, 0);
    Put32(out, block);
    Put32(out, f.units[u].start);
    // The end is inclusive: start 0x100 with length 0x40 gives 0x13F.
    Put32(out, f.units[u].start + f.units[u].length - 1);
    Put32(out, uint32_t(u + 1));
    Put16(out, 1);
    Put16(out, uint32_t(lines.size()));
    // All offsets come first, then all line numbers in the same order, so the two lists pair up by
    // position. Line numbers keep 16 bits.
    for (const auto& line : lines) Put32(out, line.offset);
    for (const auto& line : lines) Put16(out, uint32_t(line.line));
    return out;
  }

  std::string Publics(bool newVersion) const {
    std::string out(newVersion ? 32 : 4, '\0');
    for (size_t i = 0; i < f.publics.size(); ++i) {
      std::string record(48, '\0');
      // The shift binds before the "or": the low word is 46, the record's 48 bytes less the 2 of
      // the length itself, and the high word is 0x205.
      Set32(record, 0, 46 | 0x205 << 16);
      Set32(record, 28, f.publics[i].offset);
      Set32(record, 40, uint32_t(f.units.size() + i + 1));
      out += record;
    }
    return out;
  }

  const TDebugFixture& f;
  std::string FOut, FEntries;
};

// Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC
// 02. The loop runs at least once, so zero still takes one byte.
void PutValue(std::string& out, uint32_t value) {
  do {
    const uint8_t low = value & 0x7F;
    value >>= 7;
    out += char(value != 0 ? low | 0x80 : low);
  } while (value != 0);
}

// Codes run from 1 to 63, which leaves 0 free to mark the end of a packed name.
int PackedCode(char c) {
  if (c >= '0' && c <= '9') return c - '0' + 1;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 11;
  if (c >= 'a' && c <= 'z') return c - 'a' + 37;
  return c == '_' ? 63 : -1;
}

// Identifiers in the 6-bit form, anything else scrambled.
std::string JdbgName(const std::string& name) {
  bool packable = !name.empty();
  for (char c : name) packable = packable && PackedCode(c) >= 0;
  if (!packable) {
    std::string out(1, '\1');
    // A byte of 0xAA would turn into zero and end the name early, so it is kept as it is.
    for (char c : name) out += char(uint8_t(c) == 0xAA ? c : c ^ 0xAA);
    return out + '\0';
  }
  // Leaves two zero bytes after the packed bits: five characters need 30 bits, or 4 bytes, and get
  // 6.
  std::string out((name.size() * 6 + 6) / 8 + 2, '\0');
  for (size_t i = 0; i < name.size(); ++i) {
    const size_t bit = i * 6;
    // A code may straddle two bytes: the second character starts at bit 6, so two of its bits go
    // into the first byte and four into the next.
    const uint32_t code = uint32_t(PackedCode(name[i])) << (bit % 8);
    out[bit / 8] = char(uint8_t(out[bit / 8]) | (code & 0xFF));
    out[bit / 8 + 1] = char(uint8_t(out[bit / 8 + 1]) | (code >> 8));
  }
  return out;
}

}  // namespace

AnsiString WriteTd32(const TDebugFixture& fixture, bool newVersion) { return TTd32Writer(fixture).Build(newVersion); }

AnsiString WriteJdbg(const TDebugFixture& f, bool checksumValid) {
  // The leading zero byte takes offset 0, so a second name of 0 can mean that a public has no dot.
  std::string words(1, '\0');
  const auto name = [&](const std::string& text) {
    const uint32_t at = uint32_t(words.size());
    words += JdbgName(text);
    return at;
  };
  std::string sources, symbols, lines;
  uint32_t address = 0, previousName = 0, previousSecond = 0;
  for (const auto& unit : f.units) {
    const uint32_t at = name("C:\\src\\" + unit.name);
    // Addresses and name offsets are stored as steps from the entry before: starts 0 and 0x1000
    // give 0 and 0x1000, and a further unit at 0x1800 gives 0x800.
    PutValue(sources, unit.start - address);
    PutValue(sources, at - previousName);
    address = unit.start;
    previousName = at;
  }
  PutValue(sources, 0x7FFFFFFF);
  // Each list counts from zero again, so the running values must not carry over from the sources.
  address = previousName = 0;
  for (const auto& pub : f.publics) {
    // The split is at the last dot: "A.B.C" is stored as "A.B" and "C".
    const size_t dot = pub.name.rfind('.');
    const uint32_t first = name(dot == std::string::npos ? pub.name : pub.name.substr(0, dot));
    const uint32_t second = dot == std::string::npos ? 0 : name(pub.name.substr(dot + 1));
    PutValue(symbols, pub.offset - address);
    PutValue(symbols, first - previousName);
    // This step can go backwards when a name without a dot follows one with it. Unsigned wrapping
    // keeps it exact: from 9 to 0 is 0xFFFFFFF7, and adding that to 9 gives 0 again.
    PutValue(symbols, second - previousSecond);
    address = pub.offset;
    previousName = first;
    previousSecond = second;
  }
  PutValue(symbols, 0x7FFFFFFF);
  address = 0;
  uint32_t line = 0;
  for (const auto& entry : f.lines) {
    PutValue(lines, entry.offset - address);
    PutValue(lines, uint32_t(entry.line) - line);
    address = entry.offset;
    line = uint32_t(entry.line);
  }
  PutValue(lines, 0x7FFFFFFF);

  std::string out = "JDBG";
  out += '\1';
  out += '\0';
  // The four section offsets at 19, 23, 27 and 31 fill the header's last 16 bytes, so the sources
  // start at 35.
  out.resize(35, '\0');
  out[14] = checksumValid ? '\1' : '\0';
  Set32(out, 19, uint32_t(out.size()));
  out += sources;
  Set32(out, 23, uint32_t(out.size()));
  out += symbols;
  Set32(out, 27, uint32_t(out.size()));
  out += lines;
  Set32(out, 31, uint32_t(out.size()));
  out += words;
  // The sum below reads whole groups of four bytes, so the length must be a multiple of four.
  Align4(out);
  if (!checksumValid) return out;
  const uint32_t checksum = 0x5EED1234;
  // Must be in place before summing, because the loop covers the header too.
  Set32(out, 10, checksum);
  uint32_t sum = 0;
  for (size_t at = 0; at < out.size(); at += 4)
    sum += uint8_t(out[at]) | uint8_t(out[at + 1]) << 8 | uint8_t(out[at + 2]) << 16 |
           uint32_t(uint8_t(out[at + 3])) << 24;
  // sum + last - checksum, rotated right by 8, must give the checksum.
  const uint32_t wanted = (checksum << 8 | checksum >> 24) + checksum;
  // Brings the total to 0x4BFF4692 modulo 2^32. Less the checksum that is 0xED12345E, which
  // rotated right by 8 gives 0x5EED1234.
  Put32(out, wanted - sum);
  return out;
}

AnsiString WriteMinDebugInfoSettings(const AnsiString& fingerprint) {
  std::string settings = "TPF0\x0BTKovSettings";
  settings += '\0';
  settings += "\x0CMinDebugInfo\x0C";
  Put32(settings, uint32_t(fingerprint.size()));
  return settings + fingerprint + std::string(2, '\0');
}

TScratchFolder::TScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kovdebug-XXXXXX").string();
  // mkdtemp fills in the X letters in place, so it needs a writable string. On failure FDir stays
  // empty and the destructor removes nothing.
  FDir = mkdtemp(pattern.data()) ? pattern : std::string();
}

TScratchFolder::~TScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!FDir.empty()) std::filesystem::remove_all(FDir, ignored);
}

String TScratchFolder::Path(const std::string& name) const { return Utf8ToString(FDir + "/" + name); }

void TScratchFolder::Write(const std::string& name, const AnsiString& bytes) const {
  std::ofstream(FDir + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

void TScratchFolder::Write(const std::string& name, const TBytes& bytes) const {
  Write(name, AnsiString(bytes.begin(), bytes.end()));
}

// Counts from the present time, not from the file's old one, and sets the access time too: -3600
// dates the file an hour ago.
void TScratchFolder::Touch(const std::string& name, int64_t secondsFromNow) const {
  struct timeval now {};
  gettimeofday(&now, nullptr);
  struct timeval times[2] = {now, now};
  times[0].tv_sec += secondsFromNow;
  times[1].tv_sec += secondsFromNow;
  utimes((FDir + "/" + name).c_str(), times);
}
