#pragma once
// The rich-text caption renderer shared by the tile button, the office status
// bar and the office check box: a small HTML-like markup laid out in a
// rectangle of a canvas, measured, drawn, and hit-tested for links. It keeps
// no state between calls.
#include <functional>

#include "graphics/HTMLPicture.h"
#include "graphics/PictureContainer.h"
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"

// Lays `text` out in `rect` and draws it (or, with `hitTestOnly`, hit-tests the
// aligned lines; with `measureOnly`, only measures). True when a link lies
// under (`mouseX`, `mouseY`).
bool DrawHTMLText(TCanvas* canvas, String text, TRect rect, TCustomImageList* images, int mouseX, int mouseY,
                  int focusedLinkIndex, int hoverLinkIndex, int shadowOffset, bool hitTestOnly, bool measureOnly,
                  bool scaledOutput, bool keepColors, bool blinkVisible, bool underlineHoveredOnly, bool wordWrap,
                  double scaleFactor, TColor linkColor, TColor hoverLinkBackColor, TColor hoverLinkTextColor,
                  TColor shadowColor, String& hitAnchor, String& plainText, String& linkTitleOrFocus,
                  int& measuredWidth, int& measuredHeight, int& linkCount, int& hitLinkIndex, TRect& hitLinkRect,
                  THTMLPictureCache* pictureCache, TPictureContainer* pictureContainer, int lineSpacing,
                  TBiDiMode biDiMode);

// A followed link: references starting with "http://", "https://" or
// "mailto:" (any case) are opened with the shell; every other reference goes
// to OnAnchor. Captions can come from files a person loads, so no other
// scheme reaches the shell.
bool IsShellLink(const String& reference);
void FollowHTMLLink(const String& reference, const std::function<void(const String& anchor)>& onAnchor);

// Support routines. Positions count from 1 as the markup's users expect; 0 is "absent".
int PosNoCase(const String& subStr, const String& s);
int PosWithIndex(const String& subStr, const String& s, int& index);
bool ReplaceNoCase(const String& subStr, const String& newStr, String& s);
int StrToIntLoose(const String& s);
String UnwrapHashTags(const String& s);
String LineBreaksToBR(const String& s, bool convertCR);
UINT AdjustBiDiFlags(UINT flags, TBiDiMode biDiMode);
int HexPairValue(const String& s);
TColor HexToColor(const String& s);
TColor HTMLColorNameToColor(const String& name);

void DrawGradientRect(TCanvas* canvas, TColor fromColor, TColor toColor, bool horizontal, const TRect& rect, int steps,
                      TColor frameColor);
void DrawSystemIcon(TCanvas* canvas, int x, int y, TSize& size, double factor, bool scaled, bool draw, bool large,
                    const String& source);
void StretchBitmapToCanvas(TCanvas* canvas, const TRect& rect, TBitmap* bitmap);
bool IsFolderPath(const String& path);
