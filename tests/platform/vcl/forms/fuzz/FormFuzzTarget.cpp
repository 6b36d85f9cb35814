/*
 * Turns one fuzz input into a form, shows it and writes it out again. The first byte selects the
 * format of the rest; text is converted to a binary stream first, so both kinds pass through the
 * same reader. Control classes are registered before the first read, and errors raised as
 * Exception end the input quietly. The seeds carry the same leading byte, so they can be fed
 * straight back in.
 */
#include "tests/platform/vcl/forms/fuzz/FormFuzzTarget.h"

#include <string>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// The first input byte is taken modulo ikCount: 0 and 2 give binary, 1 and 3 text. Adding a kind
// changes the meaning of stored inputs.
enum TInputKind : uint8_t { ikBinary, ikText, ikCount };

// The second form makes E the active control although it sits on T1 while T2 is the active page.
const char* const kSeedForms[] = {
    R"(object F: TForm
  Caption = 'Options'
  Color = clBtnFace
  Font.Charset = EASTEUROPE_CHARSET
  Font.Color = clWindowText
  TextHeight = 13
  object P: TPanel
    Left = 8
    Width = 200
    Height = 100
    Color = clWindow
    object B: TButton
      Caption = 'OK'
      Cursor = crHandPoint
      Default = True
    end
    object G: TGroupBox
      Caption = 'Box'
      object R: TRadioButton
        Checked = True
      end
    end
  end
  object C: TComboBox
    Style = csDropDownList
    ItemIndex = 1
    Items.Strings = (
      'a'
      'b')
  end
  object L: TLabel
    FocusControl = C
    Caption = '&Name'
  end
end)",
    R"(object F: TForm
  ActiveControl = E
  object PC: TPageControl
    ActivePage = T2
    object T1: TTabSheet
      Caption = 'One'
      object E: TEdit
        Text = 'x'
      end
    end
    object T2: TTabSheet
      Caption = 'Two'
      object LV: TListView
        ViewStyle = vsReport
      end
    end
  end
  object RG: TRadioGroup
    Items.Strings = (
      'ISO'
      'UDF')
    ItemIndex = 1
  end
end)",
};

std::vector<uint8_t> Seed(uint8_t kind, const std::string& body) {
  std::vector<uint8_t> seed{kind};
  seed.insert(seed.end(), body.begin(), body.end());
  return seed;
}

void RegisterControlsOnce() {
  // The static initialiser runs on the first call only, however many inputs follow.
  static const bool registered = [] {
    RegisterStdControls();
    RegisterComControls();
    RegisterExtControls();
    return true;
  }();
  (void)registered;
}

// Reads the stream into a form, then uses what was read as the program would.
void ReadForm(const TBytes& binary) {
  // A local form, so it is destroyed also when reading or writing throws.
  TForm form(nullptr);
  TMemoryStream input(binary);
  TReader(input).ReadRootComponent(&form);
  // Replaces the bounds the input gave, so the window is shown at a fixed size.
  form.SetBounds(0, 0, 320, 240);
  form.Show();
  Application->ProcessMessages();
  TMemoryStream output;
  TWriter(output).WriteRootComponent(form);
  // The text is dropped; the call checks that what was written can be parsed again.
  ObjectBinaryToText(output.Bytes());
}

}  // namespace

int FormFuzzOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is no format to choose. An input of one byte goes on with an empty
  // body.
  if (size < 1) return 0;
  RegisterControlsOnce();
  TBytes body(data + 1, data + size);
  try {
    if (data[0] % ikCount == ikText) {
      std::string text(body.begin(), body.end());
      ReadForm(ObjectTextToBinary(Utf8ToString(text)));
    } else {
      ReadForm(body);
    }
  } catch (const Exception&) {
    // Rejected input is fine; faults in memory are what the sanitizers look for.
  }
  return 0;
}

std::vector<std::vector<uint8_t>> FormFuzzSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (const char* form : kSeedForms) {
    seeds.push_back(Seed(ikText, form));
    TBytes binary = ObjectTextToBinary(Utf8ToString(form));
    // Built from a range, so zero bytes in the binary form are kept. Each form gives a text and a
    // binary seed, four in all.
    seeds.push_back(Seed(ikBinary, std::string(binary.begin(), binary.end())));
  }
  return seeds;
}
