/*
 * Turns the button's state into a painted face. Paint settles FState, then fills one TGlowPaint in
 * steps where later ones overwrite earlier ones: state colours, timer blends, glyphs, disabled and
 * focus looks, text colour. DrawGlowButton draws from that record, and with MeasureOnly set it
 * supplies the sizes for auto sizing and GetSizeForState. The size and draw handlers may free the
 * button, so Paint returns as soon as one of them reports that.
 */
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonPainter.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

// The braces below fill this by position, and five neighbours share one type, so a changed order
// would still compile and mix up colours.
struct TStateColours {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
  TGDIPGradient Gradient, GradientMirror;
};

// Relies on the appearance naming its members by one pattern: Hot reads ColorHot, ColorHotTo,
// ColorMirrorHot and so on. The normal state has no such infix and therefore gets a function of
// its own.
#define KES_GLOW_STATE(Name)                                                                                \
  TStateColours Name##Colours(const TGlowButtonAppearance& a) {                                             \
    return {a.Color##Name(),       a.Color##Name##To(), a.ColorMirror##Name(),   a.ColorMirror##Name##To(), \
            a.BorderColor##Name(), a.Gradient##Name(),  a.GradientMirror##Name()};                          \
  }
KES_GLOW_STATE(Hot)
KES_GLOW_STATE(Down)
KES_GLOW_STATE(Checked)
KES_GLOW_STATE(Disabled)
#undef KES_GLOW_STATE

TStateColours NormalColours(const TGlowButtonAppearance& a) {
  return {a.Color(),       a.ColorTo(),  a.ColorMirror(),   a.ColorMirrorTo(),
          a.BorderColor(), a.Gradient(), a.GradientMirror()};
}

// Replaces border and gradient kinds as well as the fills. BlendFills touches only the four fills,
// so callers that fade the border blend it separately.
void Apply(TGlowPaint& p, const TStateColours& c) {
  p.Color = c.Color;
  p.ColorTo = c.ColorTo;
  p.ColorMirror = c.ColorMirror;
  p.ColorMirrorTo = c.ColorMirrorTo;
  p.BorderColor = c.Border;
  p.Gradient = c.Gradient;
  p.GradientMirror = c.GradientMirror;
}

// The four fills of `p` blended toward `to` by `percent` (100 keeps `p`'s).
void BlendFills(TGlowPaint& p, const TStateColours& to, int percent) {
  p.Color = BlendGlowColor(p.Color, to.Color, percent);
  p.ColorTo = BlendGlowColor(p.ColorTo, to.ColorTo, percent);
  p.ColorMirror = BlendGlowColor(p.ColorMirror, to.ColorMirror, percent);
  p.ColorMirrorTo = BlendGlowColor(p.ColorMirrorTo, to.ColorMirrorTo, percent);
}

}  // namespace

void TVadCustomGlowButton::PaintTransparentParent(const TRect& clip) {
  TWinControl* parent = Parent();
  if (!parent) return;
  HDC dc = Canvas()->Handle();
  const int saved = SaveDC(dc);
  // Clipping precedes the origin shift because clip is in the button's coordinates; the region
  // then stays put on the device.
  IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
  // Makes the parent draw in its own coordinates: for a button at (30, 40) the parent's point (30,
  // 40) lands on the button's (0, 0).
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  parent->PaintControls(dc, nullptr);
  // Undoes both the clip and the shift, which would otherwise displace all later drawing.
  RestoreDC(dc, saved);
}

void TVadCustomGlowButton::NormaliseState() {
  if (Enabled()) {
    // A button enabled again returns to the look that fits its check state, since gbsDisabled has
    // overwritten the former one.
    if (FState == gbsDisabled) FState = FDownChecked && FGroupIndex != 0 ? gbsExclusive : gbsUp;
  } else {
    FState = gbsDisabled;
    FDragging = false;
  }
  // This can replace the gbsDisabled set just above, so later steps test Enabled() as well as
  // FState.
  if (FStyle == bsCheck && FDownChecked) FState = gbsDown;
  if (FKeepDown) {
    FState = gbsDown;
    FDown = true;
  }
}

void TVadCustomGlowButton::ChooseColours(TGlowPaint& p) {
  const TGlowButtonAppearance& a = *FAppearance;
  const bool checkDown = FStyle == bsCheck && FState == gbsDown;
  // With ShowDisabled off, a disabled button takes the same colours as an enabled one.
  if ((Enabled() && FState != gbsDisabled) || !FShowDisabled) {
    if (FState == gbsDown && FStyle == bsButton) {
      Apply(p, DownColours(a));
      p.Highlighted = true;
    } else if (FState == gbsExclusive || checkDown) {
      Apply(p, CheckedColours(a));
      // The hot border shows only while hovering; holding the mouse button down brings back the
      // plain checked border.
      if (FMouseInControl && a.BorderColorCheckedHot() != clNone && !FMouseDown)
        p.BorderColor = a.BorderColorCheckedHot();
      const bool timerBlend =
          FTimer && (FMouseInControl || (FStyle == bsButton && (FGroupIndex < 1 || FState == gbsDown)));
      // The fills in p are the checked ones, so step 100 keeps them and step 0 gives the down
      // fills. A checked check button under the mouse blends even without a timer, at whatever
      // step was last reached.
      if (timerBlend || (checkDown && FMouseInControl)) BlendFills(p, DownColours(a), FStepPush);
    } else if (FHot) {
      Apply(p, HotColours(a));
      p.Highlighted = true;
    } else {
      Apply(p, NormalColours(a));
    }
  } else {
    Apply(p, DisabledColours(a));
  }
  // An appearance without a mirror colour repeats the first half's colour in the second.
  if (p.ColorMirror == clNone) p.ColorMirror = p.Color;
}

void TVadCustomGlowButton::BlendGlow(TGlowPaint& p) {
  // With no animation the colours from ChooseColours stand.
  if (!FTimer) return;
  const TGlowButtonAppearance& a = *FAppearance;
  const bool checkDown = FStyle == bsCheck && FState == gbsDown;
  // Pressed, checked and transparent buttons leave here and never reach the hover fade below.
  if (FDown || FTransparent || FState == gbsExclusive || checkDown) {
    if (FTransparent && !FDown) return;
    if (checkDown && FDown) {
      if (FMouseInControl) BlendFills(p, DownColours(a), FStepPush);
      else Apply(p, DownColours(a)), BlendFills(p, CheckedColours(a), FStepPush);
    } else if (FDown && FState != gbsExclusive && !FKeepDown) {
      // Starts again from the down colours and moves toward hot as the step falls: 100 is fully
      // down, 0 fully hot.
      Apply(p, DownColours(a));
      BlendFills(p, HotColours(a), FStepPush);
      p.BorderColor = BlendGlowColor(a.BorderColorDown(), a.BorderColorHot(), FStepPush);
    }
    return;
  }
  if (FState == gbsDown) return;
  // Replaces what ChooseColours picked, so the fade rules even when FHot is set: step 0 is the
  // normal face, 100 the hot one. The highlight switches on at the first step above 0.
  Apply(p, HotColours(a));
  BlendFills(p, NormalColours(a), FStepHover);
  p.BorderColor = BlendGlowColor(a.BorderColorHot(), a.BorderColor(), FStepHover);
  p.Highlighted = FStepHover > 0;
}

void TVadCustomGlowButton::ChooseGlyphs(TGlowPaint& p) {
  // Without a list for disabled images the usual one serves, and EnabledImage tells the painter
  // that the button is disabled.
  if (Enabled() || !FDisabledImages) {
    p.Images = FHot && FHotImages ? FHotImages : FImages;
    p.EnabledImage = Enabled();
  } else {
    p.Images = FDisabledImages;
    // Images from the disabled list already have their disabled look, so they are passed on as
    // enabled ones.
    p.EnabledImage = true;
  }
  p.DisabledImages = FDisabledImages;
  // An empty special picture falls through to the next choice, ending at the normal picture.
  if (!Enabled() && !FIDisabledPicture->Empty()) p.Picture = FIDisabledPicture.get();
  else if (FHot && !FIHotPicture->Empty()) p.Picture = FIHotPicture.get();
  else p.Picture = FIPicture.get();
  p.ImageIndex = FImageIndex;
}

bool TVadCustomGlowButton::AutoSizeFrom(const TGlowPaint& paint) {
  // Works on a copy, so MeasureOnly does not reach the real drawing that follows.
  TGlowPaint measure = paint;
  measure.MeasureOnly = true;
  TSize size{};
  // The tall rectangle leaves the height free, while the current client width still limits the
  // text.
  DrawGlowButton(Canvas(), TRect(0, 0, ClientWidth(), 4096), measure, size);
  FFirstPaint = false;
  if (!FAutoSize) return true;
  // With spacing 2, margins 4 and content 60 by 16, the width is 6 + 60 + 8 + 2 = 76. The height
  // is 4 + 16 + 8 = 28, or 24 in a vertical layout, which leaves out the spacing.
  int w = FSpacing * 3 + size.cx + FMarginHorz * 2 + 2;
  const bool vertical = FLayout == blGlyphTop || FLayout == blGlyphBottom || FLayout == blGlyphTopAdjusted ||
                        FLayout == blGlyphBottomAdjusted;
  int h = vertical ? FMarginVert * 2 + size.cy : FSpacing * 2 + size.cy + FMarginVert * 2;
  if (FDropDownButton) (FDropDownPosition == dpBottom ? h : w) += GlowDropDownSize();
  if (!Fire(OnSetButtonSize, this, w, h)) return false;
  // Setting bounds only on a real change keeps a paint from causing another resize and repaint
  // each time.
  if (w != Width() || h != Height()) SetBounds(Left(), Top(), w, h);
  return true;
}

void TVadCustomGlowButton::Paint() {
  if (FPainting) return;
  FPainting = true;
  // A handler fired while painting may free the button.
  struct TClear {
    TGuard<TVadCustomGlowButton> Button;
    // Runs on every way out of Paint, so an early return cannot leave FPainting set and block all
    // later paints.
    ~TClear() {
      if (Button) Button->FPainting = false;
    }
  } clear{TGuard<TVadCustomGlowButton>(this)};
  const TRect client = ClientRect();
  // The parent is skipped only when the mouse is over a non-static button whose hover face is not
  // transparent.
  if (FTransparent && (FAppearance->TranspHover() || !FMouseInControl || FStaticButton)) PaintTransparentParent(client);
  NormaliseState();
  TGlowPaint p;
  p.Control = this;
  ChooseColours(p);
  BlendGlow(p);
  ChooseGlyphs(p);
  if (FShowCaption) {
    p.Caption = Caption();
    p.WideCaption = FWideCaption;
  }
  p.DropDownHover = FDropDownButton && (FMouseInControl || FDown) ? (FInButton ? 1 : 2) : 0;
  const TGlowButtonAppearance& a = *FAppearance;
  // A pressed button joined to neighbours keeps the normal border in the styles numbered below 4.
  if (FPosition != bpStandalone && FDown && FCompStyle < 4) p.BorderColor = a.BorderColor();
  // Needed again here because BlendGlow does not ask whether the button is disabled and may have
  // put glow colours over the disabled ones.
  if ((FState == gbsDisabled || !Enabled()) && FShowDisabled) Apply(p, DisabledColours(a));
  if (FHasFocus && (FFocusType == ftHot || FFocusType == ftHotBorder) && !FDown) {
    Apply(p, HotColours(a));
    p.Highlighted = true;
  }
  p.FocusFrame = ShowFocusFrame();
  // A local copy takes the state's colour and face name; changing the control's own font would
  // count as a font change. p.Font points at it, so p must not outlive this call.
  TFont font;
  font.Assign(*Font());
  // The later test wins: checked over down, down over hot.
  if (FHot) font.SetColor(a.TextColorHot());
  if (FState == gbsDown) font.SetColor(a.TextColorDown());
  if (FStyle == bsCheck && FState == gbsDown) font.SetColor(a.TextColorChecked());
  if (a.SystemFont()) font.SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
  p.Font = &font;
  p.NotesFont = FNotesFont.get();
  p.Notes = FNotes.get();
  p.BorderColorFocused = a.BorderColorFocused();
  p.DefaultCaptionDrawing = FDefaultCaptionDrawing;
  p.DefaultPicDrawing = FDefaultPicDrawing;
  p.Layout = FLayout;
  p.DropDownButton = FDropDownButton;
  p.Enabled = Enabled();
  p.DropDownPosition = FDropDownPosition;
  p.AntiAlias = FAntiAlias;
  p.Flat = FStaticButton || (FTransparent && !FMouseInControl && !p.Highlighted && FState != gbsDown);
  p.MouseEnter = FMouseInControl;
  p.Position = FPosition;
  p.DropDownSplit = FDropDownSplit;
  p.Border = HasBorder();
  p.OverlappedText = FOverlappedText;
  p.WordWrap = FWordWrap;
  p.Rounded = FRounded;
  p.DropDownDown = FDropDownDirection == ddDown;
  p.Spacing = FSpacing;
  p.Trimming = FTrimming;
  p.Checked = FDownChecked;
  p.DroppedDown = FDroppedDown;
  p.TranspHover = a.TranspHover() && FTransparent;
  p.OnGlassQAT = FInternalIsOnGlassQAT;
  p.MarginHorz = FMarginHorz;
  p.MarginVert = FMarginVert;
  p.NoBorderDefault = a.NoBorderDefault();
  p.AlwaysShowAccel = FAlwaysShowAccel;
  // In the compact auto-sized states an image from a list is preferred to a picture, and the glyph
  // state drops both captions.
  if (FAutoSize && (FButtonSizeState == bsGlyph || FButtonSizeState == bsLabel)) {
    p.GlyphSize = TSize{16, 16};
    if (p.Images && p.ImageIndex >= 0) p.Picture = nullptr;
    if (FButtonSizeState == bsGlyph) p.Caption = p.WideCaption = String();
  }
  // Sizing comes before drawing so the face is painted at its new size. False means the button is
  // gone, so nothing may be touched after it.
  if ((FDoAutoSize || (FFirstPaint && FAutoSize)) && !AutoSizeFrom(p)) return;
  TSize size{};
  // Asks for the client area afresh, since AutoSizeFrom may have resized the button after client
  // was read.
  DrawGlowButton(Canvas(), ClientRect(), p, size);
  const TGlowButtonState state = FState == gbsDown ? gsDown : (FMouseInControl ? gsHot : gsNormal);
  if (!Fire(OnDrawButton, this, Canvas(), ClientRect(), state)) return;
  PaintRoundedCorners();
}

// Puts the parent's pixels back in the outer corners, after the draw handler so that its painting
// is covered too. A 60 by 22 button restores x 0 and 59 at y 0 and 21; a left or right member of a
// group does only its outer side, a middle one none.
void TVadCustomGlowButton::PaintRoundedCorners() {
  if (!Parent() || !FRounded || FPosition == bpMiddle) return;
  if (FTransparent && !FMouseInControl && FState != gbsDown && !FHot) return;
  const int r = Width() - 1, b = Height() - 1;
  const bool left = FPosition != bpRight, right = FPosition != bpLeft;
  if (left) PaintTransparentParent(TRect(0, 0, 1, 1)), PaintTransparentParent(TRect(0, b, 1, b + 1));
  if (right) PaintTransparentParent(TRect(r, 0, r + 1, 1)), PaintTransparentParent(TRect(r, b, r + 1, b + 1));
}

void TVadCustomGlowButton::SetButtonSizeState(TButtonSizeState value) {
  if (value == FButtonSizeState) return;
  // Saved only when leaving the large state. Going large, label, glyph and back to large therefore
  // restores the large layout, not the one forced on the label state.
  if (FButtonSizeState == bsLarge) {
    FOldLayout = FLayout;
    FOldDropDownPosition = FDropDownPosition;
  }
  FButtonSizeState = value;
  if (value == bsLarge && FAutoSize) {
    FLayout = FOldLayout;
    FDropDownPosition = FOldDropDownPosition;
  } else if (FAutoSize) {
    FLayout = blGlyphLeft;
    FDropDownPosition = dpRight;
  }
  // Makes the repaint below measure again; an auto-sized button would otherwise keep the size of
  // the former state.
  FFirstPaint = true;
  Repaint();
}

// Answers what size a state would need without switching to it: the settings go into a separate
// TGlowPaint and the fields stay as they are.
void TVadCustomGlowButton::GetSizeForState(TButtonSizeState state, int& w, int& h) {
  TGlowPaint p;
  p.Control = this;
  ChooseGlyphs(p);
  if (FShowCaption) {
    p.Caption = Caption();
    p.WideCaption = FWideCaption;
  }
  if (FAutoSize && state != bsLarge) {
    p.GlyphSize = TSize{16, 16};
    if ((p.Images && p.ImageIndex >= 0) || !p.Picture->Empty()) p.Picture = nullptr;
    if (state == bsGlyph) p.Caption = p.WideCaption = String();
  }
  // The live layout belongs to the large state only while that state is active; at other times the
  // saved one is used.
  p.Layout = state == bsLarge ? (FButtonSizeState == bsLarge ? FLayout : FOldLayout) : blGlyphLeft;
  const TDropDownPosition position =
      state == bsLarge ? (FButtonSizeState == bsLarge ? FDropDownPosition : FOldDropDownPosition) : dpRight;
  p.DropDownPosition = position;
  p.DropDownButton = FDropDownButton;
  p.Font = Font();
  p.Spacing = FSpacing;
  p.WordWrap = FWordWrap;
  p.MeasureOnly = true;
  TSize size{};
  // Asked outside painting too: it measures on a memory canvas.
  TBitmap measure;
  measure.SetSize(1, 1);
  DrawGlowButton(measure.Canvas(), TRect(0, 0, ClientWidth(), 4096), p, size);
  w = size.cx + FSpacing * 3 + FMarginHorz * 2 + 2;
  h = size.cy + FSpacing * 2 + FMarginVert * 2;
  // The drop-down part adds height when it sits at the bottom and width otherwise, judged by the
  // position of the state asked for.
  if (FDropDownButton) (position == dpBottom ? h : w) += GlowDropDownSize();
}

}  // namespace vad_toolbar
