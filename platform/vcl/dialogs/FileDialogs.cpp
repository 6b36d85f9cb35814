/*
 * Shows a modal window for picking files to open or save and writes the choice back to the dialog
 * component. Execute builds the form from the component's properties and runs it; Navigate changes
 * the folder and Refresh refills the list from disk. Clicks in the list only fill in the name box,
 * and Accept reads that box, then moves to a folder, applies a mask or checks the names and ends
 * the window. Handlers run while the window is up may free the component, so the form holds it
 * through a guard and tests it again after each question.
 */
#include "platform/vcl/dialogs/FileDialogs.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <QDir>
#include <QStandardPaths>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/DesktopTexts.h"
#include "platform/vcl/dialogs/DialogsForm.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

struct TFilterLine {
  String description;
  std::vector<std::string> masks;
};

// Splits at semicolons, trims the pieces and drops empty ones: "*.a; *.*;" gives "*.a" and "*".
// The loop runs to start == size, where the piece after a final semicolon comes out empty.
std::vector<std::string> SplitMasks(const String& masks) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start <= masks.size()) {
    size_t end = masks.find(u';', start);
    if (end == String::npos) end = masks.size();
    String mask = Trim(masks.substr(start, end - start));
    // For fnmatch "*.*" needs a dot in the name, which would hide files such as "Makefile"; "*"
    // takes them all.
    if (mask == u"*.*") mask = u"*";
    if (!mask.empty()) result.push_back(StringToUtf8(mask));
    start = end + 1;
  }
  return result;
}

// Reads description and masks in pairs: "Text|*.txt|All|*.*" gives two lines. A last description
// with no bar after it is dropped. The result has at least one line, which the clamp of the filter
// index in the form relies on.
std::vector<TFilterLine> ParseFilter(const String& filter) {
  std::vector<TFilterLine> lines;
  size_t start = 0;
  while (start < filter.size()) {
    const size_t bar = filter.find(u'|', start);
    if (bar == String::npos) break;
    size_t end = filter.find(u'|', bar + 1);
    if (end == String::npos) end = filter.size();
    lines.push_back(TFilterLine{filter.substr(start, bar - start), SplitMasks(filter.substr(bar + 1, end - bar - 1))});
    start = end + 1;
  }
  if (lines.empty()) lines.push_back(TFilterLine{String(), {"*"}});
  return lines;
}

bool MatchesAny(const std::vector<std::string>& masks, const std::string& name) {
  return std::any_of(masks.begin(), masks.end(), [&name](const std::string& mask) {
    // Zero means a match; FNM_CASEFOLD lets "*.txt" take "NOTE.TXT".
    return fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
  });
}

// Names of a typed file name text: one name, or several in double quotes.
std::vector<String> TypedNames(const String& text) {
  std::vector<String> names;
  if (text.find(u'"') == String::npos) {
    if (!text.empty()) names.push_back(text);
    return names;
  }
  // Each round takes one quoted name and goes on after its closing quote, so "a.txt" "b.txt" gives
  // two names. Text outside the quotes and empty pairs are skipped, and a quote left open ends the
  // search.
  for (size_t open = text.find(u'"'); open != String::npos; open = text.find(u'"', open)) {
    const size_t close = text.find(u'"', open + 1);
    if (close == String::npos) break;
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

bool HasWildcard(const String& text) { return text.find_first_of(u"*?") != String::npos; }

// A default extension as the desktop takes it: "*.kpj", ".kpj" and "kpj" all give "kpj".
String BareExtension(const String& defaultExt) {
  // Strips just the leading run of stars and dots, so "*.tar.gz" gives "tar.gz". A text of nothing
  // else gives an empty extension.
  const size_t start = defaultExt.find_first_not_of(u"*.");
  return start == String::npos ? String() : defaultExt.substr(start);
}

// Where a dialog opens with no folder of its own: the person's documents folder, else home.
String DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents.toStdU16String();
  return QDir::homePath().toStdU16String();
}

}  // namespace

// The running dialog: the folder list, the name, the type and the buttons.
class TFileDialogForm : public TDialogForm {
 public:
  // Creates the controls first and navigates last, because Navigate fills the folder box and
  // Refresh reads the type box and writes the list. FLines must be parsed before the type box is
  // filled, as the two share their indexes.
  explicit TFileDialogForm(TOpenDialog& dialog) : TDialogForm(Application), FDialog(&dialog) {
    const bool save = dialog.IsSaveDialog();
    SetCaption(!dialog.Title().empty() ? dialog.Title() : DesktopText(save ? u"Save As" : u"Open"));
    SetClientWidth(460);
    SetClientHeight(330);
    FLines = ParseFilter(dialog.Filter());
    auto* lookIn =
        Add<TLabel>(u"LookInLabel", stc4, Bounds(8, 12, 70, 16), DesktopText(save ? u"Save &in:" : u"Look &in:"));
    FFolders = Add<TComboBox>(u"LookIn", cmb2, Bounds(80, 8, 290, 24), u"");
    lookIn->SetFocusControl(FFolders);
    FFolders->SetStyle(csDropDownList);
    FFolders->OnChange = [this](TPersistent*) { ChooseAncestor(); };
    auto* up = Add<TButton>(u"Up", 0, Bounds(378, 8, 74, 24), DesktopText(u"U&p"));
    up->OnClick = [this](TPersistent*) { Navigate(ExtractFileDir(FDirectory)); };
    FList = Add<TListBox>(u"Items", lst1, Bounds(8, 40, 444, 200), u"");
    FList->SetMultiSelect(dialog.Options().Contains(ofAllowMultiSelect));
    FList->OnClick = [this](TPersistent*) { ItemClicked(); };
    FList->OnDblClick = [this](TPersistent*) { Accept(); };
    auto* nameLabel = Add<TLabel>(u"FileNameLabel", stc3, Bounds(8, 254, 90, 16), DesktopText(u"File &name:"));
    FName = Add<TEdit>(u"FileName", edt1, Bounds(100, 250, 270, 24), u"");
    nameLabel->SetFocusControl(FName);
    FName->SetText(ExtractFileName(dialog.FileName()));
    auto* typeLabel = Add<TLabel>(u"FileTypeLabel", stc2, Bounds(8, 286, 90, 16),
                                  DesktopText(save ? u"Save as &type:" : u"Files of &type:"));
    FTypes = Add<TComboBox>(u"FileType", cmb1, Bounds(100, 282, 270, 24), u"");
    typeLabel->SetFocusControl(FTypes);
    FTypes->SetStyle(csDropDownList);
    for (const TFilterLine& line : FLines) FTypes->Items()->Add(line.description);
    // FilterIndex counts from 1 and the box from 0. With three lines, 7 is clamped to 3 and
    // selects item 2, while 0 becomes 1 and selects item 0.
    FTypes->SetItemIndex(std::clamp(dialog.FilterIndex(), 1, static_cast<int>(FLines.size())) - 1);
    FTypes->OnChange = [this](TPersistent*) { Refresh(); };
    auto* ok = Add<TButton>(u"OK", IDOK, Bounds(378, 250, 74, 24), DesktopText(save ? u"&Save" : u"&Open"));
    ok->SetDefault(true);
    // OK has no modal result of its own, unlike Cancel below: Accept decides whether the window
    // ends or stays open for another try.
    ok->OnClick = [this](TPersistent*) { Accept(); };
    auto* cancel = Add<TButton>(u"Cancel", IDCANCEL, Bounds(378, 282, 74, 24), DesktopText(u"Cancel"));
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    SetInitialControl(FName);
    Navigate(StartDirectory());
  }

  const String& Directory() const { return FDirectory; }
  int ChosenFilterIndex() const { return FTypes->ItemIndex() + 1; }

 private:
  // Tries InitialDir, then the folder part of FileName, and falls back to the documents folder; a
  // folder that does not exist is passed over.
  String StartDirectory() const {
    if (!FDialog->InitialDir().empty() && DirectoryExists(FDialog->InitialDir()))
      return ExpandFileName(FDialog->InitialDir());
    const String folder = ExtractFileDir(FDialog->FileName());
    if (!folder.empty() && DirectoryExists(folder)) return ExpandFileName(folder);
    return DocumentsFolder();
  }

  void Navigate(const String& directory) {
    // A missing folder, or an empty path, leaves the current folder and its list as they are.
    if (directory.empty() || !DirectoryExists(directory)) return;
    FDirectory = directory;
    // A mask typed into the name box holds for the folder it was typed in; a move brings back the
    // masks of the chosen type.
    FMask.clear();
    FFolders->Items()->Clear();
    // Climbs to the root and inserts each parent at the front: "/home/a" lists "/", "/home",
    // "/home/a", and the last one is selected. The second test ends the loop for a path whose
    // parent is itself.
    for (String path = FDirectory;; path = ExtractFileDir(path)) {
      FFolders->Items()->Insert(0, path);
      if (path == u"/" || path == ExtractFileDir(path)) break;
    }
    FFolders->SetItemIndex(FFolders->Items()->Count() - 1);
    Refresh();
  }

  void ChooseAncestor() {
    const int index = FFolders->ItemIndex();
    if (index >= 0) Navigate(FFolders->Items()->Strings(index));
  }

  // A typed mask takes precedence over the chosen type; with no type selected, all names match.
  std::vector<std::string> CurrentMasks() const {
    if (!FMask.empty()) return SplitMasks(FMask);
    const int index = FTypes->ItemIndex();
    return index >= 0 ? FLines[static_cast<size_t>(index)].masks : std::vector<std::string>{"*"};
  }

  void Refresh() {
    std::vector<std::string> folders, files;
    // The guard is tested because the list can be refilled after the component was freed; dot
    // files then stay hidden.
    const bool showHidden = FDialog && FDialog->Options().Contains(ofForceShowHidden);
    const std::string directory = StringToUtf8(FDirectory);
    if (DIR* dir = opendir(directory.c_str())) {
      const auto masks = CurrentMasks();
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || (name[0] == '.' && !showHidden)) continue;
        struct stat info {};
        // stat follows symbolic links, so a link to a folder is listed as a folder and a link with
        // no target is left out.
        if (stat((directory + "/" + name).c_str(), &info) != 0) continue;
        // Masks filter files alone, so folders stay reachable whatever the type.
        if (S_ISDIR(info.st_mode)) folders.push_back(name);
        else if (MatchesAny(masks, name)) files.push_back(name);
      }
      closedir(dir);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    // FItems and the list box are emptied and filled together: a row number in the list is used
    // directly as an index into FItems.
    FItems.clear();
    FList->Items()->Clear();
    for (const auto& name : folders) AddItem(name, true);
    for (const auto& name : files) AddItem(name, false);
  }

  void AddItem(const std::string& name, bool folder) {
    FItems.push_back(TItem{Utf8ToString(name), folder});
    // The slash marks a folder for the eye; FItems keeps the bare name, from which paths are
    // built.
    FList->Items()->Add(Utf8ToString(name) + (folder ? u"/" : u""));
  }

  void ItemClicked() {
    std::vector<String> chosen;
    for (int i = 0; i < FList->Count(); ++i)
      if (FList->Selected(i) && !FItems[static_cast<size_t>(i)].folder)
        chosen.push_back(FItems[static_cast<size_t>(i)].name);
    // One file goes in plain, several go in quoted and separated by spaces, the form TypedNames
    // takes apart. With folders alone selected the name box keeps its text.
    if (chosen.size() == 1) FName->SetText(chosen[0]);
    if (chosen.size() > 1) {
      String text;
      for (const String& name : chosen) text += (text.empty() ? u"\"" : u" \"") + name + u"\"";
      FName->SetText(text);
    }
  }

  String FullPath(const String& name) const {
    // A name starting with a slash stands by itself; others are taken relative to the shown
    // folder.
    return !name.empty() && name[0] == u'/' ? ExpandFileName(name) : IncludeTrailingPathDelimiter(FDirectory) + name;
  }

  // With DefaultExt "*.kpj", "plan" becomes "plan.kpj" and "plan.txt" stays as it is.
  String WithDefaultExt(const String& path) const {
    const String ext = BareExtension(FDialog->DefaultExt());
    if (ext.empty() || !ExtractFileExt(path).empty()) return path;
    return path + u"." + ext;
  }

  // The dialog the window chooses for. A handler (a timer's) may free it while the window
  // shows, even while a question about a name is up: the window then closes as cancelled.
  TOpenDialog* Dialog() {
    if (!FDialog) SetModalResult(mrCancel);
    return FDialog.Get();
  }

  // Opens a folder, takes a mask, or checks and takes the typed names.
  void Accept() {
    if (!Dialog()) return;
    const String text = Trim(FName->Text());
    const int selected = FList->ItemIndex();
    // With no name typed, the selected row counts: a folder is opened, and a file's name is put in
    // the box and goes through the same checks as a typed one.
    if (text.empty()) {
      if (selected >= 0 && FItems[static_cast<size_t>(selected)].folder)
        Navigate(FullPath(FItems[static_cast<size_t>(selected)].name));
      else if (selected >= 0) {
        FName->SetText(FItems[static_cast<size_t>(selected)].name);
        Accept();
      }
      return;
    }
    const std::vector<String> names = TypedNames(text);
    // Wildcards are looked for before folders and files, so a single name with "*" or "?" becomes
    // a mask and is not taken as a file.
    if (names.size() == 1 && HasWildcard(names[0])) {
      FMask = names[0];
      Refresh();
      return;
    }
    if (names.size() == 1 && DirectoryExists(FullPath(names[0]))) {
      Navigate(ExpandFileName(FullPath(names[0])));
      FName->SetText(u"");
      return;
    }
    // Paths are gathered first and stored after the loop, so one refused name leaves the
    // component's earlier FileName and Files untouched.
    std::vector<String> paths;
    for (const String& name : names) {
      // The question about the previous name may have let a handler free the component, and
      // Acceptable uses it without a test.
      if (!Dialog()) return;
      const String path = WithDefaultExt(FullPath(name));
      if (!Acceptable(path)) return;
      paths.push_back(path);
    }
    // Asked once more, since the last name's question came after the test in the loop.
    TOpenDialog* dialog = Dialog();
    if (paths.empty() || !dialog) return;
    dialog->FFiles->Clear();
    for (const String& path : paths) dialog->FFiles->Add(path);
    // With several files, FileName holds the first of them.
    dialog->FFileName = paths.front();
    SetModalResult(mrOk);
  }

  // Expects a living component on entry. Each branch that asks returns straight after the answer
  // without touching FDialog, which may be empty by then.
  bool Acceptable(const String& path) {
    const String name = ExtractFileName(path);
    if (FDialog->Options().Contains(ofFileMustExist) && !FileExists(path)) {
      Ask(name + u"\r\n" + DesktopText(u"File not found.\r\nCheck the file name and try again."), MB_OK);
      return false;
    }
    if (FDialog->Options().Contains(ofPathMustExist) && !DirectoryExists(ExtractFileDir(path))) {
      Ask(name + u"\r\n" + DesktopText(u"Path does not exist.\r\nCheck the path and try again."), MB_OK);
      return false;
    }
    if (FDialog->IsSaveDialog() && FDialog->Options().Contains(ofOverwritePrompt) && FileExists(path))
      return Ask(name + DesktopText(u" already exists.\r\nDo you want to replace it?"), MB_YESNO) == IDYES;
    return true;
  }

  // The answer to the window's own box about a name; IDCANCEL when a handler the box's loop
  // served freed the dialog meanwhile.
  int Ask(const String& text, UINT buttons) {
    const String caption = Caption();
    return ServeFor([&] { return MessageBox(Handle(), text, caption, buttons | MB_ICONWARNING); }, FDialog.Get())
        .value_or(IDCANCEL);
  }

  struct TItem {
    String name;
    bool folder;
  };

  // Reads as empty once the component is freed, so code that runs after a message loop must test
  // it before use.
  const TGuard<TOpenDialog> FDialog;
  std::vector<TFilterLine> FLines;
  std::vector<TItem> FItems;
  String FDirectory;
  String FMask;
  TComboBox* FFolders;
  TListBox* FList;
  TEdit* FName;
  TComboBox* FTypes;
};

bool TCommonDialog::DoShow() { return Fire(OnShow, this); }

bool TCommonDialog::DoClose() { return Fire(OnClose, this); }

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

// OnShow and OnClose may free the dialog: a window whose dialog is gone closes as cancelled.
bool TOpenDialog::Execute() {
  TFileDialogForm form(*this);
  form.OnShow = [this, &form](TPersistent*) {
    FHandle = form.Handle();
    // After a false DoShow this object no longer exists, so just the form, a local of Execute, may
    // be touched.
    if (!DoShow()) form.SetModalResult(mrCancel);
  };
  const std::optional<bool> chosen = ServeFor([&form] { return form.ShowModal() == mrOk; }, this);
  // No value means the component was freed while the window ran; the members below must not be
  // reached then.
  if (!chosen) return false;
  // The type is written back after a cancel too, not just after a choice.
  FFilterIndex = form.ChosenFilterIndex();
  // The handle is still set while OnClose runs. It is cleared only if the component outlived the
  // handler, and the answer comes from a local for the same reason.
  if (DoClose()) FHandle = nullptr;
  return *chosen;
}

void RegisterDialogClasses() { RegisterClasses<TOpenDialog, TSaveDialog>(); }

KES_PUBLISHED_CPP(TCommonDialog) {
  b.Property(u"OnClose", &TCommonDialog::OnClose, &TCommonDialog::OnClose);
  b.Property(u"OnShow", &TCommonDialog::OnShow, &TCommonDialog::OnShow);
}

KES_PUBLISHED_CPP(TOpenDialog) {
  b.Property(u"DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  b.Property(u"FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  b.Property(u"Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  // This default and the one of Options repeat the initial values of their fields in the class, so
  // the two places must change together.
  b.Property(u"FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  b.Property(u"InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  b.Property(u"Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing}.Bits());
  b.Property(u"Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

KES_PUBLISHED_CPP(TSaveDialog) {}
