// The named picture store and the version text both stores share.
#include "graphics/PictureContainer.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"

namespace PictureContainer {

// The item starts without a picture; FPicture stays null until Picture() is first called.
TPictureItem::TPictureItem(TCollection* collection) : TNamedPictureItem(collection) {}

TPictureItem::~TPictureItem() = default;

std::unique_ptr<TGraphic> TPictureItem::CreatePicture() const { return std::make_unique<THTMLPicture>(); }

TGraphic* TPictureItem::Picture() const {
  // FPicture is mutable, so this const getter can fill it. Even a plain read of the property
  // therefore makes the picture.
  if (FPicture == nullptr) FPicture = CreatePicture();
  return FPicture.get();
}

// The item keeps its own object and takes over only the content of value. THTMLPicture accepts a
// null pointer, so null is passed on to it; another graphic is assigned by reference, so for it
// null leaves the picture unchanged.
void TPictureItem::SetPicture(TGraphic* value) {
  auto* own = Picture();
  if (auto* picture = dynamic_cast<THTMLPicture*>(own)) {
    picture->Assign(value);
  } else if (value != nullptr) {
    own->Assign(*value);
  }
}

TPictureCollection::TPictureCollection(TComponent* owner) : TNamedPictureItems(owner) {}

TCollection::TItemClass TPictureCollection::GetItemClass() const { return ItemClassOf<TPictureItem>(); }

bool TPictureCollection::Animate() {
  bool advanced = false;
  // The loop does not stop at the first picture that advanced, since each one must get its step in
  // this pass.
  for (int i = 0; i < Count(); ++i) {
    auto* picture = dynamic_cast<THTMLPicture*>(GetItem(i)->Picture());
    if (picture != nullptr && picture->Step()) advanced = true;
  }
  return advanced;
}

// During this constructor the virtual call runs TPictureContainer's own CreateItems, even when the
// object being built is of a derived class.
TPictureContainer::TPictureContainer(TComponent* owner) : TComponent(owner), FItems(CreateItems()) {}

TPictureContainer::~TPictureContainer() = default;

std::unique_ptr<TPictureCollection> TPictureContainer::CreateItems() {
  return std::make_unique<TPictureCollection>(this);
}

void TPictureContainer::SetItems(TPictureCollection* value) {
  // Resetting to the pointer already held would delete the collection and keep its dangling
  // address, hence the test.
  if (value != FItems.get()) FItems.reset(value);
}

TGraphic* TPictureContainer::FindPicture(const String& s) const { return FItems->FindPicture(s); }

String TPictureContainer::Version() const { return VersionText(0x02000000); }

}  // namespace PictureContainer

String VersionText(uint32_t packed) {
  return IntToStr(static_cast<int>(packed >> 24)) + u"." + IntToStr(static_cast<int>((packed >> 16) & 0xFF)) + u"." +
         IntToStr(static_cast<int>((packed >> 8) & 0xFF)) + u"." + IntToStr(static_cast<int>(packed & 0xFF));
}

namespace PictureContainer {

KES_PUBLISHED_CPP(TPictureItem) {
  b.Property(u"Picture", &TPictureItem::Picture, &TPictureItem::SetPicture);
  b.Property(u"Name", &TPictureItem::Name, &TPictureItem::SetName);
  b.Property(u"Tag", &TPictureItem::Tag, &TPictureItem::SetTag).Default(0);
}

KES_PUBLISHED_CPP(TPictureCollection) {}

KES_PUBLISHED_CPP(TPictureContainer) {
  b.Property(u"Items", &TPictureContainer::Items, &TPictureContainer::SetItems);
  // SetVersion ignores its argument, so a written value never alters the text.
  b.Property(u"Version", &TPictureContainer::Version, &TPictureContainer::SetVersion);
}

}  // namespace PictureContainer
