#pragma once
// The named picture store of rich-text captions: a component whose items
// hold THTMLPicture pictures, looked up by name ignoring ASCII case.
#include <memory>

#include "graphics/HTMLPicture.h"
#include "graphics/NamedPictures.h"
#include "platform/classes/Component.h"

namespace PictureContainer {

class TPictureItem : public TNamedPictureItem<TPictureItem> {
  KES_CLASS(TPictureItem, TCollectionItem)

 public:
  explicit TPictureItem(TCollection* collection);
  ~TPictureItem() override;

  // The item's own picture, made by CreatePicture on first use.
  TGraphic* Picture() const;
  void SetPicture(TGraphic* value);  // assigns into the item's own picture

 protected:
  virtual std::unique_ptr<TGraphic> CreatePicture() const;

 private:
  mutable std::unique_ptr<TGraphic> FPicture;
};

class TPictureCollection : public TNamedPictureItems<TPictureItem> {
  KES_CLASS(TPictureCollection, TCollection)

 public:
  explicit TPictureCollection(TComponent* owner);
  // Steps every item's picture; true when any advanced.
  bool Animate();

 protected:
  virtual TItemClass GetItemClass() const;
};

class TPictureContainer : public TComponent {
  KES_CLASS(TPictureContainer, TComponent)

 public:
  explicit TPictureContainer(TComponent* owner);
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
