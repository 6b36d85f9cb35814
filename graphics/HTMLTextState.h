#pragma once
// Private to the caption renderer: the state of one DrawHTMLText call, shared
// by both passes of every line, and the per-line values.
#include <memory>

#include "graphics/HTMLText.h"

namespace html_text {

// What the caller passed in and gets back.
struct TCallArguments {
  TCustomImageList* Images;
  int MouseX, MouseY;
  int FocusedLinkIndex, HoverLinkIndex, ShadowOffset;
  bool HitTestOnly, MeasureOnly, ScaledOutput, KeepColors, BlinkVisible, UnderlineHoveredOnly, WordWrap;
  double ScaleFactor;
  TColor LinkColor, HoverLinkBackColor, HoverLinkTextColor, ShadowColor;
  THTMLPictureCache* PictureCache;
  TPictureContainer* PictureContainer;
  String& HitAnchor;
  String& PlainText;
  String& LinkTitleOrFocus;
  int& MeasuredWidth;
  int& LinkCount;
  int& HitLinkIndex;
  TRect& HitLinkRect;
};

struct TCallState {
  TCanvas* Canvas = nullptr;
  TRect CallRect;
  TColor CallBkColor = clNone;
  UINT Flags = 0;
  std::unique_ptr<TFont> PrevFont = std::make_unique<TFont>();
  bool InLink = false, Hidden = false, Shadow = false, ErrorMark = false, Superscript = false, Subscript = false;
  bool ParagraphBackground = false, OrderedList = false;
  int ListLevel = 0, ItemCounter = 0;
  String Reference, Title;
  int LinkCounter = 0;
  TColor HoverSavedBrush = clNone, HoverSavedText = clNone;
  TColor HighlightSavedText = clNone, HighlightSavedBrush = clNone;
  TColor FontSavedBrush = clNone, ParagraphSavedBrush = clNone, SavedPen = clNone;
  HFONT RotatedFont = nullptr;
  HGDIOBJ KeptFont = nullptr;
  int ParagraphAlignment = 0, ParagraphIndent = 0, CarriedOffset = 0;
  int ImageCounter = 0, ImageUnderPoint = -1;
  bool HitPending = false;
  int HitLeft = 0, HitTop = 0, HitLine = -1;
  int LineNumber = 0;
  TRect FocusRect;
};

struct TLineValues {
  String Text;
  int Height = 0, Width = 0;
  int SuperscriptExtra = 0, SubscriptExtra = 0, BaselineRaise = 0;
  bool TextHit = false, ImageHit = false;
};

// Measures of the canvas's font, kept between calls: its height from its metrics, a run's width
// as DrawTextEx measures it with Flags in Box, a text's width as TextWidth measures it.
int FontHeight(TCanvas& canvas);
int RunWidth(TCanvas& canvas, const String& run, const TRect& box, UINT flags);
int TextWidthOf(TCanvas& canvas, const String& text);

// One pass over one line.
struct TLinePass {
  TCallArguments& A;
  TCallState& S;
  TLineValues& L;
  bool Measuring;  // measure and hit-test; else draw
  bool FirstPass;  // the line's measuring pass, which builds PlainText
  TRect Box;       // the line box
  TRect RunBox;    // its Left is the current x
  int IncomingHeight = 0;
  int TrailingBlank = 0;
  bool LineFull = false, ImageOverflow = false, ListItemSeen = false, LineEnds = false;
  // Runs placed side by side in one state, drawn with one call when a tag or the line ends.
  String Batch{};
  TRect BatchBox{};

  TCanvas& C() { return *S.Canvas; }
  bool Drawing() const { return !Measuring; }
  int TextHeightGh() { return FontHeight(C()); }
};

void PaintHTMLText(TLinePass& p, String& text);
// Tag handlers: `text` starts with the tag; `tag` is the tag up to and including ">".
void HandleOpeningTag(TLinePass& p, const String& tag, char16_t letter, char16_t next, const String& text);
void HandleClosingTag(TLinePass& p, const String& tag, char16_t letter, char16_t next);
void HandleBlockTag(TLinePass& p, const String& tag, char16_t letter, char16_t next);
void HandleBlockClosingTag(TLinePass& p, const String& tag, char16_t letter, char16_t next);
void HandleImage(TLinePass& p, const String& tag);
void HandleBody(TLinePass& p, const String& tag);
void FillParagraphBand(TLinePass& p);
void EndRotation(TCallState& s);

// Attribute values: the text between the first two double quotes after `name`
// in the upper-cased `tag` (the value keeps `tag`'s own case); empty when absent.
String AttributeValue(const String& tag, const String& name);
bool HasAttribute(const String& tag, const String& name);
// A colour attribute: "#" and hex digits, or a colour name in any case.
TColor ColourValue(const String& value);
void SetBrushOrClear(TCanvas& canvas, TColor color);
TColor BrushOrUnset(TCanvas& canvas);

}  // namespace html_text
