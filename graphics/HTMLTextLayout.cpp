// The caption renderer's entry, its per-line routine and the drawing of runs.
#include <algorithm>
#include <cctype>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"

namespace html_text {

namespace {

// Lays out and draws a marked-up caption line by line. DrawHTMLText decodes the text, then has
// PaintHTMLText measure a line, which takes that line off the text and collects its source in
// L.Text. The collected source then goes through a second pass at the aligned position, to draw or
// hit-test it. Within a pass, PlaceRun handles text and HandleTag handles tags, until the line is
// full, ended or out of text. TCallState lives for the whole call, so what the first pass changes
// is set back before the second repeats the same tags.
const char16_t* const kEntities[][2] = {
    {u"&amp;", u"&&"},        {u"&quot;", u"\""},      {u"&sect;", u"\u00A7"},
    {u"&permil;", u"\u2030"}, {u"&reg;", u"\u00AE"},   {u"&copy;", u"\u00A9"},
    {u"&para;", u"\u00B6"},   {u"&trade;", u"\u2122"}, {u"&euro;", u"\u20AC"},
};

// An encoded ampersand becomes two, because DrawTextEx takes a single one as a prefix mark and
// draws a pair as one character. Each replacement shortens the text, so the loop ends.
void DecodeEntities(String& text) {
  if (text.find(u'&') == String::npos) return;
  bool replaced = true;
  while (replaced) {
    replaced = false;
    for (const auto& entity : kEntities) replaced |= ReplaceNoCase(entity[0], entity[1], text);
  }
}

// These wait until the runs are cut: decoded earlier, an angle bracket would be read as a tag and
// a non-breaking space would allow a line break.
void DecodeRunEntities(String& run) {
  if (run.find(u'&') == String::npos) return;
  bool replaced = true;
  while (replaced) {
    // The single bar makes all three replacements run in every round; a double bar would stop at
    // the first that succeeds.
    replaced =
        ReplaceNoCase(u"&nbsp;", u" ", run) | ReplaceNoCase(u"&lt;", u"<", run) | ReplaceNoCase(u"&gt;", u">", run);
  }
}

void DrawRunText(TCanvas& canvas, const String& run, const TRect& box, UINT flags) {
  RECT r = box;
  DrawTextEx(canvas.Handle(), run.data(), static_cast<int>(run.size()), &r, flags & ~DT_EXTERNALLEADING, nullptr);
}

void DrawErrorMarking(TLinePass& p, int right) {
  TCanvas& c = p.C();
  c.Pen()->SetColor(clRed);
  c.Pen()->SetWidth(1);
  // Starting at an even x, with the phase taken from x itself, lets the waves of neighbouring runs
  // join. From 13 the wave starts at 12, one pixel below the bottom, and reaches 14 one pixel
  // above it, where a run starting at 14 would begin.
  int x0 = p.RunBox.Left / 2 * 2;
  int phase = x0 % 4 == 0 ? 2 : 0;
  const int bottom = p.Box.Bottom;
  c.MoveTo(x0, bottom + phase - 1);
  while (x0 < right) {
    phase = 2 - phase;
    c.LineTo(x0 + 2, bottom + phase - 1);
    x0 += 2;
  }
}

// Links are counted from 1 and the caller's index from 0, hence the + 1 where this is called.
bool InsideLink(const TLinePass& p, int number) { return p.S.InLink && p.S.LinkCounter == number; }

// Draws run (and its shadow) in box: the text itself one pixel wider for italics.
void DrawRunNow(TLinePass& p, const String& run, const TRect& box) {
  TCanvas& c = p.C();
  // The shadow goes first so that the text lies over it.
  if (p.S.Shadow) {
    TColor textColor = c.Font()->Color();
    c.Font()->SetColor(p.A.ShadowColor);
    const int o = p.A.ShadowOffset;
    DrawRunText(c, run, TRect(box.Left + o, box.Top + o, box.Right + o, box.Bottom + o), p.S.Flags);
    c.Font()->SetColor(textColor);
  }
  TRect drawn = box;
  // Italic glyphs lean past their measured width; the extra room keeps the last one from being
  // clipped.
  if (c.Font()->Style().Contains(fsItalic)) drawn.Right += 2;
  DrawRunText(c, run, drawn, p.S.Flags);
}

// Wrapped left-to-right runs wait and are drawn together: one draw per state and line.
bool Batches(const TLinePass& p) { return p.A.WordWrap && !(p.S.Flags & DT_RTLREADING); }

void DrawRun(TLinePass& p, const String& run) {
  TCanvas& c = p.C();
  TRect& runBox = p.RunBox;
  // Text is bottom-aligned, so moving the bottom edge moves the run. Subscripts go down into the
  // room PaintHTMLText took off the box.
  runBox.Bottom = p.Box.Bottom;
  if (p.S.Superscript) runBox.Bottom -= p.L.SuperscriptExtra;
  if (p.S.Subscript) runBox.Bottom += p.L.SubscriptExtra;
  runBox.Bottom -= p.L.BaselineRaise;
  const int width = RunWidth(c, run, runBox, p.S.Flags);
  if (Batches(p)) {
    // The first waiting run fixes the place for the whole batch; later ones add just their text.
    if (p.Batch.empty()) p.BatchBox = runBox;
    p.Batch += run;
  } else if (p.A.WordWrap || runBox.Left < p.Box.Right - TextWidthOf(c, u"l")) {
    DrawRunNow(p, run, runBox);
  }
  if (InsideLink(p, p.A.FocusedLinkIndex + 1)) p.A.LinkTitleOrFocus = p.S.Reference;
  if (p.S.ErrorMark) DrawErrorMarking(p, runBox.Left + width);
  // Right-to-left runs use up the box from its right edge, others from its left.
  if (p.S.Flags & DT_RTLREADING) {
    runBox.Right -= width;
  } else {
    runBox.Left += width;
    runBox.Right = p.Box.Right;
  }
  runBox.Top = p.Box.Top;
  runBox.Bottom = p.Box.Bottom;
}

// Has to come before anything that changes font, colour or position, since the waiting text is
// drawn with the canvas as it is at that moment.
void FlushRuns(TLinePass& p) {
  if (p.Batch.empty()) return;
  DrawRunNow(p, p.Batch, p.BatchBox);
  p.Batch.clear();
}

void HitTestRun(TLinePass& p, int before, int after) {
  if (!p.S.InLink) return;
  const int x = p.A.MouseX - p.Box.Left;
  if (x < before || x > after) return;
  // Set from the horizontal position alone; DrawHTMLText checks the height once the line's bottom
  // is known.
  p.L.TextHit = true;
  if (p.A.MouseY > p.Box.Top) {
    p.A.HitAnchor = p.S.Reference;
    p.A.LinkTitleOrFocus = p.S.Title;
    p.S.HitPending = true;
  }
}

// The next run: up to the next tag, or with word wrap up to and including the next blank.
size_t RunLength(const String& text, bool wordWrap) {
  // For "one two" followed by a tag this gives 4 with word wrap and 7 without. A tag at the front
  // gives 0, which sends PaintHTMLText on to HandleTag.
  size_t tag = text.find(u'<');
  size_t blank = wordWrap ? text.find(u' ') : String::npos;
  if (tag != String::npos && (blank == String::npos || blank > tag)) return tag;
  if (blank != String::npos) return blank + 1;
  return text.size();
}

// Measures or draws one run and, if it stays on this line, moves its source from text to L.Text.
// Here length counts source characters, while the decoded run may be shorter.
void PlaceRun(TLinePass& p, String& text, size_t length) {
  String run = text.substr(0, length);
  DecodeRunEntities(run);
  TCanvas& c = p.C();
  if (p.L.Height == 0) p.L.Height = p.IncomingHeight;
  const int h = FontHeight(c);
  // Each needs a quarter of the font height, so 4 for a height of 16; the line keeps the largest.
  if (p.S.Subscript) p.L.SubscriptExtra = std::max(p.L.SubscriptExtra, h / 4);
  if (p.S.Superscript) p.L.SuperscriptExtra = std::max(p.L.SuperscriptExtra, h / 4);
  p.L.Height = std::max(p.L.Height, h);
  // Only runs that stay on this line count: a run that wraps is placed again on the next.
  if (p.S.Hidden) {
    if (p.FirstPass) p.A.PlainText += run;
    text.erase(0, length);
    return;
  }
  int w = 0;
  if (p.Measuring) {
    p.RunBox = p.Box;
    w = RunWidth(c, run, p.RunBox, p.S.Flags);
    HitTestRun(p, p.L.Width, p.L.Width + w);
    p.L.Width += w;
  } else {
    DrawRun(p, run);
  }
  const int available = p.Box.Width() - p.S.CarriedOffset;
  // With room for 100 and 80 used, a run of 30 waits for the next line and the width returns to
  // 80. A run of 120 would fit on no line, so it is taken here; otherwise the text would never get
  // shorter.
  if (p.L.Width < available || w >= available || !p.A.WordWrap) {
    if (p.FirstPass) p.A.PlainText += run;
    // The source is kept undecoded, because the second pass decodes it again.
    p.L.Text += text.substr(0, length);
    text.erase(0, length);
    // Remembered so that FinishLine can leave the blank at the line's end out of its width.
    p.TrailingBlank = run.size() >= length && run[length - 1] == u' ' ? TextWidthOf(c, u" ") : 0;
  } else {
    p.LineFull = true;
    p.L.Width -= w;
  }
}

// Expects text to start with "<" and hold at least 3 characters, which PaintHTMLText checks.
void HandleTag(TLinePass& p, String& text) {
  FlushRuns(p);
  const size_t close = text.find(u'>');
  const String tag = close == String::npos ? text : text.substr(0, close + 1);
  const bool closing = text[1] == u'/' && text.size() > 3;
  const size_t at = closing ? 2 : 1;
  // Characters from 128 on become 0, since toupper is defined just for values that fit an unsigned
  // char.
  const char16_t letter = static_cast<char16_t>(std::toupper(text[at] < 128 ? text[at] : 0));
  const char16_t next =
      at + 1 < text.size() && text[at + 1] < 128 ? static_cast<char16_t>(std::toupper(text[at + 1])) : 0;
  if (closing) HandleClosingTag(p, tag, letter, next);
  else HandleOpeningTag(p, tag, letter, next, text);
  // The tag stays in the text and out of L.Text, so the next line begins with it.
  if (p.ImageOverflow) return;
  if (close == String::npos) {
    text.clear();
    return;
  }
  p.L.Text += text.substr(0, close + 1);
  text.erase(0, close + 1);
}

void FinishLine(TLinePass& p) {
  FlushRuns(p);
  p.L.Width -= p.TrailingBlank;
  // The 2 pixels are added when the width is stored but not when it is compared: after 100 is
  // stored as 102, a line of 101 changes nothing and one of 103 gives 105.
  if (p.L.Width > p.A.MeasuredWidth) p.A.MeasuredWidth = p.L.Width + 2;
  if (p.Drawing() && InsideLink(p, p.A.FocusedLinkIndex + 1)) {
    TRect& f = p.S.FocusRect;
    f.Right = p.RunBox.Left + 1;
    f.Bottom = p.RunBox.Bottom;
    f.Left -= 1;
    p.C().DrawFocusRect(f);
    // A link still open continues on the next line, so its next focus rectangle starts at that
    // line's left, directly below this one.
    f.Left = p.Box.Left + 1;
    f.Top = f.Bottom;
  }
}

}  // namespace

void PaintHTMLText(TLinePass& p, String& text) {
  p.L.Text.clear();
  p.L.Width = 0;
  p.L.TextHit = p.L.ImageHit = false;
  p.S.Title.clear();
  p.Box.Bottom -= p.L.SubscriptExtra;
  // Kept for lines that place no text; the line's own height is built up again from 0.
  p.IncomingHeight = p.L.Height;
  p.L.Height = 0;
  p.RunBox = p.Box;
  if (p.Drawing()) {
    p.RunBox.Left += p.S.CarriedOffset;
    if (p.S.ParagraphBackground) FillParagraphBand(p);
  }
  while (!text.empty() && !p.LineFull && !p.ImageOverflow && !p.LineEnds) {
    const size_t length = RunLength(text, p.A.WordWrap);
    if (length > 0) PlaceRun(p, text, length);
    // A leftover this short is no tag, and RunLength gives 0 for it; without this the loop would
    // not end.
    if (!text.empty() && text[0] == u'<' && text.size() <= 2) text.clear();
    if (p.LineFull || text.empty() || text[0] != u'<' || text.size() < 3) continue;
    HandleTag(p, text);
  }
  FinishLine(p);
}

}  // namespace html_text

using namespace html_text;

namespace {

// Runs one pass of a line over box; the line's values of the first pass stay in `l`.
void RunPass(TCallArguments& a, TCallState& s, TLineValues& l, bool measuring, bool firstPass, const TRect& box,
             String& text) {
  TLinePass pass{a, s, l, measuring, firstPass, box, box};
  PaintHTMLText(pass, text);
}

// With a rectangle from 0 to 200 and a line of 60, right gives 140 and centred 70. A line too wide
// for the rectangle stays at the left; the indent is added last.
int AlignedLeft(const TCallState& s, const TRect& rect, int lineWidth) {
  int x = rect.Left;
  if (s.ParagraphAlignment == 1 && rect.Right - lineWidth > rect.Left) x = rect.Right - lineWidth;
  if (s.ParagraphAlignment == 2 && rect.Right - rect.Left - lineWidth > 0) {
    x = rect.Left + (rect.Right - rect.Left - lineWidth) / 2;
  }
  return x + s.ParagraphIndent;
}

}  // namespace

bool DrawHTMLText(TCanvas* canvas, String text, TRect rect, TCustomImageList* images, int mouseX, int mouseY,
                  int focusedLinkIndex, int hoverLinkIndex, int shadowOffset, bool hitTestOnly, bool measureOnly,
                  bool scaledOutput, bool keepColors, bool blinkVisible, bool underlineHoveredOnly, bool wordWrap,
                  double scaleFactor, TColor linkColor, TColor hoverLinkBackColor, TColor hoverLinkTextColor,
                  TColor shadowColor, String& hitAnchor, String& plainText, String& linkTitleOrFocus,
                  int& measuredWidth, int& measuredHeight, int& linkCount, int& hitLinkIndex, TRect& hitLinkRect,
                  THTMLPictureCache* pictureCache, TPictureContainer* pictureContainer, int lineSpacing,
                  TBiDiMode biDiMode) {
  measuredWidth = measuredHeight = linkCount = 0;
  plainText.clear();
  linkTitleOrFocus.clear();
  hitLinkIndex = -1;
  TCallArguments a{
      images,       mouseX,           mouseY,       focusedLinkIndex,   hoverLinkIndex,     shadowOffset,
      hitTestOnly,  measureOnly,      scaledOutput, keepColors,         blinkVisible,       underlineHoveredOnly,
      wordWrap,     scaleFactor,      linkColor,    hoverLinkBackColor, hoverLinkTextColor, shadowColor,
      pictureCache, pictureContainer, hitAnchor,    plainText,          linkTitleOrFocus,   measuredWidth,
      linkCount,    hitLinkIndex,     hitLinkRect};
  TCallState s;
  s.Canvas = canvas;
  s.CallRect = rect;
  const TScopeExit endRotation([&s] { EndRotation(s); });
  auto startFont = std::make_unique<TFont>();
  startFont->Assign(*canvas->Font());
  // Each pass carries its own font from line to line. With a single one, the second pass would
  // start a line in the font the first had ended it with.
  auto measureFont = std::make_unique<TFont>(), drawFont = std::make_unique<TFont>();
  auto measurePrev = std::make_unique<TFont>(), drawPrev = std::make_unique<TFont>();
  for (TFont* copy : {measureFont.get(), drawFont.get(), measurePrev.get(), drawPrev.get(), s.PrevFont.get()}) {
    copy->Assign(*startFont);
  }
  const TColor startBrushColor = canvas->Brush()->Color();
  const TBrushStyle startBrushStyle = canvas->Brush()->Style();
  s.CallBkColor = startBrushColor;
  canvas->Brush()->SetStyle(bsClear);
  SetBkMode(canvas->Handle(), TRANSPARENT);

  s.Flags = AdjustBiDiFlags(DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING, biDiMode);
  if (text.find(u" & ") != String::npos) s.Flags |= DT_NOPREFIX;
  // With an ellipsis a run's width depends on its room, which RunWidth takes into account.
  if (!wordWrap) s.Flags |= DT_END_ELLIPSIS;
  DecodeEntities(text);
  text = LineBreaksToBR(UnwrapHashTags(text), true);

  bool result = false;
  int top = rect.Top;
  while (!text.empty()) {
    s.PrevFont->Assign(*measurePrev);
    canvas->Font()->Assign(*measureFont);
    const bool inLink = s.InLink, shadow = s.Shadow;
    const String reference = s.Reference;
    s.Superscript = s.Subscript = false;
    TLineValues l;
    const int h0 = FontHeight(*canvas);
    l.Height = h0;
    const int linkCounter = s.LinkCounter, listLevel = s.ListLevel, imageCounter = s.ImageCounter;
    const int itemCounter = s.ItemCounter;
    const bool orderedList = s.OrderedList;
    text = Trim(text);
    const int offsetBeforeLine = s.CarriedOffset;
    RunPass(a, s, l, true, true, TRect(rect.Left, top, rect.Right, rect.Bottom), text);
    s.InLink = inLink, s.Shadow = shadow, s.Reference = reference;
    measureFont->Assign(*canvas->Font());
    measurePrev->Assign(*s.PrevFont);
    const int offsetAfterLine = s.CarriedOffset;

    l.Height += lineSpacing;
    const int x = AlignedLeft(s, rect, l.Width);
    const int bottom = top + l.Height + l.SubscriptExtra + l.SuperscriptExtra;
    if (!measureOnly) {
      s.PrevFont->Assign(*drawPrev);
      canvas->Font()->Assign(*drawFont);
      // The counters go back to the start of the line, so links, images and items get the same
      // numbers in both passes.
      s.LinkCounter = linkCounter, s.ListLevel = listLevel, s.ImageCounter = imageCounter;
      s.ItemCounter = itemCounter, s.OrderedList = orderedList;
      s.CarriedOffset = offsetBeforeLine;
      // The second pass works on a copy, so the advance below comes from the measured values.
      TLineValues second = l;
      String lineText = l.Text;
      RunPass(a, s, second, hitTestOnly, false, TRect(x, top, rect.Right, bottom), lineText);
      const int band = bottom - second.BaselineRaise;
      if (second.TextHit && band - FontHeight(*canvas) < mouseY && mouseY < band) result = true;
      if (second.ImageHit) result = true;
      drawFont->Assign(*canvas->Font());
      drawPrev->Assign(*s.PrevFont);
    }
    s.CarriedOffset = offsetAfterLine;
    const int advance = l.Height + l.SubscriptExtra + l.SuperscriptExtra;
    top += advance;
    measuredHeight += advance;
    ++s.LineNumber;
    // Stops once another line of this height would pass the bottom: with a bottom of 40 and lines
    // of 16, two are drawn. Measuring goes on to the end to get the full height.
    if (top + h0 > rect.Bottom && !measureOnly) break;
  }
  linkCount = s.LinkCounter;
  if (measuredHeight == 0) measuredHeight = FontHeight(*canvas);
  canvas->Brush()->SetColor(startBrushColor);
  canvas->Brush()->SetStyle(startBrushStyle);
  canvas->Font()->Assign(*startFont);
  return result;
}
