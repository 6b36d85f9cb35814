/*
 * Checks the library's export table from both sides against one list of names. The first test
 * looks each listed name up with dlsym, the way a program binding to the library would. The second
 * reads the symbol table with nm and demands exactly the same set, which dlsym cannot show because
 * it answers only for names it is asked about. The last asks for a few internal functions by name
 * and expects no answer.
 */
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>

#include "EngineFixture.h"

namespace qeltest {
namespace {

// The pieces join into one text split at white space, so each line but the last must end with a
// space: without it ClearAll and CloseCDTextHandle would become one name. A new export needs its
// name here and the count in the first test raised.
const char* const kExportList =
    "Abort AddBurnDevice AddDir AddFile AnalyseDeviceCapability AudioFileStop Burn BurnDialog BurnISO ClearAll "
    "CloseCDTextHandle CloseDevice CloseDirectory CloseDiskSession CloseNetworkTagsHandle CloseSession "
    "ConvertSpeedFromKBPerSec CopyDisk CreateDir CreateImage CreateProject DeInitialize DeleteProject EjectDevice "
    "EnableImageDevice EnableMCNDisabling Erase EraseDialog EraseMpegByIndex ForceDeInitialize "
    "GetActiveDevicesCount GetBootInfoEx GetBootVolumeInformation GetBurnSpeed GetCDTextDiskTagString "
    "GetCDTextTrackTagString GetCompressEncrypt GetDVDVideoOptions GetBurnDevice GetDeviceCapabilities "
    "GetDeviceCapabilitiesHandle GetDeviceInformation GetDeviceInformationEx GetDevices GetErrorDeviceName "
    "GetFileAllocationTable GetFileEntry GetISOInfoEx GetISOVolumeInformation GetImageSize GetLanguage "
    "GetMaxBurnSpeed GetMaxReadSpeed GetMediumFreedbId GetMediumInformation GetMpegCount GetNetworkDiskTagString "
    "GetNetworkDiskTagInt GetNetworkTrackTagString GetNetworkTrackTagInt GetNumberOfFiles GetOptions GetPlayTime "
    "GetPrecisePlayTime GetPossibleBurnSpeeds GetPossibleImageFormats GetPossibleReadSpeeds GetProjectType "
    "GetReadSpeed GetSessionInformation GetText GetTmpPath GetTrackIndexes GetTrackISRC GetTrackInformation "
    "GetTrackFormatEx GetUDFOptions GetUDFOptionsEx GetUDFVolumeInformation GetVerify GrabAudioTrack ImportFile "
    "Initialize IsDeviceReady IsValidVideoTsFolder LockMedium MultiDeviceDialog OpenDirectory OpenDiskSession "
    "PlayAudioFile PlayAudioTrack Prepare ReadCDText ReadDirectory ReadSectors ReleaseDeviceCapabilities "
    "RemoveBurnDevice RemoveDir RemoveFile RenameDir RenameFile RescanDevices ResetCallbacks SaveTrackToFile "
    "SetASPI GetASPI SetAddFileEventCallback SetAudioDecodeDoneEventCallback SetAudioFileProperty SetBootInfoEx "
    "SetBurnDevice SetBurnDoneEventCallback SetBurnFileEventCallback SetBurnSpeed "
    "SetCompareFilesForArrangementEventCallback SetCompressEncrypt SetCreateDirEventCallback SetDVDVideoOptions "
    "SetEraseDoneEventCallback SetFileAttr SetFileTimes SetFileUserParam SetFinalizeEventCallback "
    "SetImageFilePath SetInfoTextEventCallback SetISOInfoEx SetJobDoneEventCallback SetLanguage SetOptions "
    "SetProcessEventCallback SetRAWDataEventCallback SetRAWStructure SetReadDevice SetReadSpeed SetRegionalCode "
    "SetRemoveFileEventCallback SetStartVerifyEventCallback SetTmpPath SetUDFOptions SetUDFOptionsEx SetVerify "
    "SetVerifyDoneEventCallback SetVerifyErrorEventCallback SetVerifyFileEventCallback "
    "SetVideoScanDoneEventCallback SetVideoScannerEventCallback StopMpegAction TagsFromNetworkDialog "
    "ReadFileContents VerifyFile DirExists";

TEST(ExportTable, EveryNameTheBindingLooksUpIsExported) {
  Library engine;
  ASSERT_TRUE(engine.Loaded()) << dlerror();
  std::istringstream names(kExportList);
  std::string name;
  int count = 0;
  // EXPECT lets the loop run on, so one run reports all the missing names.
  for (; names >> name; ++count) EXPECT_NE(engine.Symbol(name.c_str()), nullptr) << name;
  // Guards the list itself. Two names fused by a lost space would count 150, and a name entered
  // twice would count 152, which the set in the next test would hide.
  EXPECT_EQ(count, 151);
}

// Read from the library file, so that any name leaking out is seen.
std::set<std::string> DefinedDynamicSymbols(const fs::path& library) {
  std::set<std::string> names;
  // The -D option reads the dynamic symbols, the ones a loader can see, and --defined-only leaves
  // out those the library merely imports.
  std::string command = "nm -D --defined-only " + library.string();
  FILE* pipe = popen(command.c_str(), "r");
  // An empty set cannot equal the list, so a failure to run nm fails the test instead of passing
  // it.
  if (pipe == nullptr) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string address, kind, name;
    // A defined symbol is printed as address, kind and name, for instance "0000000000001130 T
    // Abort"; a line with fewer than three fields is passed over.
    if (fields >> address >> kind >> name) names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(ExportTable, NothingElseIsExported) {
  std::istringstream list(kExportList);
  std::set<std::string> expected{std::istream_iterator<std::string>(list), {}};
  // Equality works both ways: an extra symbol fails the test, and so does a listed name that the
  // library does not define itself. dlsym alone could find such a name in one of the library's
  // dependencies.
  EXPECT_EQ(DefinedDynamicSymbols(ProgramFolder() / "Qelvaron.dll"), expected);
}

TEST(ExportTable, InternalFunctionsStayHidden) {
  Library engine;
  ASSERT_TRUE(engine.Loaded());
  for (const char* hidden :
       {"_ZN3qel8CodeTextEi", "_Z16StringToUtf8St17basic_string_viewIDsSt11char_traitsIDsEE", "iso_init_with_flag_x"})
    EXPECT_EQ(engine.Symbol(hidden), nullptr) << hidden;
}

}  // namespace
}  // namespace qeltest
