#pragma once
// The main window: settings, language, the engine and its drives, the capacity bar, the
// slide-out menu, the disc-tree editor, the engine's events with the log and the project file.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/BackgroundAdd.h"
#include "app/JobHost.h"
#include "app/PersonsSettings.h"
#include "app/RawTrackRows.h"
#include "app/TempFiles.h"
#include "app/WriterRounds.h"
#include "engine/DiscBurnerSDKMain.h"
#include "platform/vcl/forms/Forms.h"

class TComboBox;
class TControl;
class TImage;
class TImageList;
class TListBox;
class TListItem;
class TListView;
class TListColumn;
class TOpenDialog;
class TPanel;
struct TProjectLine;
class TRegistry;
class TSaveDialog;
class TShape;
class TSourceLooks;
class TStrings;
class TTaskbar;
class TTimer;
class TVadMetroTile;
class TVadSmoothLabel;
class TVadOfficeStatusBar;
class TVadOfficeStatusBarOfficeStyler;
class TVersionFetch;
class TShellTreeView;
class TShellListView;
class TlxLang;
class TlxLangDispatcher;
class TFrameMainMenu;
class TFrmBurnProgress;
class IJobView;

// Registry key of the program's settings under HKEY_CURRENT_USER.
inline constexpr const char16_t* kSettingsKey = u"Software\\Tresilo\\Kestrune\\";
// Window messages the main window sends itself for two engine events.
constexpr UINT WM_JOBDONE = 1025;
constexpr UINT WM_BURNFILE = 1026;

// Module state shared with the other windows.
extern String CurrentDiscDir;
extern int32_t SortColumn;
extern bool Verifying;
extern bool VersionChecked;
extern bool ChooserShown;
extern int32_t MissingSourceCount;
// The drive box index before a BIN job switched the engine's image device on.
extern int32_t SavedBinDriveIndex;
// The names of the writers in force then: the engine numbers its drives afresh around the job.
extern std::vector<String> SavedBinWriters;

// A file of the disc tree: where it was added from, and its size then.
struct TAddedSource {
  String Path;
  int64_t Size = 0;
};

// Asks for one line of text; the default comes back on Cancel.
String ShowInputBox(const String& prompt, const String& defaultText);
// The job chooser's answer: a job code, or -1 when nothing was chosen.
using TJobChooser = std::function<int32_t()>;

class TFrmMain : public TForm, public IJobHost {
  KES_CLASS(TFrmMain, TForm)

 public:
  explicit TFrmMain(TComponent* owner);
  ~TFrmMain() override;

  // Job state. The job window is told the job's progress and log through IJobView; code that
  // knows the window's class sees it as such.
  template <class TWindow = TFrmBurnProgress>
  TWindow* BurnProgressForm() const {
    return dynamic_cast<TWindow*>(FJobView);
  }
  void SetBurnProgressForm(IJobView* view);
  uint32_t BurnStart() const { return FBurnStart; }
  void SetBurnStart(uint32_t value) override { FBurnStart = value; }
  bool Burning() const override { return FBurning; }
  void SetBurning(bool value) { FBurning = value; }
  bool JobGoesOn() const override { return FBurning && !FJobEndTold; }
  // One start at a time: the job is busy from the Start tile's click on, so whatever is served
  // while the start waits (a second click, a close, a new job) finds it busy. False when busy.
  bool BeginJobStart() override;
  // The engine has the job; it stays busy until the engine says the job is done, after its
  // burn-done: a start between the two would find the engine still busy.
  void JobRunning() override;
  bool StartGoesOn() const override;
  // A start that gave the engine no job leaves nothing busy; a close asked meanwhile follows.
  void EndJobStart() override;
  // Stops the job: one still starting goes no further and its engine call is aborted, a running
  // one is aborted.
  void CutJob() override;
  int32_t OperationWhat() const override { return FOperationWhat; }
  void SetOperationWhat(int32_t value) { FOperationWhat = value; }
  int32_t OperationWhat4CopyBurn() const override { return FOperationWhat4CopyBurn; }
  String JobFile() const override;
  TDiscBurnerSDK& DiscBurner() override { return *Burner; }
  TlxLangDispatcher* LanguageDispatcher() const override { return lxLangDispatcher1; }
  void SetEngineForJob(const std::function<void()>& set) override;
  void JobWindowClosed(const IJobView& window) override;
  void SetOperationWhat4CopyBurn(int32_t value) { FOperationWhat4CopyBurn = value; }
  // Asked by the New tile; the program sets it to the job chooser.
  void SetChooseJob(TJobChooser value) { FChooseJob = std::move(value); }

  // Start-up, drives and the capacity bar.
  void PrepareBurner();
  void UpdateDeviceList();
  void UpdateSelectedDevice();
  // The names of the writers in force, and putting writers of such names in force again.
  std::vector<String> WriterNames() const override;
  void RestoreWriters(const std::vector<String>& names) override;
  bool SelectWriters(const std::vector<String>& names);
  void cmbDrivesChange(TPersistent* sender);
  void btnRefreshClick(TPersistent* sender);
  void PrepareSizeBar(int32_t velikostMB);
  void UpdateSizeBar();
  void UpdateStrings();
  void lxLang1ChangeLanguage(TComponent* sender);
  void FormCreate(TPersistent* sender);
  void FormResize(TPersistent* sender);
  void FormShow(TPersistent* sender);
  void FormPaint(TPersistent* sender);
  void FormClose(TPersistent* sender, TCloseAction& action);
  void FormCloseQuery(TPersistent* sender, bool& canClose);
  void Timer1Timer(TPersistent* sender);
  // A press the program took, in the window target: one outside the slide-out menu closes it.
  void MenuSeesPress(HWND target);
  void btnNewClick(TPersistent* sender);
  void btnBurnClick(TPersistent* sender);

  // The slide-out menu.
  void btnFileClick(TPersistent* sender);
  void btnEditClick(TPersistent* sender);
  void btnRecorderClick(TPersistent* sender);
  void btnAboutClick(TPersistent* sender);
  void MenuTabMouseEnter(TPersistent* sender);
  void ResetMenuButtonColors();
  void EnableProjectMenu();

  // The disc tree.
  void UpdateFileList();
  void ShowProjectAgain() override;
  void KeepingTree(const std::function<void()>& change) override;
  void FileListDragOver(TPersistent* sender, TPersistent* source, int x, int y, TDragState state, bool& accept);
  void FileListDragDrop(TPersistent* sender, TPersistent* source, int x, int y);
  void FileListDblClick(TPersistent* sender);
  void FileListKeyPress(TPersistent* sender, WideChar& key);
  void FileListColumnClick(TPersistent* sender, TListColumn* column);
  void CreateFolder1Click(TPersistent* sender);
  void Deleteselected1Click(TPersistent* sender);
  void RenameSelected1Click(TPersistent* sender);
  void SelectAll1Click(TPersistent* sender);
  void SelectAll2Click(TPersistent* sender);
  void lbFilesColumnClick(TPersistent* sender, TListColumn* column);
  void FrameMainMenu1mnuClearProjectClick(TPersistent* sender);

  // True while files are being added on the add's thread.
  bool Adding() const { return FAdd != nullptr; }
  // A close request while files are added stops the add; the window closes once it has ended.
  bool StopAddToClose();

  // A job the engine runs on one writer only runs once for each writer chosen.
  TWriterStart StartOnEachWriter(const TWriterRounds::TStart& start) override;
  // A job the engine writes to several writers at once; a writer that refuses it is passed over.
  TWriterStart StartPassingOver(const TWriterRounds::TStart& start) override;

  // Engine events, the log and errors.
  void Log(const String& evt, const String& txt, bool debugOnly = false) override;
  bool ShowError() override;
  // ShowError for a job that did not start.
  void ShowJobStartError() override;
  // The image file the job makes; empty for other jobs.
  String ImageMade() const;
  bool ReadMediumIsBlank();
  // The message ShowError shows for an engine code.
  String ErrorText(int32_t code) const;
  void BurnerProcess(TComponent* sender, float percent, float deviceBuffer, float cache, double bytesWritten,
                     double imageSize);
  void BurnerBurnFile(TComponent* sender, const String& fileName);
  void BurnerBurnDone(TComponent* sender, const String& error);
  void BurnerJobDone(TComponent* sender);
  void BurnerEraseDone(TComponent* sender, const String& error);
  void BurnerFinalize(TComponent* sender);
  void BurnerInfoText(TComponent* sender, const String& infoText, TInfoTextLevel level);
  void BurnerStartVerify(TComponent* sender);
  void BurnerVerifyFile(TComponent* sender, const String& fileName);
  void BurnerVerifyError(TComponent* sender, const String& fileName, const String& error);
  void BurnerVerifyDone(TComponent* sender, int32_t numErrors);

  // The project file.
  void UlozProjekt(const String& soubor);
  void OtevriProjekt(const String& soubor);
  // The tree as project records, each folder before what it holds, and the tree made from them
  // again as a project file's are read: a tree kept in memory while the engine's project is
  // replaced keeps every name, also one a project file's line cannot carry.
  std::vector<TProjectLine> TreeRecords();
  void RestoreTree(const std::vector<TProjectLine>& records);
  void FrameMainMenu1btnSaveClick(TPersistent* sender);
  void FrameMainMenu1mnuSaveAsClick(TPersistent* sender);
  void FrameMainMenu1mnuOpenClick(TPersistent* sender);

  // The PC side: the folder tree lbDir and the folder it shows in lbFiles.
  void ShowShellFolder(const String& path);
  String ShellFolder() const;
  std::vector<String> SelectedShellPaths() const;
  void SortShellList();

  // A text of this window's translation table.
  String Text(const String& id) const;
  // Why a file could not be written, in the program's language: the system's own text is English.
  String WriteFailureText(int error) const;

  // Components read from the window description.
  TPanel* PanelMenu = nullptr;
  TVadMetroTile *btnFile = nullptr, *btnEdit = nullptr, *btnRecorder = nullptr, *btnAbout = nullptr;
  TVadMetroTile *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnSession = nullptr, *btnBurn = nullptr,
                *btnRefresh = nullptr;
  TComboBox* cmbDrives = nullptr;
  TPanel *pnlMain = nullptr, *Panel1 = nullptr, *pnlFiles = nullptr, *pnlDiskSpace = nullptr;
  TVadSmoothLabel* lbPath = nullptr;
  TListView* FileList = nullptr;
  TShellTreeView* lbDir = nullptr;
  TShellListView* lbFiles = nullptr;
  TImage* imgSizeBar = nullptr;
  TShape* panSize = nullptr;
  TVadOfficeStatusBar* StatusBar = nullptr;
  TVadOfficeStatusBarOfficeStyler* StatusBarStyler = nullptr;
  TFrameMainMenu* FrameMainMenu1 = nullptr;
  TTimer* Timer1 = nullptr;
  TDiscBurnerSDK* Burner = nullptr;
  TImageList* Images = nullptr;
  // The file dialogs are the translated ones (TlxOpenDialog, TlxSaveDialog) linked to lxLang1.
  TSaveDialog* SaveDialog = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TlxLang* lxLang1 = nullptr;
  TlxLangDispatcher* lxLangDispatcher1 = nullptr;
  TTaskbar* Taskbar = nullptr;
  TListBox* ListBoxSave = nullptr;
  TOpenDialog *OpenDialogISO = nullptr, *OpenDialogBIN = nullptr;
  TSaveDialog *SaveDialogISO = nullptr, *SaveDialogBIN = nullptr;

  // The body of an HTTP(S) GET of url; empty when the request fails.
  String gethttpdata(const String& url);
  // Asks to open the download page when the version file names a newer build. The file is
  // fetched on a thread of its own; the question comes once its answer is in.
  void CheckForNewVersion();
  // True while an update check waits for its answer.
  bool VersionCheckRunning() const;
  // The version file's body as last fetched.
  const String& VersionText() const { return FVersionText; }

  // BIN images and temporary files.
  // True when the engine runs the burn; a refusal has been shown.
  bool VypalBinSoubor(const String& fn) override;
  void SwitchOffImageDevice() override;
  int32_t GetCurrSelBurnDevForBINfile() const;
  // Burns rows of dataFile's sectors to the selected drive; false (shown) when the engine refuses.
  bool BurnRawTracks(const String& dataFile, const std::vector<TRawTrackRow>& rows);
  // A new empty file of a unique name ending in extension (".tmp" when empty), made
  // exclusively in the program's private temporary folder; raises when that fails.
  String GetMyTempFileName(const String& extension = String()) override;
  // Removes a temporary file once it has been used; the rest go with the main window.
  void ReleaseTempFile(const String& fileName) override;
  // Whether the selected drive holds an audio CD.
  bool IsAudioCD() override;
  // The raw track rows of the last BIN job.
  const std::vector<TRawTrackRow>& Tracks() const { return FTracks; }

  // Disc information and session import.
  void FrameMainMenu1mnuDiskInformationClick(TPersistent* sender);
  void btnSessionClick(TPersistent* sender);
  void ShowImportSession();
  void FrameMainMenu1mnuAboutClick(TPersistent* sender);
  void FrameMainMenu1mnuWWWClick(TPersistent* sender);

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;

 private:
  template <class T>
  T* Part(const char16_t* name) const;
  void BindParts();
  void BindMenuFrame();
  void BindDialogs();
  void ReadLanguage();
  void ShowMenuPanel(TVadMetroTile* tab, TPanel* panel);
  void CloseMenu();
  void StartTreeJob(int32_t code);
  void SetAudioCdEngine();
  // While a job window is open or a job runs, a command that would start another job or replace
  // the project only brings the job window forward (true then): the window may take such input
  // although the job window disabled it.
  bool JobHoldsWindow();
  // False when the error box's loop freed this window.
  bool ResetJob();
  // Job dispatch: what a job works on is asked for before anything of the old job goes.
  bool ConfirmDiscardTree();
  bool AskJobFile(int32_t code);
  bool ExecuteFileDialog(TOpenDialog& dialog, const String& kind);
  void StartFileJob(int32_t code);
  void OpenJobWindow(bool applyDrive);
  void ShowJobWindow();
  // Serves the messages waiting; false when this window closed and was freed meanwhile.
  bool ServeWhileOpen();
  void SetProjectTilesEnabled(bool enabled);
  void RunFirstPaintWork();
  void ReadShownSettings();
  void RestoreDriveChoice(int index, const String& writers);
  void WriteClosingSettings();
  // Runs the writes on the settings key; when the store refuses them, the person is told, once
  // a run, which file and why, and the store keeps what it held.
  void SaveSettings(const std::function<void(TRegistry&)>& write);
  void ShowSettingsNotSaved();
  double SmallestMediumSize();
  double MediumCapacity();
  // The engine measures a large project on its own thread and answers an interim size until
  // then, so the size is asked again after each change of the tree until the next job.
  void ShowProjectSize(int64_t projectBytes);
  void SizeFollowerTimer(TPersistent* sender);
  int32_t MediumSizeMB();
  // The boxes tell whether this window still lives once they are answered: nothing of it is
  // touched after one that outlived it.
  bool ShowBox(const String& text, UINT flags = 0);
  // The disc tree.
  void PrepareImages();
  void AddFileRow(const TFileEntry& entry, int32_t index);
  int FileIconIndex(const String& origin);
  void ShowSourceIcons();
  void LookAtSources(const std::vector<String>& origins);
  bool IsFolderRow(const TListItem* row) const;
  // False once this window went while the items were added or their failures shown.
  bool DropShellItems();
  // Adding files: work runs on a thread of its own while this thread serves the window; false
  // when it was stopped or this window went meanwhile.
  struct TFailedAdd {
    String Path;
    int32_t Code = 0;
  };
  bool RunAdd(const TBackgroundAdd::TWork& work);
  std::vector<TControl*> ControlsHeldDuringAdd() const;
  void ShowAddProgress();
  void AddShellItems(const std::vector<String>& paths, std::vector<TFailedAdd>& failed, TBackgroundAdd& add);
  // False when the error box's loop freed this window.
  bool DeleteRow(const TListItem* row);
  bool HasSelectedRow() const;
  void BindDiscListMenu();
  // Engine events.
  void WMJobDone(TMessage& message);
  void WMBurnFile(TMessage& message);
  void BurnFileShowerTimer(TPersistent* sender);
  String ProgressWord() const;
  String ProgressTarget() const;
  String WritingDrive() const;
  bool ShowErrorText(const String& text);
  bool ShowFailedAdds(const std::vector<String>& failures);
  // The box at a job's end: finished, or the error.
  bool ShowJobEnd(const String& error, const String& lacking = String());
  // The running state ends; the box tells an error, and a success too when asked; lacking
  // names what the disc lacks. False once this window is gone.
  bool EndJob(const String& error, bool boxOnSuccess, const String& lacking = String());
  // What the engine said an add left out, kept while the folder it would be in is in the tree.
  void NoteAddWarning(const String& infoText);
  bool ShowAddWarnings();
  // The entries left out whose disc folder is in the tree.
  std::vector<String> LackingEntries();
  void ForgetLeftOutUnder(const String& folder);
  void MoveLeftOut(const String& from, const String& to);
  // The program's texts by identifier, for the engine's texts said in its language.
  std::function<String(const String&)> ProgramText() const;
  // None once this window went while the sources were looked at.
  std::optional<String> ChangedSourcesText();
  void GatherAddedSources(const String& folder, std::vector<TAddedSource>& added);
  bool StartNextRound();
  bool StartRound();
  void EndOfRound(const String& outcome);
  String EndRounds();
  // The project file.
  void CreateDiscDirPath(const String& relative);
  // Gathers the records of the folder and of the folders below it.
  void GatherTreeRecords(const String& folder, std::vector<TProjectLine>& records);
  // True when the record's file went into the tree.
  bool ReadProjectRecord(const TProjectLine& parsed, int32_t& skipped);
  // Runs the work that reads records into the tree on the add's thread, then shows the root;
  // false when the person cancelled it or this window went meanwhile.
  bool ReadIntoTree(const TBackgroundAdd::TWork& work);
  // Tells the sources not found and the lines skipped by the read just ended.
  void TellTreeRead(int32_t skipped);
  void NoteRefusedEntry(const TProjectLine& parsed);
  void ReadProjectLines(const std::string& bytes, int32_t& skipped, TBackgroundAdd& add);
  bool ReadProjectFile(const String& soubor, std::string& bytes);
  // A close request during a job's start: the start stops, the program closes after it.
  bool CutStartToClose();
  // BIN images; false when the start was cut meanwhile.
  bool SwitchToImageDevice();
  std::vector<String> PersonsWriterNames() const;
  bool ReadBinImage(const String& fn, std::vector<TImageTrack>& tracks);
  std::vector<TImageTrack> ReadImageTracks();
  void CloseAudioDisc(const std::vector<TImageTrack>& tracks);

  IJobView* FJobView = nullptr;      // the open job window
  TComponent* FJobWindow = nullptr;  // the same, known by its freeing
  uint32_t FBurnStart = 0;
  bool FBurning = false;
  // A start holds the busy mark and the engine has no job yet; it was cut; a close waits for it.
  bool FStarting = false;
  bool FStartCut = false;
  bool FCloseAfterStart = false;
  // Set while a close request waits for the running job's abort: the job's end shows no box.
  bool FAbortingToClose = false;
  // The engine has ended the job and the program tells it; the job-done follows the telling.
  bool FJobEndTold = false;
  int32_t FOperationWhat = -1;
  int32_t FOperationWhat4CopyBurn = 0;
  TJobChooser FChooseJob;
  String FVersionText;
  std::vector<TRawTrackRow> FTracks;
  String FCachedQuestionCaption;
  String FCachedDownloadQuestion;
  bool FFirstPaintPosted = false;
  void VersionAnswered(const String& body);
  std::unique_ptr<TVersionFetch> FVersionFetch;  // cancelled and waited for with the window
  bool FSettingsFailureTold = false;             // a failed save of the settings was told this run
  String FUnsavableName;                         // the first name of the tree that a project line cannot carry
  std::map<int, int> FIconImages;                // system icon index -> index in Images
  std::shared_ptr<TSourceLooks> FSourceLooks;    // whether the listed files' sources exist
  TPrivateTempFolder FTempFolder;
  TWriterRounds FRounds;
  TTimer* FSizeFollower = nullptr;
  // The person's engine settings while a job has set its own.
  TPersonsSettings FPersonsSettings;
  // The file the engine names last and the timer that shows it: a burn of many small files names
  // them faster than the job window could be repainted for each.
  String FBurnFileName;
  TTimer* FBurnFileShower = nullptr;
  int64_t FShownProjectBytes = -1;
  TBackgroundAdd* FAdd = nullptr;  // the add running, while RunAdd waits for it
  // The folder the add's thread is adding and the disc folder it goes to; written before the
  // engine's call whose warnings name entries below it.
  String FAddSource;
  String FAddDiscFolder;
  std::vector<String> FAddLeftOut;  // what the running add left out, said in the program's language
  std::vector<String> FAddRenamed;  // what it took in under another name
  struct TLeftOut {
    String DiscFolder;  // where the entry would be
    String Line;
  };
  std::vector<TLeftOut> FLeftOut;
  String FWritingNow;  // the writer the engine last said it writes to, during its job
  bool FCloseAfterAdd = false;
};

extern TFrmMain* FrmMain;
