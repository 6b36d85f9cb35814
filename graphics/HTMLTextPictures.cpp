// The caption renderer's pictures: image-list images, system icons, named and
// URL pictures, and the body background.
#include <cmath>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/FileSystem.h"

namespace html_text {

namespace {

// Finds, sizes and draws the pictures that tags name. HandleImage runs in both passes: PlaceSource
// sorts the source by its prefix into a list image, a system icon or a picture from FindPicture,
// draws it when the pass draws, and returns the layout size by which the line then grows.
// HandleBody paints behind the text and so works in the drawing pass alone, with pictures tiled
// and icons drawn once. The functions after the namespace draw system icons and stretched bitmaps
// straight onto a canvas.
enum TVerticalAlign : uint8_t { vaBottom, vaMiddle, vaTop };

// size x dpi / 96, rounded as the platform's MulDiv does.
int ScaleBy(int size, int dpi) { return static_cast<int>(std::lround(static_cast<double>(size) * dpi / 96.0)); }
// At 120 dpi a size of 16 becomes 20.
int ScaleX(TCanvas& c, int size) { return ScaleBy(size, GetDeviceCaps(c.Handle(), LOGPIXELSX)); }
int ScaleY(TCanvas& c, int size) { return ScaleBy(size, GetDeviceCaps(c.Handle(), LOGPIXELSY)); }

// Expects the prefix in upper case and matches it in any case. On a match the source keeps just
// what follows; otherwise it is unchanged, so callers can try one prefix after another.
bool TakePrefix(String& source, const String& prefix) {
  if (source.size() < prefix.size() || UpperCase(source.substr(0, prefix.size())) != prefix) return false;
  source.erase(0, prefix.size());
  return true;
}

int Scaled(int size, double factor) { return static_cast<int>(std::lround(size * factor)); }

// Draws an image-list image at (x, y), stretched by the scale factor when asked.
void DrawListImage(TLinePass& p, int index, int x, int y) {
  // The list is used unchecked, so callers first make sure of it and of the index with
  // ListIndexValid.
  TCustomImageList& list = *p.A.Images;
  if (!p.A.ScaledOutput) {
    list.Draw(&p.C(), x, y, index, true);
    return;
  }
  TBitmap bitmap;
  list.GetBitmap(index, &bitmap);
  StretchBitmapToCanvas(
      &p.C(), TRect(x, y, x + Scaled(list.Width(), p.A.ScaleFactor), y + Scaled(list.Height(), p.A.ScaleFactor)),
      &bitmap);
}

bool ListIndexValid(const TLinePass& p, const String& source) {
  return p.A.Images && StrToIntLoose(source) >= 0 && StrToIntLoose(source) < p.A.Images->Count();
}

// A named picture from the container, or a URL picture through the cache.
TGraphic* FindPicture(TLinePass& p, const String& source) {
  if (source.find(u':') == String::npos) {
    return p.A.PictureContainer ? p.A.PictureContainer->FindPicture(source) : nullptr;
  }
  if (source.find(u"://") == String::npos || !p.A.PictureCache) return nullptr;
  if (!p.A.PictureCache->FindPicture(source)) {
    THTMLPicture* picture = p.A.PictureCache->AddPicture();
    picture->SetID(source);
    // Set before loading, so that the load is not left to run in the background: the size is
    // needed at once to lay out the line.
    picture->SetAsynch(false);
    picture->LoadFromURL(source);
  }
  return p.A.PictureCache->FindPicture(source);
}

struct TImageLayout {
  int Width = 0, Height = 0;  // layout size in device pixels
};

// For a text height of 20 and a picture of 12, bottom gives 8, middle 4 and top 0. A picture at
// least as tall as the text starts at the top.
int AlignOffset(TVerticalAlign align, int th, int height) {
  if (height >= th) return 0;
  if (align == vaBottom) return th - height;
  if (align == vaMiddle) return (th - height) / 2;
  return 0;
}

// Draws the picture if the pass draws, and returns the size it takes up in either pass, so that
// measuring and drawing agree.
TImageLayout PlacePicture(TLinePass& p, TGraphic& picture, int width, int height, TVerticalAlign align, int th) {
  TCanvas& c = p.C();
  const int x = p.RunBox.Left;
  const int top = p.Box.Top;
  auto* html = dynamic_cast<THTMLPicture*>(&picture);
  const bool sized = width > 0 || height > 0;
  int fw = picture.Width(), fh = picture.Height();
  // With one side given, the other keeps the proportions: a 40 by 20 picture with width 60 becomes
  // 60 by 30.
  if (width > 0 && height > 0) fw = width, fh = height;
  else if (width > 0 && picture.Width() > 0)
    fw = width, fh = static_cast<int>(std::lround(picture.Height() * width / double(picture.Width())));
  else if (height > 0 && picture.Height() > 0)
    fh = height, fw = static_cast<int>(std::lround(picture.Width() * height / double(picture.Height())));
  if (p.Drawing() && sized) {
    if (html) html->SetStretch(true);
    c.StretchDraw(TRect(x, top, x + fw, top + fh), &picture);
  } else if (p.Drawing()) {
    const int offset = AlignOffset(align, th, picture.Height());
    if (html && html->FrameCount() > 1) {
      // A frame may cover just part of the animation's area, so the whole area is filled with the
      // background first and nothing of the previous frame shows through.
      c.Pen()->SetColor(p.S.CallBkColor);
      c.Brush()->SetColor(p.S.CallBkColor);
      c.Rectangle(x, top, x + html->MaxWidth(), top + html->MaxHeight());
      c.Draw(x + html->FrameXPos(), top + html->FrameYPos() + offset, &picture);
    } else {
      c.Draw(x, top + offset, &picture);
    }
  }
  if (sized) return {ScaleX(c, fw), ScaleY(c, fh)};
  // The size of the whole animation rather than of one frame, so the text around it does not move
  // as frames change.
  if (html) return {ScaleX(c, html->MaxWidth()), ScaleY(c, html->MaxHeight())};
  return {ScaleX(c, picture.Width()), ScaleY(c, picture.Height())};
}

TImageLayout PlaceSource(TLinePass& p, String source, int width, int height, TVerticalAlign align, int th) {
  TCanvas& c = p.C();
  const int x = p.RunBox.Left;
  const int top = p.Box.Top;
  if (TakePrefix(source, u"IDX:")) {
    // A size of zero takes no room, so the line goes on as if the image were not there.
    if (!ListIndexValid(p, source)) return {};
    const TCustomImageList& list = *p.A.Images;
    if (p.Drawing()) DrawListImage(p, StrToIntLoose(source), x, top + AlignOffset(align, th, list.Height()));
    return {ScaleX(c, list.Width()), ScaleY(c, list.Height())};
  }
  const bool small = TakePrefix(source, u"SSYS:");
  if (small || TakePrefix(source, u"LSYS:")) {
    TSize size;
    // Called while measuring too, because it also reports the icon's size; its draw argument holds
    // back the painting.
    DrawSystemIcon(&c, x, top, size, p.A.ScaleFactor, p.A.ScaledOutput, p.Drawing(), !small, source);
    return {ScaleX(c, size.cx), ScaleY(c, size.cy)};
  }
  TGraphic* picture = FindPicture(p, source);
  if (!picture || picture->Empty()) return {};
  return PlacePicture(p, *picture, width, height, align, th);
}

// Draws a picture over the call rectangle in a grid, or one column down its right edge.
void TilePicture(TLinePass& p, TGraphic& picture, bool rightColumn) {
  const TRect& r = p.S.CallRect;
  const int w = picture.Width(), h = picture.Height();
  // A zero width or height would keep the loops below from ending.
  if (w <= 0 || h <= 0) return;
  TCanvas& c = p.C();
  const int saved = SaveDC(c.Handle());
  // Tiles run past the right and bottom edges: at a width of 100, tiles of 40 start at 0, 40 and
  // 80, and the last is cut. SaveDC and RestoreDC limit the clipping to this picture.
  IntersectClipRect(c.Handle(), r.Left, r.Top, r.Right, r.Bottom);
  for (int j = 0; j * h < r.Height(); ++j) {
    if (rightColumn) {
      c.Draw(r.Right - w, r.Top + j * h, &picture);
      continue;
    }
    for (int i = 0; i * w < r.Width(); ++i) c.Draw(r.Left + i * w, r.Top + j * h, &picture);
  }
  RestoreDC(c.Handle(), saved);
}

// List images and system icons are drawn once at the top of the line's box, while other pictures
// are tiled over the call rectangle.
void BodyBackground(TLinePass& p, String source, bool topRight) {
  TCanvas& c = p.C();
  const int listWidth = p.A.Images ? p.A.Images->Width() : 0;
  const int x = topRight ? p.RunBox.Right - listWidth : p.RunBox.Left;
  if (TakePrefix(source, u"IDX:")) {
    if (ListIndexValid(p, source)) DrawListImage(p, StrToIntLoose(source), x, p.Box.Top);
    return;
  }
  const bool small = TakePrefix(source, u"SSYS:");
  if (small || TakePrefix(source, u"LSYS:")) {
    TSize size;
    DrawSystemIcon(&c, x, p.Box.Top, size, p.A.ScaleFactor, p.A.ScaledOutput, true, !small, source);
    return;
  }
  TGraphic* picture = FindPicture(p, source);
  if (picture && !picture->Empty()) TilePicture(p, *picture, topRight);
}

}  // namespace

void HandleImage(TLinePass& p, const String& tag) {
  TCallState& s = p.S;
  const int th = p.TextHeightGh();
  // Counted in both passes; DrawHTMLText sets the counter back in between, so an image keeps its
  // number.
  ++s.ImageCounter;
  const size_t end = tag.find(u'>');
  const String attributes = tag.size() > 2 ? tag.substr(2, end == String::npos ? String::npos : end - 2) : u"";
  // Read from the attributes as written, because case can matter in a URL; the other values come
  // from the upper-cased copy.
  const String source = AttributeValue(attributes, u"SRC");
  const String upper = UpperCase(attributes);
  // 0 stands for a size not given, which PlacePicture then takes from the picture.
  const int width = HasAttribute(upper, u"WIDTH") ? StrToIntLoose(AttributeValue(upper, u"WIDTH")) : 0;
  const int height = HasAttribute(upper, u"HEIGHT") ? StrToIntLoose(AttributeValue(upper, u"HEIGHT")) : 0;
  TVerticalAlign align = vaBottom;
  if (HasAttribute(upper, u"ALIGN")) {
    const String value = AttributeValue(upper, u"ALIGN");
    if (value == u"MIDDLE") align = vaMiddle;
    else if (value == u"TOP") align = vaTop;
  }
  const TImageLayout layout = PlaceSource(p, source, width, height, align, th);
  const int x = p.A.MouseX - p.Box.Left;
  // The mouse is compared with the width counted so far, so this has to come before the image's
  // own width is added.
  if (s.InLink && p.L.Width < x && x < p.L.Width + layout.Width && p.Box.Top < p.A.MouseY &&
      p.A.MouseY < p.Box.Top + layout.Height) {
    p.L.ImageHit = true;
    p.A.HitAnchor = s.Reference;
    if (!s.Title.empty()) p.A.LinkTitleOrFocus = s.Title;
    s.ImageUnderPoint = s.ImageCounter;
  }
  const int boxWidth = p.Box.Width();
  // In a box of 200 with 150 used, an image of 80 moves to the next line. One of 240 stays, since
  // no line would have room for it and moving it on would go on without end.
  if (p.L.Width + layout.Width > boxWidth && layout.Width < boxWidth) {
    p.ImageOverflow = true;
    return;
  }
  p.L.Width += layout.Width;
  p.RunBox.Left += layout.Width;
  p.L.Height = std::max(p.L.Height, layout.Height);
  if (HasAttribute(upper, u"ALIGN")) {
    // DrawRun lifts the line's text by this much. With a line height of 40 and text of 16, top
    // gives 24 and middle 12.
    if (upper.find(u"\"TOP") != String::npos) p.L.BaselineRaise = p.L.Height - th;
    else if (upper.find(u"\"MIDDLE") != String::npos) p.L.BaselineRaise = (p.L.Height - th) / 2;
  }
  if (HasAttribute(upper, u"WRAP")) {
    // Puts the line back to the text's height, so the picture reaches down beside the following
    // lines instead of pushing them below it.
    p.L.Height = th;
    p.L.BaselineRaise = 0;
  }
}

// Paints nothing while measuring or when the caller keeps its own colours. Fills cover the whole
// call rectangle, not just the current line.
void HandleBody(TLinePass& p, const String& tag) {
  if (!p.Drawing() || p.A.KeepColors) return;
  const size_t end = tag.find(u'>');
  const String attributes =
      tag.size() > 5 ? UpperCase(tag.substr(5, end == String::npos ? String::npos : end - 5)) : u"";
  if (HasAttribute(attributes, u"BACKGROUND")) BodyBackground(p, AttributeValue(attributes, u"BACKGROUND"), false);
  if (HasAttribute(attributes, u"BGTOPLEFT")) BodyBackground(p, AttributeValue(attributes, u"BGTOPLEFT"), false);
  if (HasAttribute(attributes, u"BGTOPRIGHT")) BodyBackground(p, AttributeValue(attributes, u"BGTOPRIGHT"), true);
  if (!HasAttribute(attributes, u"BGCOLOR")) return;
  TCanvas& c = p.C();
  const String from = AttributeValue(attributes, u"BGCOLOR");
  const TColor colour = from.empty() ? clNone : ColourValue(from);
  const TRect& r = p.S.CallRect;
  if (HasAttribute(attributes, u"BGCOLORTO")) {
    const String to = AttributeValue(attributes, u"BGCOLORTO");
    // The gradient runs across by default; any direction other than H makes it run downwards.
    const String direction = HasAttribute(attributes, u"DIR") ? AttributeValue(attributes, u"DIR") : u"H";
    c.Pen()->SetColor(colour);
    DrawGradientRect(&c, colour, to.empty() ? clNone : ColourValue(to), direction == u"H", r, 64, clNone);
    // The gradient worked with the canvas's brush, so its style is cleared again for what follows.
    c.Brush()->SetStyle(bsClear);
    return;
  }
  p.S.FontSavedBrush = BrushOrUnset(c);
  SetBrushOrClear(c, colour);
  const TColor savedPen = c.Pen()->Color();
  // Pen and brush share the colour, so the fill has no visible border; the pen is put back
  // afterwards.
  c.Pen()->SetColor(colour);
  c.Rectangle(r.Left - 2, r.Top, r.Right, r.Bottom);
  c.Pen()->SetColor(savedPen);
}

}  // namespace html_text

bool IsFolderPath(const String& path) {
  DWORD attributes = GetFileAttributes(path);
  // The failure value has every bit set, the directory bit included, so it must be ruled out first
  // or a missing path would count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Takes a number as the icon's index, asks the shell about any other text as a path, and uses
// index 0 for an empty source.
void DrawSystemIcon(TCanvas* canvas, int x, int y, TSize& size, double factor, bool scaled, bool draw, bool large,
                    const String& source) {
  int32_t index = 0;
  if (!source.empty() && !TryStrToInt(source, index)) {
    SHFILEINFO info;
    // For a path that does not exist, the shell is told to go by the name and given attributes
    // instead of looking for the file, so a bare file name can still get its type's icon.
    const bool exists = GetFileAttributes(source) != INVALID_FILE_ATTRIBUTES;
    // The stand-in's small and large lists number their icons apart, so ask the list that draws.
    SHGetFileInfo(source, 0, &info,
                  SHGFI_SYSICONINDEX | (exists ? 0u : SHGFI_USEFILEATTRIBUTES) | (large ? 0u : SHGFI_SMALLICON));
    index = info.iIcon;
  }
  TCustomImageList* list = SystemImageList(large);
  // Filled in before the draw test, since measuring calls need it; this is the list's own size,
  // without the scale factor.
  size = {list->Width(), list->Height()};
  if (!draw) return;
  if (!scaled) {
    list->Draw(canvas, x, y, index, true);
    return;
  }
  TBitmap bitmap;
  list->GetBitmap(index, &bitmap);
  StretchBitmapToCanvas(canvas,
                        TRect(x, y, x + static_cast<int>(std::lround(size.cx * factor)),
                              y + static_cast<int>(std::lround(size.cy * factor))),
                        &bitmap);
}

void StretchBitmapToCanvas(TCanvas* canvas, const TRect& rect, TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty()) return;
  // Copies the whole bitmap over the target pixels, so nothing beneath shows through.
  StretchBlt(canvas->Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), bitmap->Canvas()->Handle(), 0, 0,
             bitmap->Width(), bitmap->Height(), SRCCOPY);
}
