/*
 * Gives the class-library tests classes with published properties to stream, copy and watch.
 * TSample holds a font and a collection by value, points to a partner and logs its setter and
 * Loaded calls, so a test can see the order in which a reader worked. The KES_PUBLISHED blocks tie
 * property names to members or accessors. TDataHolder adds a binary block and a string list, and
 * ComponentBytes turns a component into the stream the tests compare or read back.
 */
#pragma once
// Small published classes shared by the class-library tests.
#include <functional>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Streams.h"

enum TSampleMode : uint8_t { smOff, smSlow, smFast };
// The names stand in the order of the enumerators: 0 is smOff, 2 is smFast.
KES_ENUM(TSampleMode, u"smOff", u"smSlow", u"smFast")
using TSampleModes = Set<TSampleMode>;

using TSampleEvent = std::function<void(TComponent* sender)>;

// A nested persistent object, streamed as dotted names ("Font.Size").
class TSampleFont : public TPersistent {
  KES_CLASS(TSampleFont, TPersistent)

 public:
  const String& Name() const { return FName; }
  void SetName(const String& name) { FName = name; }
  int32_t Size() const { return FSize; }
  void SetSize(int32_t size) { FSize = size; }
  // Copies the values, so the two fonts stay independent. A source of another class makes the
  // reference cast throw std::bad_cast.
  void Assign(const TPersistent& source) override {
    const auto& font = dynamic_cast<const TSampleFont&>(source);
    FName = font.FName;
    FSize = font.FSize;
  }

 private:
  String FName = u"Tahoma";
  int32_t FSize = 8;
};
KES_PUBLISHED(TSampleFont) {
  b.Property(u"Name", &TSampleFont::Name, &TSampleFont::SetName).WrittenWhenEmpty();
  // The default must equal the initial value of FSize. A size of 8 can then be left out of a
  // stream, and a new font has it already; change one and the other has to follow.
  b.Property(u"Size", &TSampleFont::Size, &TSampleFont::SetSize).Default(8);
}

class TSampleItem : public TCollectionItem {
  KES_CLASS(TSampleItem, TCollectionItem)

 public:
  using TCollectionItem::TCollectionItem;
  String Caption;
  int32_t Width = 50;
  // Copies the published values but not the item's place or id, which belong to its own
  // collection.
  void Assign(const TPersistent& source) override {
    const auto& item = dynamic_cast<const TSampleItem&>(source);
    Caption = item.Caption;
    Width = item.Width;
  }
};
KES_PUBLISHED(TSampleItem) {
  // A plain data member is given twice, once for reading and once for writing.
  b.Property(u"Caption", &TSampleItem::Caption, &TSampleItem::Caption);
  b.Property(u"Width", &TSampleItem::Width, &TSampleItem::Width).Default(50);
}

// Counts the updates it is told about.
class TSampleItems : public TCollection {
 public:
  explicit TSampleItems(TPersistent* owner) : TCollection(owner, ItemClassOf<TSampleItem>()) {}
  // The cast relies on the constructor's item class: Add and Insert create TSampleItem objects.
  TSampleItem* Item(int index) const { return static_cast<TSampleItem*>(Items(index)); }
  int Updates = 0;

 protected:
  // Counts calls whichever item is passed, so it shows how often the collection reported, not how
  // many items changed.
  void Update(TCollectionItem*) override { ++Updates; }
};

// One property of each kind the stream carries.
class TSample : public TComponent {
  KES_CLASS(TSample, TComponent)

 public:
  // The collection is given this sample as its owner, from which an item's path such as
  // List.Items[0] is built.
  explicit TSample(TComponent* owner) : TComponent(owner), FItems(this) {}

  int32_t Count = 0;
  int16_t Small = 0;
  int64_t Big = 0;
  bool Flag = true;
  char16_t Letter = u'A';
  TSampleMode Mode = smOff;
  TSampleModes Modes;
  double Ratio = 0;
  float Single = 0;
  double Price = 0;
  double Stamp = 0;
  String Caption;
  TSampleEvent OnClick;
  // Not owned. It is cleared through Notification, so a partner outside the same owner must be
  // asked for a notice with FreeNotification first.
  TSample* Buddy = nullptr;
  String Hidden;                                  // stored only when Count is positive
  std::vector<String> Log;                        // setters and Loaded, in the order they ran
  // Shared by all samples and not emptied by the class, so a test that compares it has to clear it
  // before loading.
  inline static std::vector<String> LoadedNames;  // every sample's Loaded, in order

  // Hands out the member itself, so changes made through the pointer change this sample. The cast
  // lets a const getter return an object that can be edited.
  TSampleFont* Font() const { return const_cast<TSampleFont*>(&FFont); }
  // Copies from the font given and keeps no pointer to it; the caller still owns it, and it must
  // not be null.
  void SetFont(TSampleFont* font) { FFont.Assign(*font); }
  TSampleItems* Items() const { return const_cast<TSampleItems*>(&FItems); }
  void SetItems(TSampleItems* items) { FItems.Assign(*items); }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& title) {
    FTitle = title;
    // Records whether the title was set while the component was being read: "Title loading" then,
    // "Title" otherwise.
    Log.push_back(u"Title" + String(ComponentState().Contains(csLoading) ? u" loading" : u""));
  }
  bool HiddenStored() const { return Count > 0; }

  void Click(TComponent* sender) { Log.push_back(u"Click by " + sender->Name()); }

 protected:
  void Loaded() override {
    TComponent::Loaded();
    // Looks at Buddy when Loaded runs, so the log shows whether references had been resolved by
    // then.
    Log.push_back(u"Loaded" + String(Buddy ? u" with buddy" : u""));
    LoadedNames.push_back(Name());
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Compares addresses only, so it does not matter how much of the partner is left when the
    // notice comes.
    if (operation == opRemove && component == Buddy) Buddy = nullptr;
  }

 private:
  TSampleFont FFont;
  TSampleItems FItems;
  String FTitle;
};
KES_PUBLISHED(TSample) {
  b.Property(u"Count", &TSample::Count, &TSample::Count).Default(0);
  b.Property(u"Small", &TSample::Small, &TSample::Small).Default(0);
  b.Property(u"Big", &TSample::Big, &TSample::Big);
  b.Property(u"Flag", &TSample::Flag, &TSample::Flag).Default(true);
  b.Property(u"Letter", &TSample::Letter, &TSample::Letter).Default(u'A');
  b.Property(u"Mode", &TSample::Mode, &TSample::Mode).Default(smOff);
  b.Property(u"Modes", &TSample::Modes, &TSample::Modes).Default(0);
  b.Property(u"Ratio", &TSample::Ratio, &TSample::Ratio);
  b.Property(u"Single", &TSample::Single, &TSample::Single);
  // Price and Stamp are doubles like Ratio; the mark after the property is what sets their kind
  // apart.
  b.Property(u"Price", &TSample::Price, &TSample::Price).AsCurrency();
  b.Property(u"Stamp", &TSample::Stamp, &TSample::Stamp).AsDateTime();
  b.Property(u"Caption", &TSample::Caption, &TSample::Caption);
  b.Property(u"Title", &TSample::Title, &TSample::SetTitle);
  // HiddenStored is asked about the object being written: with Count at 0 the text stays out of
  // the stream even when it is set.
  b.Property(u"Hidden", &TSample::Hidden, &TSample::Hidden).Stored(&TSample::HiddenStored);
  b.Property(u"Font", &TSample::Font, &TSample::SetFont);
  b.Property(u"Items", &TSample::Items, &TSample::SetItems);
  b.Property(u"Buddy", &TSample::Buddy, &TSample::Buddy);
  b.Property(u"OnClick", &TSample::OnClick, &TSample::OnClick);
  // Publishes the method under a name, so that a streamed OnClick can refer to it by that name.
  b.Method(u"Click", &TSample::Click);
}

// A descendant that re-publishes an inherited property and adds one.
class TSampleEx : public TSample {
  KES_CLASS(TSampleEx, TSample)

 public:
  using TSample::TSample;
  int32_t Extra = 0;
};
KES_PUBLISHED(TSampleEx) {
  // Ties the name to the same inherited member as the base class does, so both entries read and
  // write one value.
  b.Property(u"Caption", &TSampleEx::Caption, &TSampleEx::Caption);
  b.Property(u"Extra", &TSampleEx::Extra, &TSampleEx::Extra).Default(0);
}

// A class that publishes nothing of its own keeps its C++ name.
class TUnpublishedSample : public TSample {
 public:
  using TSample::TSample;
};

// A component with a byte-block property and a string list ("Lines.Strings").
class TDataHolder : public TComponent {
  KES_CLASS(TDataHolder, TComponent)

 public:
  using TComponent::TComponent;
  TBytes Data;
  // Stays -1 until the reader runs, which tells an unread block from one read with size 0.
  int64_t DataSizeSeen = -1;  // the size of the stream the reader was handed
  TStringList* Lines() const { return const_cast<TStringList*>(&FLines); }

 protected:
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        u"Data",
        [this](TStream& stream) {
          DataSizeSeen = stream.Size();
          // The block has to be sized before the read, since ReadBuffer fills memory that already
          // exists.
          Data.resize(static_cast<size_t>(stream.Size()));
          stream.ReadBuffer(Data.data(), static_cast<int32_t>(Data.size()));
        },
        [this](TStream& stream) { stream.WriteBuffer(Data.data(), static_cast<int32_t>(Data.size())); }, !Data.empty());
  }

 private:
  TStringList FLines;
};
// There is no setter: the list is filled in place through the pointer the getter returns.
KES_PUBLISHED(TDataHolder) { b.Property(u"Lines", &TDataHolder::Lines, nullptr); }

// The component stream of a root component, as the writer makes it.
inline TBytes ComponentBytes(TComponent& root) {
  TMemoryStream stream;
  // The writer is a temporary that ends with this statement, so it has finished with the stream
  // before the bytes are taken.
  TWriter(stream).WriteRootComponent(root);
  return stream.Bytes();
}
