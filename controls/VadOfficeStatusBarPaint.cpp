/*
 * Paints the status bar and supplies the gradient, text and gauge routines it is built from. Paint
 * goes from back to front: panels, size grip, border, form corners and last the styler's top line.
 * Each panel draws its background, then shrinks its rectangle for margins and grip and hands the
 * rest to the branch for its style. The routines share one canvas whose pen, brush and font keep
 * the last settings, so each step sets what it depends on. An owner-draw handler may destroy the
 * bar, which is why the panel loop reports whether painting can go on.
 */
#include "controls/VadOfficeStatusBarPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/VadOfficeStatusBar.h"
#include "controls/VadRibbonParts.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/win/Environment.h"
#include "platform/rtl/Fire.h"

namespace {

// A COLORREF holds red in the lowest byte, then green, then blue, so the shifts are 0, 8 and 16.
// For RGB(255, 128, 0) a shift of 8 gives 128.
int Channel(COLORREF c, int shift) { return int((c >> shift) & 0xFF); }

// The casts keep the low byte alone, so callers must pass values from 0 to 255.
TColor FromChannels(int r, int g, int b) { return TColor(RGB(BYTE(r), BYTE(g), BYTE(b))); }

// Pen and brush get the same colour because Rectangle outlines with the pen; any other pen colour
// would frame each band or dot.
void SolidPenAndBrush(TCanvas* canvas, TColor color) {
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetColor(color);
  canvas->Brush()->SetStyle(bsSolid);
}

// Gives the column in the format tables: 0 left, 1 right, 2 centre.
int AlignmentIndex(TAlignment alignment) { return alignment == taRightJustify ? 1 : alignment == taCenter ? 2 : 0; }

StringAlignment GdipAlignment(TAlignment alignment) {
  return alignment == taRightJustify ? StringAlignmentFar
         : alignment == taCenter     ? StringAlignmentCenter
                                     : StringAlignmentNear;
}

// Keeps the GDI+ objects for one text together, so that measuring and drawing use the same font,
// format and rendering hint and the measured width holds for the drawn text.
struct TGdipText {
  TGPGraphics Graphics;
  TGPFont Font;
  TGPStringFormat Format;

  TGdipText(TCanvas* canvas, TFont* font, TAlignment alignment, TAntiAlias antiAlias)
      : Graphics(canvas->Handle()), Font(font->Name(), float(font->Size()), FontStyleRegular, UnitPoint) {
    Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Graphics.SetTextRenderingHint(antiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                           : TextRenderingHintAntiAlias);
    Format.SetAlignment(GdipAlignment(alignment));
    Format.SetLineAlignment(StringAlignmentCenter);
    // Shows an ampersand as itself, as DT_NOPREFIX does on the GDI path.
    Format.SetHotkeyPrefix(HotkeyPrefixNone);
  }
  TGPRectF Measure(const String& text, const TGPRectF& box) {
    // Starts out empty, so the result is a zero rectangle if nothing gets measured.
    TGPRectF bounds{};
    Graphics.MeasureString(text, -1, &Font, box, &Format, bounds);
    return bounds;
  }
};

// The width is passed apart from r because GDI+ wraps text at the box edge: a wide box gives the
// natural width of a line, the panel's own width gives its place in the panel.
TGPRectF BoxOf(const TRect& r, int width) {
  return TGPRectF{float(r.Left), float(r.Top), float(width), float(r.Bottom - r.Top)};
}

// Removes characters from the end until the text and its suffix fit.
String TrimToWidth(TGdipText& gdip, String text, const String& suffix, const TRect& r) {
  while (!text.empty() && gdip.Measure(text + suffix, BoxOf(r, 1000)).Width > float(r.Right - r.Left)) text.pop_back();
  // If not even one character fits, the text is empty by now and the suffix is returned alone,
  // even when it is wider than r.
  return text + suffix;
}

// Runs from the To colour at the top edge to the main colour at middle height and back, which
// gives the segment a rounded look. Without a gradient the main colour fills it flat.
void FillGaugeSegment(TCanvas* canvas, const TRect& g, TColor from, TColor to, const TGaugeSettings& s) {
  // A small percentage can give a segment of zero or negative width; nothing is drawn then.
  if (g.Right <= g.Left || g.Bottom <= g.Top) return;
  if (!s.ShowGradient) {
    SolidPenAndBrush(canvas, from);
    canvas->FillRect(g);
    return;
  }
  // For an odd height the lower half takes the spare row: 11 rows split into 5 and 6.
  const int middle = g.Top + (g.Bottom - g.Top) / 2;
  DrawBandGradient(canvas, to, from, s.Steps, TRect{g.Left, g.Top, g.Right, middle}, false);
  DrawBandGradient(canvas, from, to, s.Steps, TRect{g.Left, middle, g.Right, g.Bottom}, false);
}

// Cuts 2-pixel gaps every 9 pixels, restoring what lay under the gauge.
void DrawGaugeBlockGaps(TCanvas* canvas, const TRect& g, const TRect& r, const TGaugeSettings& s, TBitmap& saved) {
  // Gaps begin 8, 17 and 26 pixels from the left end and so on, so the first block is 8 pixels
  // wide and the following ones 7. The test keeps a gap from touching the right end.
  for (int x = g.Left + 8; x + 2 < g.Right; x += 9) {
    const TRect gap{x, g.Top, x + 2, g.Bottom + 1};
    // Without a background colour there is nothing to paint a gap with, so the pixels saved before
    // the gauge was drawn are put back; their coordinates count from the corner of r.
    if (s.BackgroundColor == clNone) {
      canvas->CopyRect(gap, saved.Canvas(),
                       TRect{gap.Left - r.Left, gap.Top - r.Top, gap.Right - r.Left, gap.Bottom - r.Top});
    } else {
      SolidPenAndBrush(canvas, s.BackgroundColor);
      canvas->FillRect(gap);
    }
  }
}

// The level indexes the table directly and must lie between 0 and 3.
void LevelColors(const TGaugeSettings& s, int level, TColor& from, TColor& to) {
  const TColor colors[4][2] = {{s.Level0Color, s.Level0ColorTo},
                               {s.Level1Color, s.Level1ColorTo},
                               {s.Level2Color, s.Level2ColorTo},
                               {s.Level3Color, s.Level3ColorTo}};
  from = colors[level][0];
  to = colors[level][1];
}

// Halves round away from zero: 25 percent of 98 is 24.5 and gives 25.
int RoundShare(double percent, int w) { return int(std::lround(percent / 100.0 * w)); }

// Shows the levels side by side, each in its own colour. With thresholds 70 and 90 and a width of
// 100, 80 percent gives segments of 70, 10 and 0 pixels. There are three segments, so the level 3
// colours play no part here.
void DrawStackedGauge(TCanvas* canvas, const TRect& r, int percent, int w, const TGaugeSettings& s, TBitmap& saved) {
  const int width0 = percent >= s.Level1Perc ? RoundShare(s.Level1Perc, w) : RoundShare(percent, w);
  const int width1 = percent < s.Level1Perc    ? 0
                     : percent >= s.Level2Perc ? RoundShare(s.Level2Perc - s.Level1Perc, w)
                                               : RoundShare(percent - s.Level1Perc, w);
  // At 100 percent the last segment takes the remainder, so rounding leaves no hole at the end.
  // With a width of 22 the first two are 15 and 4, and the third becomes 3, where its own 10
  // percent would round to 2.
  const int width2 = percent < s.Level2Perc ? 0
                     : percent >= 100       ? w - (width0 + width1)
                                            : RoundShare(percent - s.Level2Perc, w);
  int left = r.Left + 1;
  const int widths[3] = {width0, width1, width2};
  for (int level = 0; level < 3; ++level) {
    if (widths[level] <= 0) break;
    TRect g{left, r.Top + 1, left + widths[level], r.Bottom - 2};
    TColor from, to;
    LevelColors(s, level, from, to);
    FillGaugeSegment(canvas, g, from, to, s);
    if (!s.CompletionSmooth) {
      // The gap routine adds one row at the bottom, so after this the gaps start one row below the
      // segment's top and end level with its bottom; the top row stays unbroken.
      ++g.Top, --g.Bottom;
      DrawGaugeBlockGaps(canvas, g, r, s, saved);
    }
    left += widths[level];
  }
}

// Paints the whole bar in the colours of the level reached, so the gauge changes colour as it
// grows: with thresholds 70 and 90, 50 uses level 0, 70 level 1, 95 level 2 and 100 level 3.
void DrawPlainGauge(TCanvas* canvas, const TRect& r, int percent, int w, const TGaugeSettings& s, TBitmap& saved) {
  const int level = percent < s.Level1Perc ? 0 : percent < s.Level2Perc ? 1 : percent < 100 ? 2 : 3;
  TColor from, to;
  LevelColors(s, level, from, to);
  if (s.CompletionSmooth) {
    FillGaugeSegment(canvas, TRect{r.Left + 1, r.Top + 1, r.Left + 1 + RoundShare(percent, w), r.Bottom - 2}, from, to,
                     s);
    return;
  }
  // Blocks sit one pixel further in than the smooth bar. At 1 percent of a width of 100 the right
  // edge falls left of the left edge, and neither the segment nor a gap is drawn.
  const TRect g{r.Left + 2, r.Top + 2, r.Left + int(std::lround(double(percent) * w / 100.0)), r.Bottom - 3};
  FillGaugeSegment(canvas, g, from, to, s);
  DrawGaugeBlockGaps(canvas, g, r, s, saved);
}

// Prefix and suffix go with the number alone; with ShowPercentage off the panel's own text stands
// in the gauge as it is.
String GaugeText(int percent, const TGaugeSettings& s) {
  if (s.ShowPercentage) {
    const String value = s.IsPercent ? IntToStr(percent) + u"%" : IntToStr(s.Position);
    return s.Prefix + value + s.Suffix;
  }
  return s.Text;
}

}  // namespace

// Approximates a gradient by flat bands. Each band's colour is computed from the starting colour,
// not from the band before, so rounding errors do not add up. The last band lies one step short of
// toColor. With horizontal set the colour changes from left to right, otherwise from top to
// bottom.
void DrawBandGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps, const TRect& r, bool horizontal) {
  // Guards the divisions below against zero.
  if (steps <= 0) steps = 1;
  // System colours are constants without channel values, so they have to be resolved before the
  // channels are taken.
  const COLORREF from = ColorToRGB(fromColor), to = ColorToRGB(toColor);
  const double stepR = double(Channel(to, 0) - Channel(from, 0)) / steps;
  const double stepG = double(Channel(to, 8) - Channel(from, 8)) / steps;
  const double stepB = double(Channel(to, 16) - Channel(from, 16)) / steps;
  const double d = double(horizontal ? r.Right - r.Left : r.Bottom - r.Top) / steps;
  // Bands are drawn one pixel longer than this to close rounding gaps. With 34 pixels in 10 steps
  // a band is 3 long and starts at 0, 3, 7: without the extra pixel, row 6 would stay unpainted.
  const int band = int(std::lround(d));
  for (int i = 0; i < steps; ++i) {
    SolidPenAndBrush(canvas, FromChannels(Channel(from, 0) + int(std::lround(i * stepR)),
                                          Channel(from, 8) + int(std::lround(i * stepG)),
                                          Channel(from, 16) + int(std::lround(i * stepB))));
    // Held in 16 bits, so the rectangle may measure at most 65535 pixels along the gradient.
    const int o = uint16_t(std::lround(i * d));
    if (horizontal) {
      canvas->Rectangle(r.Left + o, r.Top, r.Left + o + band + 1, r.Bottom);
    } else if (r.Right - r.Left <= 1) {
      // A column one pixel wide, such as half of a splitter, is drawn with the pen as a line
      // instead of a rectangle.
      canvas->MoveTo(r.Left, r.Top + o);
      canvas->LineTo(r.Right, r.Top + o + band + 1);
    } else {
      canvas->Rectangle(r.Left, r.Top + o, r.Right, r.Top + o + band + 1);
    }
  }
}

// Fills a rectangle with one gradient, or with two stacked ones when a mirror colour is given,
// then outlines it. A colour of clNone leaves out the fill, and a border colour of clNone leaves
// out the outline.
void DrawMirrorGradient(TCanvas* canvas, const TRect& r, TColor color, TColor colorTo, TColor colorMirror,
                        TColor colorMirrorTo, bool vertical, TColor borderColor, bool fill) {
  if (fill && color != clNone) {
    if (colorMirror == clNone) {
      DrawBandGradient(canvas, color, colorTo, 128, r, !vertical);
    } else {
      // The mirror pair begins at middle height, which gives the glossy edge between the halves;
      // the split is horizontal whichever way the gradients run.
      const int middle = r.Top + (r.Bottom - r.Top) / 2;
      DrawBandGradient(canvas, color, colorTo, 128, TRect{r.Left, r.Top, r.Right, middle}, !vertical);
      DrawBandGradient(canvas, colorMirror, colorMirrorTo, 128, TRect{r.Left, middle, r.Right, r.Bottom}, !vertical);
    }
  }
  if (borderColor == clNone) return;
  canvas->Pen()->SetColor(borderColor);
  canvas->Pen()->SetWidth(1);
  // A clear brush makes Rectangle draw the outline alone; a solid one would cover the gradient
  // just painted.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(r);
}

// The percentage is the share of color1. Black mixed with white at 50 gives 127.5 in each channel,
// rounded to 128. At 0 or 100 and beyond, one colour is returned as passed, so it may still be a
// system colour constant.
TColor MixColors(TColor color1, TColor color2, int percent) {
  if (percent >= 100) return color1;
  if (percent <= 0) return color2;
  const COLORREF c1 = ColorToRGB(color1), c2 = ColorToRGB(color2);
  const double p = percent / 100.0;
  auto mix = [&](int shift) { return int(std::lround(p * Channel(c1, shift) + (1 - p) * Channel(c2, shift))); };
  return FromChannels(mix(0), mix(8), mix(16));
}

// GDI+ knows no system colours, so the colour is resolved first and then given full opacity.
ARGB OpaqueARGB(TColor color) { return ColorToARGB(255, TColor(ColorToRGB(color))); }

// Decides whether GDI+ may draw the text. It examines the font of the canvas, so the caller has to
// set the font name before asking.
bool IsScreenTrueTypeFont(TCanvas* canvas) {
  TEXTMETRIC metrics{};
  if (!GetTextMetrics(canvas->Handle(), &metrics)) return false;
  const BYTE bits = metrics.tmPitchAndFamily;
  const bool vectorTrueType = (bits & TMPF_TRUETYPE) && (bits & TMPF_VECTOR) && !(bits & TMPF_DEVICE);
  // Windows silently substitutes a missing font, and the substitute's metrics could pass the test
  // above. The name must therefore be installed too, since GDI+ is asked for the font by that
  // name.
  return vectorTrueType && Screen->Fonts()->IndexOf(canvas->Font()->Name()) >= 0;
}

// Measures and, if draw is set, draws one line of text, through GDI or GDI+. On the GDI path
// alignment and shortening come from the format flags; on the GDI+ path they come from alignment,
// endEllipsis and noFit.
void DrawPanelText(TCanvas* canvas, TAlignment alignment, UINT format, const TRect& r, String text, TFont* font,
                   bool enabled, bool draw, TAntiAlias antiAlias, bool endEllipsis, bool noFit, TRect& textRect) {
  // Cleared first, so that empty text reports an empty rectangle.
  textRect = TRect{0, 0, 0, 0};
  if (text.empty()) return;
  canvas->Font()->SetName(font->Name());
  if (antiAlias == aaNone || !IsScreenTrueTypeFont(canvas)) {
    // The extent is measured from the origin, so here textRect holds a size; on the GDI+ path
    // below it holds a position inside r.
    RECT extent{0, 0, 1000, 100};
    DrawText(canvas->Handle(), text.c_str(), int(text.size()), &extent, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    textRect = TRect{extent.left, extent.top, extent.right, extent.bottom};
    if (!draw) return;
    RECT area{r.Left, r.Top, r.Right, r.Bottom};
    DrawText(canvas->Handle(), text.c_str(), int(text.size()), &area, format);
    return;
  }
  // DrawText handles the path flag by itself, but GDI+ takes no such flags, so the path is
  // shortened by hand. This measures with the canvas and is done before a GDI+ object is opened on
  // the same handle.
  if (format & kPathEllipsisFlag) text = ShortenPathToWidth(text, canvas, r.Right - r.Left);
  TGdipText gdip(canvas, font, alignment, antiAlias);
  // For fitting, the text is measured in a box 1000 pixels wide: in the panel's own width GDI+
  // would wrap it, and the result would not show that it is too long.
  const bool inPlace = !draw || (!endEllipsis && noFit);
  const TGPRectF bounds = gdip.Measure(text, inPlace ? BoxOf(r, r.Right - r.Left) : BoxOf(r, 1000));
  textRect = TRect{int(std::lround(bounds.X)), int(std::lround(bounds.Y)), int(std::lround(bounds.X + bounds.Width)),
                   int(std::lround(bounds.Y + bounds.Height))};
  if (!draw) return;
  // Text that is too wide loses characters from its end. They are replaced by dots with
  // endEllipsis and simply cut off without it; with noFit set and no ellipsis the text is left
  // whole.
  if (bounds.Width > float(r.Right - r.Left) && (endEllipsis || !noFit))
    text = TrimToWidth(gdip, text, endEllipsis ? u"..." : u"", r);
  TGPSolidBrush brush(OpaqueARGB(enabled ? font->Color() : clGray));
  gdip.Graphics.DrawString(text, -1, &gdip.Font, BoxOf(r, r.Right - r.Left), &gdip.Format, &brush);
}

String CutFirstDirectory(String s) {
  if (s == u"\\") return String();
  const bool rooted = !s.empty() && s[0] == u'\\';
  if (rooted) s.erase(0, 1);
  // Drops the dots and backslash that an earlier call put in front, so they do not pile up and the
  // next real directory is the one removed.
  if (!s.empty() && s[0] == u'.') s.erase(0, std::min<size_t>(4, s.size()));
  const size_t slash = s.find(u'\\');
  s = slash == String::npos ? String() : u"...\\" + s.substr(slash + 1);
  return rooted ? u"\\" + s : s;
}

// Takes away the folder step by step while the file name stays whole. C:\Users\Docs\a.txt turns
// into C:\...\Docs\a.txt, C:\...\a.txt, ...\a.txt and finally a.txt. If even the name is too wide
// it is returned as it is, and DrawPanelText then cuts it at the end.
String ShortenPathToWidth(const String& path, TCanvas* canvas, int width) {
  const size_t lastSlash = path.rfind(u'\\');
  String folder = lastSlash == String::npos ? String() : path.substr(0, lastSlash + 1);
  const String name = lastSlash == String::npos ? path : path.substr(lastSlash + 1);
  String drive;
  if (folder.size() >= 2 && folder[1] == u':') {
    drive = folder.substr(0, 2);
    folder.erase(0, 2);
  }
  String result = path;
  while (!folder.empty() || !drive.empty()) {
    // Tested before any cutting, so a path that fits comes back unchanged.
    if (canvas->TextWidth(result) <= width) break;
    // With no directory left to cut, the drive goes before the dots do.
    if (folder == u"\\...\\") {
      drive.clear();
      folder = u"...\\";
    } else if (!folder.empty()) {
      folder = CutFirstDirectory(folder);
    } else {
      // Reached when the folder is used up but a drive remains: C:\a.txt first becomes C:a.txt and
      // then a.txt.
      drive.clear();
    }
    result = drive + folder + name;
  }
  return result;
}

// Draws frame, bar and caption in that order. The percentage should lie between 0 and 100, which
// TProgressStyle::Percent provides.
void DrawProgressGauge(TCanvas* canvas, TRect r, int percent, const TGaugeSettings& s) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  TBitmap saved;
  saved.SetSize(r.Right - r.Left, r.Bottom - r.Top);
  // The copy must be taken before anything is drawn, because the gaps of a gauge without
  // background are restored from it.
  saved.Canvas()->CopyRect(TRect{0, 0, r.Right - r.Left, r.Bottom - r.Top}, canvas, r);
  int w = r.Right - r.Left;
  canvas->Brush()->SetColor(s.BackgroundColor);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  if (s.ShowBorder) {
    canvas->Pen()->SetColor(s.BorderColor);
    r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  } else {
    // An outline in the background's own colour makes the frame invisible.
    canvas->Pen()->SetColor(s.BackgroundColor);
  }
  if (s.BackgroundColor != clNone) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(r);
  } else if (s.ShowBorder) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(r);
  }
  // Leaves one pixel free on each side inside the frame. For a gauge 102 pixels wide the bar gets
  // 100 without a border, and 98 with one, since r has shrunk by 2 as well.
  w -= s.ShowBorder ? 4 : 2;
  // At 0 percent the bar is left out, but the caption below is still drawn.
  if (percent > 0) {
    if (s.Stacked) DrawStackedGauge(canvas, r, percent, w, s, saved);
    else DrawPlainGauge(canvas, r, percent, w, s, saved);
  }
  const String text = GaugeText(percent, s);
  if (text.empty()) return;
  canvas->Brush()->SetStyle(bsClear);
  // With no font given, the canvas keeps the one it has.
  if (s.Font) canvas->SetFont(s.Font);
  const TSize size = canvas->TextExtent(text);
  canvas->TextOut(r.Left + (r.Right - r.Left) / 2 - size.cx / 2, r.Top + (r.Bottom - r.Top) / 2 - size.cy / 2, text);
}

// ---- the bar's painting ----

namespace {

// A reversed rectangle counts as empty too.
bool IsEmptyRect(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

// The order decides what lies on top: the grip covers the last panel, and the lines cover the
// edges of both.
void TVadOfficeStatusBar::Paint() {
  // When this gives false the bar has been destroyed by a handler, and touching any member
  // afterwards would read freed memory.
  if (!PaintPanels()) return;
  // The grip is 15 pixels wide, the same amount that DrawPanel takes from the last panel's
  // content.
  if (SizeGripVisible()) DrawSizeGrip(TRect{Width() - 18, 0, Width() - 3, Height() - 1});
  if (!FMetro) DrawBorder();
  DrawToolBarFormCorners();
  // Drawn last, so a border colour of the assigned styler replaces the paler top line that
  // DrawBorder has just put there.
  if (FStyler && FStyler->BorderColor() != clNone) {
    TCanvas& canvas = *Canvas();
    canvas.Pen()->SetColor(FStyler->BorderColor());
    canvas.Pen()->SetWidth(1);
    canvas.MoveTo(0, 0);
    canvas.LineTo(Width(), 0);
  }
}

// An owner-drawn panel's OnDrawPanel may free a panel, the bar or its form: the panels after it
// are laid out from those left. False once the bar is gone.
bool TVadOfficeStatusBar::PaintPanels() {
  // No user handler runs in simple mode, so the bar is certain to be still there.
  if (FSimplePanel) {
    DrawSimplePanel();
    return true;
  }
  // Works on a copy of the pointers, because a handler may change the collection while the loop
  // runs.
  std::vector<TVadOfficeStatusPanel*> panels;
  for (int k = 0; k < FPanels->Count(); ++k) panels.push_back(FPanels->Items(k));
  int x = 0;
  return ForEachLeft(this, panels, [&](TVadOfficeStatusPanel* panel) {
    // The index is read afresh for each panel, as a removal shifts those that follow.
    const int right = PanelRight(panel->Index(), x);
    // The first panel starts at 1 and the last one stops at Width() - 2, which leaves the outer
    // columns to the border. In a bar 300 wide, two panels of width 50 without stretching get 1 to
    // 50 and 50 to 298.
    const int left = x == 0 ? 1 : x;
    DrawPanel(panel, TRect{left, 0, right == Width() - 1 ? Width() - 2 : right, Height() - 1});
    // Goes on from the uncapped end, so the inset of the last panel does not enter the layout.
    x = right;
  });
}

// Where panel k, painted from x, ends: the stretching panel takes what the others leave, and the
// last one runs to the bar's end when none stretches.
int TVadOfficeStatusBar::PanelRight(int k, int x) const {
  const int count = FPanels->Count();
  // An index beyond the panels counts as no stretching at all.
  const bool stretching = FStretchPanel >= 0 && FStretchPanel < count;
  if (stretching && k == FStretchPanel) {
    int fixed = 0;
    for (int i = 0; i < count; ++i)
      if (i != FStretchPanel) fixed += FPanels->Items(i)->Width();
    // In a bar of 300 with widths 50, stretching and 80, x is 50 and fixed is 130, so the panel
    // ends at 220 and leaves the last one its 80. If the others need more than the bar has, the
    // width drops to zero and DrawPanel skips the panel.
    return std::max(x, x + (Width() - fixed));
  }
  if (k == count - 1 && !stretching) return std::max(x, Width() - 1);
  return x + FPanels->Items(k)->Width();
}

// Pressed wins over hot, and a panel that is not a button stays normal even under the mouse.
int TVadOfficeStatusBar::PanelState(const TVadOfficeStatusPanel* panel) const {
  if (!panel->Button()) return 0;
  if (panel->Index() == FDownPanel) return 2;
  return panel->Index() == FHotPanel ? 1 : 0;
}

// Reads FCurrentStyler without a test; DrawPanel checks it before anything gets here.
TVistaBackground* TVadOfficeStatusBar::ColorSetOf(const TVadOfficeStatusPanel* panel) const {
  return panel->AppearanceStyle() == psDark ? FCurrentStyler->PanelAppearanceDark()
                                            : FCurrentStyler->PanelAppearanceLight();
}

void TVadOfficeStatusBar::DrawPanel(TVadOfficeStatusPanel* panel, const TRect& aR) {
  if (IsEmptyRect(aR) || !FCurrentStyler || ComponentState().Contains(csDestroying)) return;
  TRect r = aR;
  // Leaves the first and last rows free for the border line of the styler.
  if (FStyler && FStyler->BorderColor() != clNone && !FMetro) ++r.Top, --r.Bottom;
  // The flat look has no outer border, so the panel takes back the column on either side.
  if (FMetro) --r.Left, ++r.Right;
  DrawPanelBackground(panel, r);
  r.Left += 2, r.Right -= 2;
  if (panel->Index() == FPanels->Count() - 1 && SizeGripVisible()) {
    r.Right -= 15;
    // The background is already painted at this point; just the content is left out when the grip
    // takes all the room.
    if (IsEmptyRect(r)) return;
  }
  DrawPanelContent(panel, r, aR);
}

void TVadOfficeStatusBar::DrawPanelBackground(TVadOfficeStatusPanel* panel, const TRect& r) {
  TVistaBackground& set = *ColorSetOf(panel);
  const int state = PanelState(panel);
  const bool splitter = panel->Index() > 0 && FShowSplitter;
  TRect b = r;
  // The first two columns belong to the splitter.
  if (splitter) b.Left += 2;
  TCanvas* canvas = Canvas();
  // For buttons, pressed and hot states swap in another set of gradient and border colours from
  // the same appearance.
  if (state == 2)
    DrawMirrorGradient(canvas, b, set.ColorDown(), set.ColorDownTo(), set.ColorMirrorDown(), set.ColorMirrorDownTo(),
                       true, set.BorderColorDown(), true);
  else if (state == 1)
    DrawMirrorGradient(canvas, b, set.ColorHot(), set.ColorHotTo(), set.ColorMirrorHot(), set.ColorMirrorHotTo(), true,
                       set.BorderColorHot(), true);
  else
    DrawMirrorGradient(canvas, b, set.Color(), set.ColorTo(), set.ColorMirror(), set.ColorMirrorTo(), true,
                       set.BorderColor(), true);
  // An engraved line of two columns. The left one is darkest at middle height, the right one is
  // palest there, and both fade towards top and bottom. The upper halves run to m + 1, so no row
  // is missed where the halves meet.
  if (splitter && !FMetro) {
    const TColor c = set.ColorTo();
    const int m = r.Top + (r.Bottom - r.Top) / 2;
    const TColor a = MixColors(c, 0xFFFFFF, 70), e = MixColors(c, 0xFFFFFF, 10), f = MixColors(c, 0xFFFFFF, 50);
    DrawBandGradient(canvas, a, c, 40, TRect{r.Left, r.Top, r.Left + 1, m + 1}, false);
    DrawBandGradient(canvas, c, a, 40, TRect{r.Left, m, r.Left + 1, r.Bottom}, false);
    DrawBandGradient(canvas, f, e, 40, TRect{r.Left + 1, r.Top, r.Left + 2, m + 1}, false);
    DrawBandGradient(canvas, e, f, 40, TRect{r.Left + 1, m, r.Left + 2, r.Bottom}, false);
  }
  if (FMetro && panel->Index() > 0) {
    canvas->Pen()->SetColor(FCurrentStyler->BorderColor());
    canvas->MoveTo(r.Left, r.Top);
    // LineTo leaves out its end point, hence the extra row.
    canvas->LineTo(r.Left, r.Bottom + 1);
  }
}

// A disabled panel takes its picture from the disabled list at the same index, so both lists need
// the same order; without that list the normal picture is drawn in its disabled look. Callers
// check FImages beforehand.
void TVadOfficeStatusBar::DrawPanelImage(TVadOfficeStatusPanel* panel, int index, int x, int y, bool enabledLook) {
  if (enabledLook || panel->Enabled()) FImages->Draw(Canvas(), x, y, index, true);
  else if (FDisabledImages) FDisabledImages->Draw(Canvas(), x, y, index, true);
  else FImages->Draw(Canvas(), x, y, index, false);
}

// Lays out the text in up to three passes, because GDI offers no size for rich text: width for the
// horizontal place, height for the vertical place, then drawing.
void TVadOfficeStatusBar::DrawHTMLPanel(TVadOfficeStatusPanel* panel, const TRect& r) {
  TCanvas& canvas = *Canvas();
  TRect t = r;
  t.Left += panel->HTMLOffsetX();
  const TAlignment alignment = UseRightToLeftAlignment() ? taRightJustify : panel->Alignment();
  const bool blink = FTimerCount > 5;
  String anchor, title;
  int w = 0, h = 0;
  if (alignment != taLeftJustify) {
    HTMLPass(canvas, panel->Text(), t, true, true, blink, false, false, 0, 0, anchor, title, w, h);
    // Right aligned text keeps the offset on the right: with a right edge of 200, a width of 60
    // and an offset of 1 it starts at 139. Text that fills the panel stays at the left.
    if (alignment == taRightJustify && w < t.Right - t.Left) t.Left = t.Right - w - panel->HTMLOffsetX();
    if (alignment == taCenter) t.Left += (t.Right - t.Left - w) / 2;
  }
  // Measured again since a moved left edge changes the width available for wrapping, and so the
  // height.
  HTMLPass(canvas, panel->Text(), t, true, true, blink, false, false, 0, 0, anchor, title, w, h);
  // Centred if it fits; taller text stays at the top so that its first lines can be read.
  if (h < t.Bottom - t.Top) t.Top += (t.Bottom - t.Top - h) / 2;
  HTMLPass(canvas, panel->Text(), t, false, true, blink, false, FURLStyle == usNone, 0, 0, anchor, title, w, h);
}

void TVadOfficeStatusBar::DrawProgressPanel(TVadOfficeStatusPanel* panel, const TRect& r) {
  const TProgressStyle& p = *panel->Progress();
  TGaugeSettings s;
  s.Level0Color = p.Level0Color(), s.Level0ColorTo = p.Level0ColorTo();
  s.Level1Color = p.Level1Color(), s.Level1ColorTo = p.Level1ColorTo();
  s.Level2Color = p.Level2Color(), s.Level2ColorTo = p.Level2ColorTo();
  s.Level3Color = p.Level3Color(), s.Level3ColorTo = p.Level3ColorTo();
  s.Level1Perc = p.Level1Perc(), s.Level2Perc = p.Level2Perc();
  s.BorderColor = p.BorderColor(), s.ShowBorder = p.ShowBorder(), s.Stacked = p.Stacked();
  s.ShowPercentage = p.ShowPercentage(), s.CompletionSmooth = p.CompletionSmooth(), s.ShowGradient = p.ShowGradient();
  s.BackgroundColor = p.BackGround(), s.Position = p.Position(), s.Prefix = p.Prefix(), s.Suffix = p.Suffix();
  s.IsPercent = p.Indication() == piPercentage;
  // DrawPanelContent has already given the canvas font the style and colour for the panel's state,
  // so the caption follows them.
  s.Font = Canvas()->Font();
  s.Orientation = goHorizontal;
  s.Steps = 11;
  // Appears as the caption when ShowPercentage is off.
  s.Text = panel->Text();
  DrawProgressGauge(Canvas(), r, p.Percent(), s);
}

// Font and colour are set up first because every style uses them. Some branches draw all they need
// and return; the others narrow r around their picture or margin and leave the text to the call at
// the end. The rectangle given is the untouched one, meant for owner drawing.
void TVadOfficeStatusBar::DrawPanelContent(TVadOfficeStatusPanel* panel, TRect r, TRect given) {
  TCanvas& canvas = *Canvas();
  TVistaBackground& set = *ColorSetOf(panel);
  const int state = PanelState(panel);
  canvas.SetFont(Font());
  canvas.Font()->SetStyle(set.TextStyle());
  canvas.Font()->SetColor(!panel->Enabled() ? clGray
                          : state == 2      ? set.TextColorDown()
                          : state == 1      ? set.TextColorHot()
                                            : set.TextColor());
  canvas.Brush()->SetStyle(bsClear);
  const TAlignment effective = UseRightToLeftAlignment() ? taRightJustify : panel->Alignment();
  TAlignment gdipAlignment = panel->Alignment();
  UINT format = kPanelTextFormats[AlignmentIndex(effective)];
  bool endEllipsis = true;
  const bool imageStyle = panel->Style() == psImage || panel->Style() == psAnimation;
  if (imageStyle) format = kPanelTextFormats[AlignmentIndex(panel->Alignment())];
  switch (panel->Style()) {
    case psHTML: DrawHTMLPanel(panel, r); return;
    case psProgress: DrawProgressPanel(panel, r); return;
    case psImage: {
      if (!FImages) return;
      const String& text = panel->Text();
      // The 4 pixels hold the text off the picture, and without text no room is reserved.
      const int tw = text.empty() ? 0 : canvas.TextWidth(text) + 4;
      const int iw = FImages->Width(), ih = FImages->Height();
      // Picture and text are placed as one block. When centred in 100 pixels with a picture of 16
      // and text of 34, 50 pixels remain and the block starts 25 from the left.
      const int x = effective == taLeftJustify    ? r.Left + 2
                    : effective == taRightJustify ? r.Right - iw - tw - 2
                                                  : r.Left + (r.Right - r.Left - iw - tw) / 2;
      DrawPanelImage(panel, panel->ImageIndex(), x, r.Top + (r.Bottom - r.Top - ih) / 2, false);
      // The text gets just the room to the right of the picture.
      r.Left = x + iw;
      gdipAlignment = effective;
      break;
    }
    case psImageList:
      if (!FImages || panel->ImageCount() == 0) return;
      for (int k = 0; k < panel->ImageCount(); ++k) {
        // Keeps 2 pixels before each picture, so every one starts at the width plus 2 after the
        // last.
        r.Left += 2;
        DrawPanelImage(panel, panel->GetImageIndexes(k), r.Left, r.Top + (r.Bottom - r.Top - FImages->Height()) / 2,
                       false);
        r.Left += FImages->Width();
      }
      return;
    case psAnimation:
      // Without a list the panel still shows its text.
      if (TCustomImageList* frames = panel->AnimationImages()) {
        r.Left += 2;
        frames->Draw(&canvas, r.Left, r.Top + (r.Bottom - r.Top - frames->Height()) / 2,
                     panel->Animated() ? panel->AnimationIndex() : 0, true);
        r.Left += frames->Width();
      }
      r.Left += 2;
      break;
    case psEllipsText:
      if (panel->Alignment() == taLeftJustify) r.Left += 2;
      break;
    case psFileEllipsText:
      if (panel->Alignment() == taLeftJustify) r.Left += 2;
      format = kPanelPathFormats[AlignmentIndex(effective)];
      // The path is shortened from its directories, so no dots are added at the end; a file name
      // still too wide is simply cut.
      endEllipsis = false;
      break;
    case psOwnerDraw:
      if (OnDrawPanel) {
        // Nothing may follow this call but the return, as the handler may have destroyed the panel
        // or the bar.
        Fire(OnDrawPanel, this, panel, given);
        return;
      }
      r.Left += 2, r.Right -= 2;
      break;
    default: r.Left += 2, r.Right -= 2; break;
  }
  TRect extent;
  // The Enabled passed here is that of the bar; a disabled panel already has its grey from the
  // font colour set above.
  DrawPanelText(&canvas, gdipAlignment, format, r, panel->Text(), canvas.Font(), Enabled(), true, FAntiAlias,
                endEllipsis, false, extent);
}

// Replaces all panels by one text in the light appearance, unwrapped and with no border of its
// own.
void TVadOfficeStatusBar::DrawSimplePanel() {
  TCanvas& canvas = *Canvas();
  TVistaBackground& light = *FCurrentStyler->PanelAppearanceLight();
  DrawMirrorGradient(&canvas, TRect{0, 0, Width(), Height()}, light.Color(), light.ColorTo(), light.ColorMirror(),
                     light.ColorMirrorTo(), true, clNone, true);
  canvas.SetFont(Font());
  canvas.Font()->SetColor(light.TextColor());
  canvas.Brush()->SetStyle(bsClear);
  TRect t{2, 2, Width() - 1, Height() - 1};
  String anchor, title;
  int w = 0, h = 0;
  const bool blink = FTimerCount > 5;
  if (BiDiMode() == bdRightToLeft) {
    HTMLPass(canvas, FSimpleText, t, true, false, blink, false, false, 0, 0, anchor, title, w, h);
    // Right-to-left text ends before the grip, at Width() - 18, or 3 pixels from the edge when no
    // grip is shown, so its width must be measured first.
    t.Left = (SizeGripVisible() ? Width() - 18 : Width() - 3) - w;
  }
  HTMLPass(canvas, FSimpleText, t, false, false, blink, false, FURLStyle == usNone, 0, 0, anchor, title, w, h);
}

// Six dots form a triangle in the corner: three in the bottom row, two above and one on top.
void TVadOfficeStatusBar::DrawSizeGrip(const TRect& r) {
  TCanvas& canvas = *Canvas();
  const int l = r.Left, b = r.Bottom;
  auto dot = [&](int x1, int y1, int x2, int y2) { canvas.Rectangle(x1, y1, x2, y2); };
  if (!FMetro) {
    // Pale dots go down first, one pixel right of and below the dark ones that partly cover them,
    // which makes the grip look raised. The flat look leaves them out.
    SolidPenAndBrush(&canvas, MixColors(FCurrentStyler->PanelAppearanceDark()->Color(), 0xFFFFFF, 50));
    dot(l + 5, b - 2, l + 7, b - 4), dot(l + 9, b - 2, l + 11, b - 4), dot(l + 13, b - 2, l + 15, b - 4);
    dot(l + 13, b - 6, l + 15, b - 8), dot(l + 13, b - 10, l + 15, b - 12), dot(l + 9, b - 6, l + 11, b - 8);
  }
  SolidPenAndBrush(&canvas, FCurrentStyler->BorderColor());
  dot(l + 4, b - 3, l + 6, b - 5), dot(l + 8, b - 3, l + 10, b - 5), dot(l + 12, b - 3, l + 14, b - 5);
  dot(l + 12, b - 7, l + 14, b - 9), dot(l + 12, b - 11, l + 14, b - 13), dot(l + 8, b - 7, l + 10, b - 9);
}

void TVadOfficeStatusBar::DrawBorder() {
  TCanvas& canvas = *Canvas();
  const TColor border = FCurrentStyler->BorderColor();
  canvas.Pen()->SetColor(border);
  canvas.Pen()->SetWidth(1);
  // Panels and handlers may have left another pen style behind.
  canvas.Pen()->SetStyle(psSolid);
  canvas.MoveTo(0, 0);
  canvas.LineTo(0, Height() - 1);
  canvas.LineTo(Width() - 1, Height() - 1);
  canvas.LineTo(Width() - 1, 0);
  // The top edge is drawn separately in a paler tone, 80 percent border colour and 20 percent
  // white.
  canvas.Pen()->SetColor(MixColors(border, 0xFFFFFF, 80));
  canvas.MoveTo(0, 0);
  canvas.LineTo(Width(), 0);
}

namespace {

// The colour of a chosen styler border comes first, then the caption text colour of a ribbon pager
// on the parent, and grey if there is neither. With several pagers the last one counts.
TColor ToolBarFormCornerColor(const TWinControl* parent, const TCustomVadOfficeStatusBarStyler* styler) {
  TColor color = clGray;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* pager = dynamic_cast<const IVadRibbonPager*>(parent->Controls(i)))
      color = pager->StylerCaptionTextColor();
  if (styler && styler->BorderColor() != clNone) color = styler->BorderColor();
  return color;
}

}  // namespace

// Newer systems round the form's corners themselves.
void TVadOfficeStatusBar::DrawToolBarFormCorners() {
  // A null parent fails this cast as well, so the parent can be used without a further test below.
  if (!dynamic_cast<IVadRibbonForm*>(Parent())) return;
  // GetLocaleInfoEx arrived with Windows Vista, so its presence serves to tell the newer systems.
  if (Environment().HasGetLocaleInfoEx) return;
  const TColor color = ToolBarFormCornerColor(Parent(), FStyler);
  TCanvas& canvas = *Canvas();
  canvas.Pen()->SetColor(color == clWhite ? clBlack : color);
  const int w = Width(), h = Height();
  // Each corner has a long and a short stroke along the side and along the bottom, which together
  // suggest a curve. The right corner mirrors the left: since LineTo leaves out its end point, 0
  // to 7 and w - 1 to w - 8 both cover 7 pixels.
  const int lines[8][4] = {
      {0, h - 7, 0, h},         {1, h - 4, 1, h},         {0, h - 1, 7, h - 1},         {1, h - 2, 4, h - 2},
      {w - 1, h - 7, w - 1, h}, {w - 2, h - 4, w - 2, h}, {w - 1, h - 1, w - 8, h - 1}, {w - 1, h - 2, w - 5, h - 2}};
  for (const auto& line : lines) {
    canvas.MoveTo(line[0], line[1]);
    canvas.LineTo(line[2], line[3]);
  }
}
