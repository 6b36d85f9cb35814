#pragma once
// The flat image-list functions: a list named by its handle, drawn with
// IMAGELISTDRAWPARAMS (styles, blend colours, states) as the common controls do.
#include <cstdint>

#include "platform/gdi/Gdi.h"

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;

constexpr DWORD ILS_NORMAL = 0x0000;
constexpr DWORD ILS_SATURATE = 0x0004;  // drawn grey
constexpr DWORD ILS_ALPHA = 0x0008;     // Frame gives the opacity, 0 to 255

struct IMAGELISTDRAWPARAMS {
  DWORD cbSize = sizeof(IMAGELISTDRAWPARAMS);
  HIMAGELIST himl = nullptr;
  int i = 0;
  HDC hdcDst = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;  // 0: the image's width
  int cy = 0;
  int xBitmap = 0;  // where in the image the drawn part starts
  int yBitmap = 0;
  COLORREF rgbBk = CLR_DEFAULT;
  COLORREF rgbFg = CLR_DEFAULT;
  UINT fStyle = ILD_NORMAL;
  DWORD dwRop = 0;
  DWORD fState = ILS_NORMAL;
  DWORD Frame = 0;
  COLORREF crEffect = 0;
};

// FALSE for a handle of no live list, an index outside it or a bad size.
BOOL ImageList_DrawIndirect(const IMAGELISTDRAWPARAMS* params);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
int ImageList_GetImageCount(HIMAGELIST list);
