// The caption renderer's block tags: breaks, paragraphs, rules, lists, indents
// and offsets, and the body background.
#include <algorithm>
#include <cmath>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"

namespace HTMLText {

namespace {

constexpr int kListIndent = 12;

// The attribute text from the given character on, up to before ">", upper-cased.
String AttributesFrom(const String& tag, size_t from) {
  if (tag.size() <= from) return u"";
  size_t end = tag.find(u'>');
  return UpperCase(tag.substr(from, end == String::npos ? String::npos : end - from));
}

// The "x" attribute of "<OF" and "<IN": the first letter x after "<", its value
// 2 characters further between the next two double quotes.
String XValue(const String& tag, bool& found) {
  size_t x = UpperCase(tag).find(u'X', 1);
  found = false;
  if (x == String::npos || x + 2 >= tag.size()) return u"";
  size_t open = tag.find(u'"', x + 2 - 1);
  size_t close = open == String::npos ? String::npos : tag.find(u'"', open + 1);
  if (close == String::npos) return u"";
  found = true;
  return tag.substr(open + 1, close - open - 1);
}

void LineBreak(TLinePass& P) {
  P.LineEnds = true;
  if (P.L.Height == 0) P.L.Height = P.IncomingHeight;
  if (P.FirstPass) P.A.PlainText += u'\r';
}

void Paragraph(TLinePass& P, const String& tag) {
  if (tag.find(u'>') == String::npos) return;
  const String attributes = AttributesFrom(tag, 2);
  TCallState& S = P.S;
  if (HasAttribute(attributes, u"ALIGN")) {
    const String value = AttributeValue(attributes, u"ALIGN");
    if (value.find(u"RIGHT") != String::npos) S.ParagraphAlignment = 1;
    if (value.find(u"LEFT") != String::npos) S.ParagraphAlignment = 0;
    if (value.find(u"CENTER") != String::npos) S.ParagraphAlignment = 2;
  }
  if (HasAttribute(attributes, u"INDENT")) S.ParagraphIndent = StrToIntLoose(AttributeValue(attributes, u"INDENT"));
  if (!HasAttribute(attributes, u"BGCOLOR") || P.A.KeepColors || !P.Drawing()) return;
  const String from = AttributeValue(attributes, u"BGCOLOR");
  const TColor colour = from.empty() ? clNone : ColourValue(from);
  TCanvas& c = P.C();
  S.ParagraphBackground = true;
  if (HasAttribute(attributes, u"BGCOLORTO")) {
    const String to = AttributeValue(attributes, u"BGCOLORTO");
    c.Pen()->SetColor(colour);
    DrawGradientRect(&c, colour, to.empty() ? clNone : ColourValue(to), true,
                     TRect(S.CallRect.Left, P.Box.Top, S.CallRect.Right, P.Box.Bottom + 2), 64, clNone);
    c.Brush()->SetStyle(bsClear);
    return;
  }
  S.ParagraphSavedBrush = BrushOrUnset(c);
  SetBrushOrClear(c, colour);
  S.SavedPen = c.Pen()->Color();
  c.Pen()->SetColor(colour);
  c.Rectangle(S.CallRect.Left, P.Box.Top, S.CallRect.Right, P.Box.Bottom);
}

// Rule colours are upper-cased before their hex digits are read, so "#ff0000" is red.
void Rule(TLinePass& P, const String& tag) {
  P.LineEnds = true;
  if (!P.Drawing()) return;
  TColor colour = clBlack;
  if (HasAttribute(tag, u"COLOR")) colour = ColourValue(UpperCase(AttributeValue(tag, u"COLOR")));
  TCanvas& c = P.C();
  const TColor saved = c.Pen()->Color();
  c.Pen()->SetColor(colour);
  c.MoveTo(P.Box.Left, P.Box.Bottom + 1);
  c.LineTo(P.Box.Right, P.Box.Bottom + 1);
  c.Pen()->SetColor(saved);
}

void ListStart(TLinePass& P, bool ordered) {
  ++P.S.ListLevel;
  if (P.L.Width > 0) P.LineEnds = true;
  P.S.OrderedList = ordered;
  if (ordered) P.S.ItemCounter = 1;
}

void Offset(TLinePass& P, const String& tag) {
  bool found = false;
  const int v = StrToIntLoose(XValue(tag, found));
  P.S.CarriedOffset = v;
  P.RunBox.Left = P.S.CallRect.Left + v;
  P.L.Width = v;
}

void Indent(TLinePass& P, const String& tag) {
  bool found = false;
  const String text = XValue(tag, found);
  int32_t v = 0;
  if (!TryStrToInt(text, v) || v <= P.L.Width) return;
  P.L.Width = v;
  P.RunBox.Left = P.S.CallRect.Left + v;
}

// The "Symbol" font places its own glyphs at Latin code points; here it stands in for a font
// with Unicode characters, so the code points the lists draw become those characters.
String SymbolToUnicode(String text) {
  for (char16_t& c : text) {
    if (c == u'\u00B7') c = u'\u2022';  // bullet
    else if (c == u'o') c = u'\u03BF';  // omicron
  }
  return text;
}

void DrawBullet(TLinePass& P, const String& type, TColor colour) {
  TCanvas& c = P.C();
  const TRect& box = P.RunBox;
  if (!type.empty()) {
    const TColor saved = BrushOrUnset(c);
    c.Pen()->SetColor(colour);
    c.Brush()->SetColor(colour);
    c.Brush()->SetStyle(bsSolid);
    if (type.find(u"SQUARE") != String::npos) c.Rectangle(box.Left, box.Top + 2, box.Left + 8, box.Top + 10);
    if (type.find(u"CIRCLE") != String::npos) c.Ellipse(box.Left, box.Top + 2, box.Left + 8, box.Top + 10);
    SetBrushOrClear(c, saved);
    c.Brush()->SetStyle(bsClear);
    return;
  }
  const TColor savedText = c.Font()->Color();
  if (colour != clNone) c.Font()->SetColor(colour);
  const String savedName = c.Font()->Name();
  c.Font()->SetName(u"Symbol");
  RECT r = box;
  if (P.S.OrderedList) {
    const String number = IntToStr(P.S.ItemCounter++) + u". ";
    DrawTextEx(c.Handle(), number.data(), static_cast<int>(number.size()), &r, 0, nullptr);
    P.RunBox.Left += c.TextWidth(number) - kListIndent;
  } else {
    const String bullet = SymbolToUnicode(P.S.ListLevel % 2 == 1 ? u"\u00B7" : u"o");
    DrawTextEx(c.Handle(), bullet.data(), 1, &r, 0, nullptr);
  }
  c.Font()->SetName(savedName);
  c.Font()->SetColor(savedText);
}

void ListItem(TLinePass& P, const String& tag) {
  TColor colour = clNone;
  String type;
  if (tag.find(u'>') != String::npos) {
    const String attributes = AttributesFrom(tag, 2);
    type = AttributeValue(attributes, u"TYPE");
    if (HasAttribute(attributes, u"COLOR")) colour = ColourValue(AttributeValue(attributes, u"COLOR"));
  }
  if (P.ListItemSeen) {
    P.ImageOverflow = true;  // the line ends before this item; the tag starts the next line
    return;
  }
  P.ListItemSeen = true;
  P.L.Width += P.S.ListLevel * kListIndent;
  P.RunBox.Left += (P.S.ListLevel - 1) * kListIndent;
  if (P.Drawing() && !P.S.Hidden) DrawBullet(P, type, colour);
  P.RunBox.Left += kListIndent;
}

}  // namespace

void HandleBlockTag(TLinePass& P, const String& Tag, char16_t Letter, char16_t Next) {
  switch (Letter) {
    case u'B':
      if (Next == u'R') LineBreak(P);
      else HandleBody(P, Tag);
      break;
    case u'H': Rule(P, Tag); break;
    case u'I':
      if (Next == u'N') Indent(P, Tag);
      else HandleImage(P, Tag);
      break;
    case u'L': ListItem(P, Tag); break;
    case u'O':
      if (Next == u'L') ListStart(P, true);
      else if (Next == u'F') Offset(P, Tag);
      break;
    case u'P': Paragraph(P, Tag); break;
    case u'U': ListStart(P, false); break;
    default: break;
  }
}

void HandleBlockClosingTag(TLinePass& P, const String& Tag, char16_t Letter, char16_t Next) {
  TCallState& S = P.S;
  switch (Letter) {
    case u'P':
      P.LineEnds = true;
      S.ParagraphBackground = false;
      if (P.Drawing()) {
        S.ParagraphAlignment = 0;
        if (!P.A.KeepColors) SetBrushOrClear(P.C(), S.ParagraphSavedBrush);
      }
      break;
    case u'U':
      if (S.ListLevel > 0) --S.ListLevel;
      else {
        TFontStyles styles = P.C().Font()->Style();
        styles.Exclude(fsUnderline);
        P.C().Font()->SetStyle(styles);
      }
      break;
    case u'O':
      if (Next == u'>' || S.ListLevel == 0) {
        S.CarriedOffset = 0;
      } else {
        --S.ListLevel;
        if (P.Drawing()) S.OrderedList = false;
      }
      break;
    default: break;
  }
  (void)Tag;
}

void FillParagraphBand(TLinePass& P) {
  TCanvas& c = P.C();
  c.Pen()->SetColor(c.Brush()->Color());
  c.Rectangle(P.S.CallRect.Left, P.Box.Top, P.S.CallRect.Right, P.Box.Bottom);
}

}  // namespace HTMLText

void DrawGradientRect(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& Rect, int Steps,
                      TColor FrameColor) {
  if (Steps <= 0) Steps = 1;
  const COLORREF from = ColorToRGB(FromColor);
  const COLORREF to = ColorToRGB(ToColor);
  const double band = (Horizontal ? Rect.Width() : Rect.Height()) / static_cast<double>(Steps);
  auto channel = [&](int shift, int n) {
    int a = (from >> shift) & 0xFF;
    int b = (to >> shift) & 0xFF;
    return a + static_cast<int>(std::nearbyint(n * (b - a) / static_cast<double>(Steps)));
  };
  for (int n = 0; n < Steps; ++n) {
    const TColor colour = channel(0, n) | (channel(8, n) << 8) | (channel(16, n) << 16);
    Canvas->Pen()->SetColor(colour);
    Canvas->Brush()->SetColor(colour);
    const int o = static_cast<uint16_t>(std::nearbyint(n * band));
    const int extent = static_cast<int>(band) + 1;
    if (Horizontal) {
      Canvas->Rectangle(Rect.Left + o, Rect.Top, std::min<int>(Rect.Right, Rect.Left + o + extent), Rect.Bottom);
    } else {
      Canvas->Rectangle(Rect.Left, Rect.Top + o, Rect.Right, std::min<int>(Rect.Bottom, Rect.Top + o + extent));
    }
  }
  if (FrameColor == clNone) return;
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(FrameColor);
  Canvas->Rectangle(Rect);
}
