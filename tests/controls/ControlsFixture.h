#pragma once
// Windows read from text forms, shown, driven and rendered for the controls' tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/RtlTypes.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/Graphics.h"

// Reads a window from its text form into a new, shown form.
std::unique_ptr<TForm> ShowTextForm(const String& text);
// Lets queued events and painting run.
void Pump();
// Where tests write their pictures.
String PicturePath(const char* name);
// The control rendered to a PNG file (kept for looking at) and read back.
std::unique_ptr<TBitmap> RenderAndRead(TControl& control, const char* fileName);
// A size x size PNG file image: one opaque colour.
TBytes SquarePng(int size, TColor color);
// Colour of the pixel as RGB, system colours resolved.
TColor Resolved(TColor color);
