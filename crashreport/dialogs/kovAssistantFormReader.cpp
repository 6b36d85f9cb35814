// The form description as the assistant reads it: objects with their class and
// name, properties as texts, children; every read checked against the end.
#include <optional>

#include "crashreport/dialogs/kovAssistantForms.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Unicode.h"

namespace {

// Moves FAt forward through the bytes and applies each property as soon as it is read. An object
// is its class, its name, properties up to a zero byte, then children up to another. The first
// failed read sets FFailed, which ends every loop; what was applied before that stays on the form.
class TDescriptionReader {
 public:
  TDescriptionReader(TNVForm& form, const TBytes& bytes, const TDescriptionError& error)
      : FForm(form), FBytes(bytes), FError(error) {}

  void ReadObjects() {
    while (!FFailed && FAt < FBytes.size() && FBytes[FAt] != 0) ReadObject();
  }

 private:
  bool Has(size_t count) const { return FAt + count <= FBytes.size(); }

  uint32_t Unsigned(size_t size) {
    // A failed read gives 0, so callers may go on with an empty length until they test FFailed.
    if (!Has(size)) return Fail(), 0;
    uint32_t value = 0;
    // The lowest byte comes first: 34 12 gives 0x1234.
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(FBytes[FAt + i]) << (8 * i);
    FAt += size;
    return value;
  }

  std::string Bytes(size_t count) {
    if (!Has(count)) return Fail(), std::string();
    std::string bytes(FBytes.begin() + static_cast<std::ptrdiff_t>(FAt),
                      FBytes.begin() + static_cast<std::ptrdiff_t>(FAt + count));
    FAt += count;
    return bytes;
  }

  String ShortUtf8() { return Utf8ToString(Bytes(Unsigned(1))); }

  String WideChars(size_t count) {
    String text;
    // The count comes from the stream, so the loop also stops at the first short read instead of
    // running the count out.
    for (size_t i = 0; i < count && !FFailed; ++i) text += static_cast<char16_t>(Unsigned(2));
    return text;
  }

  void Fail() { FFailed = true; }

  // The type byte decides how many bytes follow. An unknown type gives nullopt, since its length
  // can't be known and the reader couldn't find the next property. A short read still gives a
  // value, but with FFailed set.
  std::optional<String> Value(uint8_t type) {
    switch (type) {
      // The cast keeps the sign: the byte FF becomes "-1", not "255".
      case 2: return IntText(static_cast<int8_t>(Unsigned(1)));
      case 3: return IntText(static_cast<int16_t>(Unsigned(2)));
      case 4: return IntText(static_cast<int32_t>(Unsigned(4)));
      case 6: return AnsiToString(Bytes(Unsigned(1)));
      case 7: return ShortUtf8();
      case 8: return String(u"0");
      case 9: return String(u"1");
      case 12: return AnsiToString(Bytes(Unsigned(4)));
      case 18: return WideChars(Unsigned(4));
      case 20: return Utf8ToString(Bytes(Unsigned(4)));
      default: return std::nullopt;
    }
  }

  static String IntText(int32_t value) {
    const std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
  }

  void ReportType(uint8_t type) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    String hex;
    if (type >= 16) hex += kHex[type >> 4];
    hex += kHex[type & 15];
    if (FError) FError(u"Internal error: Invalid assistant resource ($" + hex + u").", u"kovExcept");
    Fail();
  }

  // The item the object makes, or nullptr for the form itself.
  TNVItem* ObjectTarget(const String& className, const String& name) {
    INVItem item;
    if (className == u"TNVButton") {
      // The main buttons are already items 0 to 2, so a matching name sets up the existing button
      // instead of adding a second one.
      for (int i = 0; i < 3; ++i) {
        if (FForm.ItemAt(i)->Name() == name) return FForm.ItemAt(i).get();
      }
      item = std::make_shared<TNVButton>(&FForm, name);
    } else if (className == u"TNVLabel") {
      item = std::make_shared<TNVLabel>(&FForm, name);
    } else if (className == u"TNVEdit") {
      item = std::make_shared<TNVEdit>(&FForm, name);
    } else if (className == u"TNVCheckBox") {
      item = std::make_shared<TNVCheckBox>(&FForm, name);
    } else if (className == u"TNVImage") {
      item = std::make_shared<TNVImage>(&FForm, name);
    } else {
      // The first object of another class names the form. Later ones don't rename it, but their
      // properties still go to the form.
      if (!FNamed) FForm.SetName(name);
      FNamed = true;
      return nullptr;
    }
    FForm.AddItem(item);
    return item.get();
  }

  void ReadObject() {
    // The early returns below leave FDepth raised, which does no harm because each of them comes
    // with FFailed set.
    if (++FDepth > kMaxDepth) return Fail();
    String className = ShortUtf8();
    // The first letter is replaced before the comparison, so INVButton is read as TNVButton.
    if (!className.empty()) className[0] = u'T';
    String name = ShortUtf8();
    if (name == u"AbortBtn") name = u"CancelBtn";
    if (FFailed) return;
    TNVItem* target = ObjectTarget(className, name);
    while (!FFailed && Has(1) && FBytes[FAt] != 0) {
      const String property = ShortUtf8();
      const uint8_t type = static_cast<uint8_t>(Unsigned(1));
      if (FFailed) return;
      const std::optional<String> value = Value(type);
      if (!value) return ReportType(type);
      if (FFailed) return;
      if (target) target->ApplyProperty(property, *value);
      else FForm.ApplyProperty(property, *value);
    }
    // When the bytes end without this zero, FAt moves past the end, where Has is false and the
    // loops stop.
    ++FAt;  // the end of the properties
    while (!FFailed && Has(1) && FBytes[FAt] != 0) ReadObject();
    ++FAt;  // the end of the children
    --FDepth;
  }

  TNVForm& FForm;
  const TBytes& FBytes;
  const TDescriptionError& FError;
  static constexpr int kMaxDepth = 64;  // forms nest a few levels; more is a broken stream
  size_t FAt = 0;
  int FDepth = 0;
  bool FFailed = false;
  bool FNamed = false;
};

}  // namespace

void ReadFormDescription(TNVForm& form, const TBytes& description, const TDescriptionError& error) {
  TDescriptionReader(form, description, error).ReadObjects();
}
