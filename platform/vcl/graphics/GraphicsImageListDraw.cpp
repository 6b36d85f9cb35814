// Drawing an image list's pictures: drawing styles, image types and the flat
// ImageList_DrawIndirect over the lists' handles.
#include <algorithm>
#include <set>

#include "platform/gdi/DcInternal.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsInternal.h"

namespace {

// Addresses of the lists that exist, entered by their constructor and removed by their destructor.
std::set<TCustomImageList*>& LiveLists() {
  // Never destroyed: image lists held by objects of static duration go after it.
  static auto* lists = new std::set<TCustomImageList*>;
  return *lists;
}

// The handle is only compared as an address and not followed until it is found, so a null, stale
// or foreign handle gives null instead of a bad access.
TCustomImageList* ListOf(HIMAGELIST handle) {
  auto* list = reinterpret_cast<TCustomImageList*>(handle);
  return LiveLists().count(list) ? list : nullptr;
}

// The two forms hold red and blue at opposite ends: COLORREF 0x000000FF becomes 0xFFFF0000, fully
// opaque.
QRgb Rgb(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// Blended with a colour by a share (in quarters), as focused and selected images are.
QImage Blended(QImage image, QRgb colour, int quarters) {
  // With one quarter, a channel of 200 blended towards 0 gives (200 * 3 + 0) / 4 = 150; with two
  // it gives 100. Alpha is left out of the mix so that the image keeps its outline.
  const auto mix = [quarters](int from, int to) { return (from * (4 - quarters) + to * quarters) / 4; };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      image.setPixel(x, y,
                     qRgba(mix(qRed(pixel), qRed(colour)), mix(qGreen(pixel), qGreen(colour)),
                           mix(qBlue(pixel), qBlue(colour)), qAlpha(pixel)));
    }
  return image;
}

// Black where the image is, white where it is transparent.
QImage MaskOf(QImage image) {
  // A mask has no half tones, so partly transparent pixels fall to one side: alpha 128 and above
  // counts as image.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

// Grey, with its opacity times alpha/255 (halved when disabled).
QImage Greyed(QImage image, bool grey, int alpha, bool disabled) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int g = qGray(pixel);
      // The disabled state replaces the given alpha instead of adding to it: a pixel of opacity
      // 200 becomes 100 whatever alpha says. Otherwise 200 with alpha 128 gives 200 * 128 / 255 =
      // 100.
      const int a = disabled ? qAlpha(pixel) / 2 : qAlpha(pixel) * alpha / 255;
      image.setPixel(x, y, grey ? qRgba(g, g, g, a) : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), a));
    }
  return image;
}

// Not a state of the flat functions: how the class library draws a disabled image (grey, half opaque).
constexpr DWORD kDisabledState = 0x80000000;

UINT StyleFlags(TDrawingStyle style, img_list::TImageType type) {
  // Indexed by the value of TDrawingStyle, so the order must follow that enum and a new style
  // needs an entry here.
  const UINT flags[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  return flags[style] | (type == img_list::itMask ? ILD_MASK : 0);
}

}  // namespace

void RegisterImageListHandle(TCustomImageList* list, bool alive) {
  if (alive) LiveLists().insert(list);
  else LiveLists().erase(list);
}

// Being the object's address, the handle stays the same when the list is emptied, resized or given
// a new depth, and holds only as long as the list lives.
HIMAGELIST TCustomImageList::Handle() const {
  return reinterpret_cast<HIMAGELIST>(const_cast<TCustomImageList*>(this));
}

// Writes a setter that stores and reports only a real change; these properties alter how images
// are drawn, so the images stay.
#define KES_IMAGE_LIST_SETTER(Name, Type, Field) \
  void TCustomImageList::Set##Name(Type value) { \
    if (Field == value) return;                  \
    Field = value;                               \
    Change();                                    \
  }
KES_IMAGE_LIST_SETTER(DrawingStyle, TDrawingStyle, FDrawingStyle)
KES_IMAGE_LIST_SETTER(ImageType, img_list::TImageType, FImageType)
#undef KES_IMAGE_LIST_SETTER

void TCustomImageList::SetColorDepth(TColorDepth value) {
  // The depth is stored before Clear, so handlers already see the new value. Clear reports the
  // change through Delete, and no second Change is needed.
  if (FColorDepth == value) return;
  FColorDepth = value;
  Clear();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  Draw(canvas, x, y, index, FDrawingStyle, FImageType, enabled);
}

// A disabled image is drawn grey and half transparent.
void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, img_list::TImageType type,
                            bool enabled) {
  if (canvas == nullptr || !Valid(index)) return;
  IMAGELISTDRAWPARAMS params;
  params.himl = Handle();
  params.i = index;
  params.hdcDst = canvas->Handle();
  params.x = x;
  params.y = y;
  // clNone is caught before ColorToRGB, which would make it black. For the background it means no
  // fill; for the blend colour it becomes CLR_DEFAULT, which DrawIndirect replaces with the system
  // highlight colour.
  params.rgbBk = FBkColor == clNone ? CLR_NONE : ColorToRGB(FBkColor);
  params.rgbFg = FBlendColor == clNone ? CLR_DEFAULT : ColorToRGB(FBlendColor);
  params.fStyle = StyleFlags(style, type);
  // ILS_SATURATE turns the image grey, and the private bit beside it halves its opacity.
  params.fState = enabled ? ILS_NORMAL : ILS_SATURATE | kDisabledState;
  DrawIndirect(params);
}

// The canvas Draw methods and the flat functions both end here. The image is cropped, then either
// drawn as a mask or put over its background after blending and greying.
bool TCustomImageList::DrawIndirect(const IMAGELISTDRAWPARAMS& params) {
  if (!params.hdcDst || !Valid(params.i) || params.xBitmap < 0 || params.yBitmap < 0) return false;
  // A size of zero or less means the rest of the image: 16 wide with xBitmap 4 leaves 12. A start
  // at or past the edge leaves nothing and is refused below.
  const int width = params.cx > 0 ? params.cx : FWidth - params.xBitmap;
  const int height = params.cy > 0 ? params.cy : FHeight - params.yBitmap;
  if (width <= 0 || height <= 0) return false;
  // A copy, so the steps below leave the stored image alone. A size larger than the image does not
  // stretch it; the surplus comes out transparent.
  QImage image = FData->images[static_cast<size_t>(params.i)].copy(params.xBitmap, params.yBitmap, width, height);
  const TRect area = Bounds(params.x, params.y, width, height);
  // A mask is drawn opaque at once, so background, blend colour and state have no effect on it.
  if (params.fStyle & ILD_MASK) {
    DrawImageOn(params.hdcDst, area, MaskOf(image), Blend::Opaque);
    return true;
  }
  // CLR_DEFAULT asks for the list's own BkColor, and CLR_NONE leaves what is already on the
  // context.
  const COLORREF background =
      params.rgbBk == CLR_DEFAULT ? (FBkColor == clNone ? CLR_NONE : ColorToRGB(FBkColor)) : params.rgbBk;
  // The fill must come before the image, so that its transparent and half transparent pixels show
  // the background.
  if (!(params.fStyle & ILD_TRANSPARENT) && background != CLR_NONE) {
    const RECT fill = area;
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(params.hdcDst, &fill, brush);
    DeleteObject(AsObject(brush));
  }
  // When both blend flags are set, the half blend wins.
  const int quarters = (params.fStyle & ILD_BLEND50) ? 2 : (params.fStyle & ILD_BLEND25) ? 1 : 0;
  if (quarters && params.rgbFg != CLR_NONE)
    image = Blended(image, Rgb(params.rgbFg == CLR_DEFAULT ? ColorToRGB(clHighlight) : params.rgbFg), quarters);
  // This follows the blend, so the blend colour turns grey too. Frame counts only with ILS_ALPHA
  // and is capped at 255; otherwise 255 keeps the opacity.
  if (params.fState & (ILS_SATURATE | ILS_ALPHA | kDisabledState))
    image = Greyed(image, params.fState & ILS_SATURATE,
                   (params.fState & ILS_ALPHA) ? static_cast<int>(std::min<DWORD>(params.Frame, 255)) : 255,
                   params.fState & kDisabledState);
  DrawImageOn(params.hdcDst, area, image, Blend::StraightAlpha);
  return true;
}

BOOL ImageList_DrawIndirect(const IMAGELISTDRAWPARAMS* params) {
  // A structure that says it is shorter is refused, as reading it would run past its end.
  if (!params || params->cbSize < sizeof(IMAGELISTDRAWPARAMS)) return FALSE;
  TCustomImageList* list = ListOf(params->himl);
  return list && list->DrawIndirect(*params) ? TRUE : FALSE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
  IMAGELISTDRAWPARAMS params;
  params.himl = list;
  params.i = index;
  params.hdcDst = dc;
  params.x = x;
  params.y = y;
  params.cx = dx;
  params.cy = dy;
  params.rgbBk = background;
  params.rgbFg = foreground;
  params.fStyle = style;
  return ImageList_DrawIndirect(&params);
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  // Zero sizes take the whole image, and the two defaults take the list's BkColor and the
  // highlight colour.
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// A handle of no living list answers 0, just as an empty list does.
int ImageList_GetImageCount(HIMAGELIST list) {
  TCustomImageList* found = ListOf(list);
  return found ? found->Count() : 0;
}
