#pragma once
// A window read from its text form into a given root and written back to text,
// as a program's saved form would be: for tests of what a text form sets.
#include <string>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

namespace test_support {

inline void ReadFormText(TComponent& root, const std::u16string& text) {
  TMemoryStream stream(ObjectTextToBinary(text));
  TReader(stream).ReadRootComponent(&root);
}

// The root written back to text, with LF line ends.
inline std::u16string WrittenFormText(TComponent& root) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(root);
  std::u16string text = ObjectBinaryToText(stream.Bytes());
  std::erase(text, u'\r');
  return text;
}

// One component of a class in a window, with the lines its text form sets; each
// is expected back as written.
struct TPublishedCase {
  const char* Class;
  std::vector<std::u16string> Lines;
};

// The text form of a window of formClass holding the case's component.
inline std::u16string PublishingWindowText(const std::u16string& formClass, const TPublishedCase& c) {
  std::u16string text = u"object PublishingWindow: " + formClass + u"\n  object Part: " + Utf8ToString(c.Class) + u"\n";
  for (const std::u16string& line : c.Lines) text += u"    " + line + u"\n";
  return text + u"  end\nend\n";
}

}  // namespace test_support
