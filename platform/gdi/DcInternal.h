#pragma once
// Private: the painter behind a device context, for the GDI+ side (which draws
// on the same painter, in call order) and for the window side (which owns the
// back buffers and shapes windows).
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <functional>

#include "platform/gdi/Gdi.h"

// A context drawing on an image the caller owns and keeps alive until DeleteDC.
HDC CreateDcOnImage(QImage* image);
// The painter, with the context's clip and origins applied; nullptr for an
// unknown context.
QPainter* DcPainter(HDC dc);
// The image the context draws on (a memory context's selected bitmap).
QImage* DcImage(HDC dc);

// A top-down copy of a bitmap's pixels; a null image for an unknown handle.
QImage BitmapToImage(HBITMAP bitmap);
// A 32-bit top-down bitmap holding a copy of the image.
HBITMAP BitmapFromImage(const QImage& image);
QImage IconToImage(HICON icon);
HICON IconFromImage(const QImage& image);

// The Qt font a font handle selects; the default font for an unknown handle.
QFont FontOfHandle(HFONT font);
// The installed family a face name stands for; empty when there is none.
QString ResolveFontFamily(const QString& faceName);

// Called when a window's region changes; region nullptr means none.
using WindowRegionListener = std::function<void(HWND, const QRegion*)>;
void SetWindowRegionListener(WindowRegionListener listener);
