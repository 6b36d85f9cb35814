// The GDI+ picture store.
#include "graphics/GDIPPictureContainer.h"

#include "graphics/PictureContainer.h"
#include "platform/classes/Published.h"

namespace GDIPPictureContainer {

// Stores named GDI+ pictures for a component and finds them by name. Each item creates its own
// picture on construction, and assigning to it copies into that object instead of replacing it.
// The container owns the collection, and lookups and resource loading go through it.
TPictureItem::TPictureItem(TCollection* collection)
    : TNamedPictureItem(collection), FPicture(std::make_unique<TVadGDIPPicture>()) {}

TGDIPPictureContainer::TGDIPPictureContainer(TComponent* owner)
    : TComponent(owner), FItems(std::make_unique<TPictureCollection>(this)) {}

TGDIPPictureContainer::~TGDIPPictureContainer() = default;

void TGDIPPictureContainer::SetItems(TPictureCollection* value) {
  // Resetting to the pointer already held would delete the collection and leave FItems pointing at
  // freed memory, so assigning the same collection does nothing.
  if (value != FItems.get()) FItems.reset(value);
}

TVadGDIPPicture* TGDIPPictureContainer::FindPicture(const String& s) const { return FItems->FindPicture(s); }

void TGDIPPictureContainer::AddFromResource(const String& resourceName, const String& pictureName) {
  TPictureItem* item = FItems->Add();
  item->Picture()->LoadFromResourceName(HInstance(), resourceName);
  item->SetName(pictureName);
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
  // SetVersion ignores its argument, so setting this property leaves the reported version
  // unchanged.
  b.Property(u"Version", &TGDIPPictureContainer::Version, &TGDIPPictureContainer::SetVersion);
}

}  // namespace GDIPPictureContainer
