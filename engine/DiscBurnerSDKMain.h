#pragma once
// TDiscBurnerSDK: the burning engine library as one component with options,
// devices, media, a project tree, jobs and events.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/DiscBurnerSDKEnums.h"
#include "engine/DiscBurnerSDKTypes.h"
#include "platform/classes/Component.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

using TInfoTextEvent = std::function<void(TComponent* sender, const String& infoText, TInfoTextLevel level)>;
using TGetDeviceInfoEvent = std::function<void(TComponent* sender, int32_t index)>;
using TProcessEvent = std::function<void(TComponent* sender, float percent, float deviceBuffer, float cache,
                                         double bytesWritten, double imageSize)>;
using TBurnFileEvent = std::function<void(TComponent* sender, const String& fileName)>;
using TEraseDoneEvent = std::function<void(TComponent* sender, const String& error)>;
using TFinalizeEvent = std::function<void(TComponent* sender)>;
using TBurnDoneEvent = std::function<void(TComponent* sender, const String& error)>;
using TJobDoneEvent = std::function<void(TComponent* sender)>;
using TAddFileEvent =
    std::function<void(TComponent* sender, const String& fullPath, const String& jolietName, const String& isoName,
                       const String& udfName, double dateTime, double fileSize)>;
using TCreateDirEvent = std::function<void(TComponent* sender, const String& fullName, const String& jolietName,
                                           const String& isoName, const String& udfName)>;
using TRemoveFileEvent =
    std::function<void(TComponent* sender, const String& fullPath, const String& destinationPath, const String& _File)>;
using TAudioDecodeDoneEvent =
    std::function<void(TComponent* sender, const String& fileName, const String& error, int32_t errorCode)>;
using TVideoScannerEvent = std::function<void(TComponent* sender, float percent, const String& fileName)>;
using TVideoScanDoneEvent = std::function<void(TComponent* sender, const String& fileName, const String& error,
                                               int32_t errorCode, const TVideoFormat& currentFormat)>;
using TStartVerifyEvent = std::function<void(TComponent* sender)>;
using TVerifyFileEvent = std::function<void(TComponent* sender, const String& fileName)>;
using TVerifyErrorEvent = std::function<void(TComponent* sender, const String& fileName, const String& error)>;
using TVerifyDoneEvent = std::function<void(TComponent* sender, int32_t numErrors)>;
using TRawDataEvent = std::function<void(TComponent* sender, int32_t lba, void* buffer, int32_t bufferSize,
                                         int32_t& read, int32_t& returnCode)>;
using TCompareFilesForArrangementEvent = std::function<void(
    TComponent* sender, const TFileEntry& file1, const TFileEntry& file2, bool& shouldFirstFileGoBeforeSecond)>;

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
constexpr UINT WM_SDK_CALLENDED = WM_USER + 16;
constexpr UINT WM_SDK_HELDEVENTS = WM_USER + 17;
constexpr UINT WM_SDK_SENTEVENTS = WM_USER + 18;

// The binding's own result codes.
constexpr int32_t SDK_NOT_INITIALIZED = 4096;
constexpr int32_t SDK_DLL_NOT_FOUND = 4097;
constexpr int32_t SDK_DLL_STRUCTURE = 4098;

class TDiscBurnerSDK : public TComponent {
  KES_CLASS(TDiscBurnerSDK, TComponent)

 public:
  static constexpr int kMaxDevices = 26;
  static constexpr int kMaxSpeeds = 50;

  explicit TDiscBurnerSDK(TComponent* owner);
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
  bool SetASPIType(TASPIType aspiType);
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
  bool GetTextEx(int32_t textID, String& text);
  String GetText(int32_t textID);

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
  void SetReadErrorCorrectionParams(TReadErrorCorrectionParams* value) { FReadErrorCorrectionParams->Assign(*value); }

  // ---- devices (indexes 1-based)
  bool GetDevices();
  int32_t DeviceCount() const { return FDeviceCount; }
  String Devices(int32_t index) const;
  bool BurningDevicesOnly() const { return FBurningDevicesOnly; }
  void SetBurningDevicesOnly(bool value) { FBurningDevicesOnly = value; }
  bool AutoGetDeviceInfo() const { return FAutoGetDeviceInfo; }
  void SetAutoGetDeviceInfo(bool value) { FAutoGetDeviceInfo = value; }
  bool GetDeviceInfo(int32_t index);
  TDeviceInfo DeviceInfo(int32_t index) const;
  bool DeviceReady(int32_t index);

  int32_t BurnDevice();
  void SetBurnDevice(int32_t value);
  int32_t BurnDeviceCount() const { return FBurnDeviceCount; }
  int32_t BurnDevices(int32_t index) const;
  bool AddBurnDevice(int32_t index);
  bool RemoveBurnDevice(int32_t index);
  bool MultiDeviceDialog();
  int32_t ReadDevice() const { return FReadDevice; }
  void SetReadDevice(int32_t value);

  bool EjectDevice(int32_t index);
  bool CloseDevice(int32_t index);
  bool LockDevice(int32_t index);
  bool UnlockDevice(int32_t index);
  bool SetRegionalCode(int32_t index, int32_t rpc);

  bool GetMediumInformation(int32_t index);
  const TMediumInfo& MediumInformation() const { return FMediumInformation; }
  bool GetSessionInformation(int32_t index, int32_t session);
  const TSessionInfo& SessionInformation() const { return FSessionInformation; }
  bool GetTrackInformation(int32_t index, int32_t track);
  const TTrackInfo& TrackInformation() const { return FTrackInformation; }
  bool GetTrackIndexes(int32_t index, int32_t track);
  int32_t TrackIndex(int32_t index) const;
  int32_t TrackIndexCount() const { return static_cast<int32_t>(FTrackIndexes.size()); }
  String GetTrackISRC(int32_t index, int32_t track);

  bool GetSpeeds(int32_t index);
  int32_t MaxReadSpeed() const { return FMaxReadSpeed; }
  int32_t MaxBurnSpeed() const { return FMaxBurnSpeed; }
  int32_t ReadSpeedCount() const { return FReadSpeedCount; }
  int32_t BurnSpeedCount() const { return FBurnSpeedCount; }
  int32_t ReadSpeeds(int32_t index) const;
  int32_t BurnSpeeds(int32_t index) const;
  int32_t BurnSpeed();
  void SetBurnSpeed(int32_t value);
  int32_t ReadSpeed();
  void SetReadSpeed(int32_t value);
  String SpeedToText(int32_t speed);

  // ---- project tree
  TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(TProjectType value);
  int32_t SessionToContinue() const { return FSessionToImport; }
  void SetSessionToContinue(int32_t value);
  bool CreateDir(const String& dir, const String& destinationPath);
  bool AddDir(const String& sourceDirPath, const String& destinationPath, const String& fileSpecification,
              TFileAttributes fileAttributes, bool recursive, TSavePath savePath);
  bool RemoveDir(const String& destinationPath);
  bool AddFile(const String& sourceFilePath, const String& destinationPath, const String& fileName, bool videoFile,
               TSavePath savePath);
  bool RemoveFile(const String& _File, const String& destinationPath);
  bool RenameFile(const String& sourcePath, const String& destinationPath);
  bool RenameDir(const String& sourcePath, const String& destinationPath);
  bool ClearAll();
  bool DirExists(const String& directoryPath);
  bool ForceDirectoriesEx(const String& dir);
  bool SetFileAttr(const String& filePath, TFileAttributes attributes);
  bool SetFileTimes(const String& filePath, TDateTime creationTime, TDateTime modificationTime, TDateTime accessTime);
  bool SetFileUserParam(const String& filePath, void* userParam);
  int64_t DataProjectSize();
  int32_t DataProjectCount();
  int64_t GetDirectoryTotalSize(const String& dir);
  int32_t GetDirectoryTotalCount(const String& dir);
  bool ClearRawTracks();
  bool AddRawTrack(int32_t number, int32_t index, TRawwriteTrackFormat format, TRawwriteDataTypeFlags dataTypeMask,
                   TRawwriteDataTypeFlags ignoreDataMask, int32_t startAddress, int32_t length, int64_t offset);
  bool SetRawDataFile(const String& dataFile);

  // ---- jobs
  bool Prepare();
  bool Burn();
  bool BurnISO(const String& filePath);
  bool CreateImage(const String& imageFilePath, const String& secondPath, TFileFormat format, bool flag);
  bool CopyDisk(TWriteMethod writeMethod, TReadMode readMode, bool verifyAfterBurn, bool ejectAfterBurn);
  bool Erase(bool fast, bool ejectAfterErase);
  bool CloseSession(int32_t index);
  // Served from any thread: while a CallServing call runs, it ends that call's wait.
  bool Abort();
  // Runs call (engine calls, nothing of a window) on a thread of its own while this thread serves
  // its messages, as a modal window does: a source that stopped answering holds that thread, not
  // the window, and Abort ends its wait. The events the engine raises meanwhile are held and
  // raised on this thread after the call: a handler calling the engine would wait for the lock
  // the call holds.
  bool CallServing(const std::function<bool()>& call);
  bool CallOut();
  bool SetImageFilePath(const String& path);
  bool EraseDialog(const String& title);
  bool BurnDialog(bool autoRun, bool openSettings, bool viewSettings, const String& title, const String& isoFilePath);
  // The engine offers no export that writes its log: always false with 4098.
  bool SaveLogToFile(const String& filePath);
  bool Verify();
  void SetVerify(bool value);
  double ImageSize();
  TImageTypes PossibleImageTypes();

  // ---- audio, video, CD-Text
  bool SetAudioFileProperty(const String& sourceFilePath, const String& title, const String& performer,
                            const String& songWriter, const String& composer, const String& arranger,
                            const String& message, const String& MCN_ISRC, int32_t pause,
                            const std::vector<int32_t>& indexes);
  int32_t GetPlayTime(const String& fileName);
  double GetPrecisePlayTime(const String& fileName);
  bool PlayAudioFile(const String& fileName);
  bool PlayAudioTrack(int32_t trackNumber);
  bool AudioFileStop();
  bool AudioPlaying() const { return FAudioPlaying; }
  bool GrabAudioTrack(int32_t trackNumber, int32_t bitRate, int32_t minBitRate, int32_t maxBitRate,
                      const String& savePath, TBitrateType bitrateType, TEncoderType encoderType,
                      TTagExtraction tagExtraction);
  int32_t MpegCount();
  bool RemoveMpeg(int32_t index);
  bool StopMpegAction();
  bool IsValidVideoTSFolder(const String& path);
  bool GetCDTextTags(int32_t index);
  TCDTextTags CDTextTags(int32_t index) const;
  int32_t CDTextTagCount() const { return static_cast<int32_t>(FCDTextTags.size()); }
  bool GetCDDBTags(int32_t index);
  TCDDBTags CDDBTags(int32_t index) const;
  int32_t CDDBTagCount() const { return static_cast<int32_t>(FCDDBTags.size()); }
  String GetMediumFreedbId(int32_t index);

  // ---- session reading
  int32_t DiskSession() const { return FDiskSession; }
  void SetDiskSession(int32_t value);
  TFileSystemType ReadFileSystem() const { return FReadFileSystem; }
  void SetReadFileSystem(TFileSystemType value) { FReadFileSystem = value; }
  bool LoadDirectory(const String& directoryName);
  bool LoadDirectory(const String& directoryName, PFileEntryArray contents);
  TFileEntry GetDirectoryContents(int32_t index) const;
  TFileEntry DirectoryContents(int32_t index) const { return GetDirectoryContents(index); }
  int32_t DirectoryCount() const { return static_cast<int32_t>(FDirectoryContents.size()); }
  bool ImportFile(const String& sourcePath, const String& destFolderPath);
  bool VerifyFile(const String& sourcePath);
  bool ReadFileContents(const String& filePath, int64_t offset, uint8_t* buffer, int32_t length, int32_t& actualLength);
  std::unique_ptr<TFileAllocationTable> GetFileAllocationTable(const String& filePath);
  bool GetUDFVolumeInformation();
  bool GetISOVolumeInformation();
  bool GetBootVolumeInformation();
  const TUDFVolumeInfo& UDFVolumeInformation() const { return FUDFVolumeInformation; }
  const TISOVolumeInfo& ISOVolumeInformation() const { return FISOVolumeInformation; }
  const TBootVolumeInfo& BootVolumeInformation() const { return FBootVolumeInformation; }
  bool ReadSectors(int32_t index, int32_t lba, int32_t count, bool rawFormat, uint8_t* buff);
  bool SaveTrackToFile(int32_t index, int32_t trackNumber, const String& fileName, TFileFormat fileFormat);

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
  char16_t DeviceLetter(int32_t index) const;
  void CheckDeviceIndex(int32_t index, const char16_t* message) const;
  void UpdateBurnDevices();
  bool ReadBurnDeviceLetters(std::u16string& letters);
  bool ReadDeviceInfo(int32_t index);
  bool ReadCapabilities(TDeviceCapabilities& capabilities);
  void RestoreReadDevice();
  bool DriveCommand(int32_t index, const std::function<int32_t()>& command);
  bool ReadSpeedList(int32_t index, bool burn);

  // project
  bool TreeEdit(int32_t (*exportFn)(const uint8_t*), const std::vector<uint8_t>& record);

  // jobs and events
  void RegisterCallbacks();
  bool RunDialog(const std::function<int32_t()>& dialog);
  void MessageWindowProc(TMessage& message);
  // Each fires a handler, which may free this: false then.
  bool DispatchEventMessage(UINT message, WPARAM data);
  // Waits until the interface thread has raised the event from a copy of `data`, which gets the
  // handler's answers, or until the engine goes.
  void SendEventMessage(UINT message, void* data);
  struct TSentEvent;
  // Raises the events the engine's threads wait on, in the order sent.
  void RaiseSentEvents();
  void AnswerSentEvent(TSentEvent& sent);
  // Answers every event an engine's thread waits on, and the ones sent until the next activation, unraised.
  void LetEventSendersGo();
  // Raises an event now, or holds it while a call runs; false when a handler freed this.
  bool RaiseOrHold(UINT message, WPARAM data);
  // Keeps a copy of the event while a call runs; false when it is raised now.
  bool HoldEvent(UINT message, WPARAM data);
  bool RaiseHeldEvents();
  // Marks the calls out cut; false when none is out.
  bool CutCallsOut();
  struct TCallOut;
  void StartCallOut(TCallOut& out, const std::function<bool()>& call);
  // The call's threads joined, the call no longer out; served false cuts it first.
  void EndCallOut(TCallOut& out, bool served);
  void EndCallsOut();
  // Once the calls out are cut, asks the engine to abort again and again until `returned`, and once more then.
  void RepeatCutUntil(const std::atomic<bool>& returned);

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
  std::array<String, kMaxDevices> FDevices;
  int32_t FDeviceCount = 0;
  std::array<TDeviceInfo, kMaxDevices> FDeviceInfo;
  std::array<int32_t, kMaxDevices> FBurnDevices{};
  int32_t FBurnDeviceCount = 0;
  TMediumInfo FMediumInformation;
  TSessionInfo FSessionInformation;
  TTrackInfo FTrackInformation;
  std::vector<int32_t> FTrackIndexes;
  int32_t FMaxReadSpeed = 0, FMaxBurnSpeed = 0;
  int32_t FReadSpeedCount = 0;
  std::array<int32_t, kMaxSpeeds> FReadSpeeds{};
  int32_t FBurnSpeedCount = 0;
  std::array<int32_t, kMaxSpeeds> FBurnSpeeds{};
  TProjectType FProjectType = ptNone;
  int32_t FSessionToImport = -1;
  std::vector<TRawTrackToAdd> FRawTracks;
  int32_t FRawTrackCount = 0;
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
  // Written by the engine's threads and the interface thread.
  std::mutex FHeldLock;
  std::deque<std::function<bool()>> FHeldEvents;  // each false when its handler freed this
  int FCallsOut = 0;
  // An Abort that reaches the engine before a call does finds nothing to end: the calls out are
  // marked cut and asked again until they return.
  bool FCallsCut = false;
  std::condition_variable FCutWake;
  // The calls out, innermost last: touched by the interface thread only.
  std::vector<TCallOut*> FCallsOutNow;
  // The events the engine's threads wait on, oldest first; none is waited on while the senders are let go.
  std::deque<std::shared_ptr<TSentEvent>> FSentEvents;
  bool FSendersLetGo = false;
  std::condition_variable FSentAnswered;
};
