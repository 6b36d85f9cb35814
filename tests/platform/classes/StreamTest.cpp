/*
 * Streams component trees to bytes and back, and checks that values, references, events and load
 * order survive. The fixture registers the sample classes, and most tests go through its Write and
 * Read helpers, often on the window built by MakeWindow. Other tests drive the writer and reader
 * by hand, to fix single tags or to build streams that no valid component would give. The error
 * tests expect damaged, deeply nested or mistyped input to end in a read or parser error. The last
 * test covers references between two windows, which wait until the window they name is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "tests/platform/classes/SampleClasses.h"
#include "tests/support/PinnedDesktop.h"

namespace {

class StreamTest : public ::testing::Test {
 protected:
  // TUnpublishedSample is left out on purpose: UnknownClassOrPropertyIsNamed relies on the reader
  // not finding it.
  void SetUp() override { RegisterClasses<TSample, TSampleEx, TDataHolder>(); }

  static TBytes Write(TComponent& root) {
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteRootComponent(root);
    return stream.Bytes();
  }

  // With no root the reader creates one and the caller owns the result. With a root given, the
  // result is that same object, so nullptr is returned to keep a second owner from deleting it.
  static std::unique_ptr<TComponent> Read(const TBytes& bytes, TComponent* root = nullptr) {
    TMemoryStream stream(bytes);
    TReader reader(stream);
    TComponent* result = reader.ReadRootComponent(root);
    return root ? nullptr : std::unique_ptr<TComponent>(result);
  }

  // The property names the root's own entry holds, in stream order.
  static std::vector<String> RootPropertyNames(const TBytes& bytes) {
    TMemoryStream stream(bytes);
    TReader reader(stream);
    // The signature, class name and component name come before the property list and have to be
    // consumed first.
    reader.ReadSignature();
    reader.ReadStr();
    reader.ReadStr();
    std::vector<String> names;
    while (!reader.EndOfList()) {
      names.push_back(reader.ReadStr());
      // Each value must be stepped over in full. Otherwise the next EndOfList or ReadStr would
      // take a byte from inside the value for a name length.
      reader.SkipValue();
    }
    return names;
  }

  // A window whose parts reach each other: Link names Button, written after it.
  static std::unique_ptr<TSample> MakeWindow() {
    auto form = std::make_unique<TSample>(nullptr);
    form->SetName(u"Form");
    form->SetTitle(u"Main");
    // The form passed as owner keeps and frees its children, hence the bare new. Link is created
    // first so that it is also written first, which makes its Buddy a forward reference.
    auto* link = new TSampleEx(form.get());
    link->SetName(u"Link");
    link->Extra = -1;
    auto* button = new TSample(form.get());
    button->SetName(u"Button");
    // These numbers need different widths: 70000 does not fit in 16 bits, -300 does not fit in 8,
    // and 2^40 does not fit in 32.
    button->Count = 70000;
    button->Small = -300;
    button->Big = int64_t{1} << 40;
    button->Flag = false;
    button->Letter = u'Ж';
    button->Mode = smFast;
    button->Modes = {smOff, smFast};
    button->Ratio = 0.1;
    button->Single = 1.5f;
    button->Price = -12.3456;
    button->Stamp = 45000.75;
    // Mixes non-ASCII letters, a line break and quotes, so that encoding or escaping errors show
    // up in the round trip.
    button->Caption = u"Grüße\r\n'quoted'";
    button->Hidden = u"kept";
    button->Font()->SetSize(12);
    static_cast<TSampleItem*>(button->Items()->Add())->Caption = u"first";
    static_cast<TSampleItem*>(button->Items()->Add())->Width = 80;
    // The event is set through its property info as an object plus a method name. The name is what
    // can travel in the stream, to be bound again to the form that is read.
    SetMethodProp(*button, GetPropInfo(*button, u"OnClick"), TMethod{form.get(), u"Click"});
    // The two references point in different directions: Link to a sibling written later, Button
    // back to the form that owns it.
    link->Buddy = button;
    button->Buddy = form.get();
    return form;
  }
};

TEST_F(StreamTest, WholeWindowRoundTrip) {
  auto original = MakeWindow();
  TBytes bytes = Write(*original);
  // The stream opens with the four signature bytes. An assertion stops the test here, since
  // nothing after a wrong signature would be meaningful.
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TPF0");

  auto copy = Read(bytes);
  ASSERT_EQ(copy->ClassName(), u"TSample");
  EXPECT_EQ(copy->Name(), u"Form");
  ASSERT_EQ(copy->ComponentCount(), 2);
  auto* link = dynamic_cast<TSampleEx*>(copy->FindComponent(u"Link"));
  auto* button = dynamic_cast<TSample*>(copy->FindComponent(u"Button"));
  // Both casts give nullptr for a missing or wrongly typed component, so the test must stop before
  // the pointers are used.
  ASSERT_TRUE(link && button);
  EXPECT_EQ(link->Extra, -1);
  EXPECT_EQ(link->Buddy, button) << "forward reference fixed up";
  EXPECT_EQ(button->Buddy, copy.get()) << "reference to the window itself";
  EXPECT_EQ(button->Count, 70000);
  EXPECT_EQ(button->Small, -300);
  EXPECT_EQ(button->Big, int64_t{1} << 40);
  EXPECT_FALSE(button->Flag);
  EXPECT_EQ(button->Letter, u'Ж');
  EXPECT_EQ(button->Mode, smFast);
  EXPECT_EQ(button->Modes, (TSampleModes{smOff, smFast}));
  EXPECT_EQ(button->Ratio, 0.1);
  EXPECT_EQ(button->Single, 1.5f);
  EXPECT_EQ(button->Price, -12.3456);
  EXPECT_EQ(button->Stamp, 45000.75);
  EXPECT_EQ(button->Caption, u"Grüße\r\n'quoted'");
  EXPECT_EQ(button->Hidden, u"kept");
  EXPECT_EQ(button->Font()->Size(), 12);
  ASSERT_EQ(button->Items()->Count(), 2);
  EXPECT_EQ(button->Items()->Item(0)->Caption, u"first");
  EXPECT_EQ(button->Items()->Item(1)->Width, 80);
  ASSERT_TRUE(button->OnClick);
  // Firing the event shows that it is bound to the copied form: the entry has to appear in the
  // copy's log, not in the original's.
  button->OnClick(button);
  EXPECT_EQ(static_cast<TSample*>(copy.get())->Log.back(), u"Click by Button");
  // Comparing the bytes also covers properties that have no check of their own above.
  EXPECT_EQ(Write(*copy), bytes) << "a second write gives the same bytes";
}

TEST_F(StreamTest, SettersRunWhileLoadingAndLoadedComesLastInReadingOrder) {
  auto original = MakeWindow();
  TBytes bytes = Write(*original);
  // LoadedNames is static and shared by all samples, so names left by earlier reads must be
  // cleared just before this one.
  TSample::LoadedNames.clear();
  auto copy = Read(bytes);
  auto* form = static_cast<TSample*>(copy.get());
  auto* link = static_cast<TSample*>(copy->FindComponent(u"Link"));
  // The Title setter sees the loading state while properties are read, and Loaded follows only
  // afterwards. Link logs that its buddy was present, so references are resolved before any Loaded
  // call that depends on them.
  EXPECT_EQ(form->Log, (std::vector<String>{u"Title loading", u"Loaded"}));
  EXPECT_EQ(link->Log, std::vector<String>{u"Loaded with buddy"}) << "fixed up before Loaded";
  // The order is that of the stream: the root first, then its children as they were written,
  // although Link refers to the later Button.
  EXPECT_EQ(TSample::LoadedNames, (std::vector<String>{u"Form", u"Link", u"Button"}));
  EXPECT_FALSE(form->ComponentState().Contains(csLoading));
  EXPECT_FALSE(link->ComponentState().Contains(csReading));
}

TEST_F(StreamTest, DefaultsAndStoredRulesDecideWhatIsWritten) {
  // Hidden depends on Count here: with Count 0 the text h is not written, with Count 5 it is.
  // Count itself is left out at 0, while Font.Name and Items appear in all three cases.
  struct Case {
    int32_t count;
    const char16_t* hidden;
    std::vector<String> expected;
  } cases[] = {
      {0, u"", {u"Font.Name", u"Items"}},
      {0, u"h", {u"Font.Name", u"Items"}},
      {5, u"h", {u"Count", u"Hidden", u"Font.Name", u"Items"}},
  };
  for (const Case& c : cases) {
    TSample sample(nullptr);
    sample.Count = c.count;
    sample.Hidden = c.hidden;
    EXPECT_EQ(RootPropertyNames(Write(sample)), c.expected);
  }
}

// A text made non-empty and emptied is written as '' and reads back empty; a text made empty
// is written only when it holds something.
TEST_F(StreamTest, EmptiedTextsAreWrittenOnlyWhereTheyWereMadeNonEmpty) {
  // A new sample's font name is Tahoma, so an emptied one must be written; if it were skipped, the
  // copy would come back with Tahoma. Caption starts empty, so leaving it out loses nothing.
  struct Case {
    const char16_t* fontName;
    const char16_t* caption;
    std::vector<String> expected;
  } cases[] = {
      {u"Tahoma", u"", {u"Font.Name", u"Items"}},
      {u"", u"", {u"Font.Name", u"Items"}},
      {u"", u"c", {u"Caption", u"Font.Name", u"Items"}},
      {u"Arial", u"c", {u"Caption", u"Font.Name", u"Items"}},
  };
  for (const Case& c : cases) {
    TSample sample(nullptr);
    sample.Font()->SetName(c.fontName);
    sample.Caption = c.caption;
    const TBytes bytes = Write(sample);
    EXPECT_EQ(RootPropertyNames(bytes), c.expected) << StringToUtf8(c.fontName);
    auto copy = Read(bytes);
    EXPECT_EQ(static_cast<TSample*>(copy.get())->Font()->Name(), c.fontName);
    EXPECT_EQ(static_cast<TSample*>(copy.get())->Caption, c.caption);
  }
}

TEST_F(StreamTest, ReadsIntoAnExistingInstance) {
  auto original = MakeWindow();
  TBytes bytes = Write(*original);
  TSample target(nullptr);
  // The returned pointer is empty here and can be dropped, because the values and the two children
  // go straight into target.
  Read(bytes, &target);
  EXPECT_EQ(target.Name(), u"Form");
  EXPECT_EQ(target.Title(), u"Main");
  EXPECT_EQ(target.ComponentCount(), 2);
}

TEST_F(StreamTest, DefinedPropertiesTravelWithTheirBytes) {
  TDataHolder holder(nullptr);
  holder.SetName(u"Holder");
  // Zeros at both ends and a 0xFF show that the data is delimited by its length and not by a
  // special byte.
  holder.Data = {0, 1, 2, 0xFF, 0};
  // The empty middle line must survive as a line of its own, which is why three lines are expected
  // below.
  holder.Lines()->SetText(u"one\r\n\r\nthree");
  TBytes bytes = Write(holder);
  EXPECT_EQ(RootPropertyNames(bytes), (std::vector<String>{u"Lines.Strings", u"Data"}));

  TDataHolder copy(nullptr);
  Read(bytes, &copy);
  EXPECT_EQ(copy.Data, holder.Data);
  EXPECT_EQ(copy.DataSizeSeen, 5) << "the reader sees exactly the property's bytes";
  EXPECT_EQ(copy.Lines()->Text(), holder.Lines()->Text());
  EXPECT_EQ(copy.Lines()->Count(), 3);

  // A holder with neither data nor lines must leave both defined properties out, instead of
  // writing them empty.
  TDataHolder empty(nullptr);
  EXPECT_TRUE(RootPropertyNames(Write(empty)).empty()) << "no data, nothing written";
}

TEST_F(StreamTest, EveryValueTagRoundTrips) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteListBegin();
  // WriteInteger picks the narrowest tag that holds the value: -5 takes vaInt8, -30000 vaInt16,
  // 2000000000 vaInt32, and INT64_MAX further down vaInt64.
  writer.WriteInteger(-5);
  writer.WriteInteger(-30000);
  writer.WriteInteger(2000000000);
  writer.WriteFloat(-2.75e300);
  writer.WriteString(u"short");
  writer.WriteIdent(u"alClient");
  writer.WriteBoolean(false);
  writer.WriteBoolean(true);
  writer.WriteBinary({9, 8, 7});
  // A set is put together by hand: the tag, then the element names, then an empty name whose zero
  // length byte ends it.
  writer.WriteValue(vaSet);
  writer.WriteStr(u"smSlow");
  writer.WriteStr(u"");
  // 300 characters are more than a one-byte length can count, so this text gets the long string
  // tag.
  writer.WriteString(String(300, u'x'));
  writer.WriteIdent(u"nil");
  TSampleItems items(nullptr);
  static_cast<TSampleItem*>(items.Add())->Caption = u"c";
  writer.WriteCollection(items);
  writer.WriteSingle(0.25f);
  // The number is already scaled by 10000, so 12345678 stands for 1234.5678, and ReadCurrency must
  // give back the same scaled integer.
  writer.WriteCurrency(12345678);
  writer.WriteDate(45000.5);
  writer.WriteWideString(u"wide Ω");
  writer.WriteInteger(INT64_MAX);
  writer.WriteString(u"utf8 Ω");
  writer.WriteDouble(1e-310);
  writer.WriteListEnd();

  stream.SetPosition(0);
  TReader reader(stream);
  std::vector<TValueType> tags;
  reader.ReadListBegin();
  // NextValue looks at the tag without consuming it, so the typed read that follows still finds
  // it. Every value needs one call before its read, or the tag list falls out of step.
  auto next = [&] {
    tags.push_back(reader.NextValue());
    return tags.back();
  };
  next();
  EXPECT_EQ(reader.ReadInteger(), -5);
  next();
  EXPECT_EQ(reader.ReadInteger(), -30000);
  next();
  EXPECT_EQ(reader.ReadInteger(), 2000000000);
  next();
  EXPECT_EQ(reader.ReadFloat(), -2.75e300);
  next();
  EXPECT_EQ(reader.ReadString(), u"short");
  next();
  EXPECT_EQ(reader.ReadIdent(), u"alClient");
  next();
  EXPECT_FALSE(reader.ReadBoolean());
  next();
  EXPECT_TRUE(reader.ReadBoolean());
  next();
  // The binary block and the set are passed over with SkipValue, which has to land exactly on the
  // next tag for the later reads to work.
  reader.SkipValue();
  next();
  reader.SkipValue();
  next();
  EXPECT_EQ(reader.ReadString(), String(300, u'x'));
  next();
  EXPECT_EQ(reader.ReadIdent(), u"nil");
  next();
  // ReadCollection expects the collection tag to be gone already, so it is consumed here first.
  reader.ReadValue();
  TSampleItems copy(nullptr);
  reader.ReadCollection(copy);
  EXPECT_EQ(copy.Item(0)->Caption, u"c");
  next();
  // ReadFloat accepts several float tags: the extended value above, this single, and the date and
  // double below.
  EXPECT_EQ(reader.ReadFloat(), 0.25);
  next();
  EXPECT_EQ(reader.ReadCurrency(), 12345678);
  next();
  EXPECT_EQ(reader.ReadFloat(), 45000.5);
  next();
  EXPECT_EQ(reader.ReadString(), u"wide Ω");
  next();
  EXPECT_EQ(reader.ReadInteger(), INT64_MAX);
  next();
  EXPECT_EQ(reader.ReadString(), u"utf8 Ω");
  next();
  EXPECT_EQ(reader.ReadFloat(), 1e-310);
  EXPECT_TRUE(reader.EndOfList());
  reader.ReadListEnd();
  // The tags stand in the order of the writes above, one for each of the twenty values.
  std::vector<TValueType> expected = {vaInt8,     vaInt16,  vaInt32,   vaExtended, vaString,     vaIdent,      vaFalse,
                                      vaTrue,     vaBinary, vaSet,     vaLString,  vaNil,        vaCollection, vaSingle,
                                      vaCurrency, vaDate,   vaWString, vaInt64,    vaUTF8String, vaDouble};
  EXPECT_EQ(tags, expected);
}

TEST_F(StreamTest, NamesOfAnyLengthEndAListOnlyAtTheZeroByte) {
  TMemoryStream stream;
  TWriter writer(stream);
  // 255 is the longest name a single length byte can describe. No name is empty, so none starts
  // with the zero byte that ends the list.
  const std::vector<String> names = {u"A", String(21, u'b'), String(22, u'c'), String(255, u'd')};
  for (const String& name : names) writer.WriteStr(name);
  writer.WriteListEnd();
  TMemoryStream input(stream.Bytes());
  TReader reader(input);
  std::vector<String> read;
  while (!reader.EndOfList()) read.push_back(reader.ReadStr());
  EXPECT_EQ(read, names);
}

TEST_F(StreamTest, ByteStringsAreInTheSystemCodePage) {
  const kes_test::TPinnedDesktop english;
  // The first text has a one-byte length of 3, the second a four-byte length of 1, low byte first.
  // The bytes above 0x7F are read as in Windows-1252: 0x80 is €, 0xE9 is é and 0x9F is Ÿ.
  const uint8_t bytes[] = {vaString, 3, 'a', 0x80, 0xE9, vaLString, 1, 0, 0, 0, 0x9F};
  TMemoryStream stream(TBytes(std::begin(bytes), std::end(bytes)));
  TReader reader(stream);
  EXPECT_EQ(reader.ReadString(), u"a€é");
  EXPECT_EQ(reader.ReadString(), u"Ÿ");
}

TEST_F(StreamTest, ExtendedFloatsKeepEveryDouble) {
  // The list includes the edges of the range: 4.9e-324 is the smallest subnormal double,
  // 2.2250738585072014e-308 the smallest normal one. 0.1 has no exact binary form and would show
  // any lost mantissa bits.
  for (double value : std::initializer_list<double>{1.0, -0.5, 0.1, 1e308, 4.9e-324, 2.2250738585072014e-308, -0.0,
                                                    double(INFINITY), -double(INFINITY)}) {
    TMemoryStream stream;
    TWriter(stream).WriteFloat(value);
    stream.SetPosition(0);
    double back = TReader(stream).ReadFloat();
    EXPECT_EQ(back, value);
    // Equality alone treats -0.0 and 0.0 as the same, so the sign is compared separately.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
  }
}

TEST_F(StreamTest, EveryTruncationAndCorruptionGivesReadError) {
  TBytes bytes = Write(*MakeWindow());
  // Each proper prefix must fail, the empty one included. The full length is left out because that
  // stream is valid.
  for (size_t length = 0; length < bytes.size(); ++length) {
    TBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_THROW(Read(cut), EReadError) << "cut at " << length;
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    // Unlike a cut, a changed byte may still leave a readable stream, for instance inside a text
    // or when junk equals the old byte. Success is therefore accepted, and EReadError is the only
    // exception allowed.
    for (Byte junk : {Byte{0x00}, Byte{0x7F}, Byte{0xFF}}) {
      TBytes corrupt = bytes;
      corrupt[at] = junk;
      try {
        Read(corrupt);
      } catch (const EReadError&) {
      }  // anything else escapes and fails the test
    }
  }
}

TEST_F(StreamTest, DeepNestingIsRejectedNotRecursedInto) {
  TBytes nestedComponents = {'T', 'P', 'F', '0'};
  // Copied while only the signature is in it; from here on the two streams grow separately.
  TBytes nestedLists = nestedComponents;
  for (const char* name : {"TSample", "Form"}) {
    nestedLists.push_back(static_cast<Byte>(std::strlen(name)));
    nestedLists.insert(nestedLists.end(), name, name + std::strlen(name));
  }
  // One property named XXXX opens 100000 lists that are never closed, so a reader that recursed
  // without a limit would run out of stack. The loop below does the same with child components:
  // each has a class name, an empty name and an empty property list, followed at once by the next
  // child.
  nestedLists.insert(nestedLists.end(), {4, 'X', 'X', 'X', 'X'});
  nestedLists.insert(nestedLists.end(), 100000, vaList);
  for (int i = 0; i < 50000; ++i)
    nestedComponents.insert(nestedComponents.end(), {7, 'T', 'S', 'a', 'm', 'p', 'l', 'e', 0, 0});
  EXPECT_THROW(Read(nestedComponents), EReadError);
  EXPECT_THROW(ObjectBinaryToText(nestedComponents), EReadError);
  EXPECT_THROW(ObjectBinaryToText(nestedLists), EReadError);
  String text = u"object A: TSample\n  X = " + String(100000, u'(');
  EXPECT_THROW(ObjectTextToBinary(text), EParserError);
}

TEST_F(StreamTest, UnknownClassOrPropertyIsNamed) {
  // Writing works without registration; it is the read that has to look the class up by name and
  // fail.
  TUnpublishedSample unregistered(nullptr);
  unregistered.SetName(u"Odd");
  try {
    Read(Write(unregistered));
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), u"Class TUnpublishedSample not found");
  }

  // Built by hand, because the writer would not produce a property the class does not publish. The
  // two list ends at the bottom close the property list and then the list of children.
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteSignature();
  writer.WriteStr(u"TSample");
  writer.WriteStr(u"Form");
  writer.WriteStr(u"Bogus");
  writer.WriteInteger(1);
  writer.WriteListEnd();
  writer.WriteListEnd();
  try {
    Read(stream.Bytes());
    FAIL();
  } catch (const EReadError& e) {
    // The message gives the path to the property as component name, dot, property name, followed
    // by the cause.
    EXPECT_EQ(e.Message(), u"Error reading Form.Bogus: Property Bogus does not exist");
  }
}

TEST_F(StreamTest, ValuesOutOfTypeAreRejected) {
  // Each value is well formed in itself but does not suit its property: a number too large, an
  // unknown enum name, text for a number, a method the form lacks, and a number for a reference.
  struct Case {
    const char16_t* prop;
    std::function<void(TWriter&)> value;
  } cases[] = {
      {u"Small", [](TWriter& w) { w.WriteInteger(40000); }},
      {u"Mode", [](TWriter& w) { w.WriteIdent(u"smWarp"); }},
      {u"Count", [](TWriter& w) { w.WriteString(u"ten"); }},
      {u"OnClick", [](TWriter& w) { w.WriteIdent(u"NoSuchMethod"); }},
      {u"Buddy", [](TWriter& w) { w.WriteInteger(3); }},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteSignature();
    writer.WriteStr(u"TSample");
    writer.WriteStr(u"Form");
    writer.WriteStr(c.prop);
    c.value(writer);
    writer.WriteListEnd();
    writer.WriteListEnd();
    EXPECT_THROW(Read(stream.Bytes()), EReadError) << StringToUtf8(c.prop);
  }
}

TEST_F(StreamTest, ReferencesAcrossWindowsWaitForTheOtherWindow) {
  // Writing: the menu window names the main window's dispatcher.
  auto main = std::make_unique<TSample>(nullptr);
  main->SetName(u"MainWindow");
  auto* dispatcher = new TSample(main.get());
  dispatcher->SetName(u"Dispatcher");
  TSample menu(nullptr);
  menu.SetName(u"Menu");
  menu.Buddy = dispatcher;
  // Both streams are taken while the dispatcher is alive, since the menu's reference is written by
  // name. Freeing the main window afterwards leaves nothing the reader could find yet.
  TBytes menuBytes = Write(menu);
  TBytes mainBytes = Write(*main);
  main.reset();

  // Reading: the menu comes first, while the main window does not exist yet.
  auto menuCopy = Read(menuBytes);
  // A reference to an absent window is no error: it stays null and waits.
  EXPECT_EQ(static_cast<TSample*>(menuCopy.get())->Buddy, nullptr);
  auto forgotten = Read(menuBytes);
  // With its name cleared, the window's waiting reference can only be dropped through the object
  // itself. If it stayed behind, reading the main window would write into freed memory.
  forgotten->SetName(u"");
  forgotten.reset();  // its waiting reference must go with it

  TSample mainCopy(nullptr);
  // The window has to be known globally for the waiting reference to find it. It gets its name
  // only from the stream, so the reference is resolved in the course of the following Read.
  AddGlobalComponent(&mainCopy);
  Read(mainBytes, &mainCopy);
  EXPECT_EQ(static_cast<TSample*>(menuCopy.get())->Buddy, mainCopy.FindComponent(u"Dispatcher"));
}

}  // namespace
