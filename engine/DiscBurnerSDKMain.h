#pragma once
// TDiscBurnerSDK: the burning engine library as one component with options,
// devices, media, a project tree, jobs and events.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/DiscBurnerSDKEnums.h"
#include "engine/DiscBurnerSDKTypes.h"
#include "platform/classes/Component.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

using TInfoTextEvent = std::function<void(TComponent* Sender, const String& InfoText, TInfoTextLevel Level)>;
using TGetDeviceInfoEvent = std::function<void(TComponent* Sender, int32_t Index)>;
using TProcessEvent = std::function<void(TComponent* Sender, float Percent, float DeviceBuffer, float Cache,
                                         double BytesWritten, double ImageSize)>;
using TBurnFileEvent = std::function<void(TComponent* Sender, const String& FileName)>;
using TEraseDoneEvent = std::function<void(TComponent* Sender, const String& Error)>;
using TFinalizeEvent = std::function<void(TComponent* Sender)>;
using TBurnDoneEvent = std::function<void(TComponent* Sender, const String& Error)>;
using TJobDoneEvent = std::function<void(TComponent* Sender)>;
using TAddFileEvent = std::function<void(TComponent* Sender, const String& FullPath, const String& JolietName,
                                         const String& ISOName, const String& UDFName, double DateTime,
                                         double FileSize)>;
using TCreateDirEvent = std::function<void(TComponent* Sender, const String& FullName, const String& JolietName,
                                           const String& ISOName, const String& UDFName)>;
using TRemoveFileEvent = std::function<void(TComponent* Sender, const String& FullPath,
                                            const String& DestinationPath, const String& _File)>;
using TAudioDecodeDoneEvent =
    std::function<void(TComponent* Sender, const String& FileName, const String& Error, int32_t ErrorCode)>;
using TVideoScannerEvent = std::function<void(TComponent* Sender, float Percent, const String& FileName)>;
using TVideoScanDoneEvent = std::function<void(TComponent* Sender, const String& FileName, const String& Error,
                                               int32_t ErrorCode, const TVideoFormat& CurrentFormat)>;
using TStartVerifyEvent = std::function<void(TComponent* Sender)>;
using TVerifyFileEvent = std::function<void(TComponent* Sender, const String& FileName)>;
using TVerifyErrorEvent = std::function<void(TComponent* Sender, const String& FileName, const String& Error)>;
using TVerifyDoneEvent = std::function<void(TComponent* Sender, int32_t NumErrors)>;
using TRawDataEvent = std::function<void(TComponent* Sender, int32_t LBA, void* Buffer, int32_t BufferSize,
                                         int32_t& Read, int32_t& ReturnCode)>;
using TCompareFilesForArrangementEvent = std::function<void(
    TComponent* Sender, const TFileEntry& File1, const TFileEntry& File2, bool& ShouldFirstFileGoBeforeSecond)>;

// Messages at the hidden window that carry engine events to the interface thread.
constexpr UINT WM_SDK_INFOTEXT = WM_USER + 1;  // 1025
constexpr UINT WM_SDK_PROCESS = WM_USER + 2;
constexpr UINT WM_SDK_BURNFILE = WM_USER + 3;
constexpr UINT WM_SDK_ERASEDONE = WM_USER + 4;
constexpr UINT WM_SDK_FINALIZE = WM_USER + 5;
constexpr UINT WM_SDK_BURNDONE = WM_USER + 6;
constexpr UINT WM_SDK_JOBDONE = WM_USER + 7;
constexpr UINT WM_SDK_AUDIODECODEDONE = WM_USER + 8;
constexpr UINT WM_SDK_VIDEOSCANNER = WM_USER + 9;
constexpr UINT WM_SDK_VIDEOSCANDONE = WM_USER + 10;
constexpr UINT WM_SDK_STARTVERIFY = WM_USER + 11;
constexpr UINT WM_SDK_VERIFYFILE = WM_USER + 12;
constexpr UINT WM_SDK_VERIFYERROR = WM_USER + 13;
constexpr UINT WM_SDK_VERIFYDONE = WM_USER + 14;
constexpr UINT WM_SDK_RAWDATA = WM_USER + 15;  // 1039

// The binding's own result codes.
constexpr int32_t SDK_NOT_INITIALIZED = 4096;
constexpr int32_t SDK_DLL_NOT_FOUND = 4097;
constexpr int32_t SDK_DLL_STRUCTURE = 4098;

class TDiscBurnerSDK : public TComponent {
  KES_CLASS(TDiscBurnerSDK, TComponent)

 public:
  static constexpr int MaxDevices = 26;
  static constexpr int MaxSpeeds = 50;

  explicit TDiscBurnerSDK(TComponent* AOwner);
  ~TDiscBurnerSDK() override;

  static String DefaultDLLName();

  // ---- life, settings and errors
  bool Active() const { return FActive; }
  void SetActive(bool value);
  const String& DLLName() const { return FDLLName; }
  void SetDLLName(const String& value) { FDLLName = value; }
  bool DLLNameDiffersFromDefault() const { return FDLLName != DefaultDLLName(); }
  TASPIType InitASPIType() const { return FInitASPIType; }
  void SetInitASPIType(TASPIType value) { FInitASPIType = value; }
  TASPIType ASPIType() const;
  // The write accessor of the ASPIType property (SetASPIType is the engine call).
  void WriteASPIType(TASPIType value);
  bool SetASPIType(TASPIType ASPIType);
  bool EnableImageDevice() const { return FEnableImageDevice; }
  void SetEnableImageDevice(bool value);
  const String& TempPath() const { return FTempPath; }
  void SetTempPath(const String& value);
  TInfoTextLevel InfoTextLevel() const { return FInfoTextLevel; }
  void SetInfoTextLevel(TInfoTextLevel value) { FInfoTextLevel = value; }
  bool MediaChangeNotification() const { return FMediaChangeNotification; }
  void SetMediaChangeNotification(bool value);
  const String& LanguageFile() const { return FLanguageFile; }
  void SetLanguageFile(const String& value);
  const String& Language() const { return FLanguage; }
  void SetLanguage(const String& value);

  int32_t LastError() const { return FLastError; }
  String LastErrorText() const;
  bool GetTextEx(int32_t TextID, String& Text);
  String GetText(int32_t TextID);

  // ---- option objects (the setters copy into the owned object)
  TBurningOptions* Options() const { return FOptions.get(); }
  void SetOptions(TBurningOptions* value) { FOptions->Assign(*value); }
  TISOInfo* ISOInfo() const { return FISOInfo.get(); }
  void SetISOInfo(TISOInfo* value) { FISOInfo->Assign(*value); }
  TBootInfo* BootInfo() const { return FBootInfo.get(); }
  void SetBootInfo(TBootInfo* value) { FBootInfo->Assign(*value); }
  TUDFOptions* UDFOptions() const { return FUDFOptions.get(); }
  void SetUDFOptions(TUDFOptions* value) { FUDFOptions->Assign(*value); }
  TCompressEncryptInfo* CompressEncryptInfo() const { return FCompressEncryptInfo.get(); }
  void SetCompressEncryptInfo(TCompressEncryptInfo* value) { FCompressEncryptInfo->Assign(*value); }
  TDVDVideoOptions* DVDVideoOptions() const { return FDVDVideoOptions.get(); }
  void SetDVDVideoOptions(TDVDVideoOptions* value) { FDVDVideoOptions->Assign(*value); }
  TReadErrorCorrectionParams* ReadErrorCorrectionParams() const { return FReadErrorCorrectionParams.get(); }
  void SetReadErrorCorrectionParams(TReadErrorCorrectionParams* value) {
    FReadErrorCorrectionParams->Assign(*value);
  }

  // ---- devices (indexes 1-based)
  bool GetDevices();
  int32_t DeviceCount() const { return FDeviceCount; }
  String Devices(int32_t Index) const;
  bool BurningDevicesOnly() const { return FBurningDevicesOnly; }
  void SetBurningDevicesOnly(bool value) { FBurningDevicesOnly = value; }
  bool AutoGetDeviceInfo() const { return FAutoGetDeviceInfo; }
  void SetAutoGetDeviceInfo(bool value) { FAutoGetDeviceInfo = value; }
  bool GetDeviceInfo(int32_t Index);
  TDeviceInfo DeviceInfo(int32_t Index) const;
  bool DeviceReady(int32_t Index);

  int32_t BurnDevice();
  void SetBurnDevice(int32_t value);
  int32_t BurnDeviceCount() const { return FBurnDeviceCount; }
  int32_t BurnDevices(int32_t Index) const;
  bool AddBurnDevice(int32_t Index);
  bool RemoveBurnDevice(int32_t Index);
  bool MultiDeviceDialog();
  int32_t ReadDevice() const { return FReadDevice; }
  void SetReadDevice(int32_t value);

  bool EjectDevice(int32_t Index);
  bool CloseDevice(int32_t Index);
  bool LockDevice(int32_t Index);
  bool UnlockDevice(int32_t Index);
  bool SetRegionalCode(int32_t Index, int32_t RPC);

  bool GetMediumInformation(int32_t index);
  const TMediumInfo& MediumInformation() const { return FMediumInformation; }
  bool GetSessionInformation(int32_t index, int32_t Session);
  const TSessionInfo& SessionInformation() const { return FSessionInformation; }
  bool GetTrackInformation(int32_t index, int32_t Track);
  const TTrackInfo& TrackInformation() const { return FTrackInformation; }
  bool GetTrackIndexes(int32_t index, int32_t Track);
  int32_t TrackIndex(int32_t Index) const;
  int32_t TrackIndexCount() const { return static_cast<int32_t>(FTrackIndexes.size()); }
  String GetTrackISRC(int32_t index, int32_t Track);

  bool GetSpeeds(int32_t index);
  int32_t MaxReadSpeed() const { return FMaxReadSpeed; }
  int32_t MaxBurnSpeed() const { return FMaxBurnSpeed; }
  int32_t ReadSpeedCount() const { return FReadSpeedCount; }
  int32_t BurnSpeedCount() const { return FBurnSpeedCount; }
  int32_t ReadSpeeds(int32_t Index) const;
  int32_t BurnSpeeds(int32_t Index) const;
  int32_t BurnSpeed();
  void SetBurnSpeed(int32_t value);
  int32_t ReadSpeed();
  void SetReadSpeed(int32_t value);
  String SpeedToText(int32_t Speed);

  // ---- project tree
  TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(TProjectType value);
  int32_t SessionToContinue() const { return FSessionToImport; }
  void SetSessionToContinue(int32_t value);
  bool CreateDir(const String& Dir, const String& DestinationPath);
  bool AddDir(const String& SourceDirPath, const String& DestinationPath, const String& FileSpecification,
              TFileAttributes FileAttributes, bool Recursive, TSavePath SavePath);
  bool RemoveDir(const String& DestinationPath);
  bool AddFile(const String& SourceFilePath, const String& DestinationPath, const String& FileName,
               bool VideoFile, TSavePath SavePath);
  bool RemoveFile(const String& _File, const String& DestinationPath);
  bool RenameFile(const String& SourcePath, const String& DestinationPath);
  bool RenameDir(const String& SourcePath, const String& DestinationPath);
  bool ClearAll();
  bool DirExists(const String& DirectoryPath);
  bool ForceDirectoriesEx(const String& Dir);
  bool SetFileAttr(const String& FilePath, TFileAttributes Attributes);
  bool SetFileTimes(const String& FilePath, TDateTime CreationTime, TDateTime ModificationTime,
                    TDateTime AccessTime);
  bool SetFileUserParam(const String& FilePath, void* UserParam);
  int64_t DataProjectSize();
  int32_t DataProjectCount();
  int64_t GetDirectoryTotalSize(const String& Dir);
  int32_t GetDirectoryTotalCount(const String& Dir);
  bool ClearRawTracks();
  bool AddRawTrack(int32_t Number, int32_t Index, TRawwriteTrackFormat Format, TRawwriteDataTypeFlags DataTypeMask,
                   TRawwriteDataTypeFlags IgnoreDataMask, int32_t StartAddress, int32_t Length, int64_t Offset);
  bool SetRawDataFile(const String& DataFile);

  // ---- jobs
  bool Prepare();
  bool Burn();
  bool BurnISO(const String& FilePath);
  bool CreateImage(const String& ImageFilePath, const String& SecondPath, TFileFormat Format, bool Flag);
  bool CopyDisk(TWriteMethod WriteMethod, TReadMode ReadMode, bool VerifyAfterBurn, bool EjectAfterBurn);
  bool Erase(bool Fast, bool EjectAfterErase);
  bool CloseSession(int32_t Index);
  bool Abort();
  bool SetImageFilePath(const String& Path);
  bool EraseDialog(const String& Title);
  bool BurnDialog(bool AutoRun, bool OpenSettings, bool ViewSettings, const String& Title,
                  const String& ISOFilePath);
  // The engine offers no export that writes its log: always false with 4098.
  bool SaveLogToFile(const String& FilePath);
  bool Verify();
  void SetVerify(bool value);
  double ImageSize();
  TImageTypes PossibleImageTypes();

  // ---- audio, video, CD-Text
  bool SetAudioFileProperty(const String& SourceFilePath, const String& Title, const String& Performer,
                            const String& SongWriter, const String& Composer, const String& Arranger,
                            const String& Message, const String& MCN_ISRC, int32_t Pause,
                            const std::vector<int32_t>& Indexes);
  int32_t GetPlayTime(const String& FileName);
  double GetPrecisePlayTime(const String& FileName);
  bool PlayAudioFile(const String& FileName);
  bool PlayAudioTrack(int32_t TrackNumber);
  bool AudioFileStop();
  bool AudioPlaying() const { return FAudioPlaying; }
  bool GrabAudioTrack(int32_t TrackNumber, int32_t BitRate, int32_t MinBitRate, int32_t MaxBitRate,
                      const String& SavePath, TBitrateType BitrateType, TEncoderType EncoderType,
                      TTagExtraction TagExtraction);
  int32_t MpegCount();
  bool RemoveMpeg(int32_t index);
  bool StopMpegAction();
  bool IsValidVideoTSFolder(const String& Path);
  bool GetCDTextTags(int32_t index);
  TCDTextTags CDTextTags(int32_t Index) const;
  int32_t CDTextTagCount() const { return static_cast<int32_t>(FCDTextTags.size()); }
  bool GetCDDBTags(int32_t index);
  TCDDBTags CDDBTags(int32_t Index) const;
  int32_t CDDBTagCount() const { return static_cast<int32_t>(FCDDBTags.size()); }
  String GetMediumFreedbId(int32_t index);

  // ---- session reading
  int32_t DiskSession() const { return FDiskSession; }
  void SetDiskSession(int32_t value);
  TFileSystemType ReadFileSystem() const { return FReadFileSystem; }
  void SetReadFileSystem(TFileSystemType value) { FReadFileSystem = value; }
  bool LoadDirectory(const String& DirectoryName);
  bool LoadDirectory(const String& DirectoryName, PFileEntryArray Contents);
  TFileEntry GetDirectoryContents(int32_t Index) const;
  TFileEntry DirectoryContents(int32_t Index) const { return GetDirectoryContents(Index); }
  int32_t DirectoryCount() const { return static_cast<int32_t>(FDirectoryContents.size()); }
  bool ImportFile(const String& SourcePath, const String& DestFolderPath);
  bool VerifyFile(const String& SourcePath);
  bool ReadFileContents(const String& FilePath, int64_t Offset, uint8_t* Buffer, int32_t Length,
                        int32_t& ActualLength);
  std::unique_ptr<TFileAllocationTable> GetFileAllocationTable(const String& FilePath);
  bool GetUDFVolumeInformation();
  bool GetISOVolumeInformation();
  bool GetBootVolumeInformation();
  const TUDFVolumeInfo& UDFVolumeInformation() const { return FUDFVolumeInformation; }
  const TISOVolumeInfo& ISOVolumeInformation() const { return FISOVolumeInformation; }
  const TBootVolumeInfo& BootVolumeInformation() const { return FBootVolumeInformation; }
  bool ReadSectors(int32_t index, int32_t LBA, int32_t Count, bool RawFormat, uint8_t* Buff);
  bool SaveTrackToFile(int32_t index, int32_t TrackNumber, const String& FileName, TFileFormat FileFormat);

  // ---- events
  TInfoTextEvent OnInfoText;
  TGetDeviceInfoEvent OnGetDeviceInfo;
  TProcessEvent OnProcess;
  TBurnFileEvent OnBurnFile;
  TEraseDoneEvent OnEraseDone;
  TFinalizeEvent OnFinalize;
  TBurnDoneEvent OnBurnDone;
  TJobDoneEvent OnJobDone;
  TAddFileEvent OnAddFile;
  TCreateDirEvent OnCreateDir;
  TRemoveFileEvent OnRemoveFile;
  TAudioDecodeDoneEvent OnAudioDecodeDone;
  TVideoScannerEvent OnVideoScanner;
  TVideoScanDoneEvent OnVideoScanDone;
  TStartVerifyEvent OnStartVerify;
  TVerifyFileEvent OnVerifyFile;
  TVerifyErrorEvent OnVerifyError;
  TVerifyDoneEvent OnVerifyDone;
  TRawDataEvent OnRawData;
  TCompareFilesForArrangementEvent OnCompareFilesForArrangement;

  // The hidden window that runs engine events on the interface thread.
  HWND MessageWindow() const { return FMessageWindow; }

 protected:
  void Loaded() override;

 private:
  friend class TBurningOptions;
  friend class TISOInfo;
  friend class TBootInfo;
  friend class TUDFOptions;
  friend class TCompressEncryptInfo;
  friend class TDVDVideoOptions;
  friend struct TEngineCallbacks;

  // life and errors
  bool DoActivate(bool value);
  void CheckActive();
  bool CheckResult(int32_t result);
  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  bool CanPush() const { return !IsDesigning() && !IsLoading() && FActive; }
  bool PushTempPath();
  bool PushLanguage();
  void PushImageDevice();
  void PushMediaChangeNotification();
  void ForgetEngineState();

  // option pushes
  void PushOptions();
  void PushISOInfo();
  void PushBootInfo();
  void PushCompressEncryptInfo();
  void PushDVDVideoOptions();
  void PushUDFOptions();
  void ApplyProjectType();

  // devices
  char16_t DeviceLetter(int32_t Index) const;
  void CheckDeviceIndex(int32_t Index, const char16_t* message) const;
  void UpdateBurnDevices();
  bool ReadBurnDeviceLetters(std::u16string& letters);
  bool ReadDeviceInfo(int32_t Index);
  bool ReadCapabilities(TDeviceCapabilities& capabilities);
  void RestoreReadDevice();
  bool DriveCommand(int32_t Index, const std::function<int32_t()>& command);
  bool ReadSpeedList(int32_t index, bool burn);

  // project
  bool TreeEdit(int32_t (*exportFn)(const uint8_t*), const std::vector<uint8_t>& record);

  // jobs and events
  void RegisterCallbacks();
  bool RunDialog(const std::function<int32_t()>& dialog);
  void MessageWindowProc(TMessage& message);
  void DispatchEventMessage(UINT message, WPARAM data);
  LRESULT SendEventMessage(UINT message, const void* data);

  // session reading
  bool SessionOpen() const { return FSessionHandle.has_value(); }
  void CloseDiskSession();
  // Runs work with a session of the engine's project open in place of the caller's.
  bool WithProjectSession(const std::function<void()>& work);
  int32_t SessionHandleArgument() const { return FSessionHandle.value_or(0); }
  void ReadNetworkTags(int32_t handle, int32_t track, TCDDBTags& tags);

  int32_t FLastError = 0;
  String FLastErrorDevice;
  bool FActive = false;
  String FDLLName;
  TASPIType FInitASPIType = atInternal;
  bool FEnableImageDevice = false;
  String FTempPath;
  TInfoTextLevel FInfoTextLevel = ilInfo;
  bool FMediaChangeNotification = false;
  String FLanguageFile, FLanguage;
  bool FBurningDevicesOnly = false;
  bool FAutoGetDeviceInfo = false;
  int32_t FReadDevice = 0;
  std::array<String, MaxDevices> FDevices;
  int32_t FDeviceCount = 0;
  std::array<TDeviceInfo, MaxDevices> FDeviceInfo;
  std::array<int32_t, MaxDevices> FBurnDevices{};
  int32_t FBurnDeviceCount = 0;
  TMediumInfo FMediumInformation;
  TSessionInfo FSessionInformation;
  TTrackInfo FTrackInformation;
  std::vector<int32_t> FTrackIndexes;
  int32_t FMaxReadSpeed = 0, FMaxBurnSpeed = 0;
  int32_t FReadSpeedCount = 0;
  std::array<int32_t, MaxSpeeds> FReadSpeeds{};
  int32_t FBurnSpeedCount = 0;
  std::array<int32_t, MaxSpeeds> FBurnSpeeds{};
  TProjectType FProjectType = ptNone;
  int32_t FSessionToImport = -1;
  std::vector<TRawTrackToAdd> RawTracks;
  int32_t RawTrackCount = 0;
  int32_t FDiskSession = -1;
  TFileSystemType FReadFileSystem = fstUnknown;
  std::optional<int32_t> FSessionHandle;
  TFileEntryArray FDirectoryContents;
  TBootVolumeInfo FBootVolumeInformation;
  TISOVolumeInfo FISOVolumeInformation;
  TUDFVolumeInfo FUDFVolumeInformation;
  bool FAudioPlaying = false;
  std::vector<TCDTextTags> FCDTextTags;
  std::vector<TCDDBTags> FCDDBTags;
  std::unique_ptr<TBurningOptions> FOptions;
  std::unique_ptr<TISOInfo> FISOInfo;
  std::unique_ptr<TBootInfo> FBootInfo;
  std::unique_ptr<TUDFOptions> FUDFOptions;
  std::unique_ptr<TDVDVideoOptions> FDVDVideoOptions;
  std::unique_ptr<TCompressEncryptInfo> FCompressEncryptInfo;
  std::unique_ptr<TReadErrorCorrectionParams> FReadErrorCorrectionParams;
  bool FExecutingStdDialog = false;
  HWND FMessageWindow = nullptr;
};
