// The application icon at the quick access toolbar's left: the window's
// small icon, whose click opens the form's system menu and whose double
// click closes the form.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "platform/win/WindowStyles.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

namespace {

// A copy the caller owns: the window keeps its own icon.
HICON CopyOfIcon(HICON Icon) {
  ICONINFO Info;
  if (!GetIconInfo(Icon, &Info)) return nullptr;
  HICON Copy = CreateIconIndirect(&Info);
  DeleteObject(AsObject(Info.hbmMask));
  DeleteObject(AsObject(Info.hbmColor));
  return Copy;
}

constexpr DWORD kDoubleClickTime = 300;

}  // namespace

void TVadCustomQuickAccessToolBar::UpdateAppIcon() {
  const int Size = DPIScaled(16);
  if (!FApp) {
    FApp = new TAppIconGlowButton(this);
    FApp->SetStaticButton(true);
    FApp->SetBounds(0, (DPIScaled(26) - Size) / 2, Size, Size);
    FApp->SetParent(this);
    FApp->SetFocusType(ftNone);
    FApp->SetTransparent(true);
    FApp->SetCaption(String());
    FApp->SetEnabled(true);
    FApp->OnClick = [this](TPersistent*) { AppIconClick(); };
  }
  if (!CompactLook()) {
    FApp->SetVisible(false);
    FApp->SetWidth(0);
    FApp->SetParent(this);
    return;
  }
  FApp->SetWidth(Size);
  FApp->SetVisible(true);
  if (!Designing()) LoadAppIcon();
  if (FFullSize && Pager()) {
    FApp->SetParent(Pager());
    FApp->SetBounds(6, 7, FApp->Width(), FApp->Height());
  } else {
    FApp->SetParent(this);
    FApp->SetBounds(0, (DPIScaled(26) - FApp->Height()) / 2, FApp->Width(), FApp->Height());
  }
}

// The application window's small icon becomes the button's picture.
void TVadCustomQuickAccessToolBar::LoadAppIcon() {
  HWND Window = Application ? Application->Handle() : nullptr;
  HICON Small = Window ? reinterpret_cast<HICON>(SendMessage(Window, WM_GETICON, ICON_SMALL2, 0)) : nullptr;
  if (!Small) return;
  TIcon Icon;
  Icon.SetHandle(CopyOfIcon(Small));
  if (Icon.Empty()) return;
  TMemoryStream Stream;
  Icon.SaveToStream(Stream);
  Stream.Seek(0, soBeginning);
  FApp->Picture()->LoadFromStream(Stream);
}

void TVadCustomQuickAccessToolBar::AppIconClick() { AppIconClickAt(GetTickCount()); }

void TVadCustomQuickAccessToolBar::AppIconClickAt(DWORD Tick) {
  const bool Second = FAppButtonTime && Tick - *FAppButtonTime <= kDoubleClickTime;
  if (Second) {
    FAppButtonTime.reset();
    CloseParentForm();
    return;
  }
  FAppButtonTime = Tick;
  ShowSystemMenu();
}

// The form's own system menu below the icon; the chosen command goes to the form.
void TVadCustomQuickAccessToolBar::ShowSystemMenu() {
  TCustomForm* Form = GetParentForm(this);
  HWND Owner = Form ? Form->Handle() : (Application ? Application->Handle() : nullptr);
  HMENU Menu = Owner ? GetSystemMenu(Owner, FALSE) : nullptr;
  if (!Menu || !FApp) return;
  const TPoint P = FApp->Parent()->ClientToScreen(TPoint(FApp->Left(), FApp->Top() + FApp->Height()));
  const int Command = TrackPopupMenu(Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, P.X, P.Y, 0, Owner, nullptr);
  if (Command != 0) SendMessage(Owner, WM_SYSCOMMAND, static_cast<WPARAM>(Command), 0);
}

// Through the form's Close, so that OnCloseQuery and an OnClose that answers
// caNone keep the form, and the program, running.
void TVadCustomQuickAccessToolBar::CloseParentForm() {
  if (TCustomForm* Form = GetParentForm(this)) Form->Close();
}

}  // namespace vad_toolbar
