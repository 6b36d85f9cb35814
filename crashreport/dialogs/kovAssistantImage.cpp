// The picture item: sized to its picture within the form, zoomed to fit, drawn
// by the form with an optional frame.
#include <algorithm>

#include "crashreport/dialogs/kovAssistantForm.h"
#include "crashreport/dialogs/kovAssistantPaint.h"
#include "crashreport/vcl/kovNVBitmapDc.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// Returns the same shared bitmap when it is null or already within both limits, so a small picture
// is not enlarged here.
INVBitmap Fitted(const INVBitmap& bitmap, int width, int height) {
  if (!bitmap || (bitmap->GetWidth() <= width && bitmap->GetHeight() <= height)) return bitmap;
  return bitmap->Zoom(width, height);
}

}  // namespace

void TNVImage::PlaceItem(int x, int& y, const TNVMetrics& metrics) {
  const int frame = Frame();
  if (!FBitmap && !FFile.empty()) FBitmap = LoadBitmapFile(FFile);
  int width = FWidthProp ? FWidthProp : FBitmap ? FBitmap->GetWidth() : 32;
  int height = FHeightProp ? FHeightProp : FBitmap ? FBitmap->GetHeight() : 32;
  // Limits the picture to the form's width less 42 and the frame, and to a third of the screen:
  // 768 gives 256 pixels.
  width = std::min(width, FParent->Width() - frame - 42);
  height = std::min(height, metrics.screenHeight / 3);
  if (FBitmap && (FBitmap->GetWidth() != width || FBitmap->GetHeight() != height)) {
    if (INVBitmap zoomed = FBitmap->Zoom(width, height)) {
      // The rectangle follows the size Zoom really delivered, which need not be the one asked for.
      // When Zoom returns null, the bitmap stays as it was.
      FBitmap = zoomed;
      width = zoomed->GetWidth();
      height = zoomed->GetHeight();
    }
  }
  FRect = {x, y, x + width + frame, y + height + frame};
  y = FRect.bottom;
}

void TNVImage::SetBitmap(const INVBitmap& bitmap) {
  // A left edge below 1 means the item has no place yet, so the bitmap is kept whole for PlaceItem
  // to size.
  if (FRect.left < 1) {
    FBitmap = bitmap;
    return;
  }
  const int frame = Frame();
  FBitmap = Fitted(bitmap, Width() - frame, Height() - frame);
  if (FParent->Handle()) InvalidateRect(FParent->Handle(), &FRect, TRUE);
}

void TNVImage::PaintOnForm(HDC dc) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT rect = FRect;
  // Two light pixels and one face pixel per side make up the 6 that Frame() adds for a clickable
  // picture.
  if (FClickable) {
    FillSolid(dc, rect, LightOf(face));
    rect = {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    FillSolid(dc, rect, face);
    rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }
  if (!FBitmap) {
    FillSolid(dc, rect, face);
    return;
  }
  if (FBorder) {
    FrameSolid(dc, rect, GetSysColor(COLOR_WINDOWTEXT));
    rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }
  // A bitmap smaller than its place leaves strips at the right and below, which are filled without
  // touching the picture.
  const int right = rect.left + FBitmap->GetWidth();
  const int bottom = rect.top + FBitmap->GetHeight();
  FillSolid(dc, {right, rect.top, rect.right, rect.bottom}, face);
  FillSolid(dc, {rect.left, bottom, right, rect.bottom}, face);
  DrawBitmap(*FBitmap, dc, rect.left, rect.top);
}
