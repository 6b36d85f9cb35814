#include "controls/VadOfficeButtons.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/VOBXPVS.h"
#include "controls/VadVersion.h"
#include "graphics/HTMLText.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/classes/VersionInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr int kGlyphStrip = 16;
constexpr int kGlyphSize = 13;
constexpr TColor kGlyphKey = 0xFF00FF;  // the transparent colour, found in the bottom-left pixel

String ToLowerAscii(char16_t c) { return String(1, c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c); }

// The glyph pictures, drawn here in place of stored resources: a 13 x 13 box
// with cut corners in the key colour.
std::unique_ptr<TBitmap> MakeGlyph(TCheckBoxState state, bool down, bool hot) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(kGlyphSize, kGlyphSize);
  TCanvas& c = *bitmap->Canvas();
  c.Brush()->SetColor(kGlyphKey);
  c.FillRect(Rect(0, 0, kGlyphSize, kGlyphSize));
  c.Brush()->SetColor(down ? TColor(0xE0C8A0) : hot ? TColor(0xFFF0E0) : clWhite);
  c.FillRect(Rect(1, 1, kGlyphSize - 1, kGlyphSize - 1));
  c.Pen()->SetColor(hot || down ? TColor(0xC07830) : TColor(0x707070));
  c.MoveTo(1, 0), c.LineTo(kGlyphSize - 1, 0);
  c.MoveTo(1, kGlyphSize - 1), c.LineTo(kGlyphSize - 1, kGlyphSize - 1);
  c.MoveTo(0, 1), c.LineTo(0, kGlyphSize - 1);
  c.MoveTo(kGlyphSize - 1, 1), c.LineTo(kGlyphSize - 1, kGlyphSize - 1);
  c.Pen()->SetColor(TColor(0x202020));
  if (state == cbChecked) {
    for (int i = 0; i < 2; ++i) {
      c.MoveTo(3, 6 + i), c.LineTo(5, 8 + i), c.LineTo(10, 3 + i);
    }
  } else if (state == cbGrayed) {
    c.Brush()->SetColor(TColor(0x909090));
    c.FillRect(Rect(3, 3, kGlyphSize - 3, kGlyphSize - 3));
  }
  bitmap->SetTransparentMode(tmAuto);
  bitmap->SetTransparent(true);
  return bitmap;
}

}  // namespace

char16_t CaptionAccelerator(const String& Caption) {
  char16_t found = 0;
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != u'&') continue;
    if (Caption[i + 1] == u'&') {
      ++i;  // a doubled "&" is a plain ampersand
      continue;
    }
    found = ToLowerAscii(Caption[i + 1])[0];
  }
  return found;
}

int ThemedCheckStateNumber(TCheckBoxState State, bool Enabled, bool Down, bool Hot) {
  const int base = State == cbChecked ? 5 : State == cbGrayed ? 9 : 1;
  if (!Enabled) return base + 3;
  if (Down) return base + 2;
  return Hot ? base + 1 : base;
}

String CheckGlyphName(TCheckBoxState State, bool Down, bool Hot) {
  const String byState = State == cbChecked ? u"C" : State == cbGrayed ? u"G" : u"U";
  const String look = Down ? u"D" : Hot ? u"H" : u"";
  return u"VADOFC" + byState + look;
}

TCustomVadOfficeCheckBox::TCustomVadOfficeCheckBox(TComponent* AOwner)
    : TCustomControl(AOwner),
      FImageCache(std::make_unique<THTMLPictureCache>()),
      FBkgBmp(std::make_unique<TBitmap>()) {
  SetBounds(Left(), Top(), 120, 20);
  const bool ownerReading = AOwner && (AOwner->ComponentState().Contains(csReading) ||
                                       AOwner->ComponentState().Contains(csLoading));
  if (ComponentState().Contains(csDesigning) && !ownerReading) SetCaption(ClassName());
  FIsWin7 = CheckWin32Version(6, 1);
  // The box fires its clicks itself.
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Include(csCaptureMouse);
}

TCustomVadOfficeCheckBox::~TCustomVadOfficeCheckBox() = default;

String TCustomVadOfficeCheckBox::Version() const { return VersionString(GetVersionNr()); }

void TCustomVadOfficeCheckBox::SetImagesComponent(TComponent* Value) {
  FImages = dynamic_cast<TCustomImageList*>(Value);
  Invalidate();
}

void TCustomVadOfficeCheckBox::SetPictureContainerComponent(TComponent* Value) {
  FContainer = dynamic_cast<TPictureContainer*>(Value);
  Invalidate();
}

void TCustomVadOfficeCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FContainer) FContainer = nullptr;
}

void TCustomVadOfficeCheckBox::Loaded() {
  TCustomControl::Loaded();
  FOldCursor = Cursor();
}

void TCustomVadOfficeCheckBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  FBkgCache = false;
  Invalidate();
}

// ---- state ----

void TCustomVadOfficeCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  if (HandleAllocated() && Parent()) {
    const TRect client = ClientRect();
    RECT strip = FAlignment == lrLeftJustify ? Rect(client.Left, client.Top, 20, client.Bottom)
                                             : Rect(client.Right - 20, client.Top, client.Right, client.Bottom);
    InvalidateRect(Handle(), &strip, TRUE);
  }
}

void TCustomVadOfficeCheckBox::SetChecked(bool Value) {
  if (Value == GetChecked()) return;
  SetState(Value ? cbChecked : cbUnchecked);
  Invalidate();
}

void TCustomVadOfficeCheckBox::Toggle() {
  if (FReadOnly) return;
  if (!FAllowGrayed) {
    SetChecked(!GetChecked());
    return;
  }
  switch (FState) {
    case cbUnchecked: SetState(cbGrayed); break;
    case cbGrayed: SetState(cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
  }
}

void TCustomVadOfficeCheckBox::Dispatch(TMessage& Message) {
  if (Message.Msg == BM_SETCHECK && Message.WParam < 3) {
    if (Message.WParam == 2) {
      SetState(cbGrayed);
    } else {
      SetChecked(Message.WParam == 1);
      TCustomControl::Click();
    }
  }
  TCustomControl::Dispatch(Message);
}

void TCustomVadOfficeCheckBox::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TCustomControl::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  SetCaption(action->Caption());
  SetChecked(action->Checked());
  SetEnabled(action->Enabled());
}

// ---- mouse ----

bool TCustomVadOfficeCheckBox::GlyphOnRight() const {
  return FAlignment == lrRightJustify || UseRightToLeftAlignment();
}

void TCustomVadOfficeCheckBox::InvalidateGlyphStrip() {
  if (!HandleAllocated()) return;
  const TRect client = ClientRect();
  RECT strip = GlyphOnRight() ? Rect(client.Right - kGlyphStrip, client.Top, client.Right, client.Bottom)
                              : Rect(client.Left, client.Top, client.Left + kGlyphStrip, client.Bottom);
  InvalidateRect(Handle(), &strip, TRUE);
}

void TCustomVadOfficeCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  FGotClick = true;
  String anchor;
  if (FFocused) {
    anchor = AnchorAt(X, Y);
    if (!anchor.empty())
      FollowHTMLLink(anchor, [this](const String& reference) {
        if (OnAnchorClick) OnAnchorClick(this, reference);
      });
  } else if (CanFocus() && !ComponentState().Contains(csDesigning)) {
    SetFocus();
    FFocused = true;
  }
  if (anchor.empty()) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    FDown = true;
  }
  InvalidateGlyphStrip();
}

void TCustomVadOfficeCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FDown = false;
  const bool inside = X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
  if (inside && FFocused && FGotClick) {
    Toggle();
    TCustomControl::Click();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (HandleAllocated() && !ComponentState().Contains(csDestroying) && Visible()) InvalidateGlyphStrip();
  FGotClick = false;
}

void TCustomVadOfficeCheckBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (GetCaptureControl() == this) FDown = X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
  const String anchor = FFocused ? AnchorAt(X, Y) : String();
  if (!anchor.empty()) {
    if (Cursor() == crDefault || anchor != FAnchor) {
      FAnchor = anchor;
      SetCursor(crHandPoint);
      if (OnAnchorEnter) OnAnchorEnter(this, anchor);
    }
  } else if (Cursor() == crHandPoint) {
    SetCursor(FOldCursor);
    if (OnAnchorExit) OnAnchorExit(this, String());
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomVadOfficeCheckBox::CMMouseEnter(TMessage& Message) {
  FHot = true;
  Invalidate();
  TCustomControl::CMMouseEnter(Message);
}

void TCustomVadOfficeCheckBox::CMMouseLeave(TMessage& Message) {
  FHot = false;
  Invalidate();
  TCustomControl::CMMouseLeave(Message);
}

// ---- keyboard and focus ----

void TCustomVadOfficeCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FReturnIsTab) {
    Key = VK_TAB;
    PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  if (Key == VK_SPACE) FDown = true;
  TCustomControl::KeyDown(Key, Shift);
}

void TCustomVadOfficeCheckBox::KeyUp(WORD& Key, TShiftState Shift) {
  if (Key == VK_SPACE) {
    FDown = false;
    Toggle();
    TCustomControl::Click();
  }
  TCustomControl::KeyUp(Key, Shift);
}

void TCustomVadOfficeCheckBox::CMDialogChar(TMessage& Message) {
  const char16_t accelerator = CaptionAccelerator(Caption());
  const char16_t typed = ToLowerAscii(char16_t(Message.WParam))[0];
  if (accelerator != 0 && typed == accelerator && CanFocus()) {
    Toggle();
    if (OnClick) OnClick(this);
    if (TabStop() && !ComponentState().Contains(csDesigning)) SetFocus();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TCustomVadOfficeCheckBox::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TCustomVadOfficeCheckBox::CMEnter(TMessage& Message) {
  TCustomControl::CMEnter(Message);
  FFocused = true;
  Invalidate();
}

void TCustomVadOfficeCheckBox::CMExit(TMessage& Message) {
  TCustomControl::CMExit(Message);
  FFocused = false;
  Invalidate();
}

// ---- painting ----

void TCustomVadOfficeCheckBox::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// What the parent shows there: its erase and its paint, for parents (tab pages) that fill
// themselves in their paint and leave the erase empty.
void TCustomVadOfficeCheckBox::DrawParentBackground(TCanvas& ACanvas) {
  TWinControl* parent = Parent();
  if (!parent) return;
  HDC dc = ACanvas.Handle();
  const int saved = SaveDC(dc);
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

void TCustomVadOfficeCheckBox::PaintBackground(TCanvas& ACanvas) {
  if (!FTransparentCaching) {
    DrawParentBackground(ACanvas);
    return;
  }
  if (!FBkgCache) {
    FBkgBmp->SetSize(Width(), Height());
    DrawParentBackground(*FBkgBmp->Canvas());
    FBkgCache = true;
  }
  ACanvas.Draw(0, 0, FBkgBmp.get());
}

void TCustomVadOfficeCheckBox::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.SetFont(Font());
  PaintBackground(canvas);
  DrawGlyph();
  TRect R = ClientRect();
  if (GlyphOnRight()) {
    R.Left = 0;
    R.Right -= kGlyphStrip;
  } else {
    R.Left += kGlyphStrip;
  }
  if (!FEllipsis) {
    R.Top += 4;
  } else if (FBtnVAlign == tlTop) {
    R.Top = (canvas.TextHeight(u"gh") - 16) / 2 + 4;
  } else {
    R.Top = FBtnVAlign == tlCenter ? ClientHeight() / 2 - 8 : ClientRect().Bottom - 16;
  }
  DrawCaption(R);
}

bool TCustomVadOfficeCheckBox::CaptionPass(TCanvas& ACanvas, const TRect& R, TColor LinkColor, bool HitTest, bool Measure,
                                           TBiDiMode BiDi, int X, int Y, String& Anchor, int& W, int& H) {
  String plain, focusTitle;
  int links = 0, hitIndex = 0;
  TRect hitRect;
  return DrawHTMLText(&ACanvas, Caption(), R, FImages, X, Y, -1, -1, FShadowOffset, HitTest, Measure, false, false,
                      false, false, !FEllipsis, 1.0, LinkColor, clNone, clNone, FShadowColor, Anchor, plain,
                      focusTitle, W, H, links, hitIndex, hitRect, FImageCache.get(), FContainer, 0, BiDi);
}

void TCustomVadOfficeCheckBox::DrawCaption(TRect R) {
  TCanvas& canvas = *Canvas();
  const bool rich = !UseRightToLeftAlignment() || Caption().find(u"</") != String::npos;
  int W = 0, H = 0;
  String anchor;
  if (!rich) {
    canvas.Brush()->SetStyle(bsClear);
    if (!Enabled()) {
      RECT shifted = Rect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
      canvas.Font()->SetColor(clWhite);
      DrawText(canvas.Handle(), Caption().c_str(), int(Caption().size()), &shifted, DT_RIGHT);
      canvas.Font()->SetColor(FDisabledFontColor);
    }
    RECT area = R;
    DrawText(canvas.Handle(), Caption().c_str(), int(Caption().size()), &area, DT_RIGHT);
    return;
  }
  CaptionPass(canvas, R, FURLColor, true, false, bdLeftToRight, 0, 0, anchor, W, H);
  if (UseRightToLeftAlignment()) R.Left = R.Right - W - 3;
  if (FBtnVAlign != tlTop) {
    CaptionPass(canvas, R, FURLColor, false, true, BiDiMode(), 0, 0, anchor, W, H);
    R.Top = FBtnVAlign == tlCenter ? R.Top - 3 + (R.Bottom - R.Top - H) / 2 : R.Bottom - H - 3;
  }
  if (Enabled()) {
    CaptionPass(canvas, R, FURLColor, false, false, bdLeftToRight, 0, 0, anchor, W, H);
  } else {
    if (!FIsWin7) {
      const TRect shifted = Rect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
      canvas.Font()->SetColor(clWhite);
      CaptionPass(canvas, shifted, clWhite, false, false, bdLeftToRight, 0, 0, anchor, W, H);
    }
    canvas.Font()->SetColor(FDisabledFontColor);
    CaptionPass(canvas, R, clGray, false, false, bdLeftToRight, 0, 0, anchor, W, H);
  }
  if (FFocused && TabStop() && FShowFocus) DrawFocusFrame(Rect(R.Left, R.Top, R.Left + W + 3, R.Top + H));
}

void TCustomVadOfficeCheckBox::DrawFocusFrame(const TRect& Frame) {
  HDC dc = Canvas()->Handle();
  LOGBRUSH brush{BS_SOLID, ColorToRGB(Canvas()->Font()->Color()), 0};
  HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
  HGDIOBJ old = SelectObject(dc, AsObject(pen));
  MoveToEx(dc, Frame.Left, Frame.Top, nullptr);
  LineTo(dc, Frame.Right, Frame.Top);
  LineTo(dc, Frame.Right, Frame.Bottom);
  LineTo(dc, Frame.Left, Frame.Bottom);
  LineTo(dc, Frame.Left, Frame.Top);
  SelectObject(dc, old);
  DeleteObject(AsObject(pen));
}

String TCustomVadOfficeCheckBox::AnchorAt(int X, int Y) {
  TRect R = ClientRect();
  R.Left += 17;
  R.Top += 4;
  String anchor;
  int W = 0, H = 0;
  // Hit-testing measures only; a canvas of our own gives it a context outside painting.
  TBitmap measure;
  measure.SetSize(std::max(1, Width()), std::max(1, Height()));
  measure.Canvas()->SetFont(Font());
  return CaptionPass(*measure.Canvas(), R, FURLColor, true, false, bdLeftToRight, X, Y, anchor, W, H) ? anchor
                                                                                                       : String();
}

void TCustomVadOfficeCheckBox::DrawGlyph() {
  if (!DrawThemedGlyph()) DrawBitmapGlyph();
}

namespace {

// The common controls' major version as their file version gives it; all ones when unreadable.
DWORD CommonControlsFileMajor() {
  DWORD handle = 0;
  std::vector<uint8_t> block(GetFileVersionInfoSizeW(u"COMCTL32.DLL", &handle));
  const void* value = nullptr;
  UINT length = 0;
  if (block.empty() || !GetFileVersionInfoW(u"COMCTL32.DLL", handle, DWORD(block.size()), block.data()) ||
      !VerQueryValueW(block.data(), u"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return 0xFFFFFFFF;
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  return fixed.dwSignature == kFixedFileInfoSignature ? fixed.dwFileVersionMS >> 16 : 0xFFFFFFFF;
}

bool ThemedLookAvailable() {
  return CheckWin32Version(5, 1) && VisualStylesBound() && VisualStyles().IsThemeActive() &&
         (CommonControlsFileMajor() & 0xFF) > 5;
}

}  // namespace

bool TCustomVadOfficeCheckBox::DrawThemedGlyph() {
  if (!FThemed || !ThemedLookAvailable()) return false;
  HTHEME theme = VisualStyles().OpenThemeData(Handle(), u"button");
  if (!theme) return false;
  int top = 0;
  if (FBtnVAlign == tlTop) top = (Canvas()->TextHeight(u"gh") - 16) / 2 + 4;
  else top = FBtnVAlign == tlCenter ? ClientHeight() / 2 - 8 : ClientRect().Bottom - 16;
  const int left = GlyphOnRight() ? ClientRect().Right - 17 : 0;
  const RECT box = Rect(left, top, left + 16, top + 16);
  VisualStyles().DrawThemeBackground(theme, Canvas()->Handle(), 3,
                                     ThemedCheckStateNumber(FState, Enabled(), FDown, FHot), &box, nullptr);
  VisualStyles().CloseThemeData(theme);
  return true;
}

void TCustomVadOfficeCheckBox::DrawBitmapGlyph() {
  std::unique_ptr<TBitmap> glyph = MakeGlyph(FState, FDown, FHot);
  const int h = glyph->Height();
  int top = 0;
  if (FBtnVAlign == tlTop) top = (Canvas()->TextHeight(u"gh") - h) / 2 + 4;
  else top = FBtnVAlign == tlCenter ? ClientHeight() / 2 - h / 2 : ClientRect().Bottom - h;
  const int left = GlyphOnRight() ? ClientRect().Right - glyph->Width() - 1 : 0;
  Canvas()->Draw(left, top, glyph.get());
}

void RegisterOfficeButtonClasses() { RegisterClasses<TVadOfficeCheckBox>(); }

KES_PUBLISHED_CPP(TCustomVadOfficeCheckBox) {}

KES_PUBLISHED_CPP(TVadOfficeCheckBox) {
  using C = TVadOfficeCheckBox;
  b.Property(u"Alignment", &C::Alignment, &C::SetAlignment).Default(lrLeftJustify);
  b.Property(u"ButtonVertAlign", &C::ButtonVertAlign, &C::SetButtonVertAlign).Default(tlTop);
  b.Property(u"Checked", &C::Checked, &C::SetChecked).Default(false);
  b.Property(u"DisabledFontColor", &C::DisabledFontColor, &C::SetDisabledFontColor).Default(clGray);
  b.Property(u"Down", &C::Down, &C::SetDown).Default(false);
  b.Property(u"Ellipsis", &C::Ellipsis, &C::SetEllipsis).Default(false);
  b.Property(u"Images", &C::ImagesComponent, &C::SetImagesComponent);
  b.Property(u"PictureContainer", &C::PictureContainerComponent, &C::SetPictureContainerComponent);
  b.Property(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
  b.Property(u"ReturnIsTab", &C::ReturnIsTab, &C::SetReturnIsTab).Default(false);
  b.Property(u"ShadowColor", &C::ShadowColor, &C::SetShadowColor).Default(clGray);
  b.Property(u"ShadowOffset", &C::ShadowOffset, &C::SetShadowOffset).Default(1);
  b.Property(u"ShowFocus", &C::ShowFocus, &C::SetShowFocus).Default(true);
  b.Property(u"State", &C::State, &C::SetState).Default(cbUnchecked);
  b.Property(u"Themed", &C::Themed, &C::SetThemed).Default(false);
  b.Property(u"URLColor", &C::URLColor, &C::SetURLColor).Default(clBlue);
  b.Property(u"Version", &C::Version, &C::SetVersion);
  b.Property(u"OnAnchorClick", &C::OnAnchorClick, &C::OnAnchorClick);
  b.Property(u"OnAnchorEnter", &C::OnAnchorEnter, &C::OnAnchorEnter);
  b.Property(u"OnAnchorExit", &C::OnAnchorExit, &C::OnAnchorExit);
}
