// The tab row: its background, the tab groups' bands over the caption band,
// and each tab in the colours of its state with its image and caption.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerPaintInternal.h"

namespace vad_toolbar {

namespace {

// The colours one tab is painted in.
struct TTabColors {
  // The defaults describe a tab without a body: while Painted is false, PaintTabFace draws only
  // the image and caption over the row's background.
  TColor Color = clNone, ColorTo = clNone, Mirror = clNone, MirrorTo = clNone, Border = clNone, Text = clNone;
  TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
  bool Painted = false;
};

// Border and text come from the caller because a tab group's style may have replaced the
// appearance's own values.
TTabColors Selected(const TCustomTabAppearance& A, TColor Border, TColor Text) {
  return {A.ColorSelected(), A.ColorSelectedTo(), A.ColorMirrorSelected(), A.ColorMirrorSelectedTo(), Border, Text,
          A.GradientSelected(), A.GradientMirrorSelected(), true};
}

// The fill is a parameter as well, since some group styles change the hot fill along with the
// border and text.
TTabColors Hot(const TCustomTabAppearance& A, TColor Fill, TColor Border, TColor Text) {
  return {Fill, A.ColorHotTo(), A.ColorMirrorHot(), A.ColorMirrorHotTo(), Border, Text, A.GradientHot(),
          A.GradientMirrorHot(), true};
}

TTabColors Normal(const TCustomTabAppearance& A) {
  return {A.Color(), A.ColorTo(), A.ColorMirror(), A.ColorMirrorTo(), A.BorderColor(), A.TextColor(), A.Gradient(),
          A.GradientMirror(), true};
}

TTabColors Disabled(const TCustomTabAppearance& A) {
  return {A.ColorDisabled(), A.ColorDisabledTo(), A.ColorMirrorDisabled(), A.ColorMirrorDisabledTo(),
          A.BorderColorDisabled(), A.TextColorDisabled(), A.GradientDisabled(), A.GradientMirrorDisabled(), true};
}

// ---- tab glow ----
TTabColors Blended(const TTabColors& From, const TTabColors& Toward, int Percent) {
  // Only the four fill colours and the border are mixed. Text, gradient directions and the Painted
  // flag are taken from From unchanged, so the order of the first two arguments matters beyond the
  // percentage.
  TTabColors K = From;
  K.Color = BlendColor(From.Color, Toward.Color, Percent);
  K.ColorTo = BlendColor(From.ColorTo, Toward.ColorTo, Percent);
  K.Mirror = BlendColor(From.Mirror, Toward.Mirror, Percent);
  K.MirrorTo = BlendColor(From.MirrorTo, Toward.MirrorTo, Percent);
  K.Border = BlendColor(From.Border, Toward.Border, Percent);
  return K;
}

// A tab that is not the selected one fades between the hot colours and its
// resting look (the normal colours, or the row's background) by the hover level.
void HoverGlow(TTabColors& K, const TTabColors& HotSet, const TCustomTabAppearance& A,
               const TGradientBackground& Back, bool ShowNonSelected, int StepHover) {
  TTabColors Rest = Normal(A);
  if (!ShowNonSelected) {
    // With resting tabs unpainted, the glow has to end in the row's background, or the tab would
    // jump when the glow stops. A plain background has no second colour, so its first one stands
    // in for it.
    Rest.Color = Rest.Mirror = Rest.MirrorTo = Rest.Border = Back.Color();
    Rest.ColorTo = IsSet(Back.ColorTo()) ? Back.ColorTo() : Back.Color();
  }
  // Blended returns the hot set's text colour, so the caption colour chosen earlier is saved and
  // put back.
  const TColor Text = K.Text;
  K = Blended(HotSet, Rest, StepHover);
  K.Text = Text;
}

// The selected tab: a push glow runs from the hot colours to the selected
// ones, a hover glow fades the border.
void SelectedGlow(TTabColors& K, const TTabColors& HotSet, const TVadPage& Page, TColor SelHotBorder,
                  TColor SelBorder) {
  if (Page.GlowState() == gsPush) {
    const TColor Text = K.Text;
    K = Blended(K, HotSet, Page.StepPush());
    K.Text = Text;
  } else if (Page.GlowState() == gsHover) {
    K.Border = BlendColor(SelHotBorder, SelBorder, Page.StepHover());
  }
}

}  // namespace

void TVadToolBarPager::DrawTabRow() {
  TCanvas* C = Canvas();
  const TCustomTabAppearance* A = TabAppearanceInForce();
  TRect R = GetTabsArea();
  // The background reaches down to the bottom of the client area, not just to the end of the tabs.
  R.Bottom = ClientRect().Bottom;
  if (FData->FIsAeroVista) {
    R.Left -= 1;
    R.Right += 1;
    R.Top = IsGlassActive(true) ? FData->FTabSettings->Height() - 1 : 0;
  }
  // Shaded glass needs all of these conditions at once; only then is the row left unfilled. At
  // design time the background is therefore painted even with glass on.
  const bool ShadedGlass = FData->FIsAeroVista && FData->FTabSettings->Glass() && !Designing() &&
                           GetScenicRibbonFlag() && FData->FIsWin7 && FData->FTabBackGroundShaded;
  if (!ShadedGlass) {
    TRect Back = R;
    if (FData->FItones) Back.Top += 1;
    PaintGradientBackground(C, *A->BackGround(), Back);
  }
  if (!FData->FItones && FData->FCaption->Visible()) {
    if (FData->FIsAeroVista) {
      PenLine(C, clBlack, R.Left, R.Top, R.Left, R.Bottom);
      PenLine(C, clBlack, R.Left, R.Top + 1, R.Right, R.Top + 1);
      PenLine(C, clBlack, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
    } else {
      PenLine(C, BlendColor(clWhite, A->BackGround()->Color(), 70), R.Left, R.Top + 1, R.Right, R.Top + 1);
    }
  }
  // The groups come before the tabs, so that tabs lie over the group edges and PaintTabBody reads
  // finished background pixels for its corners.
  DrawTabGroups();
  for (int I = 0; I < VadPageCount(); ++I) DrawTab(I);
}

bool TVadToolBarPager::NeedsTabSeparator(int PageIndex) const {
  // Separator lines appear only when the tabs are squeezed to the minimum spacing or below. The
  // loop then requires a visible tab further left, so the first visible tab gets no line.
  if (FData->FCurrentTabSpacing > FData->FTabSettings->MinSpacing()) return false;
  for (int I = 0; I < PageIndex; ++I)
    if (VadPages(I)->TabVisible()) return true;
  return false;
}

bool TVadToolBarPager::IsLastTabOfGroup(int PageIndex) const {
  const int Group = PageTabGroup(PageIndex);
  // TabIndexEnd is compared as an inclusive page index; a page outside any group has a negative
  // group and is never the last tab.
  return Group >= 0 && FData->FTabGroups->Items(Group)->TabIndexEnd() == PageIndex;
}

void TVadToolBarPager::DrawTab(int PageIndex) {
  TVadPage* Page = VadPages(PageIndex);
  const TRect T = TabRect(PageIndex);
  // A left edge of -1 marks a tab without a place in the row, so it is not painted.
  if (!Page || T.Left == -1 || FData->FTabSettings->Height() == 0) return;
  const TRect S = GetTabsRect();
  // A tab is dropped only when both of its edges lie beyond the same side; one that is partly
  // visible goes on to the buffer below.
  if ((T.Left < 0 && T.Right < 0) || (T.Left < S.Left && T.Right < S.Left) || (T.Left > S.Right && T.Right > S.Right))
    return;
  // A tab sticking out of the row is painted off screen and only its visible part copied.
  const bool OffScreen = T.Left < S.Left || T.Right > S.Right;
  std::unique_ptr<TBitmap> Buffer;
  TCanvas* Target = Canvas();
  if (OffScreen) {
    Buffer = std::make_unique<TBitmap>();
    // The buffer is as large as the whole pager, so the tab is painted at the same coordinates on
    // either canvas and the copy needs no offset.
    Buffer->SetSize(Width(), Height());
    Target = Buffer->Canvas();
    // The new bitmap does not hold the row's background, so it is painted under the tab first; the
    // corner pixels and the caption's backdrop are read from it.
    PaintGradientBackground(Target, *TabAppearanceInForce()->BackGround(), T);
  }
  PaintTabFace(Target, PageIndex, T, OffScreen);
  if (OffScreen) {
    // For a tab from 90 to 150 in a row that ends at 120, only 90 to 120 is copied, so nothing
    // spills over what lies beside the row.
    const TRect Visible(std::max(T.Left, S.Left), T.Top, std::min(T.Right, S.Right), T.Bottom);
    Canvas()->CopyRect(Visible, Target, Visible);
  }
}

void TVadToolBarPager::PaintTabFace(TCanvas* C, int PageIndex, const TRect& T, bool OffScreen) {
  TVadPage* Page = VadPages(PageIndex);
  const TCustomTabAppearance* A = TabAppearanceInForce();
  const int Group = PageTabGroup(PageIndex);
  // These colours are copied into locals so that the group's style can replace them before the
  // tab's state selects a set.
  TColor HotFill = A->ColorHot(), HotBorder = A->BorderColorHot(), SelText = A->TextColorSelected();
  TColor HotText = A->TextColorHot(), SelBorder = A->BorderColorSelected();
  TColor SelHotBorder = A->BorderColorSelectedHot();
  if (Group >= 0) {
    TTabGroupItem* Item = FData->FTabGroups->Items(Group);
    TGroupAppearance* GA = Item->DefaultAppearance() ? DefaultGroupAppearance() : Item->GroupAppearance();
    if (FData->FGroupStyle == gsWindows8) SelBorder = SelHotBorder = GA->Color();
    if (FData->FGroupStyle == gsOffice2013 || FData->FGroupStyle == gsOffice2016) {
      HotFill = SelText = HotText = GA->Color();
      HotBorder = GA->Background();
    }
    if (FData->FGroupStyle == gsClassic) {
      // The classic style swaps the whole appearance, so the locals filled from the old one must
      // be read again. The normal, disabled and highlight colours below follow the new A as well.
      A = GA->TabAppearance();
      HotFill = A->ColorHot();
      HotBorder = A->BorderColorHot();
      SelText = A->TextColorSelected();
      HotText = A->TextColorHot();
      SelBorder = A->BorderColorSelected();
      SelHotBorder = A->BorderColorSelectedHot();
    }
  }
  // This is read after the group block because A may have changed there.
  TColor H = A->HighLightColor();
  if (NeedsTabSeparator(PageIndex) && !OffScreen) {
    // The separator belongs to the row, so its colours come from the pager's or styler's
    // appearance and not from A, which may be the group's by now.
    const TCustomTabAppearance* Sep =
        FData->FTabAppearance && FData->FItones ? FData->FTabAppearance : CurrentStyler()->TabAppearance();
    DrawGradient(C, BlendColor(Sep->BackGround()->Color(), Sep->BorderColorSelected(), 60), Sep->BorderColorSelected(),
                 40, TRect(T.Left - 2, T.Top + 1, T.Left - 1, T.Bottom), false);
  }
  const int Sel = FData->FActivePageIndex;
  TTabColors K;
  K.Text = Page->TabEnabled() ? A->TextColor() : A->TextColorDisabled();
  // The disabled colours are used only when resting tabs are painted. Otherwise a disabled tab
  // takes this branch, and at rest it has no body and keeps the disabled text colour set above.
  if (Page->TabEnabled() || !FData->FShowNonSelectedTabs) {
    // While the ribbon is collapsed, the active page's tab counts as an ordinary one and falls
    // through to the hot or normal case.
    if (PageIndex == Sel && FData->FExpanded) {
      K = Selected(*A, SelBorder, SelText);
      if (PageIndex == FData->FHotPageIndex) {
        K.Border = SelHotBorder;
        H = A->HighLightColorSelectedHot();
      }
      if (Page->GlowTimer()) SelectedGlow(K, Hot(*A, HotFill, HotBorder, HotText), *Page, SelHotBorder, SelBorder);
      // The pressed state comes after hover and glow, so its border and highlight win over both.
      if (PageIndex == FData->FDownPageIndex && !Designing()) {
        K.Border = A->BorderColorDown();
        H = A->HighLightColorDown();
      }
    } else if (PageIndex == FData->FHotPageIndex) {
      K = Hot(*A, HotFill, HotBorder, HotText);
      H = A->HighLightColorHot();
    } else if (FData->FShowNonSelectedTabs) {
      K = Normal(*A);
    }
    // This is the counterpart of SelectedGlow for tabs not shown as selected. The blended set is
    // marked Painted, so a tab without a resting body still gets one while its glow fades.
    if (Page->GlowTimer() && Page->GlowState() == gsHover && (PageIndex != Sel || !FData->FExpanded)) {
      const TCustomTabAppearance* Back =
          FData->FTabAppearance && FData->FItones ? FData->FTabAppearance : CurrentStyler()->TabAppearance();
      HoverGlow(K, Hot(*A, HotFill, HotBorder, HotText), *A, *Back->BackGround(), FData->FShowNonSelectedTabs,
                Page->StepHover());
    }
  } else {
    K = Disabled(*A);
  }
  const bool Focus = Focused() && PageIndex == Sel;
  if (Focus) {
    // Keyboard focus replaces whatever set was chosen above, text colour included, so the focused
    // tab looks hot even without the mouse.
    K = Hot(*A, HotFill, SelHotBorder, HotText);
    H = A->HighLightColorSelected();
  }
  if (K.Painted) PaintTabBody(C, PageIndex, T, K.Color, K.ColorTo, K.Mirror, K.MirrorTo, K.Border, K.Gradient,
                              K.GradientMirror, H, Focus);
  DrawTabContent(C, PageIndex, T, K.Text, PageIndex == Sel);
}

void TVadToolBarPager::PaintTabBody(TCanvas* C, int PageIndex, const TRect& T, TColor Color, TColor ColorTo,
                                    TColor Mirror, TColor MirrorTo, TColor Border, TGDIPGradient Gradient,
                                    TGDIPGradient GradientMirror, TColor H, bool Focus) {
  // These pixels must be read before the gradient covers them. They are put back afterwards, which
  // makes the corners look cut away to the background.
  const TColor LeftTop = C->Pixels(T.Left - 1, T.Top - 1), AboveSecond = C->Pixels(T.Left + 1, T.Top - 1);
  const TColor LeftOfTop = C->Pixels(T.Left - 1, T.Top);
  // For the last tab of a group the pixel to the right is not used, as the group's edge line may
  // run there; the left corner's colour serves instead.
  const TColor RightCorner = IsLastTabOfGroup(PageIndex) ? LeftTop : C->Pixels(T.Right + 1, T.Top);
  DrawVistaGradient(C, T, Color, ColorTo, Mirror, MirrorTo, Border, Gradient, GradientMirror, u"", nullptr, true,
                    false, FData->FAntiAlias, FData->FTabRoundEdges);
  if (FData->FTabRoundEdges) {
    C->SetPixels(T.Left, T.Top, LeftTop);
    C->SetPixels(T.Left + 1, T.Top, AboveSecond);
    C->SetPixels(T.Left, T.Top + 1, LeftOfTop);
    // Three pixels per corner are restored: two along the top edge and one below the outermost.
    for (TPoint P : {TPoint(T.Right - 1, T.Top), TPoint(T.Right - 2, T.Top), TPoint(T.Right - 1, T.Top + 1)})
      C->SetPixels(P.X, P.Y, RightCorner);
  }
  if (!Show3D()) return;
  PenLine(C, BlendColor(clWhite, Color, Focus ? 20 : 50), T.Left + 3, T.Top + 3, T.Right - 3, T.Top + 3);
  const TColor Shadow = CurrentStyler()->TabAppearance()->ShadowColor();
  if (IsSet(Shadow) && !IsGlassActive(true) && ShowShadow()) {
    // The shadow lies in the columns just right of the tab, outside its rectangle. The last tab of
    // a group leaves out the second, softer column.
    PenLine(C, Shadow, T.Right, T.Top + 3, T.Right, T.Bottom - 4);
    if (!IsLastTabOfGroup(PageIndex))
      PenLine(C, BlendColor(Shadow, CurrentStyler()->TabAppearance()->BackGround()->Color(), 40), T.Right + 1,
              T.Top + 4, T.Right + 1, T.Bottom - 4);
  }
  // An unset highlight colour ends the painting here, before the inner lines at the top and both
  // sides.
  if (!IsSet(H)) return;
  PenLine(C, BlendColor(Color, Border, 80), T.Left + 3, T.Top + 1, T.Right - 3, T.Top + 1);
  PenLine(C, H, T.Left + 1, T.Top + 3, T.Left + 1, T.Bottom - 5);
  PenLine(C, H, T.Right - 2, T.Top + 3, T.Right - 2, T.Bottom - 5);
}

void TVadToolBarPager::DrawTabContent(TCanvas* C, int PageIndex, const TRect& T, TColor TextColor, bool Glow) {
  TVadPage* Page = VadPages(PageIndex);
  const int Group = PageTabGroup(PageIndex);
  TRect Content(T.Left + FData->FCurrentTabLeftMargin, T.Top, T.Right, T.Bottom);
  // Tabs in a group use the group's margins in place of the plain left margin, not in addition to
  // it.
  if (Group >= 0)
    Content.Left = T.Left + FData->FTabGroups->Items(Group)->TabCurrentExtraXMargin + FData->FCurrentGroupTabLeftMargin;
  TCustomImageList* Images = TabImagesOf(Page);
  if (Images && Page->ImageIndex() >= 0) {
    // An image from the disabled list is drawn as enabled, since that list is meant for disabled
    // tabs and a second dimming would be too much.
    const bool Enabled = Page->TabEnabled() || Images == FData->FDisabledImages;
    Images->Draw(C, Content.Left, T.Top + (T.Height() - Images->Height()) / 2, Page->ImageIndex(), Enabled);
    Content.Left += Images->Width() + 2;
  }
  Content.Right -= 2;
  TFont Font;
  Font.Assign(*TabAppearanceOf(PageIndex)->Font());
  // The size is scaled for the screen and rounded to a whole number: 9 at a factor of 1.25 gives
  // 11.25, so 11.
  Font.SetSize(static_cast<int>(std::nearbyint(Font.Size() * ToolBarDPI().Factor)));
  Font.SetColor(TextColor);
  const TAntiAlias AntiAlias = IsGlassActive(true) && FData->FAntiAlias == aaNone ? aaAntiAlias : FData->FAntiAlias;
  // The caption is drawn as wide as it was measured, so a squeezed tab cuts it
  // at its edge instead of wrapping it onto a second line.
  const int Squeezed = std::max(Page->TabRealClientWidth() - Page->TabClientWidth(), 0);
  TBitmap Text;
  // A tab whose caption area needs 80 pixels but has 60 gets a bitmap 20 pixels wider, enough to
  // lay the caption out on one line.
  Text.SetSize(T.Right - Content.Left + Squeezed, T.Height());
  const TRect Shown(0, 0, Content.Width(), T.Height());
  // The painted tab is copied in first, so that the caption is drawn over its real background and
  // the copy back leaves no box around it.
  Text.Canvas()->CopyRect(Shown, C, Content);
  Text.Canvas()->Brush()->SetStyle(bsClear);
  TRect TextRect;
  DrawGlowText(Text.Canvas(), 0, TRect(0, 0, Text.Width(), T.Height()), Page->Caption(), Page->WideCaption(), &Font,
               true, true, AntiAlias, false, clNone, Glow, TextRect);
  // Only the part that fits the tab goes back, and this is what cuts a squeezed caption at the
  // edge.
  C->CopyRect(Content, Text.Canvas(), Shown);
}

void TVadToolBarPager::DrawTabGroups() {
  if (FData->FHideState) return;
  for (int G = 0; G < FData->FTabGroups->Count(); ++G) {
    bool LeftOwn = true, RightOwn = true;
    TRect R = GetTabGroupRect(G, LeftOwn, RightOwn);
    // Both edges at -1 mean that the group has no rectangle to draw.
    if (R.Left == -1 && R.Right == -1) continue;
    if (FData->FGroupStyle == gsWindows8) R.Left -= 1;
    DrawTabGroup(G, R, RightOwn);
  }
}

void TVadToolBarPager::DrawTabGroup(int GroupIndex, const TRect& G, bool RightOwn) {
  TCanvas* C = Canvas();
  TTabGroupItem* Item = FData->FTabGroups->Items(GroupIndex);
  TGroupAppearance* GA = Item->DefaultAppearance() ? DefaultGroupAppearance() : Item->GroupAppearance();
  // Once the row is scrolled by one or more, the band, its edges and the caption are left out;
  // only the edges beside the tabs can remain.
  const bool Scrolled = FData->FTabScroller->Position() >= 1;
  TRect Band(G.Left, G.Top + 8, G.Right, GetTabsArea().Top);
  if (!Scrolled)
    DrawVistaGradient(C, Band, GA->Color(), GA->ColorTo(), GA->ColorMirror(), GA->ColorMirrorTo(), clNone,
                      GA->Gradient(), GA->GradientMirror(), u"", nullptr, true, false, FData->FAntiAlias, false);
  if (!Scrolled) {
    PenLine(C, BlendColor(GA->ColorMirrorTo(), clBlack, 80), G.Left, Band.Bottom, G.Right, Band.Bottom);
    const TColor Top = CurrentStyler()->PagerCaption()->Color();
    // Both band edges start two pixels above the band in the caption's colour and darken or
    // lighten to the border colour on the way down.
    DrawGradient(C, Top, GA->BorderColor(), 40, TRect(G.Left, G.Top + 6, G.Left + 1, Band.Bottom + 1), false);
    DrawGradient(C, Top, GA->BorderColor(), 40, TRect(G.Right - 1, G.Top + 6, G.Right, Band.Bottom + 2), false);
  }
  // Below the band the edges fade into the row's background. With the scenic ribbon they are drawn
  // only while the scroller has no range, that is, when Max is below 1.
  if (!GetScenicRibbonFlag() || FData->FTabScroller->Max() < 1) {
    const TColor Back = TabAppearanceInForce()->BackGround()->Color();
    DrawGradient(C, GA->BorderColor(), Back, 40, TRect(G.Left, Band.Bottom, G.Left + 1, G.Bottom), false);
    if (RightOwn)
      DrawGradient(C, GA->BorderColor(), Back, 40, TRect(G.Right - 1, Band.Bottom, G.Right, G.Bottom), false);
  }
  if (Scrolled) return;
  TFont Font;
  Font.Assign(*GA->Font());
  Font.SetColor(GA->TextColor());
  TRect Text(Band.Left + 3, Band.Top, Band.Right, Band.Bottom);
  if (FData->FImages && Item->ImageIndex() >= 0) {
    // The image never starts left of the text area, even if a long caption pushes the computed
    // position past it.
    const int X = std::max(Text.Left, CaptionImageLeft(*Item, Band, Font));
    FData->FImages->Draw(C, X, Band.Top + (Band.Height() - FData->FImages->Height()) / 2, Item->ImageIndex(), true);
    Text.Left = X + FData->FImages->Width() + 3;
  }
  // With FIsAeroVista set, the band and image are drawn here but the caption text is not.
  if (FData->FIsAeroVista) return;
  TRect Measured;
  C->Brush()->SetStyle(bsClear);
  // The wide caption is used only when the plain one is empty.
  DrawTextWithEllipsis(C, 0, 16420, Text, Item->Caption().empty() ? Item->WideCaption() : Item->Caption(), &Font, true,
                       true, aaNone, true, false, Measured);
}

int TVadToolBarPager::CaptionImageLeft(const TTabGroupItem& Item, const TRect& Band, TFont& Font) {
  const String& Caption = Item.Caption();
  // DrawText measures with the font selected in the canvas, so the caption's font has to be
  // assigned first.
  Canvas()->Font()->Assign(Font);
  RECT R{0, 0, 0, 0};
  // DT_CALCRECT only fills in the rectangle; nothing is drawn by this call.
  DrawText(Canvas()->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &R, DT_CALCRECT | DT_SINGLELINE);
  // The caption's width and its length in characters, as the band has always reckoned them.
  const int Text = (R.right - R.left) + static_cast<int>(Caption.size());
  const int Image = FData->FImages->Width();
  // In a band from 100 to 300 with a 16 pixel image and a text value of 60, right alignment gives
  // 218, centred gives 160 and left gives 103.
  switch (Item.CaptionAlignment()) {
    case taRightJustify: return Band.Right - Image - Text - 6;
    case taCenter: return Band.Left + (Band.Width() - Image - Text - 3) / 2;
    default: return Band.Left + 3;
  }
}

}  // namespace vad_toolbar
