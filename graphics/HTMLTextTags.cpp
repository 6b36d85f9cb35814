// The caption renderer's character tags: fonts, colours, links, shadow,
// rotation, hidden text and error marking.
#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/StrUtils.h"

namespace HTMLText {

namespace {

void SetStyle(TCanvas& c, TFontStyle style, bool on) {
  TFontStyles styles = c.Font()->Style();
  if (on) styles.Include(style);
  else styles.Exclude(style);
  c.Font()->SetStyle(styles);
}

// The attribute text of the "<F" and "<SP" tags: from the 6th character up to before ">", upper-cased.
String TailAttributes(const String& tag) {
  size_t end = tag.find(u'>');
  if (tag.size() <= 5) return u"";
  return UpperCase(tag.substr(5, end == String::npos ? String::npos : end - 5));
}

// The value after "=" following name, from after the first double quote to the end of the text.
String LooseValue(const String& attributes, const String& name) {
  size_t at = attributes.find(name);
  size_t equals = attributes.find(u'=', at);
  if (equals == String::npos) return u"";
  String rest = attributes.substr(equals + 1);
  size_t quote = rest.find(u'"');
  return quote == String::npos ? rest : rest.substr(quote + 1);
}

void FontSize(TLinePass& P, const String& attributes) {
  TFont& font = *P.C().Font();
  if (attributes.find(u"STYLE") != String::npos) {
    String value = LooseValue(attributes, u"STYLE");
    if (value.find(u"FONT-SIZE:") != String::npos) value = value.size() > 10 ? value.substr(10) : u"";
    size_t pt = value.find(u"PT");
    if (pt != String::npos) font.SetSize(StrToIntLoose(Trim(value.substr(0, pt))));
    return;
  }
  if (attributes.find(u"SIZE") == String::npos) return;
  static const int kSizes[] = {8, 10, 12, 14, 16};
  int n = StrToIntLoose(LooseValue(attributes, u"SIZE"));
  font.SetSize(n >= 1 && n <= 5 ? kSizes[n - 1] : n);
}

void FontTag(TLinePass& P, const String& tag) {
  if (tag.find(u'>') == String::npos) return;
  TCanvas& c = P.C();
  P.S.FontSavedBrush = BrushOrUnset(c);
  const String attributes = TailAttributes(tag);
  if (attributes.find(u"FACE") != String::npos) c.Font()->SetName(AttributeValue(attributes, u"FACE"));
  if (attributes.find(u" COLOR") != String::npos && !P.A.KeepColors && P.Drawing()) {
    P.S.PrevFont->SetColor(c.Font()->Color());
    String value = AttributeValue(attributes, u" COLOR");
    if (!value.empty()) c.Font()->SetColor(ColourValue(value));
  }
  if (attributes.find(u"BGCOLOR") != String::npos && P.Drawing() && !P.A.KeepColors) {
    String value = AttributeValue(attributes, u"BGCOLOR");
    if (!value.empty()) SetBrushOrClear(c, ColourValue(value));
  }
  FontSize(P, attributes);
}

void SpanTag(TLinePass& P, const String& tag) {
  if (tag.find(u'>') == String::npos) return;
  const String attributes = TailAttributes(tag);
  if (attributes.find(u"STYLE") == String::npos) return;
  String value = LooseValue(attributes, u"STYLE");
  if (value.find(u"BACKGROUND-COLOR:") == String::npos) return;
  value = value.size() > 17 ? value.substr(17) : u"";
  if (value.empty() || value[0] != u'#') return;
  P.S.FontSavedBrush = BrushOrUnset(P.C());
  SetBrushOrClear(P.C(), HexToColor(value));
}

void HighlightTag(TLinePass& P) {
  if (!P.Drawing()) return;
  TCanvas& c = P.C();
  P.S.HighlightSavedText = c.Font()->Color();
  P.S.HighlightSavedBrush = BrushOrUnset(c);
  c.Brush()->SetColor(clHighlight);
  c.Font()->SetColor(clHighlightText);
}

void RotationTag(TLinePass& P, const String& tag) {
  size_t a = UpperCase(tag).find(u'A');
  int angle = 0;
  if (a != String::npos && a + 2 < tag.size()) {
    String rest = tag.substr(a + 2);
    size_t open = rest.find(u'"');
    size_t close = open == String::npos ? String::npos : rest.find(u'"', open + 1);
    if (close != String::npos) angle = StrToIntLoose(rest.substr(open + 1, close - open - 1));
  }
  TCanvas& c = P.C();
  LOGFONT description;
  GetObject(AsObject(c.Font()->Handle()), sizeof(description), &description);
  description.lfEscapement = description.lfOrientation = static_cast<LONG>(angle % 3600) * 10;
  if (P.S.RotatedFont) return;
  P.S.RotatedFont = CreateFontIndirect(&description);
  P.S.KeptFont = SelectObject(c.Handle(), AsObject(P.S.RotatedFont));
}


bool HoverStyled(const TLinePass& P) {
  return !P.A.UnderlineHoveredOnly || P.A.HoverLinkIndex == P.S.LinkCounter;
}

void OpenLink(TLinePass& P, const String& tag) {
  TCanvas& c = P.C();
  TCallState& S = P.S;
  S.PrevFont->SetColor(c.Font()->Color());
  if (P.Drawing() && S.LinkCounter == P.A.FocusedLinkIndex) {
    S.FocusRect.Left = P.RunBox.Left;
    S.FocusRect.Top = P.Box.Top;
  }
  ++S.LinkCounter;
  if (P.Drawing() && HoverStyled(P)) {
    SetStyle(c, fsUnderline, true);
    if (P.A.HoverLinkBackColor != clNone) {
      S.HoverSavedBrush = BrushOrUnset(c);
      c.Brush()->SetColor(P.A.HoverLinkBackColor);
    }
    if (P.A.HoverLinkTextColor != clNone) {
      S.HoverSavedText = c.Font()->Color();
      c.Font()->SetColor(P.A.HoverLinkTextColor);
    }
  }
  if (!P.A.KeepColors && (P.A.HoverLinkTextColor == clNone || P.A.HoverLinkIndex != S.LinkCounter ||
                          !P.A.UnderlineHoveredOnly)) {
    c.Font()->SetColor(P.A.LinkColor);
  }
  const size_t end = tag.find(u'>');
  const String attributes = tag.size() > 2 ? tag.substr(2, end == String::npos ? String::npos : end - 2) : u"";
  if (HasAttribute(attributes, u"HREF")) {
    S.Reference = AttributeValue(attributes, u"HREF");
    S.InLink = true;
  }
  S.Title = HasAttribute(attributes, u"TITLE") ? AttributeValue(attributes, u"TITLE") : u"";
  S.HitLeft = P.Box.Left + P.L.Width;
  S.HitTop = P.Box.Top;
  S.HitLine = S.LineNumber;
}

void CloseLink(TLinePass& P) {
  TCanvas& c = P.C();
  TCallState& S = P.S;
  if (P.Drawing() && HoverStyled(P)) {
    SetStyle(c, fsUnderline, false);
    if (P.A.HoverLinkBackColor != clNone) SetBrushOrClear(c, S.HoverSavedBrush);
    if (P.A.HoverLinkTextColor != clNone) c.Font()->SetColor(S.HoverSavedText);
  }
  if (!P.A.KeepColors) c.Font()->SetColor(S.PrevFont->Color());
  S.InLink = false;
  if (S.HitPending) {
    const bool sameLine = S.HitLine == S.LineNumber;
    P.A.HitLinkRect = TRect(sameLine ? S.HitLeft : P.Box.Left, sameLine ? S.HitTop : P.Box.Top,
                            P.Box.Left + P.L.Width, P.Box.Bottom);
    P.A.HitLinkIndex = S.LinkCounter;
    S.HitPending = false;
  }
  if (P.A.FocusedLinkIndex == S.LinkCounter - 1) {
    TRect& f = S.FocusRect;
    f.Right = P.RunBox.Left + 1;
    f.Bottom = P.RunBox.Bottom - P.L.BaselineRaise;
    f.Top = f.Bottom - P.TextHeightGh();
    f.Left -= 1;
    if (P.Drawing()) c.DrawFocusRect(f);
  }
}

void SubOrSuperscript(TLinePass& P, const String& text) {
  const String head = UpperCase(text.substr(0, 5));
  if (head == u"<SUB>") P.S.Subscript = true;
  else if (head == u"<SUP>") P.S.Superscript = true;
}

void OpeningS(TLinePass& P, const String& tag, char16_t next, const String& text) {
  if (next == u'>' || next == u'T') SetStyle(P.C(), fsStrikeOut, true);
  else if (next == u'H') P.S.Shadow = true;
  else if (next == u'P') SpanTag(P, tag);
  else SubOrSuperscript(P, text);
}

void ClosingS(TLinePass& P, char16_t next) {
  TCanvas& c = P.C();
  if (next == u'U') {
    P.S.Superscript = P.S.Subscript = false;
  } else if (next == u'P') {
    c.Brush()->SetColor(P.S.FontSavedBrush);
    c.Brush()->SetStyle(bsClear);
  } else if (next == u'H') {
    P.S.Shadow = false;
  } else {
    SetStyle(c, fsStrikeOut, false);
  }
}

void ClosingFont(TLinePass& P) {
  TCanvas& c = P.C();
  c.Font()->SetName(P.S.PrevFont->Name());
  c.Font()->SetSize(P.S.PrevFont->Size());
  if (P.Drawing() && !P.A.KeepColors) {
    c.Font()->SetColor(P.S.PrevFont->Color());
    SetBrushOrClear(c, P.S.FontSavedBrush);
  }
}

}  // namespace

// A rotated font is the renderer's own: put back the font it replaced and free it, whether the
// tag was closed or the call ends first.
void EndRotation(TCallState& S) {
  if (!S.RotatedFont) return;
  const HDC dc = S.Canvas->Handle();
  if (GetCurrentObject(dc, OBJ_FONT) == AsObject(S.RotatedFont)) SelectObject(dc, S.KeptFont);
  DeleteObject(AsObject(S.RotatedFont));
  S.RotatedFont = nullptr;
  S.KeptFont = nullptr;
}

void HandleOpeningTag(TLinePass& P, const String& Tag, char16_t Letter, char16_t Next, const String& Text) {
  TCanvas& c = P.C();
  switch (Letter) {
    case u'A': OpenLink(P, Tag); break;
    case u'B':
      if (Next == u'>') SetStyle(c, fsBold, true);
      else if (Next == u'L' && !P.A.BlinkVisible) c.Font()->SetColor(P.S.CallBkColor);
      else if (Next == u'O' || Next == u'R') HandleBlockTag(P, Tag, Letter, Next);
      break;
    case u'E':
      if (P.Drawing()) P.S.ErrorMark = true;
      break;
    case u'F': FontTag(P, Tag); break;
    case u'H':
      if (Next == u'I') HighlightTag(P);
      else if (Next == u'R') HandleBlockTag(P, Tag, Letter, Next);
      break;
    case u'I':
      if (Next == u'>') SetStyle(c, fsItalic, true);
      else if (Next == u'N' || Next == u'M') HandleBlockTag(P, Tag, Letter, Next);
      break;
    case u'R': RotationTag(P, Tag); break;
    case u'S': OpeningS(P, Tag, Next, Text); break;
    case u'U':
      if (Next == u'>') SetStyle(c, fsUnderline, true);
      else HandleBlockTag(P, Tag, Letter, Next);
      break;
    case u'Z': P.S.Hidden = true; break;
    case u'L':
    case u'O':
    case u'P': HandleBlockTag(P, Tag, Letter, Next); break;
    default: break;
  }
}

void HandleClosingTag(TLinePass& P, const String& Tag, char16_t Letter, char16_t Next) {
  TCanvas& c = P.C();
  switch (Letter) {
    case u'A': CloseLink(P); break;
    case u'B':
      if (Next == u'>') SetStyle(c, fsBold, false);
      else c.Font()->SetColor(P.S.PrevFont->Color());
      break;
    case u'E':
      if (P.Drawing()) P.S.ErrorMark = false;
      break;
    case u'F': ClosingFont(P); break;
    case u'H':
      if (P.Drawing()) {
        c.Font()->SetColor(P.S.HighlightSavedText);
        SetBrushOrClear(c, P.S.HighlightSavedBrush);
      }
      break;
    case u'I': SetStyle(c, fsItalic, false); break;
    case u'L': P.LineEnds = true; break;
    case u'R': EndRotation(P.S); break;
    case u'S': ClosingS(P, Next); break;
    case u'U':
      if (Next == u'>') SetStyle(c, fsUnderline, false);
      else HandleBlockClosingTag(P, Tag, Letter, Next);
      break;
    case u'Z': P.S.Hidden = false; break;
    case u'O':
    case u'P': HandleBlockClosingTag(P, Tag, Letter, Next); break;
    default: break;
  }
}

String AttributeValue(const String& Tag, const String& Name) {
  size_t at = UpperCase(Tag).find(Name);
  if (at == String::npos) return u"";
  size_t open = Tag.find(u'"', at + Name.size());
  if (open == String::npos) return u"";
  size_t close = Tag.find(u'"', open + 1);
  if (close == String::npos) return u"";
  return Tag.substr(open + 1, close - open - 1);
}

bool HasAttribute(const String& Tag, const String& Name) { return UpperCase(Tag).find(Name) != String::npos; }

TColor ColourValue(const String& Value) {
  if (!Value.empty() && Value[0] == u'#') return HexToColor(Value);
  return HTMLColorNameToColor(LowerCase(Value));
}

void SetBrushOrClear(TCanvas& Canvas, TColor Color) {
  if (Color == clNone) Canvas.Brush()->SetStyle(bsClear);
  else Canvas.Brush()->SetColor(Color);
}

TColor BrushOrUnset(TCanvas& Canvas) {
  return Canvas.Brush()->Style() == bsClear ? clNone : Canvas.Brush()->Color();
}

}  // namespace HTMLText
