#pragma once
// Image lists: pictures of one size kept by index, drawn enabled or greyed,
// with change links that tell their users when the list changes.
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/IntegerIdents.h"

class TCustomImageList;

class TChangeLink {
 public:
  TChangeLink() = default;
  ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* value) { FSender = value; }
  void Change();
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

  // Disabled images are drawn grey and faded. An index outside the list draws nothing.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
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
