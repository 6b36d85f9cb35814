#pragma once
// A window read from its text form into a given root and written back to text,
// as a program's saved form would be: for tests of what a text form sets.
#include <string>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"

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

}  // namespace test_support
