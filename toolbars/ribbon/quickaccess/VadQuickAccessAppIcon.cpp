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
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

// A copy the caller owns: the window keeps its own icon.
HICON CopyOfIcon(HICON icon) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return nullptr;
  HICON copy = CreateIconIndirect(&info);
  DeleteObject(AsObject(info.hbmMask));
  DeleteObject(AsObject(info.hbmColor));
  return copy;
}

constexpr DWORD kDoubleClickTime = 300;

}  // namespace

void TVadCustomQuickAccessToolBar::UpdateAppIcon() {
  const int size = DPIScaled(16);
  if (!FApp) {
    FApp = new TAppIconGlowButton(this);
    FApp->SetStaticButton(true);
    FApp->SetBounds(0, (DPIScaled(26) - size) / 2, size, size);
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
  FApp->SetWidth(size);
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
  HWND window = Application ? Application->Handle() : nullptr;
  HICON small = window ? reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, ICON_SMALL2, 0)) : nullptr;
  if (!small) return;
  TIcon icon;
  icon.SetHandle(CopyOfIcon(small));
  if (icon.Empty()) return;
  TMemoryStream stream;
  icon.SaveToStream(stream);
  stream.Seek(0, soBeginning);
  FApp->Picture()->LoadFromStream(stream);
}

void TVadCustomQuickAccessToolBar::AppIconClick() { AppIconClickAt(GetTickCount()); }

void TVadCustomQuickAccessToolBar::AppIconClickAt(DWORD tick) {
  const bool second = FAppButtonTime && tick - *FAppButtonTime <= kDoubleClickTime;
  if (second) {
    FAppButtonTime.reset();
    CloseParentForm();
    return;
  }
  FAppButtonTime = tick;
  ShowSystemMenu();
}

// The form's own system menu below the icon; the chosen command goes to the form.
void TVadCustomQuickAccessToolBar::ShowSystemMenu() {
  TCustomForm* form = GetParentForm(this);
  HWND owner = form ? form->Handle() : (Application ? Application->Handle() : nullptr);
  HMENU menu = owner ? GetSystemMenu(owner, FALSE) : nullptr;
  if (!menu || !FApp) return;
  const TPoint p = FApp->Parent()->ClientToScreen(TPoint(FApp->Left(), FApp->Top() + FApp->Height()));
  int command = 0;
  if (!Serve([&] { command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.X, p.Y, 0, owner, nullptr); },
             this))
    return;
  if (command != 0) SendMessage(owner, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}

// Through the form's Close, so that OnCloseQuery and an OnClose that answers
// caNone keep the form, and the program, running.
void TVadCustomQuickAccessToolBar::CloseParentForm() {
  if (TCustomForm* form = GetParentForm(this)) form->Close();
}

}  // namespace vad_toolbar
