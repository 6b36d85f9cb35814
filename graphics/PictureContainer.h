#pragma once
// The named picture store of rich-text captions: a component whose items
// hold THTMLPicture pictures, looked up by name ignoring ASCII case.
#include <memory>

#include "graphics/HTMLPicture.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"

namespace PictureContainer {

class TPictureItem : public TCollectionItem {
  KES_CLASS(TPictureItem, TCollectionItem)

 public:
  explicit TPictureItem(TCollection* Collection);
  ~TPictureItem() override;
  // Name, Tag and the picture of another item of this store.
  void Assign(const TPersistent& Source) override;

  // The item's own picture, made by CreatePicture on first use.
  TGraphic* Picture() const;
  void SetPicture(TGraphic* value);  // assigns into the item's own picture
  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

 protected:
  virtual std::unique_ptr<TGraphic> CreatePicture() const;

 private:
  mutable std::unique_ptr<TGraphic> FPicture;
  int32_t FTag = 0;
  String FName;
};

class TPictureCollection : public TCollection {
  KES_CLASS(TPictureCollection, TCollection)

 public:
  explicit TPictureCollection(TComponent* AOwner);
  TPictureItem* Add();
  TPictureItem* Insert(int index);
  TPictureItem* GetItem(int Index) const;
  void SetItem(int Index, TPictureItem* Value);  // assigns
  // Steps every item's picture; true when any advanced.
  bool Animate();

 protected:
  virtual TItemClass GetItemClass() const;
};

class TPictureContainer : public TComponent {
  KES_CLASS(TPictureContainer, TComponent)

 public:
  explicit TPictureContainer(TComponent* AOwner);
  ~TPictureContainer() override;

  // The picture of the first item whose name matches s ignoring ASCII case.
  virtual TGraphic* FindPicture(const String& s) const;
  TPictureCollection* Items() const { return FItems.get(); }
  // The container takes the collection as its own in place of the current one.
  void SetItems(TPictureCollection* value);
  String Version() const;
  void SetVersion(const String&) {}

 protected:
  virtual std::unique_ptr<TPictureCollection> CreateItems();

 private:
  std::unique_ptr<TPictureCollection> FItems;
};

}  // namespace PictureContainer

using PictureContainer::TPictureContainer;

// The packed version number as its four bytes, highest first: "2.0.0.0".
String VersionText(uint32_t packed);
