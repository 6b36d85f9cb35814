/*
 * Checks run-time type information on the sample classes from both sides: values written by
 * property name are read back from the C++ member, and values are also read by name. The property
 * tests go from listing and describing properties to reading, writing and binding events, with
 * refusals expected as EPropertyError or EPropertyConvertError. The registry tests then look
 * classes up by name and create one from its name. Each of them registers the classes it needs, so
 * neither relies on the other having run.
 */
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Unicode.h"
#include "tests/platform/classes/SampleClasses.h"

namespace {

// Keeps the order of the list, so comparing two results checks the sequence as well as the
// content.
std::vector<String> Names(const std::vector<const TPropInfo*>& props) {
  std::vector<String> names;
  for (const TPropInfo* prop : props) names.push_back(prop->Name);
  return names;
}

TEST(TypInfo, PropertiesFollowTheClassChainAndKeepRepublishedPlaces) {
  TSampleEx sample(nullptr);
  // Order matters here: Name and Tag come first and Extra last, and a property published again
  // further down the chain appears once, at its first place.
  std::vector<String> expected = {u"Name",  u"Tag",    u"Count", u"Small",  u"Big",   u"Flag",    u"Letter",
                                  u"Mode",  u"Modes",  u"Ratio", u"Single", u"Price", u"Stamp",   u"Caption",
                                  u"Title", u"Hidden", u"Font",  u"Items",  u"Buddy", u"OnClick", u"Extra"};
  EXPECT_EQ(Names(GetPropList(sample, tkAny)), expected);
  // The property is listed as Caption, so this lookup also shows that case is ignored.
  EXPECT_EQ(GetPropInfo(sample, u"caption")->PropType->Kind, tkUString);
  EXPECT_EQ(GetPropInfo(sample, u"NoSuch"), nullptr);
  EXPECT_EQ(Names(GetPropList(sample, TTypeKinds{tkClass})), (std::vector<String>{u"Font", u"Items", u"Buddy"}));
  // Of the 21 names only OnClick drops out, which leaves 20.
  EXPECT_EQ(GetPropList(sample).size(), expected.size() - 1) << "methods left out by default";
}

TEST(TypInfo, KindsAndTypeNames) {
  // The kind alone does not identify a type: Double, Single, Currency and TDateTime all share
  // tkFloat, and Integer and SmallInt share tkInteger. The type name tells them apart.
  struct Case {
    const char16_t* prop;
    TTypeKind kind;
    const char16_t* typeName;
  } cases[] = {
      {u"Count", tkInteger, u"Integer"},
      {u"Small", tkInteger, u"SmallInt"},
      {u"Big", tkInt64, u"Int64"},
      {u"Flag", tkEnumeration, u"Boolean"},
      {u"Letter", tkWChar, u"WideChar"},
      {u"Mode", tkEnumeration, u"TSampleMode"},
      {u"Modes", tkSet, u"set of TSampleMode"},
      {u"Ratio", tkFloat, u"Double"},
      {u"Single", tkFloat, u"Single"},
      {u"Price", tkFloat, u"Currency"},
      {u"Stamp", tkFloat, u"TDateTime"},
      {u"Caption", tkUString, u"string"},
      {u"Font", tkClass, u"TSampleFont"},
      {u"Buddy", tkClass, u"TSample"},
      {u"OnClick", tkMethod, u"TMethod"},
  };
  TSample sample(nullptr);
  for (const Case& c : cases) {
    const TPropInfo* prop = GetPropInfo(sample, c.prop);
    // Has to stop the test, because the next lines dereference the pointer.
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->PropType->Kind, c.kind);
    EXPECT_EQ(prop->PropType->TypeName(), c.typeName);
  }
  const TTypeInfo* boolean = GetPropInfo(sample, u"Flag")->PropType;
  EXPECT_EQ(boolean->EnumNames, (std::vector<String>{u"False", u"True"}));
  // CompType is the element type of the set, and MaxValue is its highest ordinal, not the number
  // of elements.
  EXPECT_EQ(GetPropInfo(sample, u"Modes")->PropType->CompType->MaxValue, 2);
  // Small shares its kind with Count but keeps the 16-bit range of SmallInt.
  EXPECT_EQ(GetPropInfo(sample, u"Small")->PropType->MinValue, -32768);
}

TEST(TypInfo, EnumAndSetPropertiesByName) {
  TSample sample(nullptr);
  // Names match in any case when written, while reading returns the declared spelling.
  SetEnumProp(sample, u"Mode", u"SMFAST");
  EXPECT_EQ(sample.Mode, smFast);
  EXPECT_EQ(GetEnumProp(sample, u"Mode"), u"smFast");
  EXPECT_THROW(SetEnumProp(sample, u"Mode", u"smWarp"), EPropertyConvertError);
  SetEnumProp(sample, u"Flag", u"false");
  EXPECT_FALSE(sample.Flag);

  // Brackets are optional, blanks around names are skipped and case is ignored. Each write
  // replaces the whole set, so smOff from the third row must be gone after the fourth. The reads
  // after the loop depend on the last row.
  struct Case {
    const char16_t* text;
    TSampleModes expected;
  } cases[] = {
      {u"", {}},
      {u"[]", {}},
      {u"smOff,smFast", {smOff, smFast}},
      {u"[ smslow , smFast ]", {smSlow, smFast}},
  };
  for (const Case& c : cases) {
    SetSetProp(sample, u"Modes", c.text);
    EXPECT_EQ(sample.Modes, c.expected) << StringToUtf8(c.text);
  }
  EXPECT_EQ(GetSetProp(sample, u"Modes"), u"smSlow,smFast");
  EXPECT_EQ(GetSetProp(sample, u"Modes", true), u"[smSlow,smFast]");
  EXPECT_THROW(SetSetProp(sample, u"Modes", u"[smSlow,smWarp]"), EPropertyConvertError);
  EXPECT_THROW(SetSetProp(sample, u"Modes", u"[smSlow"), EPropertyConvertError);
  // The direct lookups report failure by value instead of throwing: -1 for an unknown name, and an
  // empty string for ordinal 7, which lies above the maximum of 2.
  EXPECT_EQ(GetEnumValue(GetPropInfo(sample, u"Mode")->PropType, u"nothing"), -1);
  EXPECT_EQ(GetEnumName(GetPropInfo(sample, u"Mode")->PropType, 7), u"");
}

TEST(TypInfo, TypedAccessors) {
  TSample sample(nullptr);
  SetOrdProp(sample, u"Count", 42);
  SetStrProp(sample, u"Title", u"T");
  SetFloatProp(sample, GetPropInfo(sample, u"Ratio"), 2.5);
  // The lowest 64-bit value would be lost if the accessor went through a 32-bit ordinal.
  SetInt64Prop(sample, GetPropInfo(sample, u"Big"), INT64_MIN);
  EXPECT_EQ(sample.Count, 42);
  EXPECT_EQ(sample.Title(), u"T");
  EXPECT_EQ(GetFloatProp(sample, GetPropInfo(sample, u"Ratio")), 2.5);
  EXPECT_EQ(GetInt64Prop(sample, GetPropInfo(sample, u"Big")), INT64_MIN);
  EXPECT_EQ(GetObjectProp(sample, u"Font"), sample.Font());
  EXPECT_THROW(SetStrProp(sample, u"Count", u"x"), EPropertyConvertError);
  EXPECT_THROW(GetStrProp(sample, u"Count"), EPropertyError);
  EXPECT_THROW(GetOrdProp(sample, u"Missing"), EPropertyError);
  TSampleFont font;
  // Buddy is declared as TSample, so an object of an unrelated class is refused, and the address
  // of the local font is not kept.
  EXPECT_THROW(SetObjectProp(sample, GetPropInfo(sample, u"Buddy"), &font), EPropertyConvertError);
}

TEST(TypInfo, EventsBindToPublishedMethodsByName) {
  TSample form(nullptr);
  form.SetName(u"Form");
  auto* button = new TSample(&form);
  button->SetName(u"Button");
  const TPropInfo* onClick = GetPropInfo(*button, u"OnClick");
  // The event is given as an object and a method name. Calling it on the button runs the form's
  // method with the button as sender, so the entry lands in form.Log.
  SetMethodProp(*button, onClick, TMethod{&form, u"click"});
  ASSERT_TRUE(button->OnClick);
  button->OnClick(button);
  EXPECT_EQ(form.Log, std::vector<String>{u"Click by Button"});
  EXPECT_EQ(GetMethodProp(*button, onClick), (TMethod{&form, u"click"}));
  // An unknown method name fails when the event is bound, not later when it fires.
  EXPECT_THROW(SetMethodProp(*button, onClick, TMethod{&form, u"NoSuchMethod"}), EPropertyError);
  SetMethodProp(*button, onClick, TMethod{});
  EXPECT_FALSE(button->OnClick);
}

TEST(TypInfo, ClassNameComesFromThePublishedName) {
  TSampleEx published(nullptr);
  TUnpublishedSample unpublished(nullptr);
  EXPECT_EQ(published.ClassName(), u"TSampleEx");
  EXPECT_EQ(unpublished.ClassName(), u"TUnpublishedSample");
  EXPECT_TRUE(TSampleEx::StaticClassInfo().InheritsFrom(TComponent::StaticClassInfo()));
  EXPECT_FALSE(TComponent::StaticClassInfo().InheritsFrom(TSample::StaticClassInfo()));
}

TEST(ClassRegistry, FindsAndCreatesByNameIgnoringCase) {
  RegisterClasses<TSample, TSampleEx>();
  RegisterClass<TSample>();  // again: harmless
  EXPECT_EQ(&FindClass(u"tsampleex"), &TSampleEx::StaticClassInfo());
  EXPECT_EQ(GetClass(u"TNothing"), nullptr);
  // Written out instead of EXPECT_THROW because the message is checked too; FAIL covers the case
  // where nothing is thrown.
  try {
    FindClass(u"TNothing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TNothing not found");
  }
  TComponent owner(nullptr);
  TPersistent* created = CreateByClassName(u"TSampleEx", &owner);
  EXPECT_EQ(created->ClassName(), u"TSampleEx");
  EXPECT_EQ(owner.Components(0), created);
}

TEST(ClassRegistry, RejectsAnotherClassUnderARegisteredName) {
  // FindClass returns the address of the registered info itself, so an info passed to the registry
  // must outlive the call; hence static. TSAMPLE differs from TSample only in case, which makes it
  // the same name to the registry.
  static TClassInfo impostor = [] {
    TClassInfo info;
    info.ClassName = u"TSAMPLE";
    return info;
  }();
  RegisterClass<TSample>();
  EXPECT_THROW(RegisterClass(impostor), EFilerError);
}

}  // namespace
