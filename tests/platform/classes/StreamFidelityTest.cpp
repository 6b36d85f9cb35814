// The bytes the class library writes for named integers, unsigned 32-bit values, floats
// and non-ASCII text, read back both ways; edge numbers in text forms.
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "tests/platform/classes/SampleClasses.h"

namespace {

// Matches without regard to case, so SHDARK in a text form also gives 7. Any other name returns
// false and leaves value as it was; a text form naming shLight must therefore end in a read error.
bool ShadeIdentToInt(const String& ident, int64_t& value) {
  if (!SameText(ident, u"shDark")) return false;
  value = 7;
  return true;
}

// The reverse mapping has a name for 7 alone. On false the writer falls back to a plain number,
// which is how Shade = 8 ends up as vaInt8 and 8.
bool ShadeIntToIdent(int64_t value, String& ident) {
  if (value != 7) return false;
  ident = u"shDark";
  return true;
}

// The static local builds the type info on the first call, and later calls return the same
// pointer.
const TTypeInfo* ShadeType() {
  static const TTypeInfo* info =
      typinfo_detail::MakeNamedInteger(u"TShade", TypeInfoOf<int32_t>(), ShadeIdentToInt, ShadeIntToIdent);
  return info;
}

class TTinted : public TComponent {
  KES_CLASS(TTinted, TComponent)

 public:
  using TComponent::TComponent;
  int32_t Shade = 0;
  uint32_t Mask = 0;
  double Ratio = 0;
  float Scale = 0;
  String Caption;
};
KES_PUBLISHED(TTinted) {
  // Shade is held as a plain int32_t, and the attached type info is what makes it stream as an
  // identifier. The default of 0 matches the field's initial value.
  b.Property(u"Shade", &TTinted::Shade, &TTinted::Shade).AsNamedInteger(ShadeType()).Default(0);
  b.Property(u"Mask", &TTinted::Mask, &TTinted::Mask).Default(0);
  b.Property(u"Ratio", &TTinted::Ratio, &TTinted::Ratio);
  b.Property(u"Scale", &TTinted::Scale, &TTinted::Scale);
  b.Property(u"Caption", &TTinted::Caption, &TTinted::Caption);
}

// Passing nullptr makes the reader create the root, which the caller then owns. The unchecked cast
// holds only while the stream's root class is TTinted.
std::unique_ptr<TTinted> ReadTinted(const TBytes& bytes) {
  TMemoryStream stream(bytes);
  return std::unique_ptr<TTinted>(static_cast<TTinted*>(TReader(stream).ReadRootComponent(nullptr)));
}

// The bytes of one property entry: its name, then the tagged value.
TBytes Entry(const std::string& name, std::initializer_list<uint8_t> value) {
  // The length goes into a single byte, so a name may have at most 255 characters. Entry("Mask",
  // {vaInt8, 0xFF}) gives 4, M, a, s, k, the tag and 0xFF.
  TBytes bytes{static_cast<uint8_t>(name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.insert(bytes.end(), value);
  return bytes;
}

// Looks for needle as one unbroken run anywhere in haystack, so a case fixes an entry's bytes but
// not its place in the stream.
bool Contains(const TBytes& haystack, const TBytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class StreamFidelity : public testing::Test {
 protected:
  // The reader finds classes by their registered name, so this must happen before a test reads a
  // TTinted. It runs again for each test, so repeated registration has to be harmless.
  void SetUp() override { RegisterClasses<TTinted>(); }
};

TEST_F(StreamFidelity, ValuesAreWrittenAsTheClassLibraryWritesThem) {
  // Mask goes out as a signed 32-bit number in the smallest form: 0xFFFFFFFF is -1 and takes one
  // byte, while 0x80000000 is -2^31 and needs four, low byte first. Extended values hold a 64-bit
  // mantissa with its leading 1 stored, then sign and exponent: 1.0 ends in 0x3FFF, -2.0 in
  // 0xC000. The text length counts UTF-8 bytes, so Zoë has 4.
  struct Case {
    const char* what;
    std::function<void(TTinted&)> set;
    TBytes expected;
  } cases[] = {
      {"a named value by name", [](TTinted& t) { t.Shade = 7; },
       Entry("Shade", {vaIdent, 6, 's', 'h', 'D', 'a', 'r', 'k'})},
      {"an unnamed value as a number", [](TTinted& t) { t.Shade = 8; }, Entry("Shade", {vaInt8, 8})},
      {"2^31 as the 32-bit integer", [](TTinted& t) { t.Mask = 0x80000000u; }, Entry("Mask", {vaInt32, 0, 0, 0, 0x80})},
      {"2^32-1 as the 32-bit integer", [](TTinted& t) { t.Mask = 0xFFFFFFFFu; }, Entry("Mask", {vaInt8, 0xFF})},
      {"a double as extended", [](TTinted& t) { t.Ratio = 1.0; },
       Entry("Ratio", {vaExtended, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {"a single as extended", [](TTinted& t) { t.Scale = -2.0f; },
       Entry("Scale", {vaExtended, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
      {"non-ASCII text as UTF-8", [](TTinted& t) { t.Caption = u"Zoë"; },
       Entry("Caption", {vaUTF8String, 4, 0, 0, 0, 'Z', 'o', 0xC3, 0xAB})},
  };
  for (const Case& c : cases) {
    TTinted original(nullptr);
    original.SetName(u"T");
    c.set(original);
    TBytes bytes = ComponentBytes(original);
    EXPECT_TRUE(Contains(bytes, c.expected)) << c.what;
    // Writing the copy again and comparing whole streams also catches a change in a property the
    // case did not set.
    auto copy = ReadTinted(bytes);
    EXPECT_EQ(ComponentBytes(*copy), bytes) << c.what << ": read back unchanged";
    TBytes viaText = ObjectTextToBinary(ObjectBinaryToText(bytes));
    EXPECT_EQ(viaText, bytes) << c.what << ": binary, text and binary again agree";
  }
}

TEST_F(StreamFidelity, NamesAndOldNumberFormsReadBack) {
  // The sign is kept through the text form and wraps on assignment: -2 becomes 2^32 - 2, or
  // 0xFFFFFFFE.
  auto named = ReadTinted(ObjectTextToBinary(u"object T: TTinted\n  Shade = SHDARK\n  Mask = -2\nend"));
  EXPECT_EQ(named->Shade, 7);
  EXPECT_EQ(named->Mask, 0xFFFFFFFEu);
  auto wide = ReadTinted(ObjectTextToBinary(u"object T: TTinted\n  Mask = 4294967295\nend"));
  EXPECT_EQ(wide->Mask, 0xFFFFFFFFu) << "a 64-bit number in range is still read";
  // The two bad masks lie one step outside the accepted range, which runs from -2^31 to 2^32 - 1.
  // The other two are an identifier without a value and an identifier given to a float.
  for (const char16_t* bad : {u"Shade = shLight", u"Mask = 4294967296", u"Mask = -2147483649", u"Ratio = shDark"}) {
    String text = u"object T: TTinted\n  " + String(bad) + u"\nend";
    EXPECT_THROW(ReadTinted(ObjectTextToBinary(text)), EReadError) << StringToUtf8(bad);
  }
}

TEST_F(StreamFidelity, EdgeNumbersInTextFormsAreClearErrors) {
  // Hex digits without a sign are taken as a 64-bit pattern, so sixteen Fs mean -1. With a minus
  // the magnitude must fit in INT64_MAX, so -$8000000000000000 is refused although the decimal
  // -9223372036854775808 is accepted.
  struct Case {
    const char16_t* value;
    const char16_t* message;  // nullptr: accepted
    int64_t expected;
  } cases[] = {
      {u"-$8000000000000000", u"Number out of range: -$8000000000000000 on line 2", 0},
      {u"-$FFFFFFFFFFFFFFFF", u"Number out of range: -$FFFFFFFFFFFFFFFF on line 2", 0},
      {u"$FFFFFFFFFFFFFFFF", nullptr, -1},
      {u"-$7FFFFFFFFFFFFFFF", nullptr, -INT64_MAX},
      {u"-9223372036854775808", nullptr, INT64_MIN},
      {u"-9223372036854775809", u"Number out of range: -9223372036854775809 on line 2", 0},
      {u"$10000000000000000", u"Number out of range on line 2", 0},
  };
  for (const Case& c : cases) {
    String text = u"object A: TSample\n  Big = " + String(c.value) + u"\nend";
    if (!c.message) {
      TMemoryStream stream(ObjectTextToBinary(text));
      TReader reader(stream);
      // The signature, class name, component name and property name stand before the value and
      // must be read in that order. ReadInteger then starts on the value's tag.
      reader.ReadSignature();
      reader.ReadStr();
      reader.ReadStr();
      reader.ReadStr();
      EXPECT_EQ(reader.ReadInteger(), c.expected) << StringToUtf8(c.value);
      continue;
    }
    // A try block is used because the message is compared too, not just the exception type.
    // ADD_FAILURE reports a conversion that wrongly succeeds and lets the remaining cases run.
    try {
      ObjectTextToBinary(text);
      ADD_FAILURE() << "no error for " << StringToUtf8(c.value);
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Forms: Panel { Button }, then a control whose property value is bad. Whatever fails
// frees only what the reader made, once, and nothing freed is touched afterwards.
TEST_F(StreamFidelity, AFailedReadFreesWhatItMadeAndTouchesNothingFreed) {
  RegisterClasses<TSample>();
  // Both forms fail on smWarp, which is no value of Mode. In the first, E is a sibling of the
  // finished P; in the second it sits inside P, and B already refers to the root.
  const char16_t* const forms[] = {
      u"object F: TSample\n object P: TSample\n  object B: TSample\n  end\n end\n"
      u" object E: TSample\n  Mode = smWarp\n end\nend",
      u"object F: TSample\n object P: TSample\n  object B: TSample\n   Buddy = F\n  end\n"
      u"  object E: TSample\n   Mode = smWarp\n  end\n end\nend",
  };
  for (const char16_t* form : forms) {
    TBytes bytes = ObjectTextToBinary(form);
    // The root lives on the stack and belongs to the test, so the reader must leave it alive when
    // it fails. Deleting it would free memory that was never on the heap.
    TSample root(nullptr);
    TMemoryStream stream(bytes);
    EXPECT_THROW(TReader(stream).ReadRootComponent(&root), EReadError);
    // The loading state has to be cleared on the error path as well. The loop below asks the same
    // of whatever children remain, and passes if there are none.
    EXPECT_FALSE(root.ComponentState().Contains(csLoading));
    for (int i = 0; i < root.ComponentCount(); ++i)
      EXPECT_FALSE(root.Components(i)->ComponentState().Contains(csLoading));
  }
}

}  // namespace
