// The caption renderer's pictures: image-list images, system icons, named and
// URL pictures, and the body background.
#include <cmath>

#include "graphics/HTMLTextState.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/FileSystem.h"

namespace HTMLText {

namespace {

enum TVerticalAlign : uint8_t { vaBottom, vaMiddle, vaTop };

// size x dpi / 96, rounded as the platform's MulDiv does.
int ScaleBy(int size, int dpi) { return static_cast<int>(std::lround(static_cast<double>(size) * dpi / 96.0)); }
int ScaleX(TCanvas& c, int size) { return ScaleBy(size, GetDeviceCaps(c.Handle(), LOGPIXELSX)); }
int ScaleY(TCanvas& c, int size) { return ScaleBy(size, GetDeviceCaps(c.Handle(), LOGPIXELSY)); }

bool TakePrefix(String& source, const String& prefix) {
  if (source.size() < prefix.size() || UpperCase(source.substr(0, prefix.size())) != prefix) return false;
  source.erase(0, prefix.size());
  return true;
}

int Scaled(int size, double factor) { return static_cast<int>(std::lround(size * factor)); }

// Draws an image-list image at (x, y), stretched by the scale factor when asked.
void DrawListImage(TLinePass& P, int index, int x, int y) {
  TCustomImageList& list = *P.A.Images;
  if (!P.A.ScaledOutput) {
    list.Draw(&P.C(), x, y, index, true);
    return;
  }
  TBitmap bitmap;
  list.GetBitmap(index, &bitmap);
  StretchBitmapToCanvas(&P.C(), TRect(x, y, x + Scaled(list.Width(), P.A.ScaleFactor),
                                      y + Scaled(list.Height(), P.A.ScaleFactor)), &bitmap);
}

bool ListIndexValid(const TLinePass& P, const String& source) {
  return P.A.Images && StrToIntLoose(source) >= 0 && StrToIntLoose(source) < P.A.Images->Count();
}

// A named picture from the container, or a URL picture through the cache.
TGraphic* FindPicture(TLinePass& P, const String& source) {
  if (source.find(u':') == String::npos) {
    return P.A.PictureContainer ? P.A.PictureContainer->FindPicture(source) : nullptr;
  }
  if (source.find(u"://") == String::npos || !P.A.PictureCache) return nullptr;
  if (!P.A.PictureCache->FindPicture(source)) {
    THTMLPicture* picture = P.A.PictureCache->AddPicture();
    picture->SetID(source);
    picture->SetAsynch(false);
    picture->LoadFromURL(source);
  }
  return P.A.PictureCache->FindPicture(source);
}

struct TImageLayout {
  int Width = 0, Height = 0;  // layout size in device pixels
};

int AlignOffset(TVerticalAlign align, int th, int height) {
  if (height >= th) return 0;
  if (align == vaBottom) return th - height;
  if (align == vaMiddle) return (th - height) / 2;
  return 0;
}

TImageLayout PlacePicture(TLinePass& P, TGraphic& picture, int width, int height, TVerticalAlign align, int th) {
  TCanvas& c = P.C();
  const int x = P.RunBox.Left;
  const int top = P.Box.Top;
  auto* html = dynamic_cast<THTMLPicture*>(&picture);
  const bool sized = width > 0 || height > 0;
  int fw = picture.Width(), fh = picture.Height();
  if (width > 0 && height > 0) fw = width, fh = height;
  else if (width > 0 && picture.Width() > 0) fw = width, fh = static_cast<int>(std::lround(picture.Height() * width / double(picture.Width())));
  else if (height > 0 && picture.Height() > 0) fh = height, fw = static_cast<int>(std::lround(picture.Width() * height / double(picture.Height())));
  if (P.Drawing() && sized) {
    if (html) html->SetStretch(true);
    c.StretchDraw(TRect(x, top, x + fw, top + fh), &picture);
  } else if (P.Drawing()) {
    const int offset = AlignOffset(align, th, picture.Height());
    if (html && html->FrameCount() > 1) {
      c.Pen()->SetColor(P.S.CallBkColor);
      c.Brush()->SetColor(P.S.CallBkColor);
      c.Rectangle(x, top, x + html->MaxWidth(), top + html->MaxHeight());
      c.Draw(x + html->FrameXPos(), top + html->FrameYPos() + offset, &picture);
    } else {
      c.Draw(x, top + offset, &picture);
    }
  }
  if (sized) return {ScaleX(c, fw), ScaleY(c, fh)};
  if (html) return {ScaleX(c, html->MaxWidth()), ScaleY(c, html->MaxHeight())};
  return {ScaleX(c, picture.Width()), ScaleY(c, picture.Height())};
}

TImageLayout PlaceSource(TLinePass& P, String source, int width, int height, TVerticalAlign align, int th) {
  TCanvas& c = P.C();
  const int x = P.RunBox.Left;
  const int top = P.Box.Top;
  if (TakePrefix(source, u"IDX:")) {
    if (!ListIndexValid(P, source)) return {};
    const TCustomImageList& list = *P.A.Images;
    if (P.Drawing()) DrawListImage(P, StrToIntLoose(source), x, top + AlignOffset(align, th, list.Height()));
    return {ScaleX(c, list.Width()), ScaleY(c, list.Height())};
  }
  const bool small = TakePrefix(source, u"SSYS:");
  if (small || TakePrefix(source, u"LSYS:")) {
    TSize size;
    DrawSystemIcon(&c, x, top, size, P.A.ScaleFactor, P.A.ScaledOutput, P.Drawing(), !small, source);
    return {ScaleX(c, size.cx), ScaleY(c, size.cy)};
  }
  TGraphic* picture = FindPicture(P, source);
  if (!picture || picture->Empty()) return {};
  return PlacePicture(P, *picture, width, height, align, th);
}

// Draws a picture over the call rectangle in a grid, or one column down its right edge.
void TilePicture(TLinePass& P, TGraphic& picture, bool rightColumn) {
  const TRect& r = P.S.CallRect;
  const int w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return;
  TCanvas& c = P.C();
  const int saved = SaveDC(c.Handle());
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

void BodyBackground(TLinePass& P, String source, bool topRight) {
  TCanvas& c = P.C();
  const int listWidth = P.A.Images ? P.A.Images->Width() : 0;
  const int x = topRight ? P.RunBox.Right - listWidth : P.RunBox.Left;
  if (TakePrefix(source, u"IDX:")) {
    if (ListIndexValid(P, source)) DrawListImage(P, StrToIntLoose(source), x, P.Box.Top);
    return;
  }
  const bool small = TakePrefix(source, u"SSYS:");
  if (small || TakePrefix(source, u"LSYS:")) {
    TSize size;
    DrawSystemIcon(&c, x, P.Box.Top, size, P.A.ScaleFactor, P.A.ScaledOutput, true, !small, source);
    return;
  }
  TGraphic* picture = FindPicture(P, source);
  if (picture && !picture->Empty()) TilePicture(P, *picture, topRight);
}

}  // namespace

void HandleImage(TLinePass& P, const String& Tag) {
  TCallState& S = P.S;
  const int th = P.TextHeightGh();
  ++S.ImageCounter;
  const size_t end = Tag.find(u'>');
  const String attributes = Tag.size() > 2 ? Tag.substr(2, end == String::npos ? String::npos : end - 2) : u"";
  const String source = AttributeValue(attributes, u"SRC");
  const String upper = UpperCase(attributes);
  const int width = HasAttribute(upper, u"WIDTH") ? StrToIntLoose(AttributeValue(upper, u"WIDTH")) : 0;
  const int height = HasAttribute(upper, u"HEIGHT") ? StrToIntLoose(AttributeValue(upper, u"HEIGHT")) : 0;
  TVerticalAlign align = vaBottom;
  if (HasAttribute(upper, u"ALIGN")) {
    const String value = AttributeValue(upper, u"ALIGN");
    if (value == u"MIDDLE") align = vaMiddle;
    else if (value == u"TOP") align = vaTop;
  }
  const TImageLayout layout = PlaceSource(P, source, width, height, align, th);
  const int x = P.A.MouseX - P.Box.Left;
  if (S.InLink && P.L.Width < x && x < P.L.Width + layout.Width && P.Box.Top < P.A.MouseY &&
      P.A.MouseY < P.Box.Top + layout.Height) {
    P.L.ImageHit = true;
    P.A.HitAnchor = S.Reference;
    if (!S.Title.empty()) P.A.LinkTitleOrFocus = S.Title;
    S.ImageUnderPoint = S.ImageCounter;
  }
  const int boxWidth = P.Box.Width();
  if (P.L.Width + layout.Width > boxWidth && layout.Width < boxWidth) {
    P.ImageOverflow = true;
    return;
  }
  P.L.Width += layout.Width;
  P.RunBox.Left += layout.Width;
  P.L.Height = std::max(P.L.Height, layout.Height);
  if (HasAttribute(upper, u"ALIGN")) {
    if (upper.find(u"\"TOP") != String::npos) P.L.BaselineRaise = P.L.Height - th;
    else if (upper.find(u"\"MIDDLE") != String::npos) P.L.BaselineRaise = (P.L.Height - th) / 2;
  }
  if (HasAttribute(upper, u"WRAP")) {
    P.L.Height = th;
    P.L.BaselineRaise = 0;
  }
}

void HandleBody(TLinePass& P, const String& Tag) {
  if (!P.Drawing() || P.A.KeepColors) return;
  const size_t end = Tag.find(u'>');
  const String attributes =
      Tag.size() > 5 ? UpperCase(Tag.substr(5, end == String::npos ? String::npos : end - 5)) : u"";
  if (HasAttribute(attributes, u"BACKGROUND")) BodyBackground(P, AttributeValue(attributes, u"BACKGROUND"), false);
  if (HasAttribute(attributes, u"BGTOPLEFT")) BodyBackground(P, AttributeValue(attributes, u"BGTOPLEFT"), false);
  if (HasAttribute(attributes, u"BGTOPRIGHT")) BodyBackground(P, AttributeValue(attributes, u"BGTOPRIGHT"), true);
  if (!HasAttribute(attributes, u"BGCOLOR")) return;
  TCanvas& c = P.C();
  const String from = AttributeValue(attributes, u"BGCOLOR");
  const TColor colour = from.empty() ? clNone : ColourValue(from);
  const TRect& r = P.S.CallRect;
  if (HasAttribute(attributes, u"BGCOLORTO")) {
    const String to = AttributeValue(attributes, u"BGCOLORTO");
    const String direction = HasAttribute(attributes, u"DIR") ? AttributeValue(attributes, u"DIR") : u"H";
    c.Pen()->SetColor(colour);
    DrawGradientRect(&c, colour, to.empty() ? clNone : ColourValue(to), direction == u"H", r, 64, clNone);
    c.Brush()->SetStyle(bsClear);
    return;
  }
  P.S.FontSavedBrush = BrushOrUnset(c);
  SetBrushOrClear(c, colour);
  const TColor savedPen = c.Pen()->Color();
  c.Pen()->SetColor(colour);
  c.Rectangle(r.Left - 2, r.Top, r.Right, r.Bottom);
  c.Pen()->SetColor(savedPen);
}

}  // namespace HTMLText

bool IsFolderPath(const String& Path) {
  DWORD attributes = GetFileAttributes(Path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void DrawSystemIcon(TCanvas* Canvas, int X, int Y, TSize& Size, double Factor, bool Scaled, bool Draw, bool Large,
                    const String& Source) {
  int32_t index = 0;
  if (!Source.empty() && !TryStrToInt(Source, index)) {
    SHFILEINFO info;
    const bool exists = GetFileAttributes(Source) != INVALID_FILE_ATTRIBUTES;
    // The stand-in's small and large lists number their icons apart, so ask the list that draws.
    SHGetFileInfo(Source, 0, &info,
                  SHGFI_SYSICONINDEX | (exists ? 0u : SHGFI_USEFILEATTRIBUTES) | (Large ? 0u : SHGFI_SMALLICON));
    index = info.iIcon;
  }
  TCustomImageList* list = SystemImageList(Large);
  Size = {list->Width(), list->Height()};
  if (!Draw) return;
  if (!Scaled) {
    list->Draw(Canvas, X, Y, index, true);
    return;
  }
  TBitmap bitmap;
  list->GetBitmap(index, &bitmap);
  StretchBitmapToCanvas(Canvas, TRect(X, Y, X + static_cast<int>(std::lround(Size.cx * Factor)),
                                      Y + static_cast<int>(std::lround(Size.cy * Factor))),
                        &bitmap);
}

void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap) {
  if (!Bitmap || Bitmap->Empty()) return;
  StretchBlt(Canvas->Handle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Bitmap->Canvas()->Handle(), 0, 0,
             Bitmap->Width(), Bitmap->Height(), SRCCOPY);
}
