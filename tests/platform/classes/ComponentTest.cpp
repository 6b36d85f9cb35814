/*
 * Checks how components and collections keep their members: names, ownership, order, removal
 * notices and update counts. TWatcher records the notices a component receives, and the samples
 * from SampleClasses.h react to them as real classes would. MessageOf turns an expected exception
 * into its text, so a test can compare the exact wording. Each test builds its own objects, and
 * where it deletes one by hand, it goes on to check what the survivors know of it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/rtl/Unicode.h"
#include "tests/platform/classes/SampleClasses.h"

namespace {

// Records the notifications it receives.
class TWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  // The pointers may outlive their components, so they may be compared by address but not
  // followed.
  std::vector<std::pair<TComponent*, TOperation>> Seen;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    Seen.emplace_back(component, operation);
  }
};

// Catches E and what derives from it; another exception passes through and fails the test. The
// text returned without an exception matches no expected message, so a missing throw fails too.
template <class E>
String MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return u"(no exception)";
}

// A name starts with a letter or underscore, with no spaces or dots; letters outside ASCII are
// refused, while an empty name is allowed.
TEST(Component, NameValidation) {
  struct Case {
    const char16_t* name;
    bool valid;
  } cases[] = {{u"Button1", true},    {u"_x", true},       {u"", true},    {u"1Button", false},
               {u"Two words", false}, {u"Dot.ted", false}, {u"Ünï", false}};
  TComponent component(nullptr);
  for (const Case& c : cases) {
    if (c.valid) {
      EXPECT_NO_THROW(component.SetName(c.name)) << StringToUtf8(c.name);
    } else {
      EXPECT_EQ(MessageOf<EComponentError>([&] { component.SetName(c.name); }),
                u"'" + String(c.name) + u"' is not a valid component name");
    }
  }
}

TEST(Component, NamesAreUniqueAmongSiblingsIgnoringCase) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  auto* second = new TComponent(&owner);
  first->SetName(u"Button");
  EXPECT_EQ(MessageOf<EComponentError>([&] { second->SetName(u"BUTTON"); }),
            u"A component named BUTTON already exists");
  // A refused name leaves the old one in place, here the empty one.
  EXPECT_EQ(second->Name(), u"");
  first->SetName(u"button");  // its own name in another case
  EXPECT_EQ(owner.FindComponent(u"BuTTon"), first);
  // Unnamed components exist at this point or may exist, yet an empty name finds none of them.
  EXPECT_EQ(owner.FindComponent(u""), nullptr);
  TComponent stranger(nullptr);
  stranger.SetName(u"Button");
  // The clash is found before ownership changes: the stranger has no owner afterwards and is still
  // freed by its own scope.
  EXPECT_THROW(owner.InsertComponent(&stranger), EComponentError);
  EXPECT_EQ(stranger.Owner(), nullptr);
}

TEST(Component, OwnerKeepsInsertionOrderAndFreesWhatItOwns) {
  auto owner = std::make_unique<TWatcher>(nullptr);
  auto* a = new TWatcher(owner.get());
  auto* b = new TWatcher(owner.get());
  auto* c = new TWatcher(owner.get());
  EXPECT_EQ(owner->Components(2), c);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(MessageOf<EListError>([&] { owner->Components(3); }), u"List index out of bounds (3)");
  // Once freed, b is only the address the notice names.
  const auto freedAt = reinterpret_cast<uintptr_t>(static_cast<TComponent*>(b));
  // Deleting an owned component takes it out of its owner's list, so the owner will not free it
  // again.
  delete b;
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(owner->Seen.back().first), freedAt);
  EXPECT_EQ(owner->Seen.back().second, opRemove);
  EXPECT_EQ(a->Seen.back().second, opRemove) << "siblings hear of a removal too";
  TComponent outside(nullptr);
  a->FreeNotification(&outside);
  owner.reset();  // frees a and c; outside must drop its link to a
  EXPECT_NO_THROW(outside.FreeNotification(nullptr));
}

TEST(Component, FreeNotificationTellsThePartner) {
  TSample form(nullptr);
  auto* buddy = new TSample(nullptr);
  form.Buddy = buddy;
  // The component that will be freed gets the call, and the one to be told is the argument;
  // TSample::Notification then clears Buddy.
  buddy->FreeNotification(&form);
  delete buddy;
  EXPECT_EQ(form.Buddy, nullptr);

  auto* other = new TSample(nullptr);
  form.Buddy = other;
  other->FreeNotification(&form);
  // Called on form although the request was made on other: the link can be undone from either
  // side.
  form.RemoveFreeNotification(other);
  delete other;
  // Buddy now holds the address of a freed object and is good for this comparison only.
  EXPECT_NE(form.Buddy, nullptr) << "no notice after RemoveFreeNotification";
}

TEST(Component, DesigningAndSubComponentState) {
  TSample form(nullptr);
  auto* child = new TSample(&form);
  // Set on the owner, the state reaches the components it owns already.
  form.SetDesigning(true);
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  child->SetSubComponent(true);
  std::vector<TComponent*> written;
  form.GetChildren([&](TComponent* c) { written.push_back(c); }, &form);
  EXPECT_TRUE(written.empty()) << "sub-components are written by their property";
}

TEST(Collection, AddInsertDeleteAndMove) {
  TSampleItems items(nullptr);
  for (const char16_t* caption : {u"a", u"b", u"c"}) static_cast<TSampleItem*>(items.Add())->Caption = caption;
  // Insert(1) turns abc into axbc. Moving item 0 to index 3 gives xbca, as the index counts places
  // after the item has been taken out, and Delete(1) then removes b.
  static_cast<TSampleItem*>(items.Insert(1))->Caption = u"x";
  auto captions = [&] {
    String all;
    for (int i = 0; i < items.Count(); ++i) all += items.Item(i)->Caption;
    return all;
  };
  EXPECT_EQ(captions(), u"axbc");
  items.Item(0)->SetIndex(3);
  EXPECT_EQ(captions(), u"xbca");
  EXPECT_EQ(items.Item(3)->Index(), 3);
  items.Delete(1);
  EXPECT_EQ(captions(), u"xca");
  EXPECT_EQ(MessageOf<EListError>([&] { items.Item(0)->SetIndex(5); }), u"List index out of bounds (5)");
  EXPECT_EQ(MessageOf<EListError>([&] { items.Delete(-1); }), u"List index out of bounds (-1)");
  // With three items left, 4 lies beyond even the place after the last one.
  EXPECT_THROW(items.Insert(4), EListError);
  EXPECT_EQ(items.FindItemID(items.Item(0)->ID()), items.Item(0));
  // Deleting an item directly also takes it out of its collection, leaving "ca".
  delete items.Item(0);
  EXPECT_EQ(captions(), u"ca");
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

TEST(Collection, UpdatesWaitForEndUpdate) {
  TSampleItems items(nullptr);
  items.BeginUpdate();
  items.Add();
  items.Add();
  EXPECT_EQ(items.Updates, 0);
  // Two additions inside the bracket make a single update; the move below, outside a bracket,
  // reports at once and brings the count to 2.
  items.EndUpdate();
  EXPECT_EQ(items.Updates, 1);
  items.Item(0)->SetIndex(1);
  EXPECT_EQ(items.Updates, 2);
}

TEST(Collection, AssignCopiesItemsAndNamePathNamesTheProperty) {
  TSample source(nullptr);
  source.SetName(u"List");
  static_cast<TSampleItem*>(source.Items()->Add())->Caption = u"one";
  TSampleItems copy(nullptr);
  copy.Add();
  copy.Add();
  // Assign replaces the content instead of adding to it: two items before, one after.
  copy.Assign(*source.Items());
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.Item(0)->Caption, u"one");
  // The path is made of the owner's name, the property that holds the collection and the item's
  // index, so it needs a collection with an owner.
  EXPECT_EQ(source.Items()->Items(0)->GetNamePath(), u"List.Items[0]");
  TSampleFont font;
  // The message names the source's class first, then the target's.
  EXPECT_EQ(MessageOf<EConvertError>([&] { copy.Assign(font); }), u"Cannot assign a TSampleFont to a TSampleItems");
}

}  // namespace
