#pragma once
// The report bitmap on the platform's device contexts: drawn onto one, read
// from one, and loaded from a BMP file for the assistant's pictures.
#include <cstdint>

#include "crashreport/delivery/kovNVBitmap.h"
#include "platform/gdi/GdiTypes.h"

// Copies the whole bitmap to the context at x, y; true on success.
bool DrawBitmap(const TINVBitmap& bitmap, HDC dc, int32_t x, int32_t y);
// The area of the context as a bitmap; nullptr when it cannot be read.
INVBitmap CaptureDcArea(HDC source, int32_t x, int32_t y, int32_t width, int32_t height);
// The picture of a BMP file the platform can load; nullptr otherwise.
INVBitmap LoadBitmapFile(const String& fileName);
