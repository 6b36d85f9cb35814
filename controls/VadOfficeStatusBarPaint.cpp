#include "controls/VadOfficeStatusBarPaint.h"

#include <algorithm>
#include <cmath>

#include "controls/VadOfficeStatusBar.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/win/Environment.h"
#include "toolbarbase/VadToolBar.h"

namespace {

int Channel(COLORREF c, int shift) { return int((c >> shift) & 0xFF); }

TColor FromChannels(int r, int g, int b) { return TColor(RGB(BYTE(r), BYTE(g), BYTE(b))); }

void SolidPenAndBrush(TCanvas* Canvas, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(1);
  Canvas->Brush()->SetColor(Color);
  Canvas->Brush()->SetStyle(bsSolid);
}

int AlignmentIndex(TAlignment Alignment) {
  return Alignment == taRightJustify ? 1 : Alignment == taCenter ? 2 : 0;
}

StringAlignment GdipAlignment(TAlignment Alignment) {
  return Alignment == taRightJustify ? StringAlignmentFar
         : Alignment == taCenter     ? StringAlignmentCenter
                                     : StringAlignmentNear;
}

struct TGdipText {
  TGPGraphics Graphics;
  TGPFont Font;
  TGPStringFormat Format;

  TGdipText(TCanvas* Canvas, TFont* font, TAlignment Alignment, TAntiAlias AntiAlias)
      : Graphics(Canvas->Handle()), Font(font->Name(), float(font->Size()), FontStyleRegular, UnitPoint) {
    Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Graphics.SetTextRenderingHint(AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                           : TextRenderingHintAntiAlias);
    Format.SetAlignment(GdipAlignment(Alignment));
    Format.SetLineAlignment(StringAlignmentCenter);
    Format.SetHotkeyPrefix(HotkeyPrefixNone);
  }
  TGPRectF Measure(const String& Text, const TGPRectF& Box) {
    TGPRectF bounds{};
    Graphics.MeasureString(Text, -1, &Font, Box, &Format, bounds);
    return bounds;
  }
};

TGPRectF BoxOf(const TRect& R, int Width) {
  return TGPRectF{float(R.Left), float(R.Top), float(Width), float(R.Bottom - R.Top)};
}

// Removes characters from the end until the text and its suffix fit.
String TrimToWidth(TGdipText& gdip, String Text, const String& Suffix, const TRect& R) {
  while (!Text.empty() && gdip.Measure(Text + Suffix, BoxOf(R, 1000)).Width > float(R.Right - R.Left))
    Text.pop_back();
  return Text + Suffix;
}

void FillGaugeSegment(TCanvas* Canvas, const TRect& G, TColor From, TColor To, const TGaugeSettings& S) {
  if (G.Right <= G.Left || G.Bottom <= G.Top) return;
  if (!S.ShowGradient) {
    SolidPenAndBrush(Canvas, From);
    Canvas->FillRect(G);
    return;
  }
  const int middle = G.Top + (G.Bottom - G.Top) / 2;
  DrawBandGradient(Canvas, To, From, S.Steps, TRect{G.Left, G.Top, G.Right, middle}, false);
  DrawBandGradient(Canvas, From, To, S.Steps, TRect{G.Left, middle, G.Right, G.Bottom}, false);
}

// Cuts 2-pixel gaps every 9 pixels, restoring what lay under the gauge.
void DrawGaugeBlockGaps(TCanvas* Canvas, const TRect& G, const TRect& R, const TGaugeSettings& S, TBitmap& Saved) {
  for (int x = G.Left + 8; x + 2 < G.Right; x += 9) {
    const TRect gap{x, G.Top, x + 2, G.Bottom + 1};
    if (S.BackgroundColor == clNone) {
      Canvas->CopyRect(gap, Saved.Canvas(),
                       TRect{gap.Left - R.Left, gap.Top - R.Top, gap.Right - R.Left, gap.Bottom - R.Top});
    } else {
      SolidPenAndBrush(Canvas, S.BackgroundColor);
      Canvas->FillRect(gap);
    }
  }
}

void LevelColors(const TGaugeSettings& S, int Level, TColor& From, TColor& To) {
  const TColor colors[4][2] = {{S.Level0Color, S.Level0ColorTo},
                               {S.Level1Color, S.Level1ColorTo},
                               {S.Level2Color, S.Level2ColorTo},
                               {S.Level3Color, S.Level3ColorTo}};
  From = colors[Level][0];
  To = colors[Level][1];
}

int RoundShare(double Percent, int W) { return int(std::lround(Percent / 100.0 * W)); }

void DrawStackedGauge(TCanvas* Canvas, const TRect& R, int Percent, int W, const TGaugeSettings& S, TBitmap& Saved) {
  const int width0 = Percent >= S.Level1Perc ? RoundShare(S.Level1Perc, W) : RoundShare(Percent, W);
  const int width1 = Percent < S.Level1Perc  ? 0
                     : Percent >= S.Level2Perc ? RoundShare(S.Level2Perc - S.Level1Perc, W)
                                               : RoundShare(Percent - S.Level1Perc, W);
  const int width2 = Percent < S.Level2Perc ? 0
                     : Percent >= 100       ? W - (width0 + width1)
                                            : RoundShare(Percent - S.Level2Perc, W);
  int left = R.Left + 1;
  const int widths[3] = {width0, width1, width2};
  for (int level = 0; level < 3; ++level) {
    if (widths[level] <= 0) break;
    TRect G{left, R.Top + 1, left + widths[level], R.Bottom - 2};
    TColor from, to;
    LevelColors(S, level, from, to);
    FillGaugeSegment(Canvas, G, from, to, S);
    if (!S.CompletionSmooth) {
      ++G.Top, --G.Bottom;
      DrawGaugeBlockGaps(Canvas, G, R, S, Saved);
    }
    left += widths[level];
  }
}

void DrawPlainGauge(TCanvas* Canvas, const TRect& R, int Percent, int W, const TGaugeSettings& S, TBitmap& Saved) {
  const int level = Percent < S.Level1Perc ? 0 : Percent < S.Level2Perc ? 1 : Percent < 100 ? 2 : 3;
  TColor from, to;
  LevelColors(S, level, from, to);
  if (S.CompletionSmooth) {
    FillGaugeSegment(Canvas, TRect{R.Left + 1, R.Top + 1, R.Left + 1 + RoundShare(Percent, W), R.Bottom - 2}, from,
                     to, S);
    return;
  }
  const TRect G{R.Left + 2, R.Top + 2, R.Left + int(std::lround(double(Percent) * W / 100.0)), R.Bottom - 3};
  FillGaugeSegment(Canvas, G, from, to, S);
  DrawGaugeBlockGaps(Canvas, G, R, S, Saved);
}

String GaugeText(int Percent, const TGaugeSettings& S) {
  if (S.ShowPercentage) {
    const String value = S.IsPercent ? IntToStr(Percent) + u"%" : IntToStr(S.Position);
    return S.Prefix + value + S.Suffix;
  }
  return S.Text;
}

}  // namespace

void DrawBandGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal) {
  if (Steps <= 0) Steps = 1;
  const COLORREF from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  const double stepR = double(Channel(to, 0) - Channel(from, 0)) / Steps;
  const double stepG = double(Channel(to, 8) - Channel(from, 8)) / Steps;
  const double stepB = double(Channel(to, 16) - Channel(from, 16)) / Steps;
  const double d = double(Horizontal ? R.Right - R.Left : R.Bottom - R.Top) / Steps;
  const int band = int(std::lround(d));
  for (int i = 0; i < Steps; ++i) {
    SolidPenAndBrush(Canvas, FromChannels(Channel(from, 0) + int(std::lround(i * stepR)),
                                          Channel(from, 8) + int(std::lround(i * stepG)),
                                          Channel(from, 16) + int(std::lround(i * stepB))));
    const int o = uint16_t(std::lround(i * d));
    if (Horizontal) {
      Canvas->Rectangle(R.Left + o, R.Top, R.Left + o + band + 1, R.Bottom);
    } else if (R.Right - R.Left <= 1) {
      Canvas->MoveTo(R.Left, R.Top + o);
      Canvas->LineTo(R.Right, R.Top + o + band + 1);
    } else {
      Canvas->Rectangle(R.Left, R.Top + o, R.Right, R.Top + o + band + 1);
    }
  }
}

void DrawMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                        TColor ColorMirrorTo, bool Vertical, TColor BorderColor, bool Fill) {
  if (Fill && Color != clNone) {
    if (ColorMirror == clNone) {
      DrawBandGradient(Canvas, Color, ColorTo, 128, R, !Vertical);
    } else {
      const int middle = R.Top + (R.Bottom - R.Top) / 2;
      DrawBandGradient(Canvas, Color, ColorTo, 128, TRect{R.Left, R.Top, R.Right, middle}, !Vertical);
      DrawBandGradient(Canvas, ColorMirror, ColorMirrorTo, 128, TRect{R.Left, middle, R.Right, R.Bottom}, !Vertical);
    }
  }
  if (BorderColor == clNone) return;
  Canvas->Pen()->SetColor(BorderColor);
  Canvas->Pen()->SetWidth(1);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Rectangle(R);
}

TColor MixColors(TColor Color1, TColor Color2, int Percent) {
  if (Percent >= 100) return Color1;
  if (Percent <= 0) return Color2;
  const COLORREF c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
  const double p = Percent / 100.0;
  auto mix = [&](int shift) { return int(std::lround(p * Channel(c1, shift) + (1 - p) * Channel(c2, shift))); };
  return FromChannels(mix(0), mix(8), mix(16));
}

ARGB OpaqueARGB(TColor Color) {
  return ColorToARGB(255, TColor(ColorToRGB(Color)));
}

bool IsScreenTrueTypeFont(TCanvas* Canvas) {
  TEXTMETRIC metrics{};
  if (!GetTextMetrics(Canvas->Handle(), &metrics)) return false;
  const BYTE bits = metrics.tmPitchAndFamily;
  const bool vectorTrueType = (bits & TMPF_TRUETYPE) && (bits & TMPF_VECTOR) && !(bits & TMPF_DEVICE);
  return vectorTrueType && Screen->Fonts()->IndexOf(Canvas->Font()->Name()) >= 0;
}

void DrawPanelText(TCanvas* Canvas, TAlignment Alignment, UINT Format, const TRect& R, String Text, TFont* Font,
                   bool Enabled, bool Draw, TAntiAlias AntiAlias, bool EndEllipsis, bool NoFit, TRect& TextRect) {
  TextRect = TRect{0, 0, 0, 0};
  if (Text.empty()) return;
  Canvas->Font()->SetName(Font->Name());
  if (AntiAlias == aaNone || !IsScreenTrueTypeFont(Canvas)) {
    RECT extent{0, 0, 1000, 100};
    DrawText(Canvas->Handle(), Text.c_str(), int(Text.size()), &extent, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    TextRect = TRect{extent.left, extent.top, extent.right, extent.bottom};
    if (!Draw) return;
    RECT area{R.Left, R.Top, R.Right, R.Bottom};
    DrawText(Canvas->Handle(), Text.c_str(), int(Text.size()), &area, Format);
    return;
  }
  if (Format & kPathEllipsisFlag) Text = ShortenPathToWidth(Text, Canvas, R.Right - R.Left);
  TGdipText gdip(Canvas, Font, Alignment, AntiAlias);
  const bool inPlace = !Draw || (!EndEllipsis && NoFit);
  const TGPRectF bounds = gdip.Measure(Text, inPlace ? BoxOf(R, R.Right - R.Left) : BoxOf(R, 1000));
  TextRect = TRect{int(std::lround(bounds.X)), int(std::lround(bounds.Y)), int(std::lround(bounds.X + bounds.Width)),
                   int(std::lround(bounds.Y + bounds.Height))};
  if (!Draw) return;
  if (bounds.Width > float(R.Right - R.Left) && (EndEllipsis || !NoFit))
    Text = TrimToWidth(gdip, Text, EndEllipsis ? u"..." : u"", R);
  TGPSolidBrush brush(OpaqueARGB(Enabled ? Font->Color() : clGray));
  gdip.Graphics.DrawString(Text, -1, &gdip.Font, BoxOf(R, R.Right - R.Left), &gdip.Format, &brush);
}

String CutFirstDirectory(String S) {
  if (S == u"\\") return String();
  const bool rooted = !S.empty() && S[0] == u'\\';
  if (rooted) S.erase(0, 1);
  if (!S.empty() && S[0] == u'.') S.erase(0, std::min<size_t>(4, S.size()));
  const size_t slash = S.find(u'\\');
  S = slash == String::npos ? String() : u"...\\" + S.substr(slash + 1);
  return rooted ? u"\\" + S : S;
}

String ShortenPathToWidth(const String& Path, TCanvas* Canvas, int Width) {
  const size_t lastSlash = Path.rfind(u'\\');
  String folder = lastSlash == String::npos ? String() : Path.substr(0, lastSlash + 1);
  const String name = lastSlash == String::npos ? Path : Path.substr(lastSlash + 1);
  String drive;
  if (folder.size() >= 2 && folder[1] == u':') {
    drive = folder.substr(0, 2);
    folder.erase(0, 2);
  }
  String result = Path;
  while (!folder.empty() || !drive.empty()) {
    if (Canvas->TextWidth(result) <= Width) break;
    if (folder == u"\\...\\") {
      drive.clear();
      folder = u"...\\";
    } else if (!folder.empty()) {
      folder = CutFirstDirectory(folder);
    } else {
      drive.clear();
    }
    result = drive + folder + name;
  }
  return result;
}

void DrawProgressGauge(TCanvas* Canvas, TRect R, int Percent, const TGaugeSettings& S) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  TBitmap saved;
  saved.SetSize(R.Right - R.Left, R.Bottom - R.Top);
  saved.Canvas()->CopyRect(TRect{0, 0, R.Right - R.Left, R.Bottom - R.Top}, Canvas, R);
  int W = R.Right - R.Left;
  Canvas->Brush()->SetColor(S.BackgroundColor);
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  if (S.ShowBorder) {
    Canvas->Pen()->SetColor(S.BorderColor);
    R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  } else {
    Canvas->Pen()->SetColor(S.BackgroundColor);
  }
  if (S.BackgroundColor != clNone) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Rectangle(R);
  } else if (S.ShowBorder) {
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(R);
  }
  W -= S.ShowBorder ? 4 : 2;
  if (Percent > 0) {
    if (S.Stacked) DrawStackedGauge(Canvas, R, Percent, W, S, saved);
    else DrawPlainGauge(Canvas, R, Percent, W, S, saved);
  }
  const String text = GaugeText(Percent, S);
  if (text.empty()) return;
  Canvas->Brush()->SetStyle(bsClear);
  if (S.Font) Canvas->SetFont(S.Font);
  const TSize size = Canvas->TextExtent(text);
  Canvas->TextOut(R.Left + (R.Right - R.Left) / 2 - size.cx / 2, R.Top + (R.Bottom - R.Top) / 2 - size.cy / 2, text);
}

// ---- the bar's painting ----

namespace {

bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

}  // namespace

void TVadOfficeStatusBar::Paint() {
  PaintPanels();
  if (SizeGripVisible()) DrawSizeGrip(TRect{Width() - 18, 0, Width() - 3, Height() - 1});
  if (!FMetro) DrawBorder();
  DrawToolBarFormCorners();
  if (FStyler && FStyler->BorderColor() != clNone) {
    TCanvas& canvas = *Canvas();
    canvas.Pen()->SetColor(FStyler->BorderColor());
    canvas.Pen()->SetWidth(1);
    canvas.MoveTo(0, 0);
    canvas.LineTo(Width(), 0);
  }
}

void TVadOfficeStatusBar::PaintPanels() {
  if (FSimplePanel) {
    DrawSimplePanel();
    return;
  }
  const int count = FPanels->Count();
  const bool stretching = FStretchPanel >= 0 && FStretchPanel < count;
  int fixed = 0;
  for (int k = 0; k < count; ++k)
    if (k != FStretchPanel) fixed += FPanels->Items(k)->Width();
  int x = 0;
  for (int k = 0; k < count; ++k) {
    TVadOfficeStatusPanel* panel = FPanels->Items(k);
    int right;
    if (stretching && k == FStretchPanel) right = std::max(x, x + (Width() - fixed));
    else if (k == count - 1 && !stretching) right = std::max(x, Width() - 1);
    else right = x + panel->Width();
    const int left = x == 0 ? 1 : x;
    DrawPanel(panel, TRect{left, 0, right == Width() - 1 ? Width() - 2 : right, Height() - 1});
    x = right;
  }
}

int TVadOfficeStatusBar::PanelState(const TVadOfficeStatusPanel* Panel) const {
  if (!Panel->Button()) return 0;
  if (Panel->Index() == FDownPanel) return 2;
  return Panel->Index() == FHotPanel ? 1 : 0;
}

TVistaBackground* TVadOfficeStatusBar::ColorSetOf(const TVadOfficeStatusPanel* Panel) const {
  return Panel->AppearanceStyle() == psDark ? FCurrentStyler->PanelAppearanceDark()
                                            : FCurrentStyler->PanelAppearanceLight();
}

void TVadOfficeStatusBar::DrawPanel(TVadOfficeStatusPanel* Panel, const TRect& R) {
  if (IsEmptyRect(R) || !FCurrentStyler || ComponentState().Contains(csDestroying)) return;
  TRect r = R;
  if (FStyler && FStyler->BorderColor() != clNone && !FMetro) ++r.Top, --r.Bottom;
  if (FMetro) --r.Left, ++r.Right;
  DrawPanelBackground(Panel, r);
  r.Left += 2, r.Right -= 2;
  if (Panel->Index() == FPanels->Count() - 1 && SizeGripVisible()) {
    r.Right -= 15;
    if (IsEmptyRect(r)) return;
  }
  DrawPanelContent(Panel, r, R);
}

void TVadOfficeStatusBar::DrawPanelBackground(TVadOfficeStatusPanel* Panel, const TRect& R) {
  TVistaBackground& set = *ColorSetOf(Panel);
  const int state = PanelState(Panel);
  const bool splitter = Panel->Index() > 0 && FShowSplitter;
  TRect b = R;
  if (splitter) b.Left += 2;
  TCanvas* canvas = Canvas();
  if (state == 2)
    DrawMirrorGradient(canvas, b, set.ColorDown(), set.ColorDownTo(), set.ColorMirrorDown(), set.ColorMirrorDownTo(),
                       true, set.BorderColorDown(), true);
  else if (state == 1)
    DrawMirrorGradient(canvas, b, set.ColorHot(), set.ColorHotTo(), set.ColorMirrorHot(), set.ColorMirrorHotTo(), true,
                       set.BorderColorHot(), true);
  else
    DrawMirrorGradient(canvas, b, set.Color(), set.ColorTo(), set.ColorMirror(), set.ColorMirrorTo(), true,
                       set.BorderColor(), true);
  if (splitter && !FMetro) {
    const TColor c = set.ColorTo();
    const int m = R.Top + (R.Bottom - R.Top) / 2;
    const TColor a = MixColors(c, 0xFFFFFF, 70), e = MixColors(c, 0xFFFFFF, 10), f = MixColors(c, 0xFFFFFF, 50);
    DrawBandGradient(canvas, a, c, 40, TRect{R.Left, R.Top, R.Left + 1, m + 1}, false);
    DrawBandGradient(canvas, c, a, 40, TRect{R.Left, m, R.Left + 1, R.Bottom}, false);
    DrawBandGradient(canvas, f, e, 40, TRect{R.Left + 1, R.Top, R.Left + 2, m + 1}, false);
    DrawBandGradient(canvas, e, f, 40, TRect{R.Left + 1, m, R.Left + 2, R.Bottom}, false);
  }
  if (FMetro && Panel->Index() > 0) {
    canvas->Pen()->SetColor(FCurrentStyler->BorderColor());
    canvas->MoveTo(R.Left, R.Top);
    canvas->LineTo(R.Left, R.Bottom + 1);
  }
}

void TVadOfficeStatusBar::DrawPanelImage(TVadOfficeStatusPanel* Panel, int Index, int X, int Y, bool EnabledLook) {
  if (EnabledLook || Panel->Enabled()) FImages->Draw(Canvas(), X, Y, Index, true);
  else if (FDisabledImages) FDisabledImages->Draw(Canvas(), X, Y, Index, true);
  else FImages->Draw(Canvas(), X, Y, Index, false);
}

void TVadOfficeStatusBar::DrawHTMLPanel(TVadOfficeStatusPanel* Panel, const TRect& R) {
  TCanvas& canvas = *Canvas();
  TRect t = R;
  t.Left += Panel->HTMLOffsetX();
  const TAlignment alignment = UseRightToLeftAlignment() ? taRightJustify : Panel->Alignment();
  const bool blink = FTimerCount > 5;
  String anchor, title;
  int w = 0, h = 0;
  if (alignment != taLeftJustify) {
    HTMLPass(canvas, Panel->Text(), t, true, true, blink, false, false, 0, 0, anchor, title, w, h);
    if (alignment == taRightJustify && w < t.Right - t.Left) t.Left = t.Right - w - Panel->HTMLOffsetX();
    if (alignment == taCenter) t.Left += (t.Right - t.Left - w) / 2;
  }
  HTMLPass(canvas, Panel->Text(), t, true, true, blink, false, false, 0, 0, anchor, title, w, h);
  if (h < t.Bottom - t.Top) t.Top += (t.Bottom - t.Top - h) / 2;
  HTMLPass(canvas, Panel->Text(), t, false, true, blink, false, FURLStyle == usNone, 0, 0, anchor, title, w, h);
}

void TVadOfficeStatusBar::DrawProgressPanel(TVadOfficeStatusPanel* Panel, const TRect& R) {
  const TProgressStyle& p = *Panel->Progress();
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
  s.Font = Canvas()->Font();
  s.Orientation = goHorizontal;
  s.Steps = 11;
  s.Text = Panel->Text();
  DrawProgressGauge(Canvas(), R, p.Percent(), s);
}

void TVadOfficeStatusBar::DrawPanelContent(TVadOfficeStatusPanel* Panel, TRect R, TRect Given) {
  TCanvas& canvas = *Canvas();
  TVistaBackground& set = *ColorSetOf(Panel);
  const int state = PanelState(Panel);
  canvas.SetFont(Font());
  canvas.Font()->SetStyle(set.TextStyle());
  canvas.Font()->SetColor(!Panel->Enabled() ? clGray
                          : state == 2      ? set.TextColorDown()
                          : state == 1      ? set.TextColorHot()
                                            : set.TextColor());
  canvas.Brush()->SetStyle(bsClear);
  const TAlignment effective = UseRightToLeftAlignment() ? taRightJustify : Panel->Alignment();
  TAlignment gdipAlignment = Panel->Alignment();
  UINT format = kPanelTextFormats[AlignmentIndex(effective)];
  bool endEllipsis = true;
  const bool imageStyle = Panel->Style() == psImage || Panel->Style() == psAnimation;
  if (imageStyle) format = kPanelTextFormats[AlignmentIndex(Panel->Alignment())];
  switch (Panel->Style()) {
    case psHTML: DrawHTMLPanel(Panel, R); return;
    case psProgress: DrawProgressPanel(Panel, R); return;
    case psImage: {
      if (!FImages) return;
      const String& text = Panel->Text();
      const int tw = text.empty() ? 0 : canvas.TextWidth(text) + 4;
      const int iw = FImages->Width(), ih = FImages->Height();
      const int x = effective == taLeftJustify    ? R.Left + 2
                    : effective == taRightJustify ? R.Right - iw - tw - 2
                                                  : R.Left + (R.Right - R.Left - iw - tw) / 2;
      DrawPanelImage(Panel, Panel->ImageIndex(), x, R.Top + (R.Bottom - R.Top - ih) / 2, false);
      R.Left = x + iw;
      gdipAlignment = effective;
      break;
    }
    case psImageList:
      if (!FImages || Panel->ImageCount() == 0) return;
      for (int k = 0; k < Panel->ImageCount(); ++k) {
        R.Left += 2;
        DrawPanelImage(Panel, Panel->GetImageIndexes(k), R.Left, R.Top + (R.Bottom - R.Top - FImages->Height()) / 2,
                       false);
        R.Left += FImages->Width();
      }
      return;
    case psAnimation:
      if (TCustomImageList* frames = Panel->AnimationImages()) {
        R.Left += 2;
        frames->Draw(&canvas, R.Left, R.Top + (R.Bottom - R.Top - frames->Height()) / 2,
                     Panel->Animated() ? Panel->AnimationIndex() : 0, true);
        R.Left += frames->Width();
      }
      R.Left += 2;
      break;
    case psEllipsText:
      if (Panel->Alignment() == taLeftJustify) R.Left += 2;
      break;
    case psFileEllipsText:
      if (Panel->Alignment() == taLeftJustify) R.Left += 2;
      format = kPanelPathFormats[AlignmentIndex(effective)];
      endEllipsis = false;
      break;
    case psOwnerDraw:
      if (OnDrawPanel) {
        OnDrawPanel(this, Panel, Given);
        return;
      }
      R.Left += 2, R.Right -= 2;
      break;
    default: R.Left += 2, R.Right -= 2; break;
  }
  TRect extent;
  DrawPanelText(&canvas, gdipAlignment, format, R, Panel->Text(), canvas.Font(), Enabled(), true, FAntiAlias,
                endEllipsis, false, extent);
}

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
    t.Left = (SizeGripVisible() ? Width() - 18 : Width() - 3) - w;
  }
  HTMLPass(canvas, FSimpleText, t, false, false, blink, false, FURLStyle == usNone, 0, 0, anchor, title, w, h);
}

void TVadOfficeStatusBar::DrawSizeGrip(const TRect& R) {
  TCanvas& canvas = *Canvas();
  const int L = R.Left, B = R.Bottom;
  auto dot = [&](int x1, int y1, int x2, int y2) { canvas.Rectangle(x1, y1, x2, y2); };
  if (!FMetro) {
    SolidPenAndBrush(&canvas, MixColors(FCurrentStyler->PanelAppearanceDark()->Color(), 0xFFFFFF, 50));
    dot(L + 5, B - 2, L + 7, B - 4), dot(L + 9, B - 2, L + 11, B - 4), dot(L + 13, B - 2, L + 15, B - 4);
    dot(L + 13, B - 6, L + 15, B - 8), dot(L + 13, B - 10, L + 15, B - 12), dot(L + 9, B - 6, L + 11, B - 8);
  }
  SolidPenAndBrush(&canvas, FCurrentStyler->BorderColor());
  dot(L + 4, B - 3, L + 6, B - 5), dot(L + 8, B - 3, L + 10, B - 5), dot(L + 12, B - 3, L + 14, B - 5);
  dot(L + 12, B - 7, L + 14, B - 9), dot(L + 12, B - 11, L + 14, B - 13), dot(L + 8, B - 7, L + 10, B - 9);
}

void TVadOfficeStatusBar::DrawBorder() {
  TCanvas& canvas = *Canvas();
  const TColor border = FCurrentStyler->BorderColor();
  canvas.Pen()->SetColor(border);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetStyle(psSolid);
  canvas.MoveTo(0, 0);
  canvas.LineTo(0, Height() - 1);
  canvas.LineTo(Width() - 1, Height() - 1);
  canvas.LineTo(Width() - 1, 0);
  canvas.Pen()->SetColor(MixColors(border, 0xFFFFFF, 80));
  canvas.MoveTo(0, 0);
  canvas.LineTo(Width(), 0);
}

namespace {

TColor ToolBarFormCornerColor(const TWinControl* Parent, const TCustomVadOfficeStatusBarStyler* Styler) {
  TColor color = clGray;
  for (int i = 0; i < Parent->ControlCount(); ++i)
    if (auto* pager = dynamic_cast<TVadToolBarPager*>(Parent->Controls(i)))
      color = pager->CurrentStyler()->CaptionAppearance()->CaptionTextColor();
  if (Styler && Styler->BorderColor() != clNone) color = Styler->BorderColor();
  return color;
}

}  // namespace

// Newer systems round the form's corners themselves.
void TVadOfficeStatusBar::DrawToolBarFormCorners() {
  if (!dynamic_cast<TVadToolBarForm*>(Parent())) return;
  if (Environment().HasGetLocaleInfoEx) return;
  const TColor color = ToolBarFormCornerColor(Parent(), FStyler);
  TCanvas& canvas = *Canvas();
  canvas.Pen()->SetColor(color == clWhite ? clBlack : color);
  const int w = Width(), h = Height();
  const int lines[8][4] = {{0, h - 7, 0, h},         {1, h - 4, 1, h},         {0, h - 1, 7, h - 1},
                           {1, h - 2, 4, h - 2},     {w - 1, h - 7, w - 1, h}, {w - 2, h - 4, w - 2, h},
                           {w - 1, h - 1, w - 8, h - 1}, {w - 1, h - 2, w - 5, h - 2}};
  for (const auto& line : lines) {
    canvas.MoveTo(line[0], line[1]);
    canvas.LineTo(line[2], line[3]);
  }
}
