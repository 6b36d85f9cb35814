// The caption renderer's character tags: fonts, colours, links, shadow,
// rotation, hidden text and error marking.
#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/StrUtils.h"

namespace html_text {

namespace {

// Applies character tags by changing the canvas's font and brush or the flags in TCallState.
// HandleOpeningTag and HandleClosingTag choose a handler from the tag's first two letters and pass
// block tags on. Faces, sizes and styles from tags change in the measuring pass too, because text
// widths depend on them, while highlight and font colours wait for drawing. An opening tag saves
// the old colours in single fields that its closing tag reads back, so a nested tag of the same
// kind overwrites what the outer one saved.
void SetStyle(TCanvas& c, TFontStyle style, bool on) {
  TFontStyles styles = c.Font()->Style();
  if (on) styles.Include(style);
  else styles.Exclude(style);
  c.Font()->SetStyle(styles);
}

// The attribute text of the "<F" and "<SP" tags: from the 6th character up to before ">", upper-cased.
String TailAttributes(const String& tag) {
  size_t end = tag.find(u'>');
  // Shorter tags have no attributes, and substr would throw on fewer than 5 characters. Past this
  // check the closing ">" is at index 5 or later, so end - 5 cannot wrap.
  if (tag.size() <= 5) return u"";
  // The space after the tag name is kept: "<FONT COLOR=..." gives " COLOR=...", which FontTag's
  // search for " COLOR" needs.
  return UpperCase(tag.substr(5, end == String::npos ? String::npos : end - 5));
}

// The value after "=" following name, from after the first double quote to the end of the text.
String LooseValue(const String& attributes, const String& name) {
  size_t at = attributes.find(name);
  // When name is absent, at is npos and this search fails too, so one check covers both cases.
  size_t equals = attributes.find(u'=', at);
  if (equals == String::npos) return u"";
  String rest = attributes.substr(equals + 1);
  size_t quote = rest.find(u'"');
  // The closing quote and whatever follows stay in the result, so callers must stop reading by
  // themselves: SIZE="3" gives 3 and a quote, and StrToIntLoose stops at the quote.
  return quote == String::npos ? rest : rest.substr(quote + 1);
}

void FontSize(TLinePass& p, const String& attributes) {
  TFont& font = *p.C().Font();
  // STYLE wins over SIZE: once it is present, SIZE is not looked at, even if the style holds no
  // size in points.
  if (attributes.find(u"STYLE") != String::npos) {
    String value = LooseValue(attributes, u"STYLE");
    // Drops the 10 characters of "FONT-SIZE:", so the value has to start with them.
    // "FONT-SIZE:12PT" leaves "12PT", and the digits before "PT" give 12.
    if (value.find(u"FONT-SIZE:") != String::npos) value = value.size() > 10 ? value.substr(10) : u"";
    size_t pt = value.find(u"PT");
    if (pt != String::npos) font.SetSize(StrToIntLoose(Trim(value.substr(0, pt))));
    return;
  }
  if (attributes.find(u"SIZE") == String::npos) return;
  static const int kSizes[] = {8, 10, 12, 14, 16};
  int n = StrToIntLoose(LooseValue(attributes, u"SIZE"));
  // Sizes 1 to 5 are steps in the table, so 3 gives 12; any other number is used as the size
  // itself, so 20 gives 20.
  font.SetSize(n >= 1 && n <= 5 ? kSizes[n - 1] : n);
}

void FontTag(TLinePass& p, const String& tag) {
  if (tag.find(u'>') == String::npos) return;
  TCanvas& c = p.C();
  // Saved before BGCOLOR can change the brush, and even when the tag has no BGCOLOR, because
  // ClosingFont restores it without knowing which attributes were there.
  p.S.FontSavedBrush = BrushOrUnset(c);
  const String attributes = TailAttributes(tag);
  if (attributes.find(u"FACE") != String::npos) c.Font()->SetName(AttributeValue(attributes, u"FACE"));
  // The leading space keeps BGCOLOR from being taken for COLOR.
  if (attributes.find(u" COLOR") != String::npos && !p.A.KeepColors && p.Drawing()) {
    p.S.PrevFont->SetColor(c.Font()->Color());
    String value = AttributeValue(attributes, u" COLOR");
    if (!value.empty()) c.Font()->SetColor(ColourValue(value));
  }
  if (attributes.find(u"BGCOLOR") != String::npos && p.Drawing() && !p.A.KeepColors) {
    String value = AttributeValue(attributes, u"BGCOLOR");
    if (!value.empty()) SetBrushOrClear(c, ColourValue(value));
  }
  FontSize(p, attributes);
}

void SpanTag(TLinePass& p, const String& tag) {
  if (tag.find(u'>') == String::npos) return;
  const String attributes = TailAttributes(tag);
  if (attributes.find(u"STYLE") == String::npos) return;
  String value = LooseValue(attributes, u"STYLE");
  if (value.find(u"BACKGROUND-COLOR:") == String::npos) return;
  // 17 is the length of "BACKGROUND-COLOR:", which must open the value. Only "#" colours are
  // accepted here; a colour name leaves the brush alone.
  value = value.size() > 17 ? value.substr(17) : u"";
  if (value.empty() || value[0] != u'#') return;
  p.S.FontSavedBrush = BrushOrUnset(p.C());
  SetBrushOrClear(p.C(), HexToColor(value));
}

void HighlightTag(TLinePass& p) {
  // Colours do not change widths, so measuring skips this, and the closing tag skips its restore
  // in the same pass.
  if (!p.Drawing()) return;
  TCanvas& c = p.C();
  p.S.HighlightSavedText = c.Font()->Color();
  p.S.HighlightSavedBrush = BrushOrUnset(c);
  c.Brush()->SetColor(clHighlight);
  c.Font()->SetColor(clHighlightText);
}

void RotationTag(TLinePass& p, const String& tag) {
  // The first "A" after upper-casing is taken as the start of the attribute, and the angle is the
  // number between the next two quotes. Without both quotes the angle is 0.
  size_t a = UpperCase(tag).find(u'A');
  int angle = 0;
  if (a != String::npos && a + 2 < tag.size()) {
    String rest = tag.substr(a + 2);
    size_t open = rest.find(u'"');
    size_t close = open == String::npos ? String::npos : rest.find(u'"', open + 1);
    if (close != String::npos) angle = StrToIntLoose(rest.substr(open + 1, close - open - 1));
  }
  TCanvas& c = p.C();
  LOGFONT description;
  GetObject(AsObject(c.Font()->Handle()), sizeof(description), &description);
  // GDI counts in tenths of a degree, so 45 becomes 450. Taking the remainder first keeps the
  // product small, and 3600 degrees is ten full turns, so the direction is unchanged.
  description.lfEscapement = description.lfOrientation = static_cast<LONG>(angle % 3600) * 10;
  // A second rotation tag before the first has ended is ignored; otherwise KeptFont would be
  // overwritten with the rotated font and the first handle lost.
  if (p.S.RotatedFont) return;
  p.S.RotatedFont = CreateFontIndirect(&description);
  p.S.KeptFont = SelectObject(c.Handle(), AsObject(p.S.RotatedFont));
}

// Compares with LinkCounter after OpenLink has raised it, so hover indexes count from 1.
bool HoverStyled(const TLinePass& p) { return !p.A.UnderlineHoveredOnly || p.A.HoverLinkIndex == p.S.LinkCounter; }

void OpenLink(TLinePass& p, const String& tag) {
  TCanvas& c = p.C();
  TCallState& s = p.S;
  s.PrevFont->SetColor(c.Font()->Color());
  // Tested before the counter goes up, so the focused index counts from 0: the first link is 0
  // here but 1 for hovering.
  if (p.Drawing() && s.LinkCounter == p.A.FocusedLinkIndex) {
    s.FocusRect.Left = p.RunBox.Left;
    s.FocusRect.Top = p.Box.Top;
  }
  ++s.LinkCounter;
  if (p.Drawing() && HoverStyled(p)) {
    SetStyle(c, fsUnderline, true);
    if (p.A.HoverLinkBackColor != clNone) {
      s.HoverSavedBrush = BrushOrUnset(c);
      c.Brush()->SetColor(p.A.HoverLinkBackColor);
    }
    if (p.A.HoverLinkTextColor != clNone) {
      s.HoverSavedText = c.Font()->Color();
      c.Font()->SetColor(p.A.HoverLinkTextColor);
    }
  }
  // LinkColor gives way to the hover text colour only when one is set, styling is limited to the
  // hovered link, and this is that link.
  if (!p.A.KeepColors &&
      (p.A.HoverLinkTextColor == clNone || p.A.HoverLinkIndex != s.LinkCounter || !p.A.UnderlineHoveredOnly)) {
    c.Font()->SetColor(p.A.LinkColor);
  }
  const size_t end = tag.find(u'>');
  const String attributes = tag.size() > 2 ? tag.substr(2, end == String::npos ? String::npos : end - 2) : u"";
  // An anchor without HREF still counts as a link in LinkCounter but does not set InLink.
  if (HasAttribute(attributes, u"HREF")) {
    s.Reference = AttributeValue(attributes, u"HREF");
    s.InLink = true;
  }
  s.Title = HasAttribute(attributes, u"TITLE") ? AttributeValue(attributes, u"TITLE") : u"";
  s.HitLeft = p.Box.Left + p.L.Width;
  s.HitTop = p.Box.Top;
  // Lets CloseLink tell whether the link has wrapped since it opened.
  s.HitLine = s.LineNumber;
}

void CloseLink(TLinePass& p) {
  TCanvas& c = p.C();
  TCallState& s = p.S;
  if (p.Drawing() && HoverStyled(p)) {
    SetStyle(c, fsUnderline, false);
    if (p.A.HoverLinkBackColor != clNone) SetBrushOrClear(c, s.HoverSavedBrush);
    if (p.A.HoverLinkTextColor != clNone) c.Font()->SetColor(s.HoverSavedText);
  }
  // Comes after the hover colour is put back, so PrevFont's colour wins; with KeepColors the hover
  // restore stands.
  if (!p.A.KeepColors) c.Font()->SetColor(s.PrevFont->Color());
  s.InLink = false;
  if (s.HitPending) {
    // The right edge is known only now. A link that began on an earlier line gets a rectangle from
    // the left edge of the current line box, covering just this line's part.
    const bool sameLine = s.HitLine == s.LineNumber;
    p.A.HitLinkRect =
        TRect(sameLine ? s.HitLeft : p.Box.Left, sameLine ? s.HitTop : p.Box.Top, p.Box.Left + p.L.Width, p.Box.Bottom);
    p.A.HitLinkIndex = s.LinkCounter;
    s.HitPending = false;
  }
  if (p.A.FocusedLinkIndex == s.LinkCounter - 1) {
    TRect& f = s.FocusRect;
    f.Right = p.RunBox.Left + 1;
    f.Bottom = p.RunBox.Bottom - p.L.BaselineRaise;
    // Replaces the top noted by OpenLink: the frame is one font height tall, measured up from the
    // run's bottom less the baseline raise, with one pixel added on each side.
    f.Top = f.Bottom - p.TextHeightGh();
    f.Left -= 1;
    if (p.Drawing()) c.DrawFocusRect(f);
  }
}

void SubOrSuperscript(TLinePass& p, const String& text) {
  // Needs the exact five characters, so a tag with attributes sets neither flag.
  const String head = UpperCase(text.substr(0, 5));
  if (head == u"<SUB>") p.S.Subscript = true;
  else if (head == u"<SUP>") p.S.Superscript = true;
}

void OpeningS(TLinePass& p, const String& tag, char16_t next, const String& text) {
  if (next == u'>' || next == u'T') SetStyle(p.C(), fsStrikeOut, true);
  else if (next == u'H') p.S.Shadow = true;
  else if (next == u'P') SpanTag(p, tag);
  else SubOrSuperscript(p, text);
}

void ClosingS(TLinePass& p, char16_t next) {
  TCanvas& c = p.C();
  // "</SUB>" and "</SUP>" share this letter, so either one ends both.
  if (next == u'U') {
    p.S.Superscript = p.S.Subscript = false;
  } else if (next == u'P') {
    c.Brush()->SetColor(p.S.FontSavedBrush);
    c.Brush()->SetStyle(bsClear);
  } else if (next == u'H') {
    p.S.Shadow = false;
  } else {
    SetStyle(c, fsStrikeOut, false);
  }
}

void ClosingFont(TLinePass& p) {
  TCanvas& c = p.C();
  c.Font()->SetName(p.S.PrevFont->Name());
  c.Font()->SetSize(p.S.PrevFont->Size());
  // Matches FontTag, which changes colours only under these conditions; name and size go back in
  // both passes so that later text is measured correctly.
  if (p.Drawing() && !p.A.KeepColors) {
    c.Font()->SetColor(p.S.PrevFont->Color());
    SetBrushOrClear(c, p.S.FontSavedBrush);
  }
}

}  // namespace

// A rotated font is the renderer's own: put back the font it replaced and free it, whether the
// tag was closed or the call ends first.
void EndRotation(TCallState& s) {
  if (!s.RotatedFont) return;
  const HDC dc = s.Canvas->Handle();
  // Another font may have been selected since, and then it stays. The rotated font must be out of
  // the device context before DeleteObject, which fails on a selected font.
  if (GetCurrentObject(dc, OBJ_FONT) == AsObject(s.RotatedFont)) SelectObject(dc, s.KeptFont);
  DeleteObject(AsObject(s.RotatedFont));
  s.RotatedFont = nullptr;
  s.KeptFont = nullptr;
}

void HandleOpeningTag(TLinePass& p, const String& tag, char16_t letter, char16_t next, const String& text) {
  TCanvas& c = p.C();
  switch (letter) {
    case u'A': OpenLink(p, tag); break;
    case u'B':
      // While blinking text is off it takes the background colour, so it keeps its space in the
      // line.
      if (next == u'>') SetStyle(c, fsBold, true);
      else if (next == u'L' && !p.A.BlinkVisible) c.Font()->SetColor(p.S.CallBkColor);
      else if (next == u'O' || next == u'R') HandleBlockTag(p, tag, letter, next);
      break;
    case u'E':
      if (p.Drawing()) p.S.ErrorMark = true;
      break;
    case u'F': FontTag(p, tag); break;
    case u'H':
      if (next == u'I') HighlightTag(p);
      else if (next == u'R') HandleBlockTag(p, tag, letter, next);
      break;
    case u'I':
      if (next == u'>') SetStyle(c, fsItalic, true);
      else if (next == u'N' || next == u'M') HandleBlockTag(p, tag, letter, next);
      break;
    case u'R': RotationTag(p, tag); break;
    case u'S': OpeningS(p, tag, next, text); break;
    case u'U':
      if (next == u'>') SetStyle(c, fsUnderline, true);
      else HandleBlockTag(p, tag, letter, next);
      break;
    case u'Z': p.S.Hidden = true; break;
    case u'L':
    case u'O':
    case u'P': HandleBlockTag(p, tag, letter, next); break;
    default: break;
  }
}

void HandleClosingTag(TLinePass& p, const String& tag, char16_t letter, char16_t next) {
  TCanvas& c = p.C();
  switch (letter) {
    case u'A': CloseLink(p); break;
    case u'B':
      // Any other closing tag in B, such as the one for blinking, returns to PrevFont's colour.
      if (next == u'>') SetStyle(c, fsBold, false);
      else c.Font()->SetColor(p.S.PrevFont->Color());
      break;
    case u'E':
      if (p.Drawing()) p.S.ErrorMark = false;
      break;
    case u'F': ClosingFont(p); break;
    case u'H':
      if (p.Drawing()) {
        c.Font()->SetColor(p.S.HighlightSavedText);
        SetBrushOrClear(c, p.S.HighlightSavedBrush);
      }
      break;
    case u'I': SetStyle(c, fsItalic, false); break;
    // Only raises a flag on the pass; nothing is drawn or moved here.
    case u'L': p.LineEnds = true; break;
    case u'R': EndRotation(p.S); break;
    case u'S': ClosingS(p, next); break;
    case u'U':
      if (next == u'>') SetStyle(c, fsUnderline, false);
      else HandleBlockClosingTag(p, tag, letter, next);
      break;
    case u'Z': p.S.Hidden = false; break;
    case u'O':
    case u'P': HandleBlockClosingTag(p, tag, letter, next); break;
    default: break;
  }
}

String AttributeValue(const String& tag, const String& name) {
  // The search runs on an upper-cased copy, so name must be upper case, while the value is cut
  // from tag itself and keeps its case.
  size_t at = UpperCase(tag).find(name);
  if (at == String::npos) return u"";
  size_t open = tag.find(u'"', at + name.size());
  if (open == String::npos) return u"";
  size_t close = tag.find(u'"', open + 1);
  if (close == String::npos) return u"";
  return tag.substr(open + 1, close - open - 1);
}

// Matches inside longer names too: "COLOR" is also found in "BGCOLOR".
bool HasAttribute(const String& tag, const String& name) { return UpperCase(tag).find(name) != String::npos; }

TColor ColourValue(const String& value) {
  if (!value.empty() && value[0] == u'#') return HexToColor(value);
  return HTMLColorNameToColor(LowerCase(value));
}

// Counterpart of BrushOrUnset: clNone stands for a clear brush, so a saved value can restore
// either state.
void SetBrushOrClear(TCanvas& canvas, TColor color) {
  if (color == clNone) canvas.Brush()->SetStyle(bsClear);
  else canvas.Brush()->SetColor(color);
}

TColor BrushOrUnset(TCanvas& canvas) { return canvas.Brush()->Style() == bsClear ? clNone : canvas.Brush()->Color(); }

}  // namespace html_text
