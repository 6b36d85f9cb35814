// The caption renderer's entry, its per-line routine and the drawing of runs.
#include <algorithm>
#include <cctype>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"

namespace HTMLText {

namespace {

const char16_t* const kEntities[][2] = {
    {u"&amp;", u"&&"},     {u"&quot;", u"\""},     {u"&sect;", u"\u00A7"},
    {u"&permil;", u"\u2030"}, {u"&reg;", u"\u00AE"}, {u"&copy;", u"\u00A9"},
    {u"&para;", u"\u00B6"},  {u"&trade;", u"\u2122"}, {u"&euro;", u"\u20AC"},
};

void DecodeEntities(String& text) {
  if (text.find(u'&') == String::npos) return;
  bool replaced = true;
  while (replaced) {
    replaced = false;
    for (const auto& entity : kEntities) replaced |= ReplaceNoCase(entity[0], entity[1], text);
  }
}

void DecodeRunEntities(String& run) {
  if (run.find(u'&') == String::npos) return;
  bool replaced = true;
  while (replaced) {
    replaced = ReplaceNoCase(u"&nbsp;", u" ", run) | ReplaceNoCase(u"&lt;", u"<", run) |
               ReplaceNoCase(u"&gt;", u">", run);
  }
}

void DrawRunText(TCanvas& canvas, const String& run, const TRect& box, UINT flags) {
  RECT r = box;
  DrawTextEx(canvas.Handle(), run.data(), static_cast<int>(run.size()), &r, flags & ~DT_EXTERNALLEADING, nullptr);
}

void DrawErrorMarking(TLinePass& P, int right) {
  TCanvas& c = P.C();
  c.Pen()->SetColor(clRed);
  c.Pen()->SetWidth(1);
  int x0 = P.RunBox.Left / 2 * 2;
  int phase = x0 % 4 == 0 ? 2 : 0;
  const int bottom = P.Box.Bottom;
  c.MoveTo(x0, bottom + phase - 1);
  while (x0 < right) {
    phase = 2 - phase;
    c.LineTo(x0 + 2, bottom + phase - 1);
    x0 += 2;
  }
}

bool InsideLink(const TLinePass& P, int number) { return P.S.InLink && P.S.LinkCounter == number; }

// Draws run (and its shadow) in box: the text itself one pixel wider for italics.
void DrawRunNow(TLinePass& P, const String& run, const TRect& box) {
  TCanvas& c = P.C();
  if (P.S.Shadow) {
    TColor textColor = c.Font()->Color();
    c.Font()->SetColor(P.A.ShadowColor);
    const int o = P.A.ShadowOffset;
    DrawRunText(c, run, TRect(box.Left + o, box.Top + o, box.Right + o, box.Bottom + o), P.S.Flags);
    c.Font()->SetColor(textColor);
  }
  TRect drawn = box;
  if (c.Font()->Style().Contains(fsItalic)) drawn.Right += 2;
  DrawRunText(c, run, drawn, P.S.Flags);
}

// Wrapped left-to-right runs wait and are drawn together: one draw per state and line.
bool Batches(const TLinePass& P) { return P.A.WordWrap && !(P.S.Flags & DT_RTLREADING); }

void DrawRun(TLinePass& P, const String& run) {
  TCanvas& c = P.C();
  TRect& runBox = P.RunBox;
  runBox.Bottom = P.Box.Bottom;
  if (P.S.Superscript) runBox.Bottom -= P.L.SuperscriptExtra;
  if (P.S.Subscript) runBox.Bottom += P.L.SubscriptExtra;
  runBox.Bottom -= P.L.BaselineRaise;
  const int width = RunWidth(c, run, runBox, P.S.Flags);
  if (Batches(P)) {
    if (P.Batch.empty()) P.BatchBox = runBox;
    P.Batch += run;
  } else if (P.A.WordWrap || runBox.Left < P.Box.Right - TextWidthOf(c, u"l")) {
    DrawRunNow(P, run, runBox);
  }
  if (InsideLink(P, P.A.FocusedLinkIndex + 1)) P.A.LinkTitleOrFocus = P.S.Reference;
  if (P.S.ErrorMark) DrawErrorMarking(P, runBox.Left + width);
  if (P.S.Flags & DT_RTLREADING) {
    runBox.Right -= width;
  } else {
    runBox.Left += width;
    runBox.Right = P.Box.Right;
  }
  runBox.Top = P.Box.Top;
  runBox.Bottom = P.Box.Bottom;
}

void FlushRuns(TLinePass& P) {
  if (P.Batch.empty()) return;
  DrawRunNow(P, P.Batch, P.BatchBox);
  P.Batch.clear();
}

void HitTestRun(TLinePass& P, int before, int after) {
  if (!P.S.InLink) return;
  const int x = P.A.MouseX - P.Box.Left;
  if (x < before || x > after) return;
  P.L.TextHit = true;
  if (P.A.MouseY > P.Box.Top) {
    P.A.HitAnchor = P.S.Reference;
    P.A.LinkTitleOrFocus = P.S.Title;
    P.S.HitPending = true;
  }
}

// The next run: up to the next tag, or with word wrap up to and including the next blank.
size_t RunLength(const String& text, bool wordWrap) {
  size_t tag = text.find(u'<');
  size_t blank = wordWrap ? text.find(u' ') : String::npos;
  if (tag != String::npos && (blank == String::npos || blank > tag)) return tag;
  if (blank != String::npos) return blank + 1;
  return text.size();
}

void PlaceRun(TLinePass& P, String& text, size_t length) {
  String run = text.substr(0, length);
  DecodeRunEntities(run);
  TCanvas& c = P.C();
  if (P.L.Height == 0) P.L.Height = P.IncomingHeight;
  const int h = FontHeight(c);
  if (P.S.Subscript) P.L.SubscriptExtra = std::max(P.L.SubscriptExtra, h / 4);
  if (P.S.Superscript) P.L.SuperscriptExtra = std::max(P.L.SuperscriptExtra, h / 4);
  P.L.Height = std::max(P.L.Height, h);
  // Only runs that stay on this line count: a run that wraps is placed again on the next.
  if (P.S.Hidden) {
    if (P.FirstPass) P.A.PlainText += run;
    text.erase(0, length);
    return;
  }
  int w = 0;
  if (P.Measuring) {
    P.RunBox = P.Box;
    w = RunWidth(c, run, P.RunBox, P.S.Flags);
    HitTestRun(P, P.L.Width, P.L.Width + w);
    P.L.Width += w;
  } else {
    DrawRun(P, run);
  }
  const int available = P.Box.Width() - P.S.CarriedOffset;
  if (P.L.Width < available || w >= available || !P.A.WordWrap) {
    if (P.FirstPass) P.A.PlainText += run;
    P.L.Text += text.substr(0, length);
    text.erase(0, length);
    P.TrailingBlank = run.size() >= length && run[length - 1] == u' ' ? TextWidthOf(c, u" ") : 0;
  } else {
    P.LineFull = true;
    P.L.Width -= w;
  }
}

void HandleTag(TLinePass& P, String& text) {
  FlushRuns(P);
  const size_t close = text.find(u'>');
  const String tag = close == String::npos ? text : text.substr(0, close + 1);
  const bool closing = text[1] == u'/' && text.size() > 3;
  const size_t at = closing ? 2 : 1;
  const char16_t letter = static_cast<char16_t>(std::toupper(text[at] < 128 ? text[at] : 0));
  const char16_t next = at + 1 < text.size() && text[at + 1] < 128 ? static_cast<char16_t>(std::toupper(text[at + 1])) : 0;
  if (closing) HandleClosingTag(P, tag, letter, next);
  else HandleOpeningTag(P, tag, letter, next, text);
  if (P.ImageOverflow) return;
  if (close == String::npos) {
    text.clear();
    return;
  }
  P.L.Text += text.substr(0, close + 1);
  text.erase(0, close + 1);
}

void FinishLine(TLinePass& P) {
  FlushRuns(P);
  P.L.Width -= P.TrailingBlank;
  if (P.L.Width > P.A.MeasuredWidth) P.A.MeasuredWidth = P.L.Width + 2;
  if (P.Drawing() && InsideLink(P, P.A.FocusedLinkIndex + 1)) {
    TRect& f = P.S.FocusRect;
    f.Right = P.RunBox.Left + 1;
    f.Bottom = P.RunBox.Bottom;
    f.Left -= 1;
    P.C().DrawFocusRect(f);
    f.Left = P.Box.Left + 1;
    f.Top = f.Bottom;
  }
}

}  // namespace

void PaintHTMLText(TLinePass& P, String& text) {
  P.L.Text.clear();
  P.L.Width = 0;
  P.L.TextHit = P.L.ImageHit = false;
  P.S.Title.clear();
  P.Box.Bottom -= P.L.SubscriptExtra;
  P.IncomingHeight = P.L.Height;
  P.L.Height = 0;
  P.RunBox = P.Box;
  if (P.Drawing()) {
    P.RunBox.Left += P.S.CarriedOffset;
    if (P.S.ParagraphBackground) FillParagraphBand(P);
  }
  while (!text.empty() && !P.LineFull && !P.ImageOverflow && !P.LineEnds) {
    const size_t length = RunLength(text, P.A.WordWrap);
    if (length > 0) PlaceRun(P, text, length);
    if (!text.empty() && text[0] == u'<' && text.size() <= 2) text.clear();
    if (P.LineFull || text.empty() || text[0] != u'<' || text.size() < 3) continue;
    HandleTag(P, text);
  }
  FinishLine(P);
}

}  // namespace HTMLText

using namespace HTMLText;

namespace {

// Runs one pass of a line over box; the line's values of the first pass stay in L.
void RunPass(TCallArguments& A, TCallState& S, TLineValues& L, bool measuring, bool firstPass, const TRect& box,
             String& text) {
  TLinePass pass{A, S, L, measuring, firstPass, box, box};
  PaintHTMLText(pass, text);
}

int AlignedLeft(const TCallState& S, const TRect& rect, int lineWidth) {
  int x = rect.Left;
  if (S.ParagraphAlignment == 1 && rect.Right - lineWidth > rect.Left) x = rect.Right - lineWidth;
  if (S.ParagraphAlignment == 2 && rect.Right - rect.Left - lineWidth > 0) {
    x = rect.Left + (rect.Right - rect.Left - lineWidth) / 2;
  }
  return x + S.ParagraphIndent;
}

}  // namespace

bool DrawHTMLText(TCanvas* Canvas, String Text, TRect Rect, TCustomImageList* Images, int MouseX, int MouseY,
                  int FocusedLinkIndex, int HoverLinkIndex, int ShadowOffset, bool HitTestOnly, bool MeasureOnly,
                  bool ScaledOutput, bool KeepColors, bool BlinkVisible, bool UnderlineHoveredOnly, bool WordWrap,
                  double ScaleFactor, TColor LinkColor, TColor HoverLinkBackColor, TColor HoverLinkTextColor,
                  TColor ShadowColor, String& HitAnchor, String& PlainText, String& LinkTitleOrFocus,
                  int& MeasuredWidth, int& MeasuredHeight, int& LinkCount, int& HitLinkIndex, TRect& HitLinkRect,
                  THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, int LineSpacing,
                  TBiDiMode BiDiMode) {
  MeasuredWidth = MeasuredHeight = LinkCount = 0;
  PlainText.clear();
  LinkTitleOrFocus.clear();
  HitLinkIndex = -1;
  TCallArguments A{Images, MouseX, MouseY, FocusedLinkIndex, HoverLinkIndex, ShadowOffset, HitTestOnly,
                   MeasureOnly, ScaledOutput, KeepColors, BlinkVisible, UnderlineHoveredOnly, WordWrap,
                   ScaleFactor, LinkColor, HoverLinkBackColor, HoverLinkTextColor, ShadowColor, PictureCache,
                   PictureContainer, HitAnchor, PlainText, LinkTitleOrFocus, MeasuredWidth, LinkCount,
                   HitLinkIndex, HitLinkRect};
  TCallState S;
  S.Canvas = Canvas;
  S.CallRect = Rect;
  const TScopeExit endRotation([&S] { EndRotation(S); });
  auto startFont = std::make_unique<TFont>();
  startFont->Assign(*Canvas->Font());
  auto measureFont = std::make_unique<TFont>(), drawFont = std::make_unique<TFont>();
  auto measurePrev = std::make_unique<TFont>(), drawPrev = std::make_unique<TFont>();
  for (TFont* copy : {measureFont.get(), drawFont.get(), measurePrev.get(), drawPrev.get(), S.PrevFont.get()}) {
    copy->Assign(*startFont);
  }
  const TColor startBrushColor = Canvas->Brush()->Color();
  const TBrushStyle startBrushStyle = Canvas->Brush()->Style();
  S.CallBkColor = startBrushColor;
  Canvas->Brush()->SetStyle(bsClear);
  SetBkMode(Canvas->Handle(), TRANSPARENT);

  S.Flags = AdjustBiDiFlags(DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING, BiDiMode);
  if (Text.find(u" & ") != String::npos) S.Flags |= DT_NOPREFIX;
  if (!WordWrap) S.Flags |= DT_END_ELLIPSIS;
  DecodeEntities(Text);
  Text = LineBreaksToBR(UnwrapHashTags(Text), true);

  bool result = false;
  int top = Rect.Top;
  while (!Text.empty()) {
    S.PrevFont->Assign(*measurePrev);
    Canvas->Font()->Assign(*measureFont);
    const bool inLink = S.InLink, shadow = S.Shadow;
    const String reference = S.Reference;
    S.Superscript = S.Subscript = false;
    TLineValues L;
    const int h0 = FontHeight(*Canvas);
    L.Height = h0;
    const int linkCounter = S.LinkCounter, listLevel = S.ListLevel, imageCounter = S.ImageCounter;
    const int itemCounter = S.ItemCounter;
    const bool orderedList = S.OrderedList;
    Text = Trim(Text);
    const int offsetBeforeLine = S.CarriedOffset;
    RunPass(A, S, L, true, true, TRect(Rect.Left, top, Rect.Right, Rect.Bottom), Text);
    S.InLink = inLink, S.Shadow = shadow, S.Reference = reference;
    measureFont->Assign(*Canvas->Font());
    measurePrev->Assign(*S.PrevFont);
    const int offsetAfterLine = S.CarriedOffset;

    L.Height += LineSpacing;
    const int x = AlignedLeft(S, Rect, L.Width);
    const int bottom = top + L.Height + L.SubscriptExtra + L.SuperscriptExtra;
    if (!MeasureOnly) {
      S.PrevFont->Assign(*drawPrev);
      Canvas->Font()->Assign(*drawFont);
      S.LinkCounter = linkCounter, S.ListLevel = listLevel, S.ImageCounter = imageCounter;
      S.ItemCounter = itemCounter, S.OrderedList = orderedList;
      S.CarriedOffset = offsetBeforeLine;
      TLineValues second = L;
      String lineText = L.Text;
      RunPass(A, S, second, HitTestOnly, false, TRect(x, top, Rect.Right, bottom), lineText);
      const int band = bottom - second.BaselineRaise;
      if (second.TextHit && band - FontHeight(*Canvas) < MouseY && MouseY < band) result = true;
      if (second.ImageHit) result = true;
      drawFont->Assign(*Canvas->Font());
      drawPrev->Assign(*S.PrevFont);
    }
    S.CarriedOffset = offsetAfterLine;
    const int advance = L.Height + L.SubscriptExtra + L.SuperscriptExtra;
    top += advance;
    MeasuredHeight += advance;
    ++S.LineNumber;
    if (top + h0 > Rect.Bottom && !MeasureOnly) break;
  }
  LinkCount = S.LinkCounter;
  if (MeasuredHeight == 0) MeasuredHeight = FontHeight(*Canvas);
  Canvas->Brush()->SetColor(startBrushColor);
  Canvas->Brush()->SetStyle(startBrushStyle);
  Canvas->Font()->Assign(*startFont);
  return result;
}
