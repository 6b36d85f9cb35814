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

// Lays Text out in Rect and draws it (or, with HitTestOnly, hit-tests the
// aligned lines; with MeasureOnly, only measures). True when a link lies
// under (MouseX, MouseY).
bool DrawHTMLText(TCanvas* Canvas, String Text, TRect Rect, TCustomImageList* Images, int MouseX, int MouseY,
                  int FocusedLinkIndex, int HoverLinkIndex, int ShadowOffset, bool HitTestOnly, bool MeasureOnly,
                  bool ScaledOutput, bool KeepColors, bool BlinkVisible, bool UnderlineHoveredOnly, bool WordWrap,
                  double ScaleFactor, TColor LinkColor, TColor HoverLinkBackColor, TColor HoverLinkTextColor,
                  TColor ShadowColor, String& HitAnchor, String& PlainText, String& LinkTitleOrFocus,
                  int& MeasuredWidth, int& MeasuredHeight, int& LinkCount, int& HitLinkIndex, TRect& HitLinkRect,
                  THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, int LineSpacing,
                  TBiDiMode BiDiMode);

// A followed link: references starting with "http://", "https://" or
// "mailto:" (any case) are opened with the shell; every other reference goes
// to OnAnchor. Captions can come from files a person loads, so no other
// scheme reaches the shell.
bool IsShellLink(const String& Reference);
void FollowHTMLLink(const String& Reference, const std::function<void(const String& Anchor)>& OnAnchor);

// Support routines. Positions count from 1 as the markup's users expect; 0 is "absent".
int PosNoCase(const String& SubStr, const String& S);
int PosWithIndex(const String& SubStr, const String& S, int& Index);
bool ReplaceNoCase(const String& SubStr, const String& NewStr, String& S);
int StrToIntLoose(const String& S);
String UnwrapHashTags(const String& S);
String LineBreaksToBR(const String& S, bool ConvertCR);
UINT AdjustBiDiFlags(UINT Flags, TBiDiMode BiDiMode);
int HexPairValue(const String& S);
TColor HexToColor(const String& S);
TColor HTMLColorNameToColor(const String& Name);

void DrawGradientRect(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& Rect, int Steps,
                      TColor FrameColor);
void DrawSystemIcon(TCanvas* Canvas, int X, int Y, TSize& Size, double Factor, bool Scaled, bool Draw, bool Large,
                    const String& Source);
void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap);
bool IsFolderPath(const String& Path);
