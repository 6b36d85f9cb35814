/*
 * Defines the enumerations and sets that the engine binding uses for its options and results,
 * registers names for some of them, and guards the conversion of raw engine values. Bytes read
 * from engine records go through EngineEnum, which compares them with the TEnumBound of the target
 * type and substitutes a fallback chosen by the caller. The order of enumerators is therefore part
 * of the contract with the engine: the numbers are cast directly, with no translation table
 * between them.
 */
#pragma once
// Enumerations and sets of the engine binding, named for streaming.
#include <cstdint>

#include "engine/EngineInterface.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlTypes.h"

enum TASPIType : uint8_t { atInternal, atWinASPI, atFrogASPI };
// mtOther is the last value and also the fallback for a status byte out of range.
enum TMediumStatus : uint8_t { mtEmptyDisk, mtIncompleteDisk, mtCompleteDisk, mtOther };
enum TSessionStatus : uint8_t { ssEmptySession, ssIncompleteSession, ssDamagedSession, ssCompleteSession };
// A track whose flags match none of the file systems gets an empty set from GetTrackInformation,
// not fstUnknown.
enum TFileSystemType : uint8_t { fstUnknown, fstISO9660, fstJoliet, fstUDF, fstBootable };
enum TTrackFormatType : uint8_t { tftAudio, tftDataMode1, tftDataMode2 };
enum TExtendedMediumType : uint8_t {
  emtCD_ROM,
  emtCD_ROM_XA,
  emtCD_Audio,
  emtCD_MixedMode,
  emtCD_Enhanced,
  emtCD_Multisession,
  emtDVD,
  emtBD,
  emtHDDVD
};
enum TISOLevel : uint8_t { ilLevel1, ilLevel2, ilLevel3, ilLevelRomeo };
// Ordered from least to most detail, and the order matters: the InfoText callback compares the
// engine's level with FInfoTextLevel as numbers and drops those above it. With ilLowDebug set,
// levels 0 and 1 pass and 2 and 3 do not.
enum TInfoTextLevel : uint8_t { ilInfo, ilLowDebug, ilMediumDebug, ilHighDebug };
enum TAspectRatio : uint8_t { arSquarePixels, ar4x3Display, ar16x9Display, ar221x2Display, arUnknown };
enum TFileAttribute : uint8_t { ftReadOnly, ftHidden, ftSystem, ftDirectory, ftArchive, ftAdvancedHidden, ftAll };
enum TSavePath : uint8_t { spDontSavePath, spWholePath, spParentDirOnly };
// GetTrackInformation reads this separately from TTrackFormatType, which does not tell the two
// forms of mode 2 from formless mode 2.
enum TRawwriteTrackFormat : uint8_t { rtfAudio, rtfMode1, rtfMode2Formless, rtfMode2Form1, rtfMode2Form2 };
enum TRawwriteDataTypeFlag : uint8_t {
  rdtSyncHeader,
  rdtSubheaders,
  rdtData,
  rdtEDCECC,
  rdtSubchPQ,
  rdtSubchPW,
  rdtSubchRW
};
// Combined in TBurningOptionSwitches, a set over 32 bits. The registered names further down follow
// this same order.
enum TBurningOptionSwitch : uint8_t {
  osJolietFileSystem,
  osBootable,
  osFinalize,
  osTestBurn,
  osPerformOPC,
  osVerifyAfterBurn,
  osUnderrunProtection,
  osEjectAfterBurn,
  osAutoErase,
  osRockRidgeFileSystem,
  osPadDataTracks
};
enum TBootPlatformID : uint8_t { bp80x86, bpPowerPC, bpMac };
enum TBootEmulation : uint8_t { beNone, be12MB, be144MB, be288MB, beHDD };
enum TUDFVersion : uint8_t { uv102, uv150, uv200, uv201, uv250, uv260 };
enum TUDFPartition : uint8_t { upPhysical, upVirtual, upSparable };
enum TWriteMethod : uint8_t { wmTAO, wmDAO, wmDAO96, wmDefault };
enum TReadMode : uint8_t { rmUserData, rmRaw, rmRawSubchannel };
enum TFileFormat : uint8_t { ffWave, ffISO, ffBin, FFMPEG };
enum TBitrateType : uint8_t { btVariable, btConstant };
enum TEncoderType : uint8_t { etMP3, etWMA, etAAC, etOGG, etMP4 };
enum TTagExtraction : uint8_t { teNone, teCDText, teNetwork, teCDTextNetwork, teNetworkCDText };
// Values run without gaps from mtcUnknown at 0 to mtcHD_DVD_RW_DL at 27. Inserting one in the
// middle would shift the meaning of the engine codes after it.
enum TMediumTypeCode : uint8_t {
  mtcUnknown,
  mtcCD_ROM,
  mtcCD_R,
  mtcCD_RW,
  mtcDVD_ROM,
  mtcDVD_R,
  mtcDVD_RAM,
  mtcDVD_RW_RO,
  mtcDVD_RW,
  mtcDVD_RW_SR,
  mtcDVD_PLUS_RW,
  mtcDVD_PLUS_R,
  mtcDD_CD_ROM,
  mtcDD_CD_R,
  mtcDD_CD_RW,
  mtcDVD_RDL_Plus,
  mtcDVD_RWDL_Plus,
  mtcDVD_MRDL,
  mtcBluray_R,
  mtcBluray_RE,
  mtcBluray_ROM,
  mtcBluray_R_RRM,
  mtcHD_DVD_R,
  mtcHD_DVD_RW,
  mtcHD_DVD_ROM,
  mtcHD_DVD_RAM,
  mtcHD_DVD_R_DL,
  mtcHD_DVD_RW_DL
};

using TFileAttributes = Set<TFileAttribute, uint32_t>;
using TFileSystemTypes = Set<TFileSystemType, uint32_t>;
using TBurningOptionSwitches = Set<TBurningOptionSwitch, uint32_t>;
using TRawwriteDataTypeFlags = Set<TRawwriteDataTypeFlag, uint32_t>;
using TImageTypes = Set<TFileFormat, uint32_t>;

// The names are listed in declaration order, so a value added to an enumeration needs its name at
// the same place here.
KES_ENUM(TASPIType, u"atInternal", u"atWinASPI", u"atFrogASPI")
KES_ENUM(TISOLevel, u"ilLevel1", u"ilLevel2", u"ilLevel3", u"ilLevelRomeo")
KES_ENUM(TInfoTextLevel, u"ilInfo", u"ilLowDebug", u"ilMediumDebug", u"ilHighDebug")
KES_ENUM(TProjectType, u"ptAudio", u"ptCue", u"ptData", u"ptVCD", u"ptSVCD", u"ptVideoDVD", u"ptUDFDVD", u"ptISOUDF",
         u"ptBluray", u"ptMixedMode", u"ptRaw", u"ptNone")
KES_ENUM(TBurningOptionSwitch, u"osJolietFileSystem", u"osBootable", u"osFinalize", u"osTestBurn", u"osPerformOPC",
         u"osVerifyAfterBurn", u"osUnderrunProtection", u"osEjectAfterBurn", u"osAutoErase", u"osRockRidgeFileSystem",
         u"osPadDataTracks")
KES_ENUM(TBootPlatformID, u"bp80x86", u"bpPowerPC", u"bpMac")
KES_ENUM(TBootEmulation, u"beNone", u"be12MB", u"be144MB", u"be288MB", u"beHDD")
KES_ENUM(TUDFVersion, u"uv102", u"uv150", u"uv200", u"uv201", u"uv250", u"uv260")
KES_ENUM(TUDFPartition, u"upPhysical", u"upVirtual", u"upSparable")
KES_ENUM(TWriteMethod, u"wmTAO", u"wmDAO", u"wmDAO96", u"wmDefault")

// Highest ordinal of each enumeration that arrives from the engine as a byte.
template <class E>
struct TEnumBound;
// The general template is declared but not defined, so using EngineEnum with a type that has no
// bound fails to compile. Each kMax names the last enumerator and has to move when one is
// appended, or the new value would be turned into the fallback.
template <>
struct TEnumBound<TMediumStatus> {
  static constexpr int kMax = mtOther;
};
template <>
struct TEnumBound<TSessionStatus> {
  static constexpr int kMax = ssCompleteSession;
};
template <>
struct TEnumBound<TMediumTypeCode> {
  static constexpr int kMax = mtcHD_DVD_RW_DL;
};
template <>
struct TEnumBound<TExtendedMediumType> {
  static constexpr int kMax = emtHDDVD;
};
template <>
struct TEnumBound<TTrackFormatType> {
  static constexpr int kMax = tftDataMode2;
};
template <>
struct TEnumBound<TRawwriteTrackFormat> {
  static constexpr int kMax = rtfMode2Form2;
};
template <>
struct TEnumBound<TISOLevel> {
  static constexpr int kMax = ilLevelRomeo;
};
template <>
struct TEnumBound<TUDFVersion> {
  static constexpr int kMax = uv260;
};
template <>
struct TEnumBound<TUDFPartition> {
  static constexpr int kMax = upSparable;
};
template <>
struct TEnumBound<TBootPlatformID> {
  static constexpr int kMax = bpMac;
};
template <>
struct TEnumBound<TBootEmulation> {
  static constexpr int kMax = beHDD;
};
template <>
struct TEnumBound<TAspectRatio> {
  static constexpr int kMax = arUnknown;
};

// An engine value taken as an enumeration only when it names one; else the fallback.
template <class E>
constexpr E EngineEnum(int64_t value, E fallback) {
  // The range is tested on the wide value, before the cast narrows it to a byte; otherwise 256
  // would pass as 0. For TTrackFormatType, with a bound of 2, the value 2 gives tftDataMode2,
  // while 3 and -1 give the fallback. The test assumes enumerators without gaps from 0 to kMax.
  return value >= 0 && value <= TEnumBound<E>::kMax ? static_cast<E>(value) : fallback;
}
