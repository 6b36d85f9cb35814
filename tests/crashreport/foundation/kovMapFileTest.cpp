/*
 * Checks that debug information is found, ranked and read alike from text maps, TD32 data, JDBG
 * files and the packed format, and that the packed format survives export and import. The fixture
 * writes app.exe to a scratch folder and loads it into a simulated process; a test puts its debug
 * files beside it before the first lookup through GetMapFileOf. The tests of the packed format
 * mostly build TMapFile objects directly, without a process. The last tests embed a reduced block
 * in the module and look at when a full file replaces it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovZip.h"
#include "tests/crashreport/support/DebugInfoWriters.h"
#include "tests/crashreport/support/PeBuilder.h"

namespace {

constexpr uint32_t kImage = 0x00400000;
constexpr uint32_t kCode = 0x00401000;
constexpr uint32_t kCodeSize = 0x100;

// Alpha covers offsets 0x00 to 0x3F and Beta 0x40 to 0x7F. The public Alpha bears the name of its
// unit, which the lookups report as initialization, and Alpha.Start comes back as Start. TForm1 is
// not a unit, so TForm1.Click keeps its prefix.
TDebugFixture Fixture() {
  TDebugFixture f;
  f.units = {{"Alpha.pas", 0x00, 0x40}, {"Beta.pas", 0x40, 0x40}};
  f.publics = {{"Alpha", 0x00}, {"Alpha.Start", 0x10}, {"TForm1.Click", 0x40}, {"Run", 0x60}};
  f.lines = {{10, 0x00}, {11, 0x04}, {12, 0x10}, {30, 0x40}, {31, 0x44}, {40, 0x60}};
  f.entryPoint = 0x10;
  return f;
}

// The packed data a build tool makes from a text map of the module.
AnsiString PackedFromMap(const TDebugFixture& fixture, bool minimal, bool newFormat = true) {
  TScratchFolder tool;
  tool.Write("app.map", WriteTextMap(fixture));
  // app.exe is never written here; its path only tells the object where to find app.map.
  TMapFile map(nullptr, true, AnsiString(), tool.Path("app.exe"), 0, true, false);
  return map.Export(newFormat, minimal, false);
}

class KovMapFile : public ::testing::Test {
 protected:
  uint32_t Load(TPeBuilder image = TPeBuilder(kImage, "app.exe")) {
    const TBytes file = image.Code(TBytes(kCodeSize, 0xC3)).Build();
    dir.Write("app.exe", file);
    return process.LoadImage(dir.Path("app.exe"), file);
  }
  TMapFileRef Map() { return GetMapFileOf(process, kCode); }

  TScratchFolder dir;
  TTargetProcess process;
};

struct TSourceCase {
  const char* file;
  std::function<AnsiString()> write;
  bool hasEntryPoint;
};

TEST_F(KovMapFile, EverySourceGivesTheSameLookups) {
  const std::vector<TSourceCase> cases = {
      {"app.map", [] { return WriteTextMap(Fixture()); }, true},
      {"app.tds", [] { return WriteTd32(Fixture(), true); }, false},
      {"app.jdbg", [] { return WriteJdbg(Fixture()); }, false},
      {"app.kov", [] { return PackedFromMap(Fixture(), false); }, true},
  };
  for (const TSourceCase& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case gets its own folder and process, so the debug file of an earlier case cannot
    // answer for it.
    TScratchFolder folder;
    TTargetProcess target;
    const TBytes file = TPeBuilder(kImage, "app.exe").Code(TBytes(kCodeSize, 0xC3)).Build();
    folder.Write("app.exe", file);
    folder.Write(c.file, c.write());
    ASSERT_EQ(target.LoadImage(folder.Path("app.exe"), file), kImage);
    const TMapFileRef map = GetMapFileOf(target, kCode + 0x12);
    ASSERT_TRUE(map->IsValid());
    EXPECT_EQ(map->FindPublic(kCode + 0x12).Name, u"Start");
    EXPECT_EQ(map->FindPublic(kCode + 0x00).Name, u"initialization");
    EXPECT_EQ(map->FindPublic(kCode + 0x41).Name, u"TForm1.Click");
    EXPECT_EQ(map->FindSegment(true, kCode + 0x12).Unit_, u"Alpha");
    EXPECT_EQ(map->FindSegment(true, kCode + 0x44).Unit_, u"Beta");
    EXPECT_EQ(map->FindLine(kCode + 0x12), 12);
    EXPECT_EQ(map->FindLine(kCode + 0x46), 31);
    // Run starts at 0x60 and has no successor, so it reaches to the last byte of the code, beyond
    // the end of its unit; one byte further there is no public at all.
    EXPECT_EQ(map->FindPublic(kCode + kCodeSize - 1).Name, u"Run");
    EXPECT_FALSE(map->FindPublic(kCode + kCodeSize).IsValid);
    EXPECT_EQ(map->EntryPoint(), c.hasEntryPoint ? kCode + 0x10 : 0u);
    String name;
    DebugProcName(target, kCode + 0x10, name);
    EXPECT_EQ(name, u"Alpha.Start");
  }
}

TEST_F(KovMapFile, OrderOfSources) {
  TDebugFixture jdbg = Fixture();
  jdbg.publics[3].name = "FromJdbg";
  dir.Write("app.map", WriteTextMap(Fixture()));
  dir.Write("app.jdbg", WriteJdbg(jdbg));
  Load();
  // Only the JDBG copy was renamed at 0x60, so the name shows which source was used.
  EXPECT_EQ(Map()->FindPublic(kCode + 0x60).Name, u"Run");
}

TEST_F(KovMapFile, AnEmptyMapDoesNotHideAPackedFile) {
  dir.Write("app.map", AnsiString("not a map at all\r\n"));
  dir.Write("app.kov", PackedFromMap(Fixture(), false));
  Load();
  ASSERT_TRUE(Map()->IsValid());
  EXPECT_EQ(Map()->FindPublic(kCode + 0x60).Name, u"Run");
}

TEST_F(KovMapFile, TdsOlderThanTheMapIsIgnored) {
  TDebugFixture tds = Fixture();
  tds.publics[3].name = "FromTds";
  dir.Write("app.tds", WriteTd32(tds));
  // Both files are written within moments, so one is set back an hour to give them a clear order.
  // The second half turns the order round, and there the TDS file wins.
  dir.Touch("app.tds", -3600);
  dir.Write("app.map", WriteTextMap(Fixture()));
  Load();
  EXPECT_EQ(Map()->FindPublic(kCode + 0x60).Name, u"Run");

  TScratchFolder newer;
  newer.Write("app.map", WriteTextMap(Fixture()));
  newer.Touch("app.map", -3600);
  newer.Write("app.tds", WriteTd32(tds));
  TTargetProcess target;
  const TBytes file = TPeBuilder(kImage, "app.exe").Code(TBytes(kCodeSize, 0xC3)).Build();
  newer.Write("app.exe", file);
  target.LoadImage(newer.Path("app.exe"), file);
  EXPECT_EQ(GetMapFileOf(target, kCode)->FindPublic(kCode + 0x60).Name, u"FromTds");
}

TEST_F(KovMapFile, OlderTd32VersionOnlyAsTheLastResort) {
  dir.Write("app.tds", WriteTd32(Fixture(), false));
  Load();
  ASSERT_TRUE(Map()->IsValid());
  EXPECT_EQ(Map()->FindPublic(kCode + 0x12).Name, u"Start");
}

// The module's debug directory names TD32 data inside its code section.
TEST_F(KovMapFile, Td32InsideTheModule) {
  constexpr uint32_t kDirectory = 0x100, kData = 0x200;
  const AnsiString td32 = WriteTd32(Fixture());
  TBytes code(kData, 0xC3);
  code.insert(code.end(), td32.begin(), td32.end());
  const auto put = [&code](uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) code[at + uint32_t(i)] = uint8_t(value >> (8 * i));
  };
  // The two values go to offsets 16 and 20 of a debug directory entry, the size of the data and
  // its RVA. The rest of the entry keeps the 0xC3 filler.
  put(kDirectory + 16, uint32_t(td32.size()));
  put(kDirectory + 20, TPeBuilder::kCodeRva + kData);
  TBytes file = TPeBuilder(kImage, "app.exe").Code(code).Build();
  // The file offset of the debug entry in the data directories: PE header at 0x40, 24 bytes of
  // signature and file header, 96 bytes of optional header before the directories, then six
  // entries of 8 bytes, which gives 0xE8. The headers exist only after Build, so they are patched
  // in the finished file.
  constexpr uint32_t kDebugEntry = 0x40 + 24 + 96 + 6 * 8;
  for (int i = 0; i < 4; ++i) file[kDebugEntry + uint32_t(i)] = uint8_t((TPeBuilder::kCodeRva + kDirectory) >> (8 * i));
  file[kDebugEntry + 4] = 28;
  dir.Write("app.exe", file);
  ASSERT_EQ(process.LoadImage(dir.Path("app.exe"), file), kImage);
  ASSERT_TRUE(Map()->IsValid());
  EXPECT_EQ(Map()->FindPublic(kCode + 0x12).Name, u"Start");
  EXPECT_EQ(Map()->FindLine(kCode + 0x46), 31);
}

TEST_F(KovMapFile, UnitSearchFallsBackToCppUnits) {
  TDebugFixture f = Fixture();
  f.units[1].name = "Gamma.cpp";
  dir.Write("app.tds", WriteTd32(f));
  Load();
  // The name is matched without regard to case. With false as the last argument a unit from a .cpp
  // file is found too; with true the same search gives 0.
  EXPECT_EQ(Map()->FindPublic(true, u"Gamma", u"run", false), kCode + 0x60);
  EXPECT_EQ(Map()->FindPublic(true, u"Gamma", u"run", true), 0u);
  EXPECT_EQ(Map()->FindAddress(u"alpha", u"START"), kCode + 0x10);
}

TEST_F(KovMapFile, ChangedModuleFileIsReloadedWhileTheOldObjectLives) {
  dir.Write("app.map", WriteTextMap(Fixture()));
  Load();
  const TMapFileRef before = Map();
  EXPECT_EQ(Map().get(), before.get());
  TDebugFixture changed = Fixture();
  changed.publics[3].name = "Changed";
  dir.Write("app.map", WriteTextMap(changed));
  // The module's time is moved two minutes ahead, so the change shows even when the files are
  // rewritten within moments.
  dir.Touch("app.exe", 120);
  const TMapFileRef after = Map();
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(after->FindPublic(kCode + 0x60).Name, u"Changed");
  // The reference held in before keeps the old object and its names alive after the reload.
  EXPECT_EQ(before->FindPublic(kCode + 0x60).Name, u"Run");
}

TEST_F(KovMapFile, ModuleWithoutDebugInformation) {
  Load();
  EXPECT_FALSE(Map()->IsValid());
  String module, unit, name;
  int32_t line = 5;
  uint32_t publicAddress = 1;
  EXPECT_FALSE(DebugInfoOf(process, kCode, module, unit, line, publicAddress, name));
  // An address outside every module still yields an object that can be asked, only an invalid one,
  // so callers test IsValid and not for null.
  EXPECT_FALSE(GetMapFileOf(process, 0x7000)->IsValid());
}

TEST_F(KovMapFile, DebugLineNumberKeepsItsRange) {
  dir.Write("app.map", WriteTextMap(Fixture()));
  Load();
  int32_t line = 0;
  uint32_t begin = 0, end = 0;
  DebugLineNumber(process, kCode + 0x12, line, begin, end);
  EXPECT_EQ(line, 12);
  EXPECT_EQ(begin, kCode + 0x12);
  EXPECT_EQ(end, kCode + 0x40);
  String module, unit, name;
  uint32_t publicAddress = 0;
  ASSERT_TRUE(DebugInfoOf(process, kCode + 0x45, module, unit, line, publicAddress, name));
  EXPECT_EQ(module, dir.Path("app.exe"));
  EXPECT_EQ(unit, u"Beta");
  EXPECT_EQ(line, 31);
  EXPECT_EQ(publicAddress, kCode + 0x40);
  EXPECT_EQ(name, u"TForm1.Click");
}

TEST_F(KovMapFile, BrokenChecksumRejectsJdbg) {
  AnsiString jdbg = WriteJdbg(Fixture());
  jdbg[jdbg.size() - 1] ^= 1;
  dir.Write("app.jdbg", jdbg);
  Load();
  EXPECT_FALSE(Map()->IsValid());
}

// The packed format.

AnsiString Stream(const AnsiString& data) {
  // The payload length is stored low byte first at offsets 14 to 17. Without the casts to uint8_t
  // a byte above 0x7F could be sign-extended and spoil the higher bytes.
  const uint32_t length =
      uint8_t(data[14]) | uint8_t(data[15]) << 8 | uint8_t(data[16]) << 16 | uint32_t(uint8_t(data[17])) << 24;
  // The header takes 34 bytes in version 3 and 22 in version 2. The password depends on the
  // payload length, so the length has to be read before deciphering, and unpacking comes last.
  AnsiString payload = data.substr(data[18] == 3 ? 34 : 22, length);
  DecipherLegacyStr(payload, BuildPackedInfoPassword(length));
  return UnpackStr(payload);
}

TEST(KovPackedInfo, PasswordAndFingerprint) {
  EXPECT_EQ(BuildPackedInfoPassword(0x1234).size(), 56u);
  EXPECT_EQ(BuildPackedInfoPassword(99999999).size(), 56u);
  EXPECT_NE(BuildPackedInfoPassword(1), BuildPackedInfoPassword(2));
  const AnsiString data = PackedFromMap(Fixture(), false);
  const AnsiString fingerprint = PackedInfoFingerprint(data);
  // Three numbers of nine characters, each with its dollar sign, and two separators of two
  // characters make 31. The first number is the size of the whole data.
  ASSERT_EQ(fingerprint.size(), 31u);
  EXPECT_EQ(fingerprint.substr(0, 12), FmtHexIntA(uint32_t(data.size()), 8) + ", $");
}

TEST(KovPackedInfo, PayloadOffsetsAndPadding) {
  for (const bool v3 : {false, true}) {
    const AnsiString data = PackedFromMap(Fixture(), false, v3);
    SCOPED_TRACE(v3);
    const uint32_t length = uint8_t(data[14]) | uint8_t(data[15]) << 8;
    EXPECT_EQ(data[18], v3 ? 3 : 2);
    EXPECT_EQ(data.size() % 4, 0u);
    // The total is rounded up to a multiple of 4: a payload of 101 bytes gives 123 in version 2
    // and is padded to 124.
    EXPECT_EQ(data.size(), ((v3 ? 34u : 22u) + length + 3) / 4 * 4);
    EXPECT_FALSE(Stream(data).empty());
  }
}

TEST(KovPackedInfo, SmallDifferencesTakeOneByte) {
  TDebugFixture f = Fixture();
  // The steps between these lines are -128, +127, +128 and -327. One byte holds -127 to 127; 0x80
  // announces a four byte value, so -128, whose own byte would be 0x80, has to take the long form
  // as well. The expected text is built with an explicit length because it contains zero bytes.
  f.lines = {{300, 0x00}, {172, 0x04}, {299, 0x08}, {427, 0x0C}, {100, 0x10}};
  const AnsiString stream = Stream(PackedFromMap(f, false));
  // line -128 then address +4; line +127, +4; line +128, +4; line -327, +4
  const AnsiString expected(
      "\x80\x80\xFF\xFF\xFF\x04\x7F\x04\x80\x80\x00\x00\x00\x04"
      "\x80\xB9\xFE\xFF\xFF\x04",
      20);
  EXPECT_NE(stream.find(expected), AnsiString::npos);
}

TEST(KovPackedInfo, ExportImportRoundTrip) {
  for (const bool v3 : {false, true}) {
    // No module is attached, so the addresses come back as plain offsets such as 0x40 and not as
    // kCode + 0x40.
    TMapFile map(nullptr, true, PackedFromMap(Fixture(), false, v3), u"app.exe", 0, true, false);
    SCOPED_TRACE(v3);
    ASSERT_TRUE(map.IsValid());
    ASSERT_EQ(map.SegmentCount(), 2);
    EXPECT_EQ(map.FindSegment(0).Unit_, u"Alpha");
    EXPECT_EQ(map.FindSegment(1).StartAddress, 0x40u);
    ASSERT_EQ(map.PublicCount(), 4);
    EXPECT_EQ(map.FindPublic(2).Name, u"TForm1.Click");
    EXPECT_EQ(map.FindPublic(3).Address, 0x60u);
    ASSERT_EQ(map.LineCount(), 6);
    EXPECT_EQ(map.LineAt(5).Line, 40);
    EXPECT_EQ(map.LineAt(5).Address, 0x60u);
    EXPECT_EQ(map.EntryPoint(), 0x10u);
  }
}

TEST(KovPackedInfo, HiddenItemsLoseTheirNames) {
  TDebugFixture f = Fixture();
  f.units.push_back({"Quiet.pas", 0x80, 0x40});
  f.publics.push_back({"NoLines", 0x80});
  TScratchFolder tool;
  tool.Write("app.map", WriteTextMap(f));
  TMapFile map(nullptr, true, AnsiString(), tool.Path("app.exe"), 0, true, false);
  // The third argument of Export hides what has no line numbers. The public in Quiet.pas loses its
  // name but keeps its address and its place in the count.
  TMapFile read(nullptr, true, map.Export(true, false, true), u"app.exe", 0, true, false);
  ASSERT_EQ(read.PublicCount(), 5);
  EXPECT_EQ(read.FindPublic(3).Name, u"Run");
  EXPECT_EQ(read.FindPublic(4).Name, u"");
  EXPECT_EQ(read.FindPublic(4).Address, 0x80u);
}

TEST(KovPackedInfo, DamagedDataIsRefused) {
  const AnsiString good = PackedFromMap(Fixture(), false);
  // The changes hit the marker at 0, the version at 18, a byte past the longest header, and the
  // top byte of the length, which then claims far more than there is; the last one cuts the data
  // inside the header.
  const std::vector<std::pair<const char*, std::function<void(AnsiString&)>>> damages = {
      {"marker", [](AnsiString& d) { d[0] ^= 1; }},      {"version", [](AnsiString& d) { d[18] = 4; }},
      {"payload", [](AnsiString& d) { d[40] ^= 0x55; }}, {"length", [](AnsiString& d) { d[17] = 0x7F; }},
      {"cut", [](AnsiString& d) { d.resize(20); }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    AnsiString data = good;
    damage(data);
    TMapFile map(nullptr, false, AnsiString(), u"app.exe", 0, true, false);
    EXPECT_FALSE(ImportPackedInfo(data, map));
    // Refused data must not leave a partly filled object behind.
    EXPECT_EQ(map.PublicCount(), 0);
  }
}

TEST_F(KovMapFile, MinimalInformationWithoutKovFile) {
  const AnsiString minimal = PackedFromMap(Fixture(), true);
  Load(TPeBuilder(kImage, "app.exe").Resource(u"KOV", u"EXCEPT", minimal));
  const TMapFileRef map = Map();
  ASSERT_TRUE(map->IsValid());
  // The reduced block carries no names, so segments and publics are called by their index; 0x12
  // lies in the second public, hence public%1.
  EXPECT_EQ(map->FindSegment(true, kCode).Unit_, u"segment%0");
  EXPECT_EQ(map->FindPublic(kCode).Name, u"public%0");
  EXPECT_EQ(map->FindPublic(kCode + 0x12).Name, u"public%1");
  EXPECT_EQ(map->FindLine(kCode + 0x12), -1);  // the unit has lines, not loaded here
  String name;
  DebugProcName(process, kCode + 0x10, name);
  EXPECT_EQ(name, u"segment%0.public%1 (app.exe)");
}

TEST_F(KovMapFile, MinimalInformationFindsTheMatchingKovFile) {
  const AnsiString full = PackedFromMap(Fixture(), false);
  const AnsiString minimal = PackedFromMap(Fixture(), true);
  dir.Write("app.kov", full);
  // The settings name the wanted file by its fingerprint. app.kov matches it, so its full names
  // replace the numbered ones, and MinDebugInfo ends up empty.
  Load(TPeBuilder(kImage, "app.exe")
           .Resource(u"KOV", u"EXCEPT", minimal)
           .Resource(RT_RCDATA, u"TKOVEXCEPT", WriteMinDebugInfoSettings(PackedInfoFingerprint(full))));
  EXPECT_EQ(Map()->FindPublic(kCode + 0x12).Name, u"Start");
  EXPECT_TRUE(Map()->MinDebugInfo().empty());
}

TEST_F(KovMapFile, MinimalInformationIgnoresAForeignKovFile) {
  const AnsiString minimal = PackedFromMap(Fixture(), true);
  dir.Write("app.kov", PackedFromMap(Fixture(), false));
  Load(TPeBuilder(kImage, "app.exe")
           .Resource(u"KOV", u"EXCEPT", minimal)
           .Resource(RT_RCDATA, u"TKOVEXCEPT", WriteMinDebugInfoSettings("$00000000, $00000000, $00000000")));
  // app.kov describes the same module, but its fingerprint differs from the one in the settings,
  // so the embedded block stays in use.
  EXPECT_EQ(Map()->FindPublic(kCode + 0x12).Name, u"public%1");
}

TEST_F(KovMapFile, MinimalBlockNamingItselfDoesNotRecurse) {
  const AnsiString minimal = PackedFromMap(Fixture(), true);
  dir.Write("app.kov", minimal);
  // app.kov matches the fingerprint but is itself only a reduced block. Taking it must not start
  // another search for the same file; the numbered names stay, and MinDebugInfo still holds the
  // fingerprint.
  Load(TPeBuilder(kImage, "app.exe")
           .Resource(u"KOV", u"EXCEPT", minimal)
           .Resource(RT_RCDATA, u"TKOVEXCEPT", WriteMinDebugInfoSettings(PackedInfoFingerprint(minimal))));
  ASSERT_TRUE(Map()->IsValid());
  EXPECT_EQ(Map()->FindPublic(kCode + 0x12).Name, u"public%1");
  EXPECT_EQ(Map()->MinDebugInfo(), PackedInfoFingerprint(minimal));
}

}  // namespace
