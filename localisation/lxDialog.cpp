// Relabelling the file dialogs from the dialog-caption list: by control ID as they show, and
// on newer systems once more by the texts their controls show.
#include "localisation/lxDialog.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"

namespace {

// The dialog's texts and the control each goes to: old-style and Explorer-style IDs.
struct TDialogLabel {
  const char16_t* OpenText;
  const char16_t* SaveText;
  int OldStyleId;
  int ExplorerId;  // 0: not shown
};
constexpr TDialogLabel kLabels[] = {
    {u"Files of type:", u"Save as type:", stc2, stc2},
    {u"File name:", u"File name:", stc3, stc3},
    {u"Look in:", u"Save in:", 65535, stc4},
    {u"Drives:", u"Drives:", stc4, 0},
    {u"Read-only", u"Read-only", chx1, chx1},
    {u"Help", u"Help", pshHelp, pshHelp},
    {u"Open", u"Save", IDOK, IDOK},
    {u"Cancel", u"Cancel", IDCANCEL, IDCANCEL},
};

// The controls that take the owner window's font on systems without Unicode dialogs.
constexpr int kFontedControls[] = {stc2, stc3, stc4, chx1, pshHelp, 65535, cmb1, IDOK, IDCANCEL};

constexpr size_t kMaxChildText = 255;

const bool kClassesRegistered = [] {
  RegisterClasses<TlxOpenDialog, TlxSaveDialog, TlxBrowseForFolder>();
  return true;
}();

void ForEachDescendant(TWinControl& parent, const std::function<void(TControl&)>& action) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* child = parent.Controls(i);
    action(*child);
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) ForEachDescendant(*windowed, action);
  }
}

// A name typed or a type chosen is the person's text, not a label of the dialog.
bool HoldsPersonsText(const TControl& control) {
  return dynamic_cast<const TCustomEdit*>(&control) || dynamic_cast<const TCustomComboBox*>(&control);
}

}  // namespace

bool IsWindowsNT() { return Environment().PlatformId == VER_PLATFORM_WIN32_NT; }

bool IsWindowsVistaOrLater() { return Environment().MajorVersion > 5; }

void SetDialogControlText(HWND window, int id, const String& text) {
  if (text.empty()) return;
  if (IsWindowsNT()) SendMessage(window, CDM_SETCONTROLTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&text));
  SetDlgItemText(window, id, text);
}

// ---- the relabelling timer ----

TlxVistaDialogTimer::TlxVistaDialogTimer(TComponent* owner) : TTimer(owner) {
  SetEnabled(false);
  SetInterval(100);
  OnTimer = [this](TPersistent*) { TranslateDialog(); };
}

void TlxVistaDialogTimer::TranslateDialog() {
  SetEnabled(false);
  if (!FLang || !FDialogHandle || FExecuted) return;
  FExecuted = true;
  auto* dialog = dynamic_cast<TWinControl*>(FindControl(FDialogHandle));
  if (!dialog) return;
  ForEachDescendant(*dialog, [this](TControl& child) { TranslateDialogChild(child); });
  // The dialog lays out its relabelled controls again as it changes size, where it stands.
  RECT bounds{};
  GetWindowRect(FDialogHandle, &bounds);
  SetWindowPos(FDialogHandle, nullptr, 0, 0, bounds.right - bounds.left + 1, bounds.bottom - bounds.top,
               SWP_NOZORDER | SWP_NOMOVE);
  UpdateWindow(FDialogHandle);
}

void TlxVistaDialogTimer::TranslateDialogChild(TControl& child) const {
  if (HoldsPersonsText(child)) return;
  String text = child.Caption().substr(0, kMaxChildText);
  std::erase(text, u'&');
  if (text.empty()) return;
  const bool raised = FLang->DoRaiseExceptions();
  FLang->SetDoRaiseExceptions(false);
  TScopeExit restore([this, raised] { FLang->SetDoRaiseExceptions(raised); });
  const String translated = FLang->GetTextFrom(FLang->DlgsCaptions(), text, true);
  if (!translated.empty() && translated != text) child.SetCaption(translated);
}

// ---- what both file dialogs share ----

// The timer goes first: it tells the dialog it goes, and the dialog asks the link about it.
TlxFileDialogLink::~TlxFileDialogLink() {
  Unhook();
  FTimer.reset();
}

void TlxFileDialogLink::SetLang(TlxCustomLang* lang) {
  if (FLang) FLang->RemoveFreeNotification(&FDialog);
  FLang = lang;
  if (!lang) return;
  lang->FreeNotification(&FDialog);
  lang->SetNeedAllDlgs(true);
}

void TlxFileDialogLink::Removed(TComponent* component) {
  if (component == FLang) FLang = nullptr;
  if (FTimer && component == FTimer->Lang()) FTimer->SetLang(nullptr);
  if (component == FHookedForm) FHookedForm = nullptr;
}

// This system's dialog is itself the Explorer-style dialog, so both kinds of ID go to it.
void TlxFileDialogLink::RelabelControls() {
  if (!FLang) return;
  const HWND dialog = FDialog.Handle();
  const bool oldStyle = FDialog.Options().Contains(ofOldStyleDialog);
  for (const TDialogLabel& label : kLabels) {
    const int id = oldStyle ? label.OldStyleId : label.ExplorerId;
    if (id == 0) continue;
    const String text =
        FLang->GetTextFrom(FLang->DlgsCaptions(), FDialog.IsSaveDialog() ? label.SaveText : label.OpenText, true);
    SetDialogControlText(dialog, id, text);
  }
  auto* ownerForm = dynamic_cast<TCustomForm*>(FLang->Owner());
  if (IsWindowsNT() || !ownerForm) return;
  for (const int id : kFontedControls)
    if (TControl* control = GetDlgItem(dialog, id)) control->SetFont(ownerForm->Font());
}

bool TlxFileDialogLink::Execute(const std::function<bool()>& inheritedExecute) {
  if (!IsWindowsVistaOrLater()) return inheritedExecute();
  if (TCustomForm* active = Screen->ActiveForm()) {
    FHookedForm = active;
    active->FreeNotification(&FDialog);
    FOldWndProc = active->WindowProc();
    active->SetWindowProc([this](TMessage& message) { HookedWndProc(message); });
  }
  FTimer = std::make_unique<TlxVistaDialogTimer>(&FDialog);
  FTimer->SetLang(FLang);
  FTimer->SetEnabled(true);
  // A handler may free the dialog as it runs: its link let go then.
  const TGuard<TOpenDialog> dialog(&FDialog);
  TScopeExit cleanUp([this, &dialog] {
    if (!dialog) return;
    Unhook();
    FTimer.reset();
  });
  return inheritedExecute();
}

// Once the dialog is the active window, the timer relabels it.
void TlxFileDialogLink::HookedWndProc(TMessage& message) {
  const HWND active = GetActiveWindow();
  if (FLang && FTimer && message.Msg == WM_WINDOWPOSCHANGED && FHookedForm && active &&
      active != FHookedForm->Handle()) {
    FTimer->SetDialogHandle(active);
    FTimer->SetLang(FLang);
    FTimer->SetEnabled(true);
  }
  FOldWndProc(message);
}

// Only the form that was hooked gets its procedure back, even when another became active.
void TlxFileDialogLink::Unhook() {
  if (!FHookedForm) return;
  FHookedForm->SetWindowProc(std::move(FOldWndProc));
  FHookedForm->RemoveFreeNotification(&FDialog);
  FHookedForm = nullptr;
}

// ---- the two dialogs ----

template <class TDialog>
bool TlxFileDialog<TDialog>::Execute() {
  return FLink.Execute([this] { return TDialog::Execute(); });
}

template <class TDialog>
bool TlxFileDialog<TDialog>::DoShow() {
  FLink.RelabelControls();
  return TDialog::DoShow();
}

template <class TDialog>
void TlxFileDialog<TDialog>::Notification(TComponent* component, TOperation operation) {
  TDialog::Notification(component, operation);
  if (operation == opRemove) FLink.Removed(component);
}

template class TlxFileDialog<TOpenDialog>;
template class TlxFileDialog<TSaveDialog>;

KES_PUBLISHED_CPP(TlxVistaDialogTimer) {}

KES_PUBLISHED_CPP(TlxOpenDialog) { b.Property(u"lxLang", &TlxOpenDialog::lxLang, &TlxOpenDialog::SetlxLang); }

KES_PUBLISHED_CPP(TlxSaveDialog) { b.Property(u"lxLang", &TlxSaveDialog::lxLang, &TlxSaveDialog::SetlxLang); }

KES_PUBLISHED_CPP(TlxBrowseForFolder) {
  b.Property(u"CanCreateSpecialFolder", &TlxBrowseForFolder::CanCreateSpecialFolder,
             &TlxBrowseForFolder::CanCreateSpecialFolder)
      .Default(false);
  b.Property(u"DialogCaption", &TlxBrowseForFolder::DialogCaption, &TlxBrowseForFolder::DialogCaption);
  b.Property(u"Flags", &TlxBrowseForFolder::Flags, &TlxBrowseForFolder::Flags)
      .Default(TBIFlags{ReturnFSAncestors, ReturnOnlyFSDirs}.Bits());
  b.Property(u"RootFolder", &TlxBrowseForFolder::RootFolder, &TlxBrowseForFolder::RootFolder).Default(csDesktop);
  b.Property(u"lxLang", &TlxBrowseForFolder::lxLang, &TlxBrowseForFolder::SetlxLang);
  b.Property(u"SelectedDir", &TlxBrowseForFolder::SelectedDir, &TlxBrowseForFolder::SetSelectedDir);
  b.Property(u"Title", &TlxBrowseForFolder::Title, &TlxBrowseForFolder::Title);
  b.Property(u"OnShow", &TlxBrowseForFolder::OnShow, &TlxBrowseForFolder::OnShow);
  b.Property(u"OnSelectionChanged", &TlxBrowseForFolder::OnSelectionChanged, &TlxBrowseForFolder::OnSelectionChanged);
  b.Property(u"OnValidateFailed", &TlxBrowseForFolder::OnValidateFailed, &TlxBrowseForFolder::OnValidateFailed);
}
