/*
 * Gives a combo box rows that are described by a collection of items rather than by plain strings.
 * The control owns the collection and hands itself over as its owner, so changes to items can
 * travel back from the collection to the control. Image lists are only pointed to.
 */
#pragma once
// The combo box whose items carry images.
#include <memory>

#include "platform/vcl/comctrls/ComCtrlsBase.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

class TComboExItem : public TCollectionItem {
  KES_CLASS(TComboExItem, TCollectionItem)

 public:
  explicit TComboExItem(TCollection* collection) : TCollectionItem(collection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int SelectedImageIndex() const { return FSelectedImageIndex; }
  void SetSelectedImageIndex(int value);
  // Indent levels of 10 pixels each.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  void* Data() const { return FData; }
  // Stores the bare pointer and nothing else; the item does not free it, so its memory stays the
  // caller's concern.
  void SetData(void* value) { FData = value; }

 protected:
  String GetDisplayName() const override { return FCaption; }

 private:
  String FCaption;
  int FImageIndex = -1;
  int FSelectedImageIndex = -1;
  int FIndent = 0;
  void* FData = nullptr;
};

// Named ahead because the collection is typed by its control, while the control's inline
// SetItemsEx needs the collection complete.
class TComboBoxEx;

class TComboExItems : public TControlCollection<TComboExItem, TComboBoxEx> {
  // TCollection is named as the parent because the template in between has no KES_CLASS of its
  // own.
  KES_CLASS(TComboExItems, TCollection)

 public:
  using TControlCollection::TControlCollection;
  TComboExItem* AddItem(const String& caption, int imageIndex, int selectedImageIndex, int overlayImageIndex,
                        int indent, void* data);

 protected:
  void Update(TCollectionItem* item) override;
};

// A combo box whose items carry an image, an indent and data (ItemsEx);
// Items holds their captions.
class TComboBoxEx : public TCustomComboBox {
  KES_CLASS(TComboBoxEx, TCustomComboBox)

 public:
  explicit TComboBoxEx(TComponent* owner);
  ~TComboBoxEx() override;
  TComboExItems* ItemsEx() const { return FItemsEx.get(); }
  // Fills the existing collection instead of replacing it, so pointers from ItemsEx() stay good.
  // The argument is dereferenced and must not be null.
  void SetItemsEx(TComboExItems* value) { FItemsEx->Assign(*value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);

 protected:
  void FillRows() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;

 private:
  // Lets the collection reach the private ItemsExChanged.
  friend class TComboExItems;
  void ItemsExChanged();

  std::unique_ptr<TComboExItems> FItemsEx;
  TCustomImageList* FImages = nullptr;
  // The list the window draws with, as the image list message gave it.
  TCustomImageList* FWindowImages = nullptr;
};
