// The tab row: its background, the tab groups' bands over the caption band,
// and each tab in the colours of its state with its image and caption.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/parts/VadRibbonPaintInternal.h"

namespace vad_toolbar {

namespace {

// The colours one tab is painted in.
struct TTabColors {
  TColor Color = clNone, ColorTo = clNone, Mirror = clNone, MirrorTo = clNone, Border = clNone, Text = clNone;
  TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
  // False means the tab has no face: PaintTabFace then skips PaintTabBody and draws only the image
  // and caption.
  bool Painted = false;
};

TTabColors Selected(const TCustomTabAppearance& a, TColor border, TColor text) {
  // The braces fill TTabColors by position, so this order must follow the order of the fields.
  // Most neighbours share a type, and a swapped pair would still compile.
  return {a.ColorSelected(),
          a.ColorSelectedTo(),
          a.ColorMirrorSelected(),
          a.ColorMirrorSelectedTo(),
          border,
          text,
          a.GradientSelected(),
          a.GradientMirrorSelected(),
          true};
}

TTabColors Hot(const TCustomTabAppearance& a, TColor fill, TColor border, TColor text) {
  // Only the first fill colour, the border and the text can be replaced by a tab group; the other
  // colours and the gradient directions stay those of the appearance.
  return {fill,   a.ColorHotTo(), a.ColorMirrorHot(), a.ColorMirrorHotTo(),
          border, text,           a.GradientHot(),    a.GradientMirrorHot(),
          true};
}

TTabColors Normal(const TCustomTabAppearance& a) {
  return {a.Color(),         a.ColorTo(),        a.ColorMirror(),
          a.ColorMirrorTo(), a.BorderColor(),    a.TextColor(),
          a.Gradient(),      a.GradientMirror(), true};
}

TTabColors Disabled(const TCustomTabAppearance& a) {
  return {a.ColorDisabled(),         a.ColorDisabledTo(),        a.ColorMirrorDisabled(),
          a.ColorMirrorDisabledTo(), a.BorderColorDisabled(),    a.TextColorDisabled(),
          a.GradientDisabled(),      a.GradientMirrorDisabled(), true};
}

// ---- tab glow ----
TTabColors Blended(const TTabColors& from, const TTabColors& toward, int percent) {
  // Starting from a copy keeps the text colour, both gradient directions and Painted of the first
  // set; only the four fills and the border are mixed.
  TTabColors k = from;
  k.Color = BlendColor(from.Color, toward.Color, percent);
  k.ColorTo = BlendColor(from.ColorTo, toward.ColorTo, percent);
  k.Mirror = BlendColor(from.Mirror, toward.Mirror, percent);
  k.MirrorTo = BlendColor(from.MirrorTo, toward.MirrorTo, percent);
  k.Border = BlendColor(from.Border, toward.Border, percent);
  return k;
}

// A tab that is not the selected one fades between the hot colours and its
// resting look (the normal colours, or the row's background) by the hover level.
void HoverGlow(TTabColors& k, const TTabColors& hotSet, const TCustomTabAppearance& a, const TGradientBackground& back,
               bool showNonSelected, int stepHover) {
  TTabColors rest = Normal(a);
  // Without faces for the other tabs, a resting tab looks like bare row, so the row's background
  // colours are the end of the fade. An unset second colour falls back to the first, as clNone is
  // no colour to blend with.
  if (!showNonSelected) {
    rest.Color = rest.Mirror = rest.MirrorTo = rest.Border = back.Color();
    rest.ColorTo = IsSet(back.ColorTo()) ? back.ColorTo() : back.Color();
  }
  const TColor text = k.Text;
  // The whole set is replaced, Painted included, so a tab that has no face at rest gets one for as
  // long as its glow runs. The caption colour is put back because it does not fade.
  k = Blended(hotSet, rest, stepHover);
  k.Text = text;
}

// The selected tab: a push glow runs from the hot colours to the selected
// ones, a hover glow fades the border.
void SelectedGlow(TTabColors& k, const TTabColors& hotSet, const TVadPage& page, TColor selHotBorder,
                  TColor selBorder) {
  if (page.GlowState() == gsPush) {
    const TColor text = k.Text;
    k = Blended(k, hotSet, page.StepPush());
    k.Text = text;
  } else if (page.GlowState() == gsHover) {
    // This takes the place of the border that the hot test in PaintTabFace has just chosen, so the
    // border fades instead of switching at once.
    k.Border = BlendColor(selHotBorder, selBorder, page.StepHover());
  }
}

}  // namespace

void TVadToolBarPager::DrawTabRow() {
  TCanvas* c = Canvas();
  const TCustomTabAppearance* a = TabAppearanceInForce();
  TRect r = GetTabsArea();
  // The background reaches down to the client's bottom, behind the pages as well, not just to the
  // end of the tabs.
  r.Bottom = ClientRect().Bottom;
  if (FData->FIsAeroVista) {
    r.Left -= 1;
    r.Right += 1;
    // With active glass the fill starts on the last line of the tab height, for example at 25 for
    // a height of 26, and leaves the glass above it uncovered. Otherwise it starts at the pager's
    // top.
    r.Top = IsGlassActive(true) ? FData->FTabSettings->Height() - 1 : 0;
  }
  // The fill is left out only when all of these hold; if a single one fails, the gradient is
  // painted.
  const bool shadedGlass = FData->FIsAeroVista && FData->FTabSettings->Glass() && !Designing() &&
                           GetScenicRibbonFlag() && FData->FIsWin7 && FData->FTabBackGroundShaded;
  if (!shadedGlass) {
    TRect back = r;
    if (FData->FItones) back.Top += 1;
    PaintGradientBackground(c, *a->BackGround(), back);
  }
  if (!FData->FItones && FData->FCaption->Visible()) {
    if (FData->FIsAeroVista) {
      PenLine(c, clBlack, r.Left, r.Top, r.Left, r.Bottom);
      PenLine(c, clBlack, r.Left, r.Top + 1, r.Right, r.Top + 1);
      PenLine(c, clBlack, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    } else {
      PenLine(c, BlendColor(clWhite, a->BackGround()->Color(), 70), r.Left, r.Top + 1, r.Right, r.Top + 1);
    }
  }
  // The groups go first because their side lines run down through the tab row, and because
  // PaintTabBody samples the pixels around a tab for its rounded corners.
  DrawTabGroups();
  for (int i = 0; i < VadPageCount(); ++i) DrawTab(i);
}

bool TVadToolBarPager::NeedsTabSeparator(int pageIndex) const {
  // Separators are for squeezed rows: one appears only once the spacing has shrunk to the minimum.
  if (FData->FCurrentTabSpacing > FData->FTabSettings->MinSpacing()) return false;
  // The separator stands at the left of its tab, so the first visible tab has none. Hidden pages
  // before it do not count.
  for (int i = 0; i < pageIndex; ++i)
    if (VadPages(i)->TabVisible()) return true;
  return false;
}

bool TVadToolBarPager::IsLastTabOfGroup(int pageIndex) const {
  // A negative group means the page belongs to none, and must be ruled out before the group list
  // is indexed.
  const int group = PageTabGroup(pageIndex);
  return group >= 0 && FData->FTabGroups->Items(group)->TabIndexEnd() == pageIndex;
}

void TVadToolBarPager::DrawTab(int pageIndex) {
  TVadPage* page = VadPages(pageIndex);
  const TRect t = TabRect(pageIndex);
  // A left edge of exactly -1 is taken as a tab without a place in the row.
  if (!page || t.Left == -1 || FData->FTabSettings->Height() == 0) return;
  const TRect s = GetTabsRect();
  // Tabs wholly outside the row are dropped. With a row from 50 to 400, a tab at 410 to 480 ends
  // here, while one at 380 to 450 goes on through the buffer.
  if ((t.Left < 0 && t.Right < 0) || (t.Left < s.Left && t.Right < s.Left) || (t.Left > s.Right && t.Right > s.Right))
    return;
  // A tab sticking out of the row is painted off screen and only its visible part copied.
  const bool offScreen = t.Left < s.Left || t.Right > s.Right;
  std::unique_ptr<TBitmap> buffer;
  TCanvas* target = Canvas();
  if (offScreen) {
    buffer = std::make_unique<TBitmap>();
    // The buffer is as large as the pager, so the tab keeps the same coordinates in both and
    // nothing needs shifting.
    buffer->SetSize(Width(), Height());
    target = buffer->Canvas();
    // The buffer holds nothing of what DrawTabRow has painted, so the row's background is laid
    // under the tab first; a tab without a face would otherwise show the blank bitmap.
    PaintGradientBackground(target, *TabAppearanceInForce()->BackGround(), t);
  }
  PaintTabFace(target, pageIndex, t, offScreen);
  if (offScreen) {
    // For a tab at 380 to 450 in a row ending at 400, this copies 380 to 400.
    const TRect visible(std::max(t.Left, s.Left), t.Top, std::min(t.Right, s.Right), t.Bottom);
    Canvas()->CopyRect(visible, target, visible);
  }
}

void TVadToolBarPager::PaintTabFace(TCanvas* c, int pageIndex, const TRect& t, bool offScreen) {
  TVadPage* page = VadPages(pageIndex);
  const TCustomTabAppearance* a = TabAppearanceInForce();
  const int group = PageTabGroup(pageIndex);
  // These colours are held in locals because a group's style may replace some of them without
  // touching the appearance itself.
  TColor hotFill = a->ColorHot(), hotBorder = a->BorderColorHot(), selText = a->TextColorSelected();
  TColor hotText = a->TextColorHot(), selBorder = a->BorderColorSelected();
  TColor selHotBorder = a->BorderColorSelectedHot();
  if (group >= 0) {
    TTabGroupItem* item = FData->FTabGroups->Items(group);
    TGroupAppearance* ga = item->DefaultAppearance() ? DefaultGroupAppearance() : item->GroupAppearance();
    if (FData->FGroupStyle == gsWindows8) selBorder = selHotBorder = ga->Color();
    if (FData->FGroupStyle == gsOffice2013 || FData->FGroupStyle == gsOffice2016) {
      hotFill = selText = hotText = ga->Color();
      hotBorder = ga->Background();
    }
    if (FData->FGroupStyle == gsClassic) {
      // The classic style swaps the whole appearance, so the locals taken from the former one must
      // all be read again.
      a = ga->TabAppearance();
      hotFill = a->ColorHot();
      hotBorder = a->BorderColorHot();
      selText = a->TextColorSelected();
      hotText = a->TextColorHot();
      selBorder = a->BorderColorSelected();
      selHotBorder = a->BorderColorSelectedHot();
    }
  }
  // Read only now, since the classic group style may have changed which appearance is in use.
  TColor h = a->HighLightColor();
  // The line lies up to two pixels left of the tab, outside the part DrawTab copies back, so it is
  // pointless in the off-screen buffer.
  if (NeedsTabSeparator(pageIndex) && !offScreen) {
    const TCustomTabAppearance* sep =
        FData->FTabAppearance && FData->FItones ? FData->FTabAppearance : CurrentStyler()->TabAppearance();
    DrawGradient(c, BlendColor(sep->BackGround()->Color(), sep->BorderColorSelected(), 60), sep->BorderColorSelected(),
                 40, TRect(t.Left - 2, t.Top + 1, t.Left - 1, t.Bottom), false);
  }
  const int sel = FData->FActivePageIndex;
  TTabColors k;
  // This holds for a tab that gets no face below; the colour sets bring their own text colour.
  k.Text = page->TabEnabled() ? a->TextColor() : a->TextColorDisabled();
  // The disabled colours are used only where the other tabs have faces too. Otherwise a disabled
  // tab comes through here and differs at rest by its text colour alone.
  if (page->TabEnabled() || !FData->FShowNonSelectedTabs) {
    // While the ribbon is collapsed the active tab is treated like the others, so it shows as hot
    // or normal.
    if (pageIndex == sel && FData->FExpanded) {
      k = Selected(*a, selBorder, selText);
      if (pageIndex == FData->FHotPageIndex) {
        k.Border = selHotBorder;
        h = a->HighLightColorSelectedHot();
      }
      if (page->GlowTimer()) SelectedGlow(k, Hot(*a, hotFill, hotBorder, hotText), *page, selHotBorder, selBorder);
      // Being tested last, the pressed state overrides the border set by the hot test and by the
      // glow.
      if (pageIndex == FData->FDownPageIndex && !Designing()) {
        k.Border = a->BorderColorDown();
        h = a->HighLightColorDown();
      }
    } else if (pageIndex == FData->FHotPageIndex) {
      k = Hot(*a, hotFill, hotBorder, hotText);
      h = a->HighLightColorHot();
    } else if (FData->FShowNonSelectedTabs) {
      k = Normal(*a);
    }
    // The hot index is not asked for here, so a tab the mouse has left still fades out until its
    // glow timer is gone.
    if (page->GlowTimer() && page->GlowState() == gsHover && (pageIndex != sel || !FData->FExpanded)) {
      // The fade ends in the row's own background, so it is looked up apart from the group's
      // appearance that may be in use for the tab.
      const TCustomTabAppearance* back =
          FData->FTabAppearance && FData->FItones ? FData->FTabAppearance : CurrentStyler()->TabAppearance();
      HoverGlow(k, Hot(*a, hotFill, hotBorder, hotText), *a, *back->BackGround(), FData->FShowNonSelectedTabs,
                page->StepHover());
    }
  } else {
    k = Disabled(*a);
  }
  const bool focus = Focused() && pageIndex == sel;
  // Focus on the active tab is decided last and replaces the colours chosen above, whether
  // selected, glowing, pressed or disabled.
  if (focus) {
    k = Hot(*a, hotFill, selHotBorder, hotText);
    h = a->HighLightColorSelected();
  }
  if (k.Painted)
    PaintTabBody(c, pageIndex, t, k.Color, k.ColorTo, k.Mirror, k.MirrorTo, k.Border, k.Gradient, k.GradientMirror, h,
                 focus);
  DrawTabContent(c, pageIndex, t, k.Text, pageIndex == sel);
}

void TVadToolBarPager::PaintTabBody(TCanvas* c, int pageIndex, const TRect& t, TColor color, TColor colorTo,
                                    TColor mirror, TColor mirrorTo, TColor border, TGDIPGradient gradient,
                                    TGDIPGradient gradientMirror, TColor h, bool focus) {
  // The pixels around the tab stand for the background behind its rounded corners, so the tab must
  // be painted after everything that lies under it.
  const TColor leftTop = c->Pixels(t.Left - 1, t.Top - 1), aboveSecond = c->Pixels(t.Left + 1, t.Top - 1);
  const TColor leftOfTop = c->Pixels(t.Left - 1, t.Top);
  // The last tab of a group reuses the left sample, as the pixel to its right may differ from the
  // row's background where the group ends.
  const TColor rightCorner = IsLastTabOfGroup(pageIndex) ? leftTop : c->Pixels(t.Right + 1, t.Top);
  DrawVistaGradient(c, t, color, colorTo, mirror, mirrorTo, border, gradient, gradientMirror, u"", nullptr, true, false,
                    FData->FAntiAlias, FData->FTabRoundEdges);
  if (FData->FTabRoundEdges) {
    // Each rounded corner is three pixels given back to the background. For a tab from 100 to 160
    // with its top at 30 these are (100,30), (101,30) and (100,31), and on the right (159,30),
    // (158,30) and (159,31).
    c->SetPixels(t.Left, t.Top, leftTop);
    c->SetPixels(t.Left + 1, t.Top, aboveSecond);
    c->SetPixels(t.Left, t.Top + 1, leftOfTop);
    for (TPoint p : {TPoint(t.Right - 1, t.Top), TPoint(t.Right - 2, t.Top), TPoint(t.Right - 1, t.Top + 1)})
      c->SetPixels(p.X, p.Y, rightCorner);
  }
  if (!Show3D()) return;
  PenLine(c, BlendColor(clWhite, color, focus ? 20 : 50), t.Left + 3, t.Top + 3, t.Right - 3, t.Top + 3);
  const TColor shadow = CurrentStyler()->TabAppearance()->ShadowColor();
  // The shadow falls just outside the tab, on the column at t.Right, with a second column blended
  // toward the background beside it. The last tab of a group goes without the second one.
  if (IsSet(shadow) && !IsGlassActive(true) && ShowShadow()) {
    PenLine(c, shadow, t.Right, t.Top + 3, t.Right, t.Bottom - 4);
    if (!IsLastTabOfGroup(pageIndex))
      PenLine(c, BlendColor(shadow, CurrentStyler()->TabAppearance()->BackGround()->Color(), 40), t.Right + 1,
              t.Top + 4, t.Right + 1, t.Bottom - 4);
  }
  // An unset highlight also leaves out the line along the top, although that line is mixed from
  // the fill and the border.
  if (!IsSet(h)) return;
  PenLine(c, BlendColor(color, border, 80), t.Left + 3, t.Top + 1, t.Right - 3, t.Top + 1);
  PenLine(c, h, t.Left + 1, t.Top + 3, t.Left + 1, t.Bottom - 5);
  PenLine(c, h, t.Right - 2, t.Top + 3, t.Right - 2, t.Bottom - 5);
}

void TVadToolBarPager::DrawTabContent(TCanvas* c, int pageIndex, const TRect& t, TColor textColor, bool glow) {
  TVadPage* page = VadPages(pageIndex);
  const int group = PageTabGroup(pageIndex);
  TRect content(t.Left + FData->FCurrentTabLeftMargin, t.Top, t.Right, t.Bottom);
  // A grouped tab takes its margin from the group alone; the ordinary left margin is replaced, not
  // added to.
  if (group >= 0)
    content.Left =
        t.Left + FData->FTabGroups->Items(group)->TabCurrentExtraXMargin() + FData->FCurrentGroupTabLeftMargin;
  TCustomImageList* images = TabImagesOf(page);
  if (images && page->ImageIndex() >= 0) {
    // An image from the disabled list is drawn as enabled, since that list already holds the
    // pictures meant for disabled tabs.
    const bool enabled = page->TabEnabled() || images == FData->FDisabledImages;
    images->Draw(c, content.Left, t.Top + (t.Height() - images->Height()) / 2, page->ImageIndex(), enabled);
    content.Left += images->Width() + 2;
  }
  content.Right -= 2;
  TFont font;
  font.Assign(*TabAppearanceOf(pageIndex)->Font());
  // The font is a local copy, so scaling it leaves the appearance unchanged. In the default
  // rounding mode halves go to the even number: at a factor of 1.5, size 9 gives 13.5 and so 14,
  // while size 11 gives 16.5 and so 16.
  font.SetSize(static_cast<int>(std::nearbyint(font.Size() * ToolBarDPI().Factor)));
  font.SetColor(textColor);
  const TAntiAlias antiAlias = IsGlassActive(true) && FData->FAntiAlias == aaNone ? aaAntiAlias : FData->FAntiAlias;
  // The caption is drawn as wide as it was measured, so a squeezed tab cuts it
  // at its edge instead of wrapping it onto a second line.
  const int squeezed = std::max(page->TabRealClientWidth() - page->TabClientWidth(), 0);
  TBitmap text;
  // With the content starting 62 pixels before the tab's right edge and the tab squeezed from 90
  // to 70, the bitmap is 62 + 20 = 82 wide.
  text.SetSize(t.Right - content.Left + squeezed, t.Height());
  const TRect shown(0, 0, content.Width(), t.Height());
  // The painted face is copied in first so that the smoothed edges and the glow mix with the real
  // background. Only this width is copied back, which cuts off the surplus.
  text.Canvas()->CopyRect(shown, c, content);
  text.Canvas()->Brush()->SetStyle(bsClear);
  TRect textRect;
  DrawGlowText(text.Canvas(), 0, TRect(0, 0, text.Width(), t.Height()), page->Caption(), page->WideCaption(), &font,
               true, true, antiAlias, false, clNone, glow, textRect);
  c->CopyRect(content, text.Canvas(), shown);
}

void TVadToolBarPager::DrawTabGroups() {
  if (FData->FHideState) return;
  for (int g = 0; g < FData->FTabGroups->Count(); ++g) {
    bool leftOwn = true, rightOwn = true;
    TRect r = GetTabGroupRect(g, leftOwn, rightOwn);
    // Both edges at -1 mark a group that has no place in the row.
    if (r.Left == -1 && r.Right == -1) continue;
    if (FData->FGroupStyle == gsWindows8) r.Left -= 1;
    DrawTabGroup(g, r, rightOwn);
  }
}

void TVadToolBarPager::DrawTabGroup(int groupIndex, const TRect& g, bool rightOwn) {
  TCanvas* c = Canvas();
  TTabGroupItem* item = FData->FTabGroups->Items(groupIndex);
  TGroupAppearance* ga = item->DefaultAppearance() ? DefaultGroupAppearance() : item->GroupAppearance();
  const bool scrolled = FData->FTabScroller->Position() >= 1;
  // The band fills the caption area above the tabs: with the group's top at 0 and the tabs
  // starting at 30, it runs from 8 to 30.
  TRect band(g.Left, g.Top + 8, g.Right, GetTabsArea().Top);
  // Once the row is scrolled the band, its edges, its image and its caption are all left out, and
  // at most the side lines along the tabs remain.
  if (!scrolled)
    DrawVistaGradient(c, band, ga->Color(), ga->ColorTo(), ga->ColorMirror(), ga->ColorMirrorTo(), clNone,
                      ga->Gradient(), ga->GradientMirror(), u"", nullptr, true, false, FData->FAntiAlias, false);
  if (!scrolled) {
    PenLine(c, BlendColor(ga->ColorMirrorTo(), clBlack, 80), g.Left, band.Bottom, g.Right, band.Bottom);
    const TColor top = CurrentStyler()->PagerCaption()->Color();
    // The side edges start two pixels above the band and fade in from the caption's colour to the
    // group's border colour.
    DrawGradient(c, top, ga->BorderColor(), 40, TRect(g.Left, g.Top + 6, g.Left + 1, band.Bottom + 1), false);
    DrawGradient(c, top, ga->BorderColor(), 40, TRect(g.Right - 1, g.Top + 6, g.Right, band.Bottom + 2), false);
  }
  // These lines carry the edges down beside the tabs and fade into the row. They are dropped only
  // when the scenic ribbon has more than one screen of tabs. The right one also needs rightOwn,
  // which GetTabGroupRect reports.
  if (!GetScenicRibbonFlag() || FData->FTabScroller->Max() < 1) {
    const TColor back = TabAppearanceInForce()->BackGround()->Color();
    DrawGradient(c, ga->BorderColor(), back, 40, TRect(g.Left, band.Bottom, g.Left + 1, g.Bottom), false);
    if (rightOwn)
      DrawGradient(c, ga->BorderColor(), back, 40, TRect(g.Right - 1, band.Bottom, g.Right, g.Bottom), false);
  }
  if (scrolled) return;
  TFont font;
  font.Assign(*ga->Font());
  font.SetColor(ga->TextColor());
  TRect text(band.Left + 3, band.Top, band.Right, band.Bottom);
  if (FData->FImages && item->ImageIndex() >= 0) {
    // The image and the caption are aligned as one block. The lower limit keeps a block wider than
    // the band from starting left of it.
    const int x = std::max(text.Left, CaptionImageLeft(*item, band, font));
    FData->FImages->Draw(c, x, band.Top + (band.Height() - FData->FImages->Height()) / 2, item->ImageIndex(), true);
    text.Left = x + FData->FImages->Width() + 3;
  }
  if (FData->FIsAeroVista) return;
  TRect measured;
  c->Brush()->SetStyle(bsClear);
  DrawTextWithEllipsis(c, 0, 16420, text, item->Caption().empty() ? item->WideCaption() : item->Caption(), &font, true,
                       true, aaNone, true, false, measured);
}

int TVadToolBarPager::CaptionImageLeft(const TTabGroupItem& item, const TRect& band, TFont& font) {
  const String& caption = item.Caption();
  // DrawText measures with the font selected in the canvas, so the group's font must be set before
  // the call; DT_CALCRECT only fills in the rectangle and draws nothing.
  Canvas()->Font()->Assign(font);
  RECT r{0, 0, 0, 0};
  DrawText(Canvas()->Handle(), caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  // The caption's width and its length in characters, as the band has always reckoned them.
  const int text = (r.right - r.left) + static_cast<int>(caption.size());
  const int image = FData->FImages->Width();
  // For a band from 100 to 300, an image 16 wide and a reckoned text of 60, right gives 300 - 16 -
  // 60 - 6 = 218, centre gives 100 + 121 / 2 = 160 and left gives 103.
  switch (item.CaptionAlignment()) {
    case taRightJustify: return band.Right - image - text - 6;
    case taCenter: return band.Left + (band.Width() - image - text - 3) / 2;
    default: return band.Left + 3;
  }
}

}  // namespace vad_toolbar
