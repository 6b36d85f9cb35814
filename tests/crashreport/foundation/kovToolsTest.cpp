/*
 * Exercises the crash reporter's basic helpers: system description, tick arithmetic, memory
 * probing, name demangling, module lookup, version resources and path spelling. Module tests build
 * a PE image in memory, load it into a simulated process and query it by base address; some then
 * overwrite loaded bytes to see whether the lookup answers from memory or from the file. Version
 * tests assemble the nested resource by hand, and path tests replace the file search with a map.
 * The exception procedure and the search hook are shared by the whole process, so the tests that
 * set them also put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "crashreport/foundation/kovTools.h"
#include "platform/rtl/Unicode.h"
#include "tests/crashreport/support/PeBuilder.h"

namespace {

TEST(KovTools, OsDescription) {
  auto facts = [](uint32_t platform, uint32_t major, uint32_t minor, uint32_t build = 0) {
    TOsFacts f;
    f.platformId = platform;
    f.major = major;
    f.minor = minor;
    f.build = build;
    // The first case below leaves all facts at their defaults and expects "Windows 10 x64";
    // clearing this flag keeps the x64 suffix out of the names expected for the facts built here.
    f.nativeX64 = false;
    return f;
  };
  TOsFacts server2008r2 = facts(2, 6, 1);
  server2008r2.productType = 3;
  server2008r2.serverR2 = true;
  TOsFacts xpMediaCenter = facts(2, 5, 1);
  xpMediaCenter.csdVersion = u"Service Pack 3";
  // The expected service pack number 3 matches the digit at the end of the text "Service Pack 3",
  // with the extended record marked as absent.
  xpMediaCenter.extendedRecord = false;
  xpMediaCenter.mediaCenter = true;
  TOsFacts vistaMediaCenter = facts(2, 6, 0);
  // The flag must not show up in the text here: XP gains "Media Center" from it, while Vista stays
  // plain "Windows Vista".
  vistaMediaCenter.mediaCenter = true;
  struct Case {
    TOsFacts facts;
    TOsEnum expected;
    const char16_t* description;
    uint32_t spNo;
  } cases[] = {
      {TOsFacts{}, osWin10, u"Windows 10 x64", 0},
      {facts(2, 6, 4), osWinNtNew, u"Windows NT New", 0},
      {server2008r2, osWin2008r2, u"Windows 2008 R2 R2", 0},
      {facts(2, 5, 2), osWinXP, u"Windows XP", 0},
      {xpMediaCenter, osWinXP, u"Windows XP Media Center Service Pack 3", 3},
      {vistaMediaCenter, osWinVista, u"Windows Vista", 0},
      {facts(1, 4, 10, 0x040A08AE), osWin98se, u"Windows 98 SE", 0},
      {facts(1, 4, 0, 1111), osWin95osr2, u"Windows 95 OSR-2", 0},
      {facts(1, 4, 90, 3000), osWinME, u"Windows ME", 0},
  };
  for (const Case& c : cases) {
    const TOS os = DescribeOs(c.facts);
    EXPECT_EQ(os.Enum, c.expected) << int(c.expected);
    EXPECT_EQ(os.description, c.description);
    EXPECT_EQ(os.spNo, c.spNo);
    // The flag win9x decides which of the two family enums carries the result, and that one has to
    // agree with the general Enum.
    EXPECT_EQ(os.win9x ? os.win9xEnum : os.winNtEnum, c.expected);
  }
  // Only the low word of a 9x build number counts: 0x040A08AE gives 0x08AE, which is 2222. The
  // high word repeats the version, 4 and 10.
  EXPECT_EQ(DescribeOs(cases[6].facts).build, 2222u);
  TOS live;
  QueryOsInfo(live);
  EXPECT_TRUE(live.winNt);
  EXPECT_EQ(FreeSystemResources9x(0), 0u);
}

TEST(KovTools, TicksAcrossTheWrap) {
  // Unsigned subtraction survives the wrap: 0x10 ticks up to zero and 0x10 after it make 0x20,
  // though the later reading is the smaller number.
  EXPECT_EQ(TicksElapsed(0xFFFFFFF0, 0x10), 0x20u);
  EXPECT_EQ(TicksElapsed(100, 250), 150u);
}

TEST(KovTools, FallbackExceptionObjectOnlyWhereNoneIsInstalled) {
  const TExceptObjProc before = ExceptObjProc();  // the catching tests install their own
  // The slot has to be empty first, because installing the fallback leaves an existing procedure
  // alone, as the second half of the test shows.
  SetExceptObjProc(nullptr);
  InstallFallbackExceptClass();
  ASSERT_EQ(ExceptObjProc(), &FallbackExceptObject);
  EXPECT_EQ(ExceptObjProc()(0xC0000005)->Message,
            u"Unknown exception. If you want to know more, you have to add SysUtils to your "
            u"project.");
  TExceptObjProc own = [](uint32_t) { return KovException::Create(u"own"); };
  SetExceptObjProc(own);
  InstallFallbackExceptClass();
  EXPECT_EQ(ExceptObjProc(), own);
  // Puts back what was found at the start, so that tests running later still get their own
  // exception objects.
  SetExceptObjProc(before);
}

TEST(KovTools, MemoryReadability) {
  TAddressSpace space;
  ASSERT_TRUE(space.Commit(0x10000, 0x1000, PAGE_READWRITE, 0x10000));
  // Adjoins the first region and shares its allocation base but has another protection, so it
  // counts as a region of its own.
  ASSERT_TRUE(space.Commit(0x11000, 0x1000, PAGE_READONLY, 0x10000));
  ASSERT_TRUE(space.Commit(0x20000, 0x1000, PAGE_READWRITE | PAGE_GUARD, 0x20000));
  ASSERT_TRUE(space.Commit(0x30000, 0x1000, PAGE_EXECUTE, 0x30000));
  ASSERT_TRUE(space.Reserve(0x40000, 0x1000, 0x40000));
  ASSERT_FALSE(space.Commit(0x10800, 0x1000, PAGE_READWRITE, 0x10000));  // overlaps
  // A range is readable only if it lies within one committed region whose protection allows
  // reading. 0x10FFC with 8 bytes ends at 0x11004 and is refused although both regions can be
  // read; guard, execute-only, reserved and free memory are refused as well.
  struct Case {
    uint32_t address, size;
    bool unreadable;
  } cases[] = {
      {0x10000, 0x1000, false}, {0x10FFC, 8, true},  // runs into the next region
      {0x20000, 4, true},       {0x30000, 4, true}, {0x40000, 4, true}, {0x50000, 4, true}, {0x90000000, 4, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsMemUnreadable(space, c.address, c.size), c.unreadable) << std::hex << c.address;
  uint32_t value = 0;
  // The last byte read is 0x10FFF, so this stays just inside the first region.
  EXPECT_TRUE(space.Read(0x10FFC, &value, 4));
  EXPECT_TRUE(space.Read(0x10FFE, &value, 4));   // the processor reads across regions
  EXPECT_FALSE(space.Read(0x11FFE, &value, 4));  // but not into free memory
  EXPECT_FALSE(space.Read(0x20000, &value, 4));
  TMemoryBasicInfo info;
  // An address in a gap reports the whole gap: from 0x12000, where the read-only region ends, up
  // to the guard page at 0x20000, which is 0xE000 bytes.
  ASSERT_TRUE(space.Query(0x12345, info));
  EXPECT_EQ(info.State, MEM_FREE);
  EXPECT_EQ(info.BaseAddress, 0x12000u);
  EXPECT_EQ(info.RegionSize, 0x20000u - 0x12000u);
}

TEST(KovTools, MethodStubBytes) {
  // Both values are stored low byte first, the first at offset 2 and the second at offset 13. The
  // third argument is the address the stub will run at, and the stub refers to its own second
  // value through it: 0x00400000 + 13 = 0x0040000D. A stub is therefore valid only at the address
  // it was made for.
  const auto stub = MethodStubBytes(0x11223344, 0x55667788, 0x00400000);
  const std::array<uint8_t, 17> expected{0x58, 0x68, 0x44, 0x33, 0x22, 0x11, 0x50, 0xFF, 0x25,
                                         0x0D, 0x00, 0x40, 0x00, 0x88, 0x77, 0x66, 0x55};
  EXPECT_EQ(stub, expected);
}

TEST(KovTools, Demangling) {
  // Everything from the dollar sign of the parameter part is dropped, $bctr and $bdtr become
  // Create and Destroy, and a double colon within the unit becomes a dot. With a single part, as
  // in @Foo, there is no unit and the text stays empty.
  struct Case {
    const char *mangled, *name, *unit;
  } cases[] = {
      {"@Unit@TForm1@Button1Click$qqrv", "TForm1.Button1Click", "Unit"},
      {"@Unit@TThing@$bctr$qqrv", "TThing.Create", "Unit"},
      {"@Unit@TThing@$bdtr$qqrv", "TThing.Destroy", "Unit"},
      {"@Kovexcept@initialization$qqrv", "initialization", "Kovexcept"},
      {"@Foo$qqrv", "Foo", ""},
      {"@Sys::Unit@Proc$qv", "Proc", "Sys.Unit"},
  };
  for (const Case& c : cases) {
    AnsiString name = c.mangled, unit;
    EXPECT_TRUE(DemangleNameA(name, unit)) << c.mangled;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(unit, c.unit);
  }
  // A name that is not mangled gives false and must come back unchanged, so callers can go on
  // using it.
  String plain = u"ExitProcess", unit;
  EXPECT_FALSE(DemangleNameW(plain, unit));
  EXPECT_EQ(plain, u"ExitProcess");
}

// Gives each test a fresh simulated process. The two bases lie far enough apart for both images to
// be loaded at once.
class KovModules : public ::testing::Test {
 protected:
  static constexpr uint32_t kBaseA = 0x00400000;
  static constexpr uint32_t kBaseB = 0x10000000;

  // Returns the base the image was loaded at, or 0 if it was refused, so tests compare it with
  // kBaseA before going on. The path holds U+010C, which code page 1252 lacks; a detour through
  // narrow text would therefore damage it visibly.
  uint32_t LoadA(TPeBuilder builder) {
    fileA = builder.Build();
    return process.LoadImage(u"C:\\app\\\u010Cesk\u00FD.dll", fileA);
  }

  TTargetProcess process;
  TBytes fileA;
};

TEST_F(KovModules, ExportsByNameAndOrdinal) {
  TPeBuilder a(kBaseA);
  // The ordinals run from 1 to 3 for the code offsets 0, 8 and 16, and the third entry has no
  // name.
  a.OrdinalBase(1).Code(TBytes(32, 0x90)).Export("Alpha", 0).Export("@Unit@Beta$qqrv", 8).UnnamedExport(16);
  ASSERT_EQ(LoadA(a), kBaseA);
  const uint32_t code = kBaseA + TPeBuilder::kCodeRva;
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Alpha", false), code);
  // Export names are matched with their case, unlike module and resource names.
  EXPECT_EQ(FindExportAddress(process, kBaseA, "alpha", false), 0u);
  EXPECT_EQ(FindExportAddress(process, 0, "Alpha", false), 0u);
  EXPECT_EQ(ExportByOrdinal(process, kBaseA, 3), code + 16);
  // With base 1 and three entries, 4 lies just past the table and 0 just below it; both must give
  // 0 and not some neighbouring entry.
  EXPECT_EQ(ExportByOrdinal(process, kBaseA, 4), 0u);
  EXPECT_EQ(ExportByOrdinal(process, kBaseA, 0), 0u);
  // An entry without a name is reported by its ordinal. The last argument asks for the demangled
  // form, and an address has to match an entry exactly: code + 1 gives an empty name.
  EXPECT_EQ(ExportNameOfW(process, kBaseA, code + 16, false), u"#3");
  EXPECT_EQ(ExportNameOfA(process, kBaseA, code + 8, true), "Unit.Beta");
  EXPECT_EQ(ExportNameOfA(process, kBaseA, code + 8, false), "@Unit@Beta$qqrv");
  EXPECT_EQ(ExportNameOfA(process, kBaseA, code + 1, false), "");
  EXPECT_NE(LocateExportDirectory(process, kBaseA), 0u);
  // Headers are found only at the base of an image, not at an address further inside it.
  EXPECT_EQ(LocateNtHeaders(process, kBaseA + 0x1000), 0u);
}

TEST_F(KovModules, ForwardersAndCycles) {
  TPeBuilder a(kBaseA, "a.dll");
  // ToB leads to a real entry in b, Missing names a module that is never loaded, and Loop goes to
  // b.Back, which leads back to a.Loop. Following that circle has to end with 0 instead of running
  // forever.
  a.Export("Own", 0).Forward("ToB", "b.Target").Forward("Missing", "c.Target").Forward("Loop", "b.Back");
  TPeBuilder b(kBaseB, "b.dll");
  b.Code(TBytes(16, 0x90)).Export("Target", 4).Forward("Back", "a.Loop");
  ASSERT_EQ(LoadA(a), kBaseA);
  ASSERT_EQ(process.LoadImage(u"C:\\sys\\b.dll", b.Build()), kBaseB);
  EXPECT_EQ(FindExportAddress(process, kBaseA, "ToB", false), kBaseB + TPeBuilder::kCodeRva + 4);
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Missing", false), 0u);
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Loop", false), 0u);
  // A module is found by its bare name without extension or by its full path, in either case
  // regardless of upper and lower case.
  EXPECT_EQ(process.GetModuleHandle(u"B"), kBaseB);
  EXPECT_EQ(process.GetModuleHandle(u"C:\\SYS\\B.DLL"), kBaseB);
}

TEST_F(KovModules, RedirectedEntriesAreAnsweredFromTheFile) {
  TPeBuilder a(kBaseA);
  a.Code(TBytes(16, 0x90)).Export("Hooked", 4);
  ASSERT_EQ(LoadA(a), kBaseA);
  // Hooked is the only export, so its address is the first entry of the function table;
  // overwriting it imitates a hook in the export table.
  const uint32_t slot = kBaseA + a.FunctionTableRva();
  const uint32_t original = kBaseA + TPeBuilder::kCodeRva + 4;
  // The entry is added to the base, so 0x20000000 - 0x00400000 = 0x1FC00000 leads to exactly
  // 0x20000000.
  const uint32_t outside = 0x20000000 - kBaseA;  // a relative address beyond the image
  ASSERT_TRUE(process.Write(slot, &outside, 4));
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Hooked", false), original);

  // A changed entry that still points into the image is taken as it is, unless the last argument
  // is true; then the address from the file is returned.
  const uint32_t inside = TPeBuilder::kCodeRva + 8;
  ASSERT_TRUE(process.Write(slot, &inside, 4));
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Hooked", false), kBaseA + inside);
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Hooked", true), original);

  // A file that does not match the loaded image is not believed.
  const uint32_t sizeField = kBaseA + 0x40 + 24 + 56;
  // The field is SizeOfImage: 24 bytes of signature and file header, then 56 bytes into the
  // optional header. One more page makes memory and file disagree, so the redirected address
  // 0x20000000 is returned as found.
  const uint32_t otherSize = *process.ReadU32(sizeField) + 0x1000;
  ASSERT_TRUE(process.Write(slot, &outside, 4));
  ASSERT_TRUE(process.Write(sizeField, &otherSize, 4));
  EXPECT_EQ(FindExportAddress(process, kBaseA, "Hooked", false), 0x20000000u);
}

TEST_F(KovModules, Resources) {
  TPeBuilder a(kBaseA);
  a.Resource(RT_RCDATA, u"SETTINGS", "named data")
      .Resource(RT_RCDATA, 7, "seven")
      .Resource(u"CUSTOM", 1, "custom type");
  ASSERT_EQ(LoadA(a), kBaseA);
  // Names of resources and of custom types are found regardless of case. A missing id and a
  // missing type both give an empty string.
  EXPECT_EQ(ReadResourceBytes(process, kBaseA, RT_RCDATA, u"settings"), "named data");
  EXPECT_EQ(ReadResourceBytes(process, kBaseA, RT_RCDATA, 7), "seven");
  EXPECT_EQ(ReadResourceBytes(process, kBaseA, u"Custom", 1), "custom type");
  EXPECT_EQ(ReadResourceBytes(process, kBaseA, RT_RCDATA, 8), "");
  EXPECT_EQ(ReadResourceBytes(process, kBaseA, RT_VERSION, 1), "");
}

TEST_F(KovModules, ModuleOfAddressKeepsTheWideName) {
  ASSERT_EQ(LoadA(TPeBuilder(kBaseA)), kBaseA);
  ASSERT_TRUE(process.Commit(0x00200000, 0x2000, PAGE_READWRITE, 0x00200000));  // a stack
  uint32_t module = 0;
  String name;
  EXPECT_TRUE(ModuleOfAddress(process, kBaseA + TPeBuilder::kCodeRva, module, name));
  EXPECT_EQ(module, kBaseA);
  EXPECT_EQ(name, u"C:\\app\\\u010Cesk\u00FD.dll");
  // Memory that is committed but belongs to no image has no module, and neither has memory that
  // was never committed.
  EXPECT_FALSE(ModuleOfAddress(process, 0x00200010, module, name));
  EXPECT_FALSE(ModuleOfAddress(process, 0x00300000, module, name));
}

TEST_F(KovModules, ImagesThatCannotBeMapped) {
  EXPECT_EQ(process.LoadImage(u"junk.dll", TBytes(100, 0x4D)), 0u);
  TBytes truncated = TPeBuilder(kBaseA).Build();
  truncated.resize(0x100);
  EXPECT_EQ(process.LoadImage(u"cut.dll", truncated), 0u);
  ASSERT_EQ(LoadA(TPeBuilder(kBaseA)), kBaseA);
  // The base is already taken and the image is not moved elsewhere: loading fails with 0.
  EXPECT_EQ(process.LoadImage(u"same-place.dll", TPeBuilder(kBaseA).Build()), 0u);
}

}  // namespace

namespace {

// A node of a version resource: key, value, children, each aligned to 4 bytes.
TBytes VersionBlock(const std::u16string& key, const TBytes& value, uint16_t type, uint16_t valueLength,
                    const std::vector<TBytes>& children = {}) {
  // Room for three 16-bit fields: total length, value length and type. They are filled in last,
  // because the total is known only when all children are in place.
  TBytes out(6, 0);
  for (char16_t c : key + u'\0') {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  // Rounds up to the next multiple of 4: the key "FileVersion" takes 6 + 24 = 30 bytes, so the
  // value starts at 32. A child is padded relative to its own start, which stays correct because
  // it is also placed at a multiple of 4.
  out.resize((out.size() + 3) & ~size_t(3), 0);
  out.insert(out.end(), value.begin(), value.end());
  for (const TBytes& child : children) {
    out.resize((out.size() + 3) & ~size_t(3), 0);
    out.insert(out.end(), child.begin(), child.end());
  }
  out[0] = uint8_t(out.size());
  out[1] = uint8_t(out.size() >> 8);
  // Only the low byte is written for this field and the next, so the value length has to stay
  // below 256.
  out[2] = uint8_t(valueLength);
  out[4] = uint8_t(type);
  return out;
}

// Includes the terminating zero, which is why the caller passes the length of the text plus one,
// counted in characters and not in bytes.
TBytes Text(const std::u16string& text) {
  TBytes out;
  for (char16_t c : text + u'\0') {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  return out;
}

AnsiString VersionResource(uint32_t fixedMs, uint32_t fixedLs, const std::u16string& fileVersion) {
  // The first four of the record's thirteen 32-bit words are set, low byte first; the rest stay
  // zero.
  TBytes fixed(52, 0);
  const uint32_t words[] = {0xFEEF04BD, 0x00010000, fixedMs, fixedLs};
  for (size_t i = 0; i < 4; ++i)
    for (size_t b = 0; b < 4; ++b) fixed[i * 4 + b] = uint8_t(words[i] >> (8 * b));
  const TBytes strings = VersionBlock(
      u"StringFileInfo", {}, 1, 0,
      {VersionBlock(u"040704B0", {}, 1, 0,
                    {VersionBlock(u"FileVersion", Text(fileVersion), 1, uint16_t(fileVersion.size() + 1))})});
  // Read low byte first, the value is 0407 and 04B0, the same digits as the key of the string
  // table above.
  const TBytes vars =
      VersionBlock(u"VarFileInfo", {}, 1, 0, {VersionBlock(u"Translation", {0x07, 0x04, 0xB0, 0x04}, 0, 4)});
  const TBytes root = VersionBlock(u"VS_VERSION_INFO", fixed, 0, 52, {strings, vars});
  return AnsiString(root.begin(), root.end());
}

TEST(KovTools, VersionText) {
  // The high word comes first in each half: 0x00020001 gives 2.1 and 0x00040003 gives 4.3. The
  // numbers win over the text 9.9, which is used, with its blanks trimmed, only when they are all
  // zero.
  EXPECT_EQ(VersionTextOfResource(VersionResource(0x00020001, 0x00040003, u"9.9")), u"2.1.4.3");
  EXPECT_EQ(VersionTextOfResource(VersionResource(0, 0, u" 5.6.7 ")), u"5.6.7");
  AnsiString damaged = VersionResource(0, 0, u"5.6.7");
  // The cut falls into the Translation node at the end, which is 36 bytes long, so the version
  // text itself is still whole. The recorded lengths now exceed the data, though, and the answer
  // has to be empty.
  damaged.resize(damaged.size() - 30);
  EXPECT_EQ(VersionTextOfResource(damaged), u"");
  EXPECT_EQ(VersionTextOfResource(""), u"");

  const auto path = std::filesystem::temp_directory_path() / "kov-version.dll";
  const TBytes file = TPeBuilder(0x10000000).Resource(RT_VERSION, 1, VersionResource(0x00010002, 0, u"")).Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  EXPECT_EQ(ReadFileVersionText(Utf8ToString(path.string())), u"1.2.0.0");
  EXPECT_EQ(ReadFileVersionTextA(u"/no/such/file.dll"), "");
  std::filesystem::remove(path);
}

}  // namespace

namespace {

TEST(KovTools, ShortAndLongPaths) {
  // Each key is a full path as it may be asked for, each value the long and the short name of its
  // last part. An empty short name means that there is none, and the long one is kept.
  const std::map<String, TFoundName> files = {
      {u"C:\\Program Files", {u"Program Files", u"PROGRA~1"}},
      {u"C:\\Program Files\\Long Name.txt", {u"Long Name.txt", u"LONGNA~1.TXT"}},
      {u"C:\\PROGRA~1", {u"Program Files", u"PROGRA~1"}},
      {u"C:\\short", {u"short", u""}},
      {u"\\\\srv\\share\\Data Folder", {u"Data Folder", u"DATAFO~1"}},
  };
  std::vector<String> asked;
  // The hook refers to local variables, so it must be removed before this test returns.
  SetFindFileNameHook([&](const String& path) -> std::optional<TFoundName> {
    asked.push_back(path);
    const auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<TFoundName>(it->second);
  });
  // The map holds no mixed spelling such as C:\PROGRA~1\Long Name.txt, so parts have to be looked
  // up under the path as given, not as rewritten so far. A part that is not found stays as it is,
  // a trailing backslash is dropped, and a relative path comes back untouched.
  struct Case {
    const char16_t *path, *shortForm, *longForm;
  } cases[] = {
      {u"C:\\Program Files\\Long Name.txt", u"C:\\PROGRA~1\\LONGNA~1.TXT", u"C:\\Program Files\\Long Name.txt"},
      {u"C:\\PROGRA~1\\", u"C:\\PROGRA~1", u"C:\\Program Files"},
      {u"C:\\short\\missing", u"C:\\short\\missing", u"C:\\short\\missing"},
      {u"relative\\Program Files", u"relative\\Program Files", u"relative\\Program Files"},
      {u"\\\\srv\\share\\Data Folder", u"\\\\srv\\share\\DATAFO~1", u"\\\\srv\\share\\Data Folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortPathOfW(c.path), c.shortForm);
    EXPECT_EQ(LongPathOfW(c.path), c.longForm);
  }
  // Forgets the lookups of the cases above. A pattern must never reach the search, which could
  // match it to some other file and return that name.
  asked.clear();
  EXPECT_EQ(ShortPathOfW(u"C:\\dir\\*.txt"), u"C:\\dir\\*.txt");
  EXPECT_EQ(std::count(asked.begin(), asked.end(), u"C:\\dir\\*.txt"), 0);
  EXPECT_EQ(ShortPathOfA("C:\\Program Files"), "C:\\PROGRA~1");
  SetFindFileNameHook(nullptr);
  // Nothing is converted here, with the hook gone, but the trailing backslash is still dropped.
  EXPECT_EQ(ShortPathOfW(u"C:\\Program Files\\"), u"C:\\Program Files");
}

}  // namespace
