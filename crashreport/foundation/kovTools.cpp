// The operating-system description, tick arithmetic, readability and stubs.
#include "crashreport/foundation/kovTools.h"

#include "crashreport/foundation/kovStrings.h"

namespace {

// Describes the operating system from a set of reported facts and supplies small system helpers.
// DescribeOs chooses the release through Release9x or ReleaseNt and, for NT, composes the
// description last, because that step reads the fields filled before it. QueryOsInfo does this
// once for LiveOsFacts and copies the result out. The other routines stand apart from this: a
// fallback exception object, a tick difference, a readability test and the bytes of a method stub.
TOsEnum Release9x(uint32_t major, uint32_t minor, uint32_t build) {
  if (major < 4) return osNone;
  if (major > 4 || minor > 90) return osWin9xNew;
  if (minor < 10) return build > 1000 ? osWin95osr2 : osWin95;
  if (minor == 10) return build > 2700 ? osWinME : build > 2000 ? osWin98se : osWin98;
  return osWinME;
}

TOsEnum ReleaseNt(uint32_t major, uint32_t minor, bool workstation) {
  auto pick = [workstation](TOsEnum ws, TOsEnum server) { return workstation ? ws : server; };
  switch (major) {
    case 0:
    case 1:
    case 2:
    case 3: return osWinNtOld;
    case 4: return osWinNt4;
    // Version 5.1 is XP whatever the product type; from 5.2 on a workstation counts as XP and
    // other types as 2003.
    case 5: return minor == 0 ? osWin2k : minor == 1 ? osWinXP : pick(osWinXP, osWin2003);
    case 6:
      switch (minor) {
        case 0: return pick(osWinVista, osWin2008);
        case 1: return pick(osWin7, osWin2008r2);
        case 2: return pick(osWin8, osWin2012);
        case 3: return pick(osWin81, osWin2012r2);
        default: return osWinNtNew;
      }
    case 10: return pick(osWin10, osWin2016);
    default: return osWinNtNew;
  }
}

String NtDescription(const TOS& os, const TOsFacts& facts) {
  String text = OsEnumText(os.Enum);
  if (facts.serverR2) text += u" R2";
  if (facts.tabletPc) text += u" Tablet PC";
  if (facts.starter) text += u" Starter";
  // Relies on the order of TOsEnum: from osWinVista on the suffix is left out, so a new release
  // must be inserted in sequence.
  if (facts.mediaCenter && os.Enum < osWinVista) text += u" Media Center";
  if (os.x64) text += u" x64";
  if (!os.spStr.empty()) text += u" " + os.spStr;
  return text;
}

}  // namespace

const char16_t* OsEnumText(TOsEnum value) {
  // Indexed by TOsEnum, so the order and number of entries must follow that enumeration.
  static const char16_t* const kTexts[] = {
      u"None",           u"Windows 95",      u"Windows 95 OSR-2", u"Windows 98",      u"Windows 98 SE", u"Windows ME",
      u"Windows 9x New", u"Windows NT 3",    u"Windows NT 4",     u"Windows 2000",    u"Windows XP",    u"Windows 2003",
      u"Windows Vista",  u"Windows 2008",    u"Windows 7",        u"Windows 2008 R2", u"Windows 8",     u"Windows 2012",
      u"Windows 8.1",    u"Windows 2012 R2", u"Windows 10",       u"Windows 2016",    u"Windows NT New"};
  return value <= osWinNtNew ? kTexts[value] : kTexts[0];
}

TOsFacts LiveOsFacts() { return TOsFacts{}; }

TOS DescribeOs(const TOsFacts& facts) {
  TOS os;
  os.major = facts.major;
  os.minor = facts.minor;
  os.spStr = facts.csdVersion.substr(0, 128);
  os.win9x = facts.platformId == 1;
  os.winNt = facts.platformId == 2;
  // The 9x family keeps version numbers in the high word of its build; without the mask they would
  // push the value past the build limits in Release9x.
  os.build = os.win9x ? facts.build & 0xFFFF : facts.build;
  if (os.win9x) {
    os.Enum = os.win9xEnum = Release9x(os.major, os.minor, os.build);
    os.description = OsEnumText(os.Enum);
    return os;
  }
  if (!os.winNt) {
    os.description = OsEnumText(osNone);
    return os;
  }
  os.Enum = os.winNtEnum = ReleaseNt(os.major, os.minor, facts.productType == 1);
  // Without the extended record the number is read behind the 13 characters of "Service Pack ", so
  // "Service Pack 3" gives 3. A shorter text leaves spNo at 0.
  if (facts.extendedRecord) os.spNo = facts.servicePackMajor;
  else if (os.spStr.size() >= 14)
    os.spNo = uint32_t(DigitsToIntW(false, os.spStr.data() + 13, int32_t(os.spStr.size() - 13)));
  os.x64 = facts.nativeX64;
  os.description = NtDescription(os, facts);
  return os;
}

void QueryOsInfo(TOS& os) {
  // The object is allocated and not freed, so the reference stays usable while other statics are
  // destroyed at exit.
  static const TOS& live = *new TOS(DescribeOs(LiveOsFacts()));
  os = live;
}

uint32_t FreeSystemResources9x(uint32_t) { return 0; }

std::unique_ptr<KovException> FallbackExceptObject(uint32_t) {
  return KovException::Create(
      u"Unknown exception. If you want to know more, you have to add SysUtils to your project.");
}

void InstallFallbackExceptClass() {
  if (!ExceptObjProc()) SetExceptObjProc(FallbackExceptObject);
}

// From 0xFFFFFFF0 to 0x10 this gives 32. Spans of 2^32 milliseconds or more lose the whole
// multiples.
uint32_t TicksElapsed(uint32_t start, uint32_t now) { return now - start; }

bool IsMemUnreadable(const TAddressSpace& space, uint32_t address, uint32_t size) {
  TMemoryBasicInfo info;
  if (!space.Query(address, info) || info.State != MEM_COMMIT) return true;
  const uint32_t readable =
      PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE;
  if ((info.Protect & readable) == 0 || (info.Protect & PAGE_GUARD) != 0) return true;
  // A range that runs into the next region counts as unreadable even if that region could be read.
  // The 64-bit sums keep a range at the top of the address space from wrapping to a small end.
  return uint64_t(address) + size > uint64_t(info.BaseAddress) + info.RegionSize;
}

std::array<uint8_t, 17> MethodStubBytes(uint32_t object, uint32_t method, uint32_t stubAddress) {
  std::array<uint8_t, 17> stub{0x58, 0x68, 0, 0, 0, 0, 0x50, 0xFF, 0x25};
  auto put = [&stub](size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) stub[at + i] = uint8_t(value >> (8 * i));
  };
  put(2, object);
  // The jump names its cell by absolute address, so the bytes are valid for stubAddress alone: a
  // stub at 0x1000 refers to 0x100D, stored low byte first.
  put(9, stubAddress + 13);
  put(13, method);
  return stub;
}
