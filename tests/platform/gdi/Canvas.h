#pragma once
// A white image with a device context on it, and ways to look at its pixels.
#include <QImage>
#include <ostream>

#include "platform/gdi/DcInternal.h"

class Canvas {
 public:
  Canvas(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    dc_ = CreateDcOnImage(&image_);
  }
  ~Canvas() { DeleteDC(dc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  const QImage& Image() const { return image_; }
  COLORREF At(int x, int y) const {
    const QRgb pixel = image_.pixel(x, y);
    return RGB(static_cast<BYTE>(qRed(pixel)), static_cast<BYTE>(qGreen(pixel)), static_cast<BYTE>(qBlue(pixel)));
  }
  // Bounding box of every pixel that is not white; empty when there is none.
  QRect Ink() const {
    QRect box;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (At(x, y) != RGB(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
  }
  int Count(COLORREF colour) const {
    int count = 0;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x) count += At(x, y) == colour;
    return count;
  }

 private:
  QImage image_;
  HDC dc_ = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

inline QRect ToQ(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// Fills the rectangle with a solid colour.
inline void Fill(HDC dc, RECT rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(AsObject(brush));
}
