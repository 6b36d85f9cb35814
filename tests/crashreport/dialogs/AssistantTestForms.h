#pragma once
// Assistant forms for the tests, written as text forms and read as the
// binary descriptions a program carries.
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Unicode.h"

inline TBytes Description(const char* text) { return ObjectTextToBinary(Utf8ToString(text)); }

constexpr char kContactFormText[] = R"(object ContactForm: TContactForm
  Message = 'Your contact'
  OnAction = 'kovExcept.HandleContactForm'
  object NameLabel: XNVLabel
    Caption = 'Your name:'
  end
  object NameEdit: TNVEdit
    Optional = True
  end
  object EmailLabel: TNVLabel
    Caption = 'Your e-mail address:'
  end
  object EmailEdit: TNVEdit
    Optional = True
  end
  object MemCheck: TNVCheckBox
    Caption = 'remember me'
  end
  object AbortBtn: TNVButton
    Caption = 'Stop'
  end
end
)";
