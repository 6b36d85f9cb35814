#pragma once
// Image lists: pictures of one size kept by index, drawn enabled or greyed,
// with change links that tell their users when the list changes.
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "platform/vcl/graphics/ImageListApi.h"

class TCustomImageList;

// How Draw shows an image: blended a quarter (focus) or half (selected) with the
// blend colour, on the background colour (normal) or without it (transparent).
enum TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
KES_ENUM(TDrawingStyle, u"dsFocus", u"dsSelected", u"dsNormal", u"dsTransparent")
// The picture itself, or its mask (black where the image is, white where it is not).
// Scoped as its unit would scope it: another picture library has a TImageType of its own.
namespace img_list {
enum TImageType : uint8_t { itImage, itMask };
}  // namespace img_list
KES_ENUM(img_list::TImageType, u"itImage", u"itMask")
enum TColorDepth : uint8_t { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };
KES_ENUM(TColorDepth, u"cdDeviceDependent", u"cd4Bit", u"cd8Bit", u"cd16Bit", u"cd24Bit", u"cd32Bit")

class TChangeLink {
 public:
  TChangeLink() = default;
  ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* value) { FSender = value; }
  // Tells OnChange; false once the handler has freed the image list.
  bool Change();
  TNotifyEvent OnChange;

 private:
  TCustomImageList* FSender = nullptr;
};

struct TImageListData;

class TCustomImageList : public TComponent {
  KES_CLASS(TCustomImageList, TComponent)

 public:
  explicit TCustomImageList(TComponent* owner);
  ~TCustomImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A new size empties the list.
  void SetWidth(int value) { SetSize(value, FHeight); }
  void SetHeight(int value) { SetSize(FWidth, value); }
  void SetSize(int width, int height);
  int Count() const;
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor value) { FBlendColor = value; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool value) { FMasked = value; }

  // A bitmap wider than Width adds one image per Width pixels. The mask's
  // white pixels are transparent; a 32-bit bitmap with alpha needs none.
  // Returns the index of the first image added, -1 when none was.
  int Add(TBitmap* image, TBitmap* mask);
  // Pixels of maskColor are transparent; clDefault takes the bottom-left pixel.
  int AddMasked(TBitmap* image, TColor maskColor);
  int AddIcon(TIcon* image);
  void Replace(int index, TBitmap* image, TBitmap* mask);
  void Delete(int index);  // -1 deletes every image
  void Clear() { Delete(-1); }
  void Move(int currentIndex, int newIndex);

  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle value);
  img_list::TImageType ImageType() const { return FImageType; }
  void SetImageType(img_list::TImageType value);
  // A new depth empties the list, as making the list again does; the images are kept at 32 bits.
  TColorDepth ColorDepth() const { return FColorDepth; }
  void SetColorDepth(TColorDepth value);
  // The handle the flat ImageList_ functions take.
  HIMAGELIST Handle() const;

  // Disabled images are drawn grey and faded. An index outside the list draws nothing.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  void Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, img_list::TImageType type,
            bool enabled = true);
  // What ImageList_DrawIndirect does with the list's own images.
  bool DrawIndirect(const IMAGELISTDRAWPARAMS& params);
  // The image on a bitmap of the list's size (filled with BkColor unless it is clNone).
  bool GetBitmap(int index, TBitmap* image);
  bool GetIcon(int index, TIcon* image);

  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TNotifyEvent OnChange;

 protected:
  void Change();

 private:
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  int FWidth = 16;
  int FHeight = 16;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  bool FMasked = true;
  TDrawingStyle FDrawingStyle = dsNormal;
  img_list::TImageType FImageType = img_list::itImage;
  TColorDepth FColorDepth = cd32Bit;
  int FUpdateCount = 0;
  bool FChanged = false;
  std::unique_ptr<TImageListData> FData;
  std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
  KES_CLASS(TImageList, TCustomImageList)

 public:
  explicit TImageList(TComponent* owner) : TCustomImageList(owner) {}
};
