#pragma once
// The GDI+ picture store: a component whose items hold TVadGDIPPicture
// pictures, looked up by name ignoring ASCII case.
#include <memory>

#include "graphics/NamedPictures.h"
#include "graphics/VadGDIPPicture.h"
#include "platform/classes/Component.h"

namespace GDIPPictureContainer {

class TPictureItem : public TNamedPictureItem<TPictureItem> {
  KES_CLASS(TPictureItem, TCollectionItem)

 public:
  explicit TPictureItem(TCollection* collection);

  TVadGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TVadGDIPPicture* value) { FPicture->Assign(value); }

 private:
  std::unique_ptr<TVadGDIPPicture> FPicture;
};

class TPictureCollection : public TNamedPictureItems<TPictureItem> {
  KES_CLASS(TPictureCollection, TCollection)

 public:
  explicit TPictureCollection(TComponent* owner) : TNamedPictureItems(owner) {}
};

class TGDIPPictureContainer : public TComponent {
  KES_CLASS(TGDIPPictureContainer, TComponent)

 public:
  explicit TGDIPPictureContainer(TComponent* owner);
  ~TGDIPPictureContainer() override;

  virtual TVadGDIPPicture* FindPicture(const String& s) const;
  // Appends an item named `pictureName` whether or not this program has the
  // RCDATA resource `resourceName`; a missing one leaves its picture empty.
  void AddFromResource(const String& resourceName, const String& pictureName);
  TPictureCollection* Items() const { return FItems.get(); }
  // The container takes the collection as its own in place of the current one.
  void SetItems(TPictureCollection* value);
  String Version() const;
  void SetVersion(const String&) {}

 private:
  std::unique_ptr<TPictureCollection> FItems;
};

}  // namespace GDIPPictureContainer

using GDIPPictureContainer::TGDIPPictureContainer;
