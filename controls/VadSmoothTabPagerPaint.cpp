// Painting of the tab pager and its pages, and the component styles and
// colour tones that recolour them.
#include <array>

#include "controls/VadSmoothTabPager.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/graphics/GraphicsColors.h"

namespace {

// A TColor with the top byte 0xFF names a Windows system colour by index, here 15 for the button
// face and 13 below for the highlight. Such entries follow the user's colour scheme instead of
// being fixed.
constexpr TColor kBtnFace = TColor(0xFF00000F);
constexpr TColor kHighlight = TColor(0xFF00000D);

// The tab colours of one style. There is no field for the selected colour, because ApplyTabColors
// copies it from ColorDown.
struct TTabStyleRow {
  TVadStyle Style;
  TColor Color, ColorDown, ColorHot, ColorDisabled, BevelColor, Variants;
};

// Tab colours of each style as they stand once a style is applied; the
// variants are the down, selected, hot and disabled bevels.
const std::array<TTabStyleRow, 23> kTabStyles{{
    {tsOffice2003Blue, 0xE3B28D, 0xAAD9FF, 0xFFFFFF, 0xF2F2F2, 0x962D00, 0x962D00},
    {tsOffice2003Silver, 0xECE2E1, 0xAAD9FF, 0xFFFFFF, 0x947C7C, 0x947C7C, 0x927476},
    {tsOffice2003Olive, 0xCFF0EA, 0xAAD9FF, 0xFFFFFF, 0x947C7C, 0x588060, 0x447A63},
    {tsOffice2003Classic, 0xFFFFFF, 0xAAD9FF, 0xFFFFFF, 0xFFD1AD, 0x808080, 0xC9D1D5},
    {tsOffice2007Luna, 0xFFEFE3, 0xAAD9FF, 0xFFFFFF, 0xFFD1AD, 0xFFD1AD, 0xFDEADA},
    {tsOffice2007Obsidian, 0xF9F8F8, 0xAAD9FF, 0xFFFFFF, 0xFFD1AD, 0x000000, 0x6E6E6D},
    {tsWindowsXP, 0xFFFFFF, 0xAAD9FF, 0xFFFFFF, 0xFFD1AD, 0x000000, 0xB9D8DC},
    {tsWhidbey, 0xF5F9FA, 0xAAD9FF, 0xFFFFFF, 0xFFD1AD, 0x962D00, 0x828F92},
    {tsOffice2007Silver, 0xFAEEEB, 0xAAD9FF, 0xFFFFFF, 0xFFD1AD, 0x000000, 0xE7DCD5},
    {tsWindowsVista, 0xFFFDF9, 0xF7DAA2, 0xFFFFFF, 0xFFD1AD, 0xFCF2DA, 0xFFFDF9},
    {tsWindows7, 0xFCEBDC, 0xFCEBDC, 0xFFFFFF, 0xFFD1AD, 0xCEA27D, 0xFDFBFA},
    {tsTerminal, 0xC0C0C0, kHighlight, 0xFFFFFF, kBtnFace, 0x808080, 0xC0C0C0},
    {tsOffice2010Blue, 0xFDFAF8, 0xF0DAC7, 0xF2EBE4, 0xF2F2F2, 0xFDFAF8, 0xFDFAF8},
    {tsOffice2010Silver, 0xF9EFE4, 0xFFFFFF, 0xFFFFFF, 0xF2F2F2, 0xF9EFE4, 0xF9EFE4},
    {tsOffice2010Black, 0x828282, 0xC9C9C9, 0x949494, 0xF2F2F2, 0x828282, 0x828282},
    {tsWindows8, 0xFFFFFF, 0xF7F6F5, 0xFFFDFD, 0xF2F2F2, 0xFFFFFF, 0xFFFFFF},
    {tsWindows10, 0xFFFFFF, 0xF7F6F5, 0xFFFDFD, 0xF2F2F2, 0xFFFFFF, 0xFFFFFF},
    {tsOffice2013White, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xEEEEEE, 0xFFFFFF, 0xFFFFFF},
    {tsOffice2013LightGray, 0xF6F6F6, 0xFAFAFA, 0xFAFAFA, 0xEEEEEE, 0xF6F6F6, 0xF6F6F6},
    {tsOffice2013Gray, 0xE5E5E5, 0xF3F3F3, 0xF3F3F3, 0xEEEEEE, 0xE5E5E5, 0xE5E5E5},
    {tsOffice2016White, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xEEEEEE, 0xFFFFFF, 0xFFFFFF},
    {tsOffice2016Gray, 0x444444, 0xB2B2B2, 0x454545, 0xEEEEEE, 0x444444, 0x444444},
    {tsOffice2016Black, 0x252525, 0x363636, 0x262626, 0xEEEEEE, 0x252525, 0x252525},
}};

// Five colours for one fill; clNone marks a colour that the style does not use. The tables have a
// fixed size of 23: surplus rows fail to compile, but missing ones would be filled with zeros and
// could match the style whose value is 0. Change the size together with the rows.
struct TFillStyleRow {
  TVadStyle Style;
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo, BorderColor;
};

// Page fills (table 2) and pager fills (table 3) per style.
const std::array<TFillStyleRow, 23> kPageFills{{
    {tsOffice2003Blue, 0xFCE1CB, 0xE0A57D, clNone, clNone, 0x962D00},
    {tsOffice2003Silver, 0xECE2E1, 0xB39698, clNone, clNone, 0x947C7C},
    {tsOffice2003Olive, 0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x588060},
    {tsOffice2003Classic, 0xFFFFFF, 0xC9D1D5, clNone, clNone, 0x808080},
    {tsOffice2007Luna, 0xF3E5DA, 0xF0DED0, 0xEDD9C8, 0xFFF4E3, 0xFFD1AD},
    {tsOffice2007Obsidian, 0xE0DBD7, 0xCFC7C2, 0xC6BCB5, 0xF0F0E7, 0x000000},
    {tsWindowsXP, 0xFFFFFF, kBtnFace, clNone, clNone, 0x000000},
    {tsWhidbey, 0xF5F9FA, 0xA8C0C0, clNone, clNone, 0x962D00},
    {tsOffice2007Silver, 0xF8F4F1, 0xF0E8E3, 0xE8DED9, 0xF7F6EF, 0x000000},
    {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0xFEF9F0, 0xFDF0D7, 0xFCF2DA},
    {tsWindows7, 0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D},
    {tsTerminal, kBtnFace, kBtnFace, clNone, clNone, 0x808080},
    {tsOffice2010Blue, 0xFDF6EF, 0xF0DAC7, clNone, clNone, 0xC7B29F},
    {tsOffice2010Silver, 0xFFFFFF, 0xEDE5E0, clNone, clNone, 0xD2CDC8},
    {tsOffice2010Black, 0xBFBFBF, 0x919191, clNone, clNone, 0x6D6D6D},
    {tsWindows8, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xDCDBDA},
    {tsWindows10, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xDCDBDA},
    {tsOffice2013White, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD4D4D4},
    {tsOffice2016White, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD4D4D4},
    {tsOffice2013LightGray, 0xFAFAFA, 0xFAFAFA, 0xFAFAFA, 0xFAFAFA, 0xC6C6C6},
    {tsOffice2013Gray, 0xF3F3F3, 0xF3F3F3, 0xF3F3F3, 0xF3F3F3, 0xABABAB},
    {tsOffice2016Gray, 0xB2B2B2, 0xB2B2B2, 0xB2B2B2, 0xB2B2B2, 0x444444},
    {tsOffice2016Black, 0x363636, 0x363636, 0x363636, 0x363636, 0x4E4E4E},
}};

// Separate from the page table because strip and page differ in some styles: tsWindows8 has a
// 0xFFFFFF strip behind 0xF7F6F5 pages. Others, such as tsOffice2003Blue, use the same colours in
// both.
const std::array<TFillStyleRow, 23> kPagerFills{{
    {tsOffice2003Blue, 0xFCE1CB, 0xE0A57D, clNone, clNone, 0x962D00},
    {tsOffice2003Silver, 0xECE2E1, 0xB39698, clNone, clNone, 0x947C7C},
    {tsOffice2003Olive, 0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x588060},
    {tsOffice2003Classic, 0xFFFFFF, 0xC9D1D5, clNone, clNone, 0x808080},
    {tsOffice2007Luna, 0xFFEFE3, 0xFFDDC4, 0xFFD1AD, 0xFFDBC0, 0xFFD1AD},
    {tsOffice2007Obsidian, 0xF9F8F8, 0xE4E2DF, 0xD1CBC7, 0xE2DEDB, 0x000000},
    {tsWindowsXP, 0xFFFFFF, kBtnFace, clNone, clNone, 0x000000},
    {tsWhidbey, 0xF5F9FA, 0xA8C0C0, clNone, clNone, 0x962D00},
    {tsOffice2007Silver, 0xFAEEEB, 0xE5DBD7, 0xE2D8D4, 0xD1C7C5, 0x000000},
    {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0xFEF9F0, 0xFDF0D7, 0xFCF2DA},
    {tsWindows7, 0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D},
    {tsTerminal, kBtnFace, kBtnFace, clNone, clNone, 0x808080},
    {tsOffice2010Blue, 0xFDF6EF, 0xF0DAC7, clNone, clNone, 0xC7B29F},
    {tsOffice2010Silver, 0xFFFFFF, 0xEDE5E0, clNone, clNone, 0xD2CDC8},
    {tsOffice2010Black, 0xBFBFBF, 0x919191, clNone, clNone, 0x6D6D6D},
    {tsWindows8, 0xFFFFFF, 0xFFFFFF, clNone, clNone, 0xFFFFFF},
    {tsWindows10, 0xFFFFFF, 0xFFFFFF, clNone, clNone, 0xFFFFFF},
    {tsOffice2013White, 0xFFFFFF, 0xFFFFFF, clNone, clNone, 0xFFFFFF},
    {tsOffice2016White, 0xFFFFFF, 0xFFFFFF, clNone, clNone, 0xFFFFFF},
    {tsOffice2013LightGray, 0xF6F6F6, 0xF6F6F6, clNone, clNone, 0xC6C6C6},
    {tsOffice2013Gray, 0xE5E5E5, 0xE5E5E5, clNone, clNone, 0xABABAB},
    {tsOffice2016Gray, 0x444444, 0x444444, clNone, clNone, 0x444444},
    {tsOffice2016Black, 0x252525, 0x252525, clNone, clNone, 0x252525},
}};

// Searches by style value, so the order of the rows is free; the tables do not all list the Office
// 2013 and 2016 styles in the same order. A style without a row gives null, and callers then keep
// the fill as it is.
const TFillStyleRow* FindFill(const std::array<TFillStyleRow, 23>& rows, TVadStyle style) {
  for (const TFillStyleRow& row : rows)
    if (row.Style == style) return &row;
  return nullptr;
}

// Null for a style without a row, which ApplyTabColors takes as a request to keep the tab's
// present colours.
const TTabStyleRow* FindTab(TVadStyle style) {
  for (const TTabStyleRow& row : kTabStyles)
    if (row.Style == style) return &row;
  return nullptr;
}

// Sets colours and, except for tsTerminal, the direction of the mirror gradient. Other fill
// settings, such as opacity and border width, are left as they were.
void ApplyFill(TGDIPFill& fill, const TFillStyleRow& row) {
  fill.SetColor(row.Color);
  fill.SetColorTo(row.ColorTo);
  fill.SetColorMirror(row.ColorMirror);
  fill.SetColorMirrorTo(row.ColorMirrorTo);
  fill.SetBorderColor(row.BorderColor);
  if (row.Style != tsTerminal) fill.SetGradientMirrorType(gtVertical);
}

// The same brush colour goes into all four gradient stops, so the fill looks flat whatever
// gradient type is set on it.
void SetFillColors(TGDIPFill& fill, const TColorTone& tone) {
  fill.SetColor(tone.BrushColor);
  fill.SetColorTo(tone.BrushColor);
  fill.SetColorMirror(tone.BrushColor);
  fill.SetColorMirrorTo(tone.BrushColor);
  fill.SetBorderColor(tone.BorderColor);
}

// These three styles need a layout border and their own text colours on top of what the flat ones
// get, so the two tests do not overlap.
bool Is2016(TVadStyle style) {
  return style == tsOffice2016White || style == tsOffice2016Gray || style == tsOffice2016Black;
}

// Styles with square, simple tab faces that keep the standard text colours.
bool IsFlat(TVadStyle style) {
  return style == tsWindows8 || style == tsWindows10 || style == tsOffice2013White || style == tsOffice2013LightGray ||
         style == tsOffice2013Gray;
}

// Without a row (tsCustom) the bevels follow the tab's own colours.
void ApplyTabColors(TVadSmoothTabAppearance& tab, const TTabStyleRow* row) {
  if (row) {
    tab.SetColor(row->Color);
    tab.SetColorDown(row->ColorDown);
    tab.SetColorHot(row->ColorHot);
    tab.SetColorDisabled(row->ColorDisabled);
  }
  // Must come after SetColorDown, so that a selected tab takes the new style's pressed colour. For
  // tsOffice2007Luna that is 0xAAD9FF.
  tab.SetColorSelected(tab.ColorDown());
  // One value serves the four state bevels. For tsOffice2007Luna they become 0xFDEADA, while the
  // plain bevel set last is 0xFFD1AD.
  const TColor variants = row ? row->Variants : tab.Color();
  tab.SetBevelColorDown(variants), tab.SetBevelColorSelected(variants), tab.SetBevelColorHot(variants);
  tab.SetBevelColorDisabled(variants);
  tab.SetBevelColor(row ? row->BevelColor : tab.Color());
}

// Refines what ApplyTabColors has just written, so it has to run after it. For tsOffice2010Blue
// the down and selected bevels go from 0xFDFAF8 to 0xC7B29F and the hot one to 0xBAB5B1; styles
// outside the 2010 and 2016 groups pass through unchanged.
void ApplyBevels(TVadSmoothTabAppearance& tab, TVadStyle style, TColor previousPageBorder) {
  struct TBevels {
    TVadStyle style;
    TColor downAndSelected, hot;
  } const bevels2010[] = {{tsOffice2010Blue, 0xC7B29F, 0xBAB5B1},
                          {tsOffice2010Silver, 0xD2CDC8, 0xF8F5F3},
                          {tsOffice2010Black, 0x6D6D6D, 0xBAB5B1}};
  for (const TBevels& b : bevels2010)
    if (b.style == style) {
      tab.SetBevelColorDown(b.downAndSelected);
      tab.SetBevelColorSelected(b.downAndSelected);
      tab.SetBevelColorHot(b.hot);
    }
  if (Is2016(style)) tab.SetBevelColorSelected(previousPageBorder);
}

// Turns features on but not off: it relies on the caller having reset the simple layout, its
// border, the rounding and the text colours beforehand.
void ApplyFaceFlags(TVadSmoothTabAppearance& tab, TVadStyle style, TColor appColor) {
  TGDIPButton& face = *tab.Appearance();
  if (IsFlat(style)) {
    face.SetSimpleLayout(true);
    face.SetRounding(0);
  }
  if (!Is2016(style)) return;
  face.SetSimpleLayout(true);
  face.SetSimpleLayoutBorder(true);
  face.SetRounding(0);
  if (style == tsOffice2016White) {
    face.Font()->SetColor(0x444444);
    tab.SetColorTextHot(appColor);
    tab.SetColorTextSelected(appColor);
  } else if (style == tsOffice2016Gray) {
    face.Font()->SetColor(0xF0F0F0);
    tab.SetColorTextHot(0xFFFFFF);
    tab.SetColorTextSelected(0x262626);
  } else {
    face.Font()->SetColor(0xDADADA);
    tab.SetColorTextHot(0xFFFFFF);
    tab.SetColorTextSelected(0xFFFFFF);
  }
}

// Maps the strip's side to the rounding value of the same side. The bottom side leaves the switch
// and reaches the final return, which gives the function a result on every path.
TFillRoundingType RoundingOf(TTabSide side) {
  switch (side) {
    case tsTopSide: return rtTop;
    case tsLeftSide: return rtLeft;
    case tsRightSide: return rtRight;
    case tsBottomSide: break;
  }
  return rtBottom;
}

// The picture's place turns with the text: on a right strip a quarter turn
// one way, elsewhere the other.
TGDIPButtonLayout TurnedLayout(TGDIPButtonLayout layout, bool rightStrip) {
  // Text on a right strip reads downwards, so a picture to the left of the caption, at its start,
  // ends up on top. On a left strip the text reads upwards and the same picture ends up at the
  // bottom.
  switch (layout) {
    case blPictureLeft: return rightStrip ? blPictureTop : blPictureBottom;
    case blPictureRight: return rightStrip ? blPictureBottom : blPictureTop;
    case blPictureBottom: return blPictureRight;
    case blPictureTop: return blPictureLeft;
    case blNone: break;
  }
  return blNone;
}

// Where a rotated caption starts: centred in `i`, beside the tab's picture when it has one.
TPoint VerticalCaptionOrigin(const TRect& i, int tw, int th, TVadSmoothTabAppearance& look, bool rightStrip) {
  const int iw = i.Right - i.Left, ih = i.Bottom - i.Top;
  // A turned caption takes th across and tw down, so the two swap places here. In an area 30 wide
  // and 100 high, a caption with tw 60 and th 14 starts 8 from the left and 20 from the top.
  TPoint origin{i.Left + (iw - th) / 2, i.Top + (ih - tw) / 2};
  TVadGDIPPicture& picture = *look.Picture();
  if (picture.Empty()) return origin;
  picture.GetImageSizes();
  const int pw = picture.Width(), ph = picture.Height(), sp = look.Appearance()->Spacing();
  // Picture and caption are centred together along one axis, while the other keeps the plain
  // centring from above. With a width of 60, th 14, a picture 16 wide and spacing 4, the pair
  // starts at (60 - 14 - 16 - 4) / 2 = 13. A picture on the left puts the caption at 13 + 16 + 4 =
  // 33; one on the right leaves it at 13.
  switch (TurnedLayout(look.Appearance()->Layout(), rightStrip)) {
    case blPictureLeft: origin.X = i.Left + (iw - th - pw - sp) / 2 + pw + sp; break;
    case blPictureRight: origin.X = i.Left + (iw - th - pw - sp) / 2; break;
    case blPictureBottom: origin.Y = i.Top + (ih - tw - sp - ph) / 2; break;
    case blPictureTop: origin.Y = i.Top + (ih - tw - sp - ph) / 2 + ph + sp; break;
    case blNone: break;
  }
  return origin;
}

// A transparent pager and its pages show what their parent paints there,
// its graphic controls included.
void PaintParentBackground(TControl& control, TCanvas& canvas) {
  TWinControl* parent = control.Parent();
  if (!parent) return;
  HDC dc = canvas.Handle();
  // The parent's painting may change the origin, clipping and selected objects of this device
  // context, so its state is saved here and restored at the end.
  const int saved = SaveDC(dc);
  // Shifts the origin so that the parent's drawing lines up with this control: for a control at
  // 20, 10 the parent's point 20, 10 lands on the control's 0, 0.
  OffsetWindowOrgEx(dc, control.Left(), control.Top(), nullptr);
  // Both messages carry the device context, so the parent draws into it. The erase goes first, as
  // the paint that follows has to lie on top of the background.
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

}  // namespace

// ---- styles ----

void TVadSmoothTabPage::SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) {
  FVadStyle = style;
  FMetroStyle = false;
  TVadSmoothTabAppearance& tab = *FTabAppearance;
  TGDIPButton& face = *tab.Appearance();
  // Resets what an earlier style may have left behind, since the helpers below only switch flat
  // layouts on. Without this, going from tsWindows8 to tsOffice2007Luna would keep square corners.
  face.SetSimpleLayout(false);
  face.SetSimpleLayoutBorder(false);
  face.SetRounding(8);
  tab.SetColorTextSelected(0x000000);
  face.Font()->SetColor(0x000000);
  tab.SetColorTextHot(0x000000);
  // Holds for a style without a table row; with a row, ApplyTabColors overwrites it just below.
  tab.SetColorHot(0xFFFFFF);
  ApplyTabColors(tab, FindTab(style));
  // Read before ApplyFill replaces the border colour further down. The 2016 styles use it as their
  // selected bevel: a page coming from tsOffice2013Gray brings 0xABABAB with it.
  const TColor previousBorder = FPageAppearance->BorderColor();
  ApplyBevels(tab, style, previousBorder);
  // Last of the three helpers, so that its text colours and rounding replace the defaults set at
  // the top.
  ApplyFaceFlags(tab, style, appColor);
  if (const TFillStyleRow* fill = FindFill(kPageFills, style)) ApplyFill(*FPageAppearance, *fill);
  Invalidate();
}

// Colours the page from tones instead of a table row: Background gives the plain state and the
// page body, Selected the down and selected states, Hover the hot one and Disabled the disabled
// one. Bevels get the brush colour of their own state, so they do not stand out from the face. The
// stored style number stays as it was.
void TVadSmoothTabPage::SetColorTones(const TColorTones& tones) {
  FMetroStyle = true;
  Font()->SetName(GetDefaultUIFontName());
  Font()->SetColor(tones.Background.TextColor);
  TVadSmoothTabAppearance& tab = *FTabAppearance;
  tab.Appearance()->SetSimpleLayout(true);
  SetFillColors(*FPageAppearance, tones.Background);
  tab.Appearance()->Font()->SetColor(tones.Background.TextColor);
  tab.SetColor(tones.Background.BrushColor), tab.SetBevelColor(tones.Background.BrushColor);
  tab.SetColorDown(tones.Selected.BrushColor), tab.SetColorSelected(tones.Selected.BrushColor);
  tab.SetBevelColorDown(tones.Selected.BrushColor), tab.SetBevelColorSelected(tones.Selected.BrushColor);
  tab.SetColorHot(tones.Hover.BrushColor), tab.SetBevelColorHot(tones.Hover.BrushColor);
  tab.SetColorDisabled(tones.Disabled.BrushColor), tab.SetBevelColorDisabled(tones.Disabled.BrushColor);
  tab.SetColorTextHot(tones.Hover.TextColor);
  tab.SetColorTextSelected(tones.Selected.TextColor);
  tab.SetColorTextDisabled(tones.Disabled.TextColor);
  Invalidate();
}

// A style without a row keeps the pager's present fill but is still passed on to the pages, which
// reset their tabs for it.
void TVadSmoothTabPager::SetComponentStyle(TVadStyle style) {
  if (const TFillStyleRow* fill = FindFill(kPagerFills, style)) ApplyFill(*FFill, *fill);
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) VadSmoothTabPages(i)->SetComponentStyle(style);
  Invalidate();
}

// The strip takes the Foreground tone while the pages take Background, which sets the strip apart
// from the tabs and pages on it.
void TVadSmoothTabPager::SetColorTones(const TColorTones& tones) {
  SetFillColors(*FFill, tones.Foreground);
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) VadSmoothTabPages(i)->SetColorTones(tones);
  Invalidate();
}

// ---- pager painting ----

void TVadSmoothTabPager::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

// Covers the whole client area before the tabs, which is why the erase message can be answered
// without drawing. Tabs follow in index order, so where a badge or an enlarged face overlaps a
// neighbour, the later tab lies on top.
void TVadSmoothTabPager::Paint() {
  const TRect c = ClientRect();
  if (FTransparent) {
    PaintParentBackground(*this, *Canvas());
  } else {
    TGPGraphics g(Canvas()->Handle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // Width and height are one less than the client area, so that the right and bottom border
    // lines fall inside it: an area 200 wide is filled with a width of 199.
    FFill->Fill(&g, TGPRectF{float(c.Left), float(c.Top), float(c.Right - c.Left - 1), float(c.Bottom - c.Top - 1)});
  }
  for (int i = 0; i < VadSmoothTabPageCount(); ++i) DrawTab(i);
}

// Paints one tab in layers: the face, then a turned caption, then the badge and last the focus
// outline. The order is the stacking order, so moving a step changes what covers what.
void TVadSmoothTabPager::DrawTab(int index) {
  if (!ValidPosition(index) || FTabSettings->GetStripThickness(index) <= 0) return;
  const TRect r = GetTabRect(index);
  // Both edges must be negative for the tab to be skipped; one that merely begins left of the
  // pager is still drawn.
  if (r.Left < 0 && r.Right < 0) return;
  TVadSmoothTabPage& page = *VadSmoothTabPages(index);
  TVadSmoothTabAppearance& look = *page.TabAppearance();
  TGDIPButton& face = *look.Appearance();
  const TTabSide side = SideOf(FTabPosition);
  bool verticalText = side == tsLeftSide || side == tsRightSide;
  // Depends on the side and not on the text setting, so toVertical on a top or bottom strip turns
  // the caption clockwise, as on a right strip.
  const bool counterClockwise = side == tsLeftSide;
  if (FTabTextOrientation == toHorizontal) verticalText = false;
  if (FTabTextOrientation == toVertical) verticalText = true;
  const TFillRoundingType rounding = page.MetroStyle() ? rtNone : RoundingOf(side);
  // Extra room around the tab counts only while there is a badge to make room for.
  const int hs = look.Status()->Visible() ? look.HorizontalSpacing() : 0;
  const int vs = look.Status()->Visible() ? look.VerticalSpacing() : 0;
  // The states are ranked: a disabled tab looks disabled even when it is active, and the active
  // tab keeps its selected look under the mouse.
  TColor faceColor = look.Color(), bevel = look.BevelColor(), text = face.Font()->Color();
  if (!page.TabEnabled()) {
    faceColor = look.ColorDisabled(), bevel = look.BevelColorDisabled(), text = look.ColorTextDisabled();
  } else if (index == FActivePageIndex) {
    faceColor = look.ColorSelected(), bevel = look.BevelColorSelected(), text = look.ColorTextSelected();
  } else if (index == FHotPageIndex) {
    faceColor = look.ColorHot(), bevel = look.BevelColorHot(), text = look.ColorTextHot();
  }
  // A press changes just the bevel here; the pressed face colour goes to the button as an argument
  // of its own, together with this flag.
  const bool pressed = index == FDownPageIndex && page.TabEnabled();
  if (pressed) bevel = look.BevelColorDown();
  TCanvas& canvas = *Canvas();
  int tw = 0, th = 0;
  if (verticalText) {
    // The button's font goes in first, and the state's colour and the turn are then set over it.
    canvas.SetFont(face.Font());
    canvas.Font()->SetColor(text);
    // Orientation is counted in tenths of a degree, counterclockwise, so 900 is a quarter turn
    // that makes the text read upwards.
    canvas.Font()->SetOrientation(counterClockwise ? 900 : -900);
    canvas.Brush()->SetStyle(bsClear);
    tw = canvas.TextWidth(page.Caption());
    // A fixed sample keeps the line height the same for every caption, an empty one included.
    th = canvas.TextHeight(u"gh");
  }
  {
    TGPGraphics g(canvas.Handle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const bool enabled = page.TabEnabled();
    // The face is drawn larger than the tab's rectangle by the spacing on each side. A tab 80 by
    // 26 with spacings of 5 and 3 gets a face 90 by 32 that starts 5 further left and 3 higher.
    face.Draw(&g, page.Caption(), r.Left - hs, r.Top - vs, r.Right - r.Left + 2 * hs, r.Bottom - r.Top + 2 * vs, vs, hs,
              faceColor, look.ColorDown(), bevel, text, look.Shadow(), pressed, look.Bevel(), verticalText,
              counterClockwise, rounding, look.Picture(), th, tw, true,
              enabled ? face.ImageIndex() : face.DisabledImageIndex(),
              enabled ? face.PictureName() : face.DisabledPictureName());
  }
  if (verticalText) {
    // The caption area goes the other way, shrinking the rectangle by the same spacing on each
    // side.
    const TRect i{r.Left + hs, r.Top + vs, r.Right - hs, r.Bottom - vs};
    const TPoint origin = VerticalCaptionOrigin(i, tw, th, look, side == tsRightSide);
    // TextOut is given the text's own top left corner, which moves when the text is turned.
    // Reading upwards it is the bottom left of the area, so tw is added to Y; reading downwards it
    // is the top right, so th is added to X. From an origin of 8, 20 with tw 60 and th 14 that
    // gives 8, 80 or 22, 20.
    if (counterClockwise) canvas.TextOut(origin.X, origin.Y + tw, page.Caption());
    else canvas.TextOut(origin.X + th, origin.Y, page.Caption());
  }
  if (look.Status()->Visible()) {
    // The same rectangle as in the mouse code's badge test would have to move with any change
    // here, or clicks would miss the badge on screen.
    const TRect badge = page.IndicatorRect(canvas);
    TGPGraphics g(canvas.Handle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    look.Status()->Appearance()->Draw(&g, badge.Left, badge.Top, 0, 0, true, look.Status()->Caption());
  }
  if (TabStop() && FFocused && FShowFocus && index == FActivePageIndex) {
    TGPGraphics g(canvas.Handle());
    // Follows the enlarged face with the same rounding, so the outline runs along the edge of the
    // button and not of the bare tab rectangle.
    auto path = CreateRoundRectPath(TGPRectF{float(r.Left - hs), float(r.Top - vs), float(r.Right - r.Left + 2 * hs),
                                             float(r.Bottom - r.Top + 2 * vs)},
                                    face.Rounding(), rounding);
    // This is a GDI+ colour with alpha in the top byte, so FF makes the black opaque.
    TGPPen pen(0xFF000000, 1);
    pen.SetDashStyle(DashStyleDot);
    g.DrawPath(&pen, path.get());
  }
}

// ---- page painting ----

void TVadSmoothTabPage::Paint() {
  // The pager's picture goes down first, because the page's fill is painted over it in either case
  // and may let it show through.
  if (FVadSmoothTabPager && FVadSmoothTabPager->Transparent()) PaintParentBackground(*this, *Canvas());
  TGPGraphics g(Canvas()->Handle());
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  FPageAppearance->Fill(&g, TGPRectF{0, 0, float(Width() - 1), float(Height() - 1)});
  // Comes after the fill, whose border it has to cover.
  DrawSeam(g);
}

// Paints over the stretch of page border next to the active tab, so that tab and page look like
// one surface. Pages other than the active one keep their whole border.
void TVadSmoothTabPage::DrawSeam(TGPGraphics& g) {
  TVadSmoothTabPager* pager = FVadSmoothTabPager;
  if (!pager || pager->ActivePage() != this) return;
  if (pager->TabSettings()->GetStripThickness(pager->ActivePageIndex()) <= 0) return;
  const TRect r = pager->GetTabRect(pager->ActivePageIndex());
  if (r.Left < 0 && r.Right < 0) return;
  // The tab's rectangle is in pager coordinates, so on top and bottom strips the page margin is
  // taken off to get page coordinates. A bevel shortens the line by a pixel at each end: with a
  // margin of 1 and a bevel, a tab from 50 to 130 gives a line from 50 to 128.
  const int pm = pager->PageMargin(), b = FTabAppearance->Bevel() ? 1 : 0, w = Width(), h = Height();
  TGDIPFill& fill = *FPageAppearance;
  // One wider than the border it has to hide.
  const float width = float(fill.BorderWidth() + 1);
  TGPPen penA(ColorToARGB(fill.Opacity(), fill.Color()), width);
  const bool gradient = fill.GradientType() != gtSolid && fill.ColorTo() != clNone;
  // A gradient ends in ColorTo at the right or bottom edge, so the seam there needs the end colour
  // and its opacity. Without a gradient this pen equals the first one.
  TGPPen penB(gradient ? ColorToARGB(fill.OpacityTo(), fill.ColorTo()) : ColorToARGB(fill.Opacity(), fill.Color()),
              width);
  const bool plain = fill.GradientType() == gtSolid || fill.ColorTo() == clNone;
  switch (SideOf(pager->TabPosition())) {
    case tsTopSide:
      // The line has a single colour, so it is drawn only where the page is one colour along that
      // edge: in a plain fill, or in a gradient running away from it. A horizontal gradient
      // changes along the top edge, and a line in one colour would stand out.
      if (plain || fill.GradientType() == gtVertical)
        g.DrawLine(&penA, float(r.Left - pm + b), 0, float(r.Right - pm - b), 0);
      break;
    case tsLeftSide:
      // On the side edges the test turns round: a horizontal gradient is even along them, while a
      // vertical one is not.
      if (plain || fill.GradientType() == gtHorizontal) g.DrawLine(&penA, 0, float(r.Top + b), 0, float(r.Bottom - b));
      break;
    case tsRightSide:
      if (plain || fill.GradientType() == gtHorizontal)
        g.DrawLine(&penB, float(w - 1), float(r.Top + b), float(w - 1), float(r.Bottom - b));
      break;
    case tsBottomSide:
      // The far edge uses the end colour and lies at height minus one, the last row of the page.
      if (plain || fill.GradientType() == gtVertical)
        g.DrawLine(&penB, float(r.Left - pm + b), float(h - 1), float(r.Right - pm - b), float(h - 1));
      break;
  }
}
