/*
 * Provides constexpr value types for geometry and the packing of a point into a message parameter.
 * TPoint and TRect convert implicitly to and from POINT and RECT, so either kind can be passed for
 * the other; TSize has no such conversion. A rectangle keeps its four edges as given, without
 * sorting them.
 */
#pragma once
// Points, sizes and rectangles of the class library (right and bottom edges
// exclusive), convertible from the platform's POINT.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

struct TPoint {
  LONG X = 0;
  LONG Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(LONG x, LONG y) : X(x), Y(y) {}
  constexpr TPoint(const POINT& p) : X(p.x), Y(p.y) {}
  constexpr operator POINT() const { return POINT{X, Y}; }
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  LONG cx = 0;
  LONG cy = 0;
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  LONG Left = 0;
  LONG Top = 0;
  LONG Right = 0;
  LONG Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(LONG left, LONG top, LONG right, LONG bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
  constexpr TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
  constexpr operator RECT() const { return RECT{Left, Top, Right, Bottom}; }
  constexpr LONG Width() const { return Right - Left; }
  constexpr LONG Height() const { return Bottom - Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  // In Rect(0, 0, 10, 10) the point 9, 9 is inside and 10, 10 is not. An empty or inverted
  // rectangle contains no point.
  constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(LONG left, LONG top, LONG right, LONG bottom) { return TRect{left, top, right, bottom}; }
constexpr TRect Bounds(LONG left, LONG top, LONG width, LONG height) {
  return TRect{left, top, left + width, top + height};
}
constexpr TPoint Point(LONG x, LONG y) { return TPoint{x, y}; }
constexpr bool PtInRect(const TRect& rect, TPoint p) { return rect.Contains(p); }

// Packing of coordinates into a message's LParam, signed 16 bits each.
constexpr LPARAM MAKELPARAM(int low, int high) {
  // The low part is masked so that its sign bits cannot overwrite the high part: low -1 and high 2
  // give 0x0002FFFF.
  return static_cast<LPARAM>(
      static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF)));
}
// The cast to int16_t brings the sign back: 0xFFFF reads as -1.
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<int16_t>(value & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }
constexpr TPoint PointFromLParam(LPARAM value) { return {GET_X_LPARAM(value), GET_Y_LPARAM(value)}; }
