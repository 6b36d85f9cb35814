/*
 * Puts the fuzz input in a file, records each value TIniFile finds there, then writes one key and
 * deletes another. A second TIniFile reads the file again, and the process aborts if the written
 * key is missing or another value has changed. The seeds give the fuzzer a byte order mark,
 * repeated sections and a key before the first section to start from.
 */
#include "tests/platform/rtl/fuzz/IniFileFuzzTarget.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "platform/classes/IniFiles.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// In memory where it can be: every write is flushed to the disc.
const std::string& FilePath() {
  // The process id keeps fuzzing processes that run side by side from overwriting each other's
  // input.
  static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/kes-ini-fuzz-" + std::to_string(::getpid()) + ".ini";
  return path;
}

// Every value the reader finds, by folded section and key name.
std::map<std::pair<String, String>, String> AllValues(TIniFile& ini) {
  // emplace keeps the first value stored under a folded name, so sections [S] and [s] share their
  // entries and a repeat changes nothing.
  std::map<std::pair<String, String>, String> values;
  TStringList sections, keys;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    ini.ReadSection(sections.Get(s), keys);
    for (int k = 0; k < keys.Count(); ++k)
      values.emplace(std::make_pair(AnsiLowerCase(Trim(sections.Get(s))), AnsiLowerCase(Trim(keys.Get(k)))),
                     ini.ReadString(sections.Get(s), keys.Get(k), u"\x1F"));
  }
  return values;
}

}  // namespace

int IniFileFuzzOneInput(const uint8_t* data, size_t size) {
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  const String name = Utf8ToString(FilePath());
  std::map<std::pair<String, String>, String> before;
  {
    // The inner scope frees this writer before the file is opened again, so the comparison is made
    // with what reached the file.
    TIniFile ini(name);
    before = AllValues(ini);
    ini.WriteString(u"Fuzz", u"Key", u"written \u0159");
    ini.DeleteKey(u"Fuzz", u"Gone");
  }
  TIniFile reader(name);
  if (reader.ReadString(u"Fuzz", u"Key", String()) != u"written \u0159") std::abort();
  // The map's names are folded, so the expected value goes under fuzz and key although it was
  // written as Fuzz and Key.
  before[{u"fuzz", u"key"}] = u"written \u0159";
  // Deleting a key shows the next of that name, if the section has two.
  std::map<std::pair<String, String>, String> after = AllValues(reader);
  before.erase({u"fuzz", u"gone"});
  after.erase({u"fuzz", u"gone"});
  if (after != before) std::abort();
  return 0;
}

std::vector<std::vector<uint8_t>> IniFileFuzzSeeds() {
  return {
      Bytes("; comment\r\n[Bars]\r\nCount = 3 \r\nHex=0x1F\r\nQuoted=\" padded \"\r\n;Hidden=1\r\n\r\n[ Other ]\r\n"
            "Count=9\r\n[Fuzz]\r\nGone=1\r\nKey=old\r\n"),
      Bytes("\xEF\xBB\xBF[S]\nname=caf\xC3\xA9\nczech=\xC5\x99"
            "e\xC5\xA1"
            "en\xC3\xAD\n[s]\nname=second\n"),
      Bytes("preamble=1\n[A]\nx=1\n\n\n[B]\ny=2\n[A]\nx=3\n"),
  };
}
