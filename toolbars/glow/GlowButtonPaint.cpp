#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonPainter.h"

namespace vad_toolbar {

namespace {

struct TStateColours {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
  TGDIPGradient Gradient, GradientMirror;
};

#define KES_GLOW_STATE(Name) \
  TStateColours Name##Colours(const TGlowButtonAppearance& a) { \
    return {a.Color##Name(), a.Color##Name##To(), a.ColorMirror##Name(), a.ColorMirror##Name##To(), \
            a.BorderColor##Name(), a.Gradient##Name(), a.GradientMirror##Name()}; }
KES_GLOW_STATE(Hot)
KES_GLOW_STATE(Down)
KES_GLOW_STATE(Checked)
KES_GLOW_STATE(Disabled)
#undef KES_GLOW_STATE

TStateColours NormalColours(const TGlowButtonAppearance& a) {
  return {a.Color(), a.ColorTo(), a.ColorMirror(), a.ColorMirrorTo(), a.BorderColor(), a.Gradient(),
          a.GradientMirror()};
}

void Apply(TGlowPaint& P, const TStateColours& C) {
  P.Color = C.Color;
  P.ColorTo = C.ColorTo;
  P.ColorMirror = C.ColorMirror;
  P.ColorMirrorTo = C.ColorMirrorTo;
  P.BorderColor = C.Border;
  P.Gradient = C.Gradient;
  P.GradientMirror = C.GradientMirror;
}

// The four fills of P blended toward To by Percent (100 keeps P's).
void BlendFills(TGlowPaint& P, const TStateColours& To, int Percent) {
  P.Color = BlendGlowColor(P.Color, To.Color, Percent);
  P.ColorTo = BlendGlowColor(P.ColorTo, To.ColorTo, Percent);
  P.ColorMirror = BlendGlowColor(P.ColorMirror, To.ColorMirror, Percent);
  P.ColorMirrorTo = BlendGlowColor(P.ColorMirrorTo, To.ColorMirrorTo, Percent);
}

}  // namespace

void TVadCustomGlowButton::PaintTransparentParent(const TRect& Clip) {
  TWinControl* parent = Parent();
  if (!parent) return;
  HDC dc = Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  parent->PaintControls(dc, nullptr);
  RestoreDC(dc, saved);
}

void TVadCustomGlowButton::NormaliseState() {
  if (Enabled()) {
    if (FState == gbsDisabled) FState = FDownChecked && FGroupIndex != 0 ? gbsExclusive : gbsUp;
  } else {
    FState = gbsDisabled;
    FDragging = false;
  }
  if (FStyle == bsCheck && FDownChecked) FState = gbsDown;
  if (FKeepDown) {
    FState = gbsDown;
    FDown = true;
  }
}

void TVadCustomGlowButton::ChooseColours(TGlowPaint& P) {
  const TGlowButtonAppearance& a = *FAppearance;
  const bool checkDown = FStyle == bsCheck && FState == gbsDown;
  if ((Enabled() && FState != gbsDisabled) || !FShowDisabled) {
    if (FState == gbsDown && FStyle == bsButton) {
      Apply(P, DownColours(a));
      P.Highlighted = true;
    } else if (FState == gbsExclusive || checkDown) {
      Apply(P, CheckedColours(a));
      if (FMouseInControl && a.BorderColorCheckedHot != clNone && !FMouseDown) P.BorderColor = a.BorderColorCheckedHot;
      const bool timerBlend = FTimer && (FMouseInControl || (FStyle == bsButton && (FGroupIndex < 1 || FState == gbsDown)));
      if (timerBlend || (checkDown && FMouseInControl)) BlendFills(P, DownColours(a), FStepPush);
    } else if (FHot) {
      Apply(P, HotColours(a));
      P.Highlighted = true;
    } else {
      Apply(P, NormalColours(a));
    }
  } else {
    Apply(P, DisabledColours(a));
  }
  if (P.ColorMirror == clNone) P.ColorMirror = P.Color;
}

void TVadCustomGlowButton::BlendGlow(TGlowPaint& P) {
  if (!FTimer) return;
  const TGlowButtonAppearance& a = *FAppearance;
  const bool checkDown = FStyle == bsCheck && FState == gbsDown;
  if (FDown || FTransparent || FState == gbsExclusive || checkDown) {
    if (FTransparent && !FDown) return;
    if (checkDown && FDown) {
      if (FMouseInControl) BlendFills(P, DownColours(a), FStepPush);
      else Apply(P, DownColours(a)), BlendFills(P, CheckedColours(a), FStepPush);
    } else if (FDown && FState != gbsExclusive && !FKeepDown) {
      Apply(P, DownColours(a));
      BlendFills(P, HotColours(a), FStepPush);
      P.BorderColor = BlendGlowColor(a.BorderColorDown(), a.BorderColorHot(), FStepPush);
    }
    return;
  }
  if (FState == gbsDown) return;
  Apply(P, HotColours(a));
  BlendFills(P, NormalColours(a), FStepHover);
  P.BorderColor = BlendGlowColor(a.BorderColorHot(), a.BorderColor(), FStepHover);
  P.Highlighted = FStepHover > 0;
}

void TVadCustomGlowButton::ChooseGlyphs(TGlowPaint& P) {
  if (Enabled() || !FDisabledImages) {
    P.Images = FHot && FHotImages ? FHotImages : FImages;
    P.EnabledImage = Enabled();
  } else {
    P.Images = FDisabledImages;
    P.EnabledImage = true;
  }
  P.DisabledImages = FDisabledImages;
  if (!Enabled() && !FIDisabledPicture->Empty()) P.Picture = FIDisabledPicture.get();
  else if (FHot && !FIHotPicture->Empty()) P.Picture = FIHotPicture.get();
  else P.Picture = FIPicture.get();
  P.ImageIndex = FImageIndex;
}

void TVadCustomGlowButton::AutoSizeFrom(const TGlowPaint& Paint) {
  TGlowPaint measure = Paint;
  measure.MeasureOnly = true;
  TSize size{};
  DrawGlowButton(Canvas(), TRect(0, 0, ClientWidth(), 4096), measure, size);
  FFirstPaint = false;
  if (!FAutoSize) return;
  int w = FSpacing * 3 + size.cx + FMarginHorz * 2 + 2;
  const bool vertical = FLayout == blGlyphTop || FLayout == blGlyphBottom || FLayout == blGlyphTopAdjusted ||
                        FLayout == blGlyphBottomAdjusted;
  int h = vertical ? FMarginVert * 2 + size.cy : FSpacing * 2 + size.cy + FMarginVert * 2;
  if (FDropDownButton) (FDropDownPosition == dpBottom ? h : w) += GlowDropDownSize();
  if (OnSetButtonSize) OnSetButtonSize(this, w, h);
  if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
}

void TVadCustomGlowButton::Paint() {
  if (FPainting) return;
  FPainting = true;
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{FPainting};
  const TRect client = ClientRect();
  if (FTransparent && (FAppearance->TranspHover || !FMouseInControl || FStaticButton)) PaintTransparentParent(client);
  NormaliseState();
  TGlowPaint P;
  P.Control = this;
  ChooseColours(P);
  BlendGlow(P);
  ChooseGlyphs(P);
  if (FShowCaption) {
    P.Caption = Caption();
    P.WideCaption = FWideCaption;
  }
  P.DropDownHover = FDropDownButton && (FMouseInControl || FDown) ? (FInButton ? 1 : 2) : 0;
  const TGlowButtonAppearance& a = *FAppearance;
  if (FPosition != bpStandalone && FDown && FCompStyle < 4) P.BorderColor = a.BorderColor();
  if ((FState == gbsDisabled || !Enabled()) && FShowDisabled) Apply(P, DisabledColours(a));
  if (FHasFocus && (FFocusType == ftHot || FFocusType == ftHotBorder) && !FDown) {
    Apply(P, HotColours(a));
    P.Highlighted = true;
  }
  P.FocusFrame = ShowFocusFrame();
  TFont font;
  font.Assign(*Font());
  if (FHot) font.SetColor(a.TextColorHot());
  if (FState == gbsDown) font.SetColor(a.TextColorDown());
  if (FStyle == bsCheck && FState == gbsDown) font.SetColor(a.TextColorChecked());
  if (a.SystemFont()) font.SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
  P.Font = &font;
  P.NotesFont = FNotesFont.get();
  P.Notes = FNotes.get();
  P.BorderColorFocused = a.BorderColorFocused;
  P.DefaultCaptionDrawing = FDefaultCaptionDrawing;
  P.DefaultPicDrawing = FDefaultPicDrawing;
  P.Layout = FLayout;
  P.DropDownButton = FDropDownButton;
  P.Enabled = Enabled();
  P.DropDownPosition = FDropDownPosition;
  P.AntiAlias = FAntiAlias;
  P.Flat = FStaticButton || (FTransparent && !FMouseInControl && !P.Highlighted && FState != gbsDown);
  P.MouseEnter = FMouseInControl;
  P.Position = FPosition;
  P.DropDownSplit = FDropDownSplit;
  P.Border = HasBorder();
  P.OverlappedText = FOverlappedText;
  P.WordWrap = FWordWrap;
  P.Rounded = FRounded;
  P.DropDownDown = FDropDownDirection == ddDown;
  P.Spacing = FSpacing;
  P.Trimming = FTrimming;
  P.Checked = FDownChecked;
  P.DroppedDown = FDroppedDown;
  P.TranspHover = a.TranspHover && FTransparent;
  P.OnGlassQAT = FInternalIsOnGlassQAT;
  P.MarginHorz = FMarginHorz;
  P.MarginVert = FMarginVert;
  P.NoBorderDefault = a.NoBorderDefault;
  P.AlwaysShowAccel = FAlwaysShowAccel;
  if (FAutoSize && (FButtonSizeState == bsGlyph || FButtonSizeState == bsLabel)) {
    P.GlyphSize = TSize{16, 16};
    if (P.Images && P.ImageIndex >= 0) P.Picture = nullptr;
    if (FButtonSizeState == bsGlyph) P.Caption = P.WideCaption = String();
  }
  if (FDoAutoSize || (FFirstPaint && FAutoSize)) AutoSizeFrom(P);
  TSize size{};
  DrawGlowButton(Canvas(), ClientRect(), P, size);
  if (OnDrawButton)
    OnDrawButton(this, Canvas(), ClientRect(), FState == gbsDown ? gsDown : (FMouseInControl ? gsHot : gsNormal));
  PaintRoundedCorners();
}

void TVadCustomGlowButton::PaintRoundedCorners() {
  if (!Parent() || !FRounded || FPosition == bpMiddle) return;
  if (FTransparent && !FMouseInControl && FState != gbsDown && !FHot) return;
  const int r = Width() - 1, b = Height() - 1;
  const bool left = FPosition != bpRight, right = FPosition != bpLeft;
  if (left) PaintTransparentParent(TRect(0, 0, 1, 1)), PaintTransparentParent(TRect(0, b, 1, b + 1));
  if (right) PaintTransparentParent(TRect(r, 0, r + 1, 1)), PaintTransparentParent(TRect(r, b, r + 1, b + 1));
}

void TVadCustomGlowButton::SetButtonSizeState(TButtonSizeState Value) {
  if (Value == FButtonSizeState) return;
  if (FButtonSizeState == bsLarge) {
    FOldLayout = FLayout;
    FOldDropDownPosition = FDropDownPosition;
  }
  FButtonSizeState = Value;
  if (Value == bsLarge && FAutoSize) {
    FLayout = FOldLayout;
    FDropDownPosition = FOldDropDownPosition;
  } else if (FAutoSize) {
    FLayout = blGlyphLeft;
    FDropDownPosition = dpRight;
  }
  FFirstPaint = true;
  Repaint();
}

void TVadCustomGlowButton::GetSizeForState(TButtonSizeState State, int& W, int& H) {
  TGlowPaint P;
  P.Control = this;
  ChooseGlyphs(P);
  if (FShowCaption) {
    P.Caption = Caption();
    P.WideCaption = FWideCaption;
  }
  if (FAutoSize && State != bsLarge) {
    P.GlyphSize = TSize{16, 16};
    if ((P.Images && P.ImageIndex >= 0) || !P.Picture->Empty()) P.Picture = nullptr;
    if (State == bsGlyph) P.Caption = P.WideCaption = String();
  }
  P.Layout = State == bsLarge ? (FButtonSizeState == bsLarge ? FLayout : FOldLayout) : blGlyphLeft;
  const TDropDownPosition position =
      State == bsLarge ? (FButtonSizeState == bsLarge ? FDropDownPosition : FOldDropDownPosition) : dpRight;
  P.DropDownPosition = position;
  P.DropDownButton = FDropDownButton;
  P.Font = Font();
  P.Spacing = FSpacing;
  P.WordWrap = FWordWrap;
  P.MeasureOnly = true;
  TSize size{};
  // Asked outside painting too: it measures on a memory canvas.
  TBitmap measure;
  measure.SetSize(1, 1);
  DrawGlowButton(measure.Canvas(), TRect(0, 0, ClientWidth(), 4096), P, size);
  W = size.cx + FSpacing * 3 + FMarginHorz * 2 + 2;
  H = size.cy + FSpacing * 2 + FMarginVert * 2;
  if (FDropDownButton) (position == dpBottom ? H : W) += GlowDropDownSize();
}

}  // namespace vad_toolbar
