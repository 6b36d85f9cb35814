// Opens a window read from its text form and shown, as a program's start does.
#pragma once

#include <memory>
#include <string>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

inline std::unique_ptr<TForm> OpenWindow(const std::string& text) {
  TMemoryStream stream(ObjectTextToBinary(Utf8ToString(text)));
  auto form = std::make_unique<TForm>(nullptr);
  TReader(stream).ReadRootComponent(form.get());
  form->Show();
  Application->ProcessMessages();
  return form;
}
