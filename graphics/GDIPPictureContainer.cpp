// The GDI+ picture store.
#include "graphics/GDIPPictureContainer.h"

#include "graphics/PictureContainer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/StrUtils.h"

namespace GDIPPictureContainer {

TPictureItem::TPictureItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(std::make_unique<TVadGDIPPicture>()) {}

void TPictureItem::Assign(const TPersistent& Source) {
  const auto* item = dynamic_cast<const TPictureItem*>(&Source);
  if (item == nullptr) {
    TCollectionItem::Assign(Source);
    return;
  }
  FName = item->FName;
  FTag = item->FTag;
  FPicture->Assign(item->Picture());
}

TPictureCollection::TPictureCollection(TComponent* AOwner) : TCollection(AOwner, ItemClassOf<TPictureItem>()) {}

TPictureItem* TPictureCollection::Add() { return static_cast<TPictureItem*>(TCollection::Add()); }

TPictureItem* TPictureCollection::Insert(int index) { return static_cast<TPictureItem*>(TCollection::Insert(index)); }

TPictureItem* TPictureCollection::GetItem(int Index) const { return static_cast<TPictureItem*>(Items(Index)); }

void TPictureCollection::SetItem(int Index, TPictureItem* Value) { GetItem(Index)->Assign(*Value); }

TGDIPPictureContainer::TGDIPPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TPictureCollection>(this)) {}

TGDIPPictureContainer::~TGDIPPictureContainer() = default;

void TGDIPPictureContainer::SetItems(TPictureCollection* value) {
  if (value != FItems.get()) FItems.reset(value);
}

TVadGDIPPicture* TGDIPPictureContainer::FindPicture(const String& s) const {
  const String wanted = UpperCase(s);
  for (int i = 0; i < FItems->Count(); ++i) {
    TPictureItem* item = FItems->GetItem(i);
    if (UpperCase(item->Name()) == wanted) return item->Picture();
  }
  return nullptr;
}

void TGDIPPictureContainer::AddFromResource(const String& ResourceName, const String& PictureName) {
  TPictureItem* item = FItems->Add();
  item->Picture()->LoadFromResourceName(HInstance(), ResourceName);
  item->SetName(PictureName);
}

String TGDIPPictureContainer::Version() const { return VersionText(0x01000000); }

}  // namespace GDIPPictureContainer

namespace GDIPPictureContainer {

KES_PUBLISHED_CPP(TPictureItem) {
  b.Property(u"Picture", &TPictureItem::Picture, &TPictureItem::SetPicture);
  b.Property(u"Name", &TPictureItem::Name, &TPictureItem::SetName);
  b.Property(u"Tag", &TPictureItem::Tag, &TPictureItem::SetTag).Default(0);
}

KES_PUBLISHED_CPP(TPictureCollection) {}

KES_PUBLISHED_CPP(TGDIPPictureContainer) {
  b.Property(u"Items", &TGDIPPictureContainer::Items, &TGDIPPictureContainer::SetItems);
  b.Property(u"Version", &TGDIPPictureContainer::Version, &TGDIPPictureContainer::SetVersion);
}

}  // namespace GDIPPictureContainer
