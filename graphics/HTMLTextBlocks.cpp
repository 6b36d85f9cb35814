// The caption renderer's block tags: breaks, paragraphs, rules, lists, indents
// and offsets, and the body background.
#include <algorithm>
#include <cmath>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"

namespace html_text {

namespace {

// Carries out the block-level tags met while one line is gone through. HandleBlockTag and
// HandleBlockClosingTag pick a handler by the tag's first letters. The handlers share the
// TLinePass: p.L and p.RunBox hold the position on this line, while p.S carries lists, offsets and
// paragraph settings on to later lines. A line's tags can run twice, first to measure and then to
// draw, so what decides widths changes in both passes and painting waits for p.Drawing().
// DrawGradientRect is a separate fill that the body tag uses too.
constexpr int kListIndent = 12;
// Offsets and indents beyond any drawing surface are taken at this: added to the box's
// coordinates they stay within an int.
constexpr int kFarthestPlacement = 1 << 20;

int Placement(int32_t value) { return std::clamp(value, -kFarthestPlacement, kFarthestPlacement); }

// The attribute text from the given character on, up to before ">", upper-cased.
String AttributesFrom(const String& tag, size_t from) {
  if (tag.size() <= from) return u"";
  size_t end = tag.find(u'>');
  // With no closing bracket the text runs to the end of the tag.
  return UpperCase(tag.substr(from, end == String::npos ? String::npos : end - from));
}

// The "x" attribute of "<OF" and "<IN": the first letter x after "<", its value
// 2 characters further between the next two double quotes.
String XValue(const String& tag, bool& found) {
  size_t x = UpperCase(tag).find(u'X', 1);
  found = false;
  if (x == String::npos || x + 2 >= tag.size()) return u"";
  // For x="30" the search starts at the equals sign, so an earlier quote is not taken. Without
  // both quotes the value is empty.
  size_t open = tag.find(u'"', x + 2 - 1);
  size_t close = open == String::npos ? String::npos : tag.find(u'"', open + 1);
  if (close == String::npos) return u"";
  found = true;
  return tag.substr(open + 1, close - open - 1);
}

// A line with nothing placed on it has height 0 here and takes the incoming height, so a break by
// itself still makes a blank line. The plain text gets its return in the first pass alone, or it
// would be doubled.
void LineBreak(TLinePass& p) {
  p.LineEnds = true;
  if (p.L.Height == 0) p.L.Height = p.IncomingHeight;
  if (p.FirstPass) p.A.PlainText += u'\r';
}

void Paragraph(TLinePass& p, const String& tag) {
  if (tag.find(u'>') == String::npos) return;
  const String attributes = AttributesFrom(tag, 2);
  TCallState& s = p.S;
  if (HasAttribute(attributes, u"ALIGN")) {
    const String value = AttributeValue(attributes, u"ALIGN");
    if (value.find(u"RIGHT") != String::npos) s.ParagraphAlignment = 1;
    if (value.find(u"LEFT") != String::npos) s.ParagraphAlignment = 0;
    // 0 is left, 1 right and 2 centred, as AlignedLeft reads them once the line is measured.
    if (value.find(u"CENTER") != String::npos) s.ParagraphAlignment = 2;
  }
  if (HasAttribute(attributes, u"INDENT"))
    s.ParagraphIndent = Placement(StrToIntLoose(AttributeValue(attributes, u"INDENT")));
  // Alignment and indent are set above in both passes because they decide where the line goes;
  // from here on there is just painting.
  if (!HasAttribute(attributes, u"BGCOLOR") || p.A.KeepColors || !p.Drawing()) return;
  const String from = AttributeValue(attributes, u"BGCOLOR");
  const TColor colour = from.empty() ? clNone : ColourValue(from);
  TCanvas& c = p.C();
  // Makes PaintHTMLText fill the band behind the following lines too, until the closing tag.
  s.ParagraphBackground = true;
  if (HasAttribute(attributes, u"BGCOLORTO")) {
    const String to = AttributeValue(attributes, u"BGCOLORTO");
    c.Pen()->SetColor(colour);
    DrawGradientRect(&c, colour, to.empty() ? clNone : ColourValue(to), true,
                     TRect(s.CallRect.Left, p.Box.Top, s.CallRect.Right, p.Box.Bottom + 2), 64, clNone);
    c.Brush()->SetStyle(bsClear);
    return;
  }
  // Saved before the brush changes, for the closing tag to put back. The pen takes the same colour
  // so that the band shows no outline.
  s.ParagraphSavedBrush = BrushOrUnset(c);
  SetBrushOrClear(c, colour);
  s.SavedPen = c.Pen()->Color();
  c.Pen()->SetColor(colour);
  c.Rectangle(s.CallRect.Left, p.Box.Top, s.CallRect.Right, p.Box.Bottom);
}

// Rule colours are upper-cased before their hex digits are read, so "#ff0000" is red.
void Rule(TLinePass& p, const String& tag) {
  // Set before the drawing test, so the line ends in the measuring pass as well.
  p.LineEnds = true;
  if (!p.Drawing()) return;
  TColor colour = clBlack;
  if (HasAttribute(tag, u"COLOR")) colour = ColourValue(UpperCase(AttributeValue(tag, u"COLOR")));
  TCanvas& c = p.C();
  const TColor saved = c.Pen()->Color();
  c.Pen()->SetColor(colour);
  c.MoveTo(p.Box.Left, p.Box.Bottom + 1);
  c.LineTo(p.Box.Right, p.Box.Bottom + 1);
  c.Pen()->SetColor(saved);
}

void ListStart(TLinePass& p, bool ordered) {
  ++p.S.ListLevel;
  // A list opened after something on the line starts on a new one. Runs add no width while
  // drawing, but the drawing pass gets just this line's text and stops when that runs out.
  if (p.L.Width > 0) p.LineEnds = true;
  p.S.OrderedList = ordered;
  if (ordered) p.S.ItemCounter = 1;
}

void Offset(TLinePass& p, const String& tag) {
  bool found = false;
  const int v = Placement(StrToIntLoose(XValue(tag, found)));
  // Later lines start at this offset as well, and PlaceRun takes it off their room, until the
  // closing tag sets it back to 0.
  p.S.CarriedOffset = v;
  p.RunBox.Left = p.S.CallRect.Left + v;
  p.L.Width = v;
}

void Indent(TLinePass& p, const String& tag) {
  bool found = false;
  const String text = XValue(tag, found);
  int32_t v = 0;
  if (!TryStrToInt(text, v)) return;
  v = Placement(v);
  // An indent moves forward only: with 40 already counted, 30 is ignored and 60 moves the position
  // to 60.
  if (v <= p.L.Width) return;
  p.L.Width = v;
  p.RunBox.Left = p.S.CallRect.Left + v;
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

// Draws an item's mark at RunBox in one of two ways: a filled 8 by 8 shape when the item has a
// type, otherwise a number or bullet as text. Brush, font name and text colour are put back for
// the item's own text.
void DrawBullet(TLinePass& p, const String& type, TColor colour) {
  TCanvas& c = p.C();
  const TRect& box = p.RunBox;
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
  if (p.S.OrderedList) {
    // The counter moves on only when a number is drawn, so measuring uses up no numbers.
    const String number = IntToStr(p.S.ItemCounter++) + u". ";
    DrawTextEx(c.Handle(), number.data(), static_cast<int>(number.size()), &r, 0, nullptr);
    // ListItem adds kListIndent afterwards, so the text starts right behind the number: for one 17
    // wide, 5 here and 12 there.
    p.RunBox.Left += c.TextWidth(number) - kListIndent;
  } else {
    // Odd levels get the filled bullet, even levels the round letter.
    const String bullet = SymbolToUnicode(p.S.ListLevel % 2 == 1 ? u"\u00B7" : u"o");
    DrawTextEx(c.Handle(), bullet.data(), 1, &r, 0, nullptr);
  }
  c.Font()->SetName(savedName);
  c.Font()->SetColor(savedText);
}

void ListItem(TLinePass& p, const String& tag) {
  TColor colour = clNone;
  String type;
  if (tag.find(u'>') != String::npos) {
    const String attributes = AttributesFrom(tag, 2);
    type = AttributeValue(attributes, u"TYPE");
    if (HasAttribute(attributes, u"COLOR")) colour = ColourValue(AttributeValue(attributes, u"COLOR"));
  }
  if (p.ListItemSeen) {
    p.ImageOverflow = true;  // the line ends before this item; the tag starts the next line
    return;
  }
  p.ListItemSeen = true;
  // At level 2 the width grows by 24, the bullet stands at 12 and, after the last step below, the
  // text starts at 24.
  p.L.Width += p.S.ListLevel * kListIndent;
  p.RunBox.Left += (p.S.ListLevel - 1) * kListIndent;
  if (p.Drawing() && !p.S.Hidden) DrawBullet(p, type, colour);
  p.RunBox.Left += kListIndent;
}

}  // namespace

void HandleBlockTag(TLinePass& p, const String& tag, char16_t letter, char16_t next) {
  switch (letter) {
    case u'B':
      if (next == u'R') LineBreak(p);
      else HandleBody(p, tag);
      break;
    case u'H': Rule(p, tag); break;
    case u'I':
      if (next == u'N') Indent(p, tag);
      else HandleImage(p, tag);
      break;
    case u'L': ListItem(p, tag); break;
    case u'O':
      if (next == u'L') ListStart(p, true);
      else if (next == u'F') Offset(p, tag);
      break;
    case u'P': Paragraph(p, tag); break;
    case u'U': ListStart(p, false); break;
    default: break;
  }
}

void HandleBlockClosingTag(TLinePass& p, const String& tag, char16_t letter, char16_t next) {
  TCallState& s = p.S;
  switch (letter) {
    case u'P':
      p.LineEnds = true;
      s.ParagraphBackground = false;
      if (p.Drawing()) {
        // Kept through the measuring pass, since DrawHTMLText aligns this same line after it.
        // Reset there, a right-aligned last line would be drawn at the left.
        s.ParagraphAlignment = 0;
        if (!p.A.KeepColors) SetBrushOrClear(p.C(), s.ParagraphSavedBrush);
      }
      break;
    case u'U':
      // The open list level decides the meaning: inside a list this closes one level, outside it
      // ends underlining.
      if (s.ListLevel > 0) --s.ListLevel;
      else {
        TFontStyles styles = p.C().Font()->Style();
        styles.Exclude(fsUnderline);
        p.C().Font()->SetStyle(styles);
      }
      break;
    case u'O':
      // A bare O, or any O tag with no list open, ends the offset; otherwise one list level
      // closes.
      if (next == u'>' || s.ListLevel == 0) {
        s.CarriedOffset = 0;
      } else {
        --s.ListLevel;
        if (p.Drawing()) s.OrderedList = false;
      }
      break;
    default: break;
  }
  (void)tag;
}

// Must run before the line's runs are drawn, or it would paint over them. It relies on the brush
// still holding the paragraph's colour.
void FillParagraphBand(TLinePass& p) {
  TCanvas& c = p.C();
  c.Pen()->SetColor(c.Brush()->Color());
  c.Rectangle(p.S.CallRect.Left, p.Box.Top, p.S.CallRect.Right, p.Box.Bottom);
}

}  // namespace html_text

// Fills rect with steps plain rectangles whose colours move evenly between the two ends. Pen and
// brush are left changed, so callers reset what they need.
void DrawGradientRect(TCanvas* canvas, TColor fromColor, TColor toColor, bool horizontal, const TRect& rect, int steps,
                      TColor frameColor) {
  if (steps <= 0) steps = 1;
  const COLORREF from = ColorToRGB(fromColor);
  const COLORREF to = ColorToRGB(toColor);
  const double band = (horizontal ? rect.Width() : rect.Height()) / static_cast<double>(steps);
  auto channel = [&](int shift, int n) {
    int a = (from >> shift) & 0xFF;
    int b = (to >> shift) & 0xFF;
    // n stops at steps - 1, so the end colour itself is not reached: from 0 to 255 in 64 steps,
    // the last value is 251.
    return a + static_cast<int>(std::nearbyint(n * (b - a) / static_cast<double>(steps)));
  };
  for (int n = 0; n < steps; ++n) {
    const TColor colour = channel(0, n) | (channel(8, n) << 8) | (channel(16, n) << 16);
    canvas->Pen()->SetColor(colour);
    canvas->Brush()->SetColor(colour);
    const int o = static_cast<uint16_t>(std::nearbyint(n * band));
    // One pixel more than the whole part of the band, so rounded offsets leave no gaps. At 100
    // pixels and 64 steps the band is 1.5625: step 1 covers 2 to 4 and step 2 starts at 3.
    const int extent = static_cast<int>(band) + 1;
    if (horizontal) {
      canvas->Rectangle(rect.Left + o, rect.Top, std::min<int>(rect.Right, rect.Left + o + extent), rect.Bottom);
    } else {
      canvas->Rectangle(rect.Left, rect.Top + o, rect.Right, std::min<int>(rect.Bottom, rect.Top + o + extent));
    }
  }
  if (frameColor == clNone) return;
  // A clear brush keeps the frame from covering the gradient.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(frameColor);
  canvas->Rectangle(rect);
}
