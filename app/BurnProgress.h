#pragma once
// The job window: the engine's options for the job, the drive's write speeds, the start of
// the job the main window chose, its progress and log (told by the main window through
// IJobView), abort, and closing. It knows the program as its owner's IJobHost. While it is open
// the program's other windows are disabled.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/JobHost.h"
#include "app/JobView.h"
#include "engine/DiscBurnerSDKEnums.h"
#include "platform/vcl/forms/Forms.h"

class TComboBox;
class TDateTimePicker;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TVadSmoothTabPager;
class TProgressBar;
class TVadSmoothTabPage;
class TTimer;
class TVadMetroTile;
class TVadOfficeCheckBox;
class TlxLang;
class TQvBalloonHint;
class TControl;

// The speeds offered in cbSpeed: item i (from 1) is Speeds[i - 1].
struct TOfferedSpeeds {
  static constexpr int kRoom = 20;
  std::array<int32_t, kRoom> Speeds{};
  int Count = 0;
};

// What one job window chooses and makes: the write speed and the image of a disc copy.
struct TBurnJobState {
  // The chosen write speed in kB/s; 0 is the maximum.
  int32_t RequestedBurnSpeed = 0;
  TOfferedSpeeds OfferedSpeeds;
  // The temporary image of a disc copy and whether it is a BIN raw image.
  String TempImageFileName;
  bool TempImageIsBin = false;
};

class TFrmBurnProgress : public TForm, public IJobView {
  KES_CLASS(TFrmBurnProgress, TForm)

 public:
  // A window whose owner is no IJobHost can be read and written, not shown.
  explicit TFrmBurnProgress(TComponent* owner);
  ~TFrmBurnProgress() override;

  const TBurnJobState& JobState() const { return FJobState; }

  void AddLogLine(const String& line) override;
  void ShowProgress(int percent, int buffer, const String& elapsed) override;
  void ShowBurnFile(const String& fileName) override;
  void ShowTitle(const String& title) override;
  void SetStartCaption(const String& caption) override;
  void HideMediumPage() override;
  void ShowEraseLayout() override;
  void BringForward() override;

  void FormCreate(TPersistent* sender);
  void FormShow(TPersistent* sender);
  void FormCloseQuery(TPersistent* sender, bool& canClose);
  void FormClose(TPersistent* sender, TCloseAction& action);
  void btnBurnClick(TPersistent* sender);
  void btnAbortClick(TPersistent* sender);
  void TimerButtonsEnabledTimer(TPersistent* sender);
  void edMediaNameChange(TPersistent* sender);
  void cbWriteMethodChange(TPersistent* sender);
  void cbDataTypeChange(TPersistent* sender);
  void cbISOLevelChange(TPersistent* sender);
  void dtpCreationDateChange(TPersistent* sender);
  void chAVCHDClick(TPersistent* sender);
  void cbVersionChange(TPersistent* sender);
  void cbPartitionChange(TPersistent* sender);
  void chFinalizeClick(TPersistent* sender);
  void chJoiletClick(TPersistent* sender);
  // The help pictures beside the data type, the write method and the Joliet box.
  void Image1Click(TPersistent* sender);
  void Image2Click(TPersistent* sender);
  void Image3Click(TPersistent* sender);
  // Three lines of the translation table from IDS_first on, as one balloon text.
  String HelpLines(int first) const;
  void chSimulateClick(TPersistent* sender);
  void chEraseClick(TPersistent* sender);
  void chEjectClick(TPersistent* sender);
  void chVerifyClick(TPersistent* sender);
  void chBurnproofClick(TPersistent* sender);
  void cbBurnerDriverChange(TPersistent* sender);
  void cbSpeedDropDown(TPersistent* sender);
  void cbSpeedChange(TPersistent* sender);

  TVadSmoothTabPager* TabPager = nullptr;
  TVadSmoothTabPage *TabPagerMedium = nullptr, *TabPagerBurn = nullptr, *TabPagerBurning = nullptr;
  TEdit* edMediaName = nullptr;
  TComboBox *cbWriteMethod = nullptr, *cbDataType = nullptr, *cbISOLevel = nullptr, *cbVersion = nullptr,
            *cbPartition = nullptr, *cbBurnerDriver = nullptr, *cbSpeed = nullptr;
  TVadOfficeCheckBox *chFinalize = nullptr, *chJoilet = nullptr, *chAVCHD = nullptr, *chSimulate = nullptr,
                     *chErase = nullptr, *chEject = nullptr, *chVerify = nullptr, *chBurnproof = nullptr;
  TDateTimePicker *dtpCreationDate = nullptr, *dtpCreationTime = nullptr, *dtpModificationDate = nullptr,
                  *dtpModificationTime = nullptr, *dtpExpirationDate = nullptr, *dtpExpirationTime = nullptr,
                  *dtpEffectiveDate = nullptr, *dtpEffectiveTime = nullptr;
  TLabel *txMediaName = nullptr, *txVersion = nullptr, *txPartition = nullptr, *txISOSettinigs = nullptr,
         *txUDFSettings = nullptr, *txActivities = nullptr, *txWrite = nullptr;
  TImage *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
  TQvBalloonHint* BalloonHint = nullptr;
  TProgressBar *pbProgress = nullptr, *pbBuffer = nullptr;
  TLabel *lblTime = nullptr, *lblFile = nullptr, *lblSpeed = nullptr, *txBuffer = nullptr, *txWritingFile = nullptr;
  TMemo* memMessages = nullptr;
  TVadMetroTile *btnBurn = nullptr, *btnAbort = nullptr;
  TTimer* TimerButtonsEnabled = nullptr;
  TlxLang* lxLang_FrmBurnProgress = nullptr;

 protected:
  void Loaded() override;

 private:
  IJobHost& Host() const { return *FHost; }
  TDiscBurnerSDK& Burner() const { return FHost->DiscBurner(); }
  void BindParts();
  void BindOptionParts();
  void EnableISOControls();
  void EnableUDFControls();
  void EnableISOUDFControls();
  void EnableDataTypeControls(bool iso, bool udf);
  void ShowEngineOptions();
  void ShowISODates();
  void ShowDataType();
  void SetSwitch(TBurningOptionSwitch option, const TVadOfficeCheckBox* box);
  // The engine's error in a box; false when its loop freed this window or the main window.
  bool ShowError();
  void ShowRealWriteMethod();
  void ShowRealISOLevel();
  void ReplaceEngineProject(TProjectType type);
  void RestoreDrive(const std::vector<String>& writers);
  void SwitchOffImageDevice();
  void ReleaseCopyImage();
  String Text(const String& id) const;
  void LogText(const String& id);
  bool MarkStart();
  void JobStarted();
  bool MakeImage(const String& image, TFileFormat format);
  bool Started(bool accepted);
  // Start and Abort, and the option tabs, as the job's busy mark says.
  void UpdateButtons();
  bool StartJob();
  bool StartProject();
  bool PrepareAndBurn(int32_t speed, const String& starting);
  bool StartCopyJob();
  bool StartCopyBurn();
  bool StartBinBurn();
  bool StartBin(const String& file);
  bool StartErase();
  bool StartOnWriters(const std::function<bool()>& start, bool passingOver = false);
  // The speed a job starts with is the developer's to see; the person's choice in the list is
  // logged. The speed label shows the engine's speed.
  void SetBurnSpeedAndLog(int32_t requested, const String& moment, bool debugOnly = true);

  IJobHost* FHost;
  std::vector<TCustomForm*> FWindowList;
  TBurnJobState FJobState;
  // Handlers see no change while FormShow writes the engine's values into the controls.
  bool FShowingOptions = false;
};
