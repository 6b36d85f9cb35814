#pragma once
// TCanvas: drawing through a device context with a font, a pen and a brush.
//
// The tools are selected into the context lazily, before the first drawing
// call that needs them, and again after they change. Selecting the brush
// couples the background mode to it: a solid brush draws text on an opaque
// background of its colour, any other brush leaves it transparent. A caller
// that sets the background mode through Handle keeps it until the brush is
// selected again.
#include <vector>

#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"

class TGraphic;

enum TCanvasStateItem : uint8_t { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = Set<TCanvasStateItem, uint8_t>;
using TCopyMode = DWORD;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
  KES_CLASS(TCanvas, TPersistent)

 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The context with every tool selected; CreateHandle is asked for one when there is none.
  HDC Handle();
  // Takes a context the caller owns; the tools are deselected from the previous one.
  void SetHandle(HDC value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetFont(TFont* value) { FFont->Assign(*value); }
  void SetPen(TPen* value) { FPen->Assign(*value); }
  void SetBrush(TBrush* value) { FBrush->Assign(*value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode value) { FCopyMode = value; }
  TPoint PenPos() const;
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
  TRect ClipRect();
  // Painting nests Lock/Unlock around its use of a borrowed context.
  void Lock() { ++FLockCount; }
  void Unlock() { --FLockCount; }
  int LockCount() const { return FLockCount; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Polygon(const std::vector<TPoint>& points);
  void Polyline(const std::vector<TPoint>& points);
  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void DrawFocusRect(const TRect& rect);
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  void TextOut(int x, int y, const String& text);
  // `text` clipped to rect; the brush fills rect first unless it is clear.
  void TextRect(const TRect& rect, int x, int y, const String& text);
  TSize TextExtent(const String& text);
  int TextWidth(const String& text) { return TextExtent(text).cx; }
  int TextHeight(const String& text) { return TextExtent(text).cy; }

  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void CreateHandle() {}
  HDC CurrentHandle() const { return FHandle; }
  void RequiredState(TCanvasState required);
  void Changing();
  void Changed();
  void DeselectHandles();

 private:
  void SelectFont();
  void SelectPen();
  void SelectBrush();

  HDC FHandle = nullptr;
  TCanvasState FState;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  int FLockCount = 0;
};

// A canvas in a font on a screen-compatible context, for measuring text outside painting.
class TMeasureCanvas : public TCanvas {
 public:
  explicit TMeasureCanvas(TFont* font);
  ~TMeasureCanvas() override;
  TMeasureCanvas(const TMeasureCanvas&) = delete;
  TMeasureCanvas& operator=(const TMeasureCanvas&) = delete;

  // The average width of the 52 letters, and their height: a dialog's unit.
  TSize AverageCharSize();
  // The size of `text` wrapped at the blanks to at most `maxWidth`.
  TSize WrappedTextSize(const String& text, int maxWidth);

 private:
  HDC FDC;
};
