// The program's file dialogs in either of its languages: Alt and a label's access key move the
// focus to the field the label names.
#include "ProgramFixture.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/menus/Menus.h"

namespace e2e {
namespace file_dialog_keys {
namespace {

using FileDialogKeys = ProgramTest;

// Opens both project dialogs in both languages and tries the access keys of three labels in each.
// Keys that fail are gathered and checked after the dialog has closed, so one failure does not
// hide the others.
TEST_F(FileDialogKeys, EachLabelsAccessKeyMovesTheFocusToItsField) {
  StartDataDisc("cz");
  Main->Show();
  Pump();
  // The label and the field its key should reach, by their ids in the dialog.
  const struct { int Label, Field; } pairs[] = {{stc4, cmb2}, {stc3, edt1}, {stc2, cmb1}};
  for (const char16_t* language : {u"Czech", u"English"}) {
    Main->lxLangDispatcher1->SetLanguage(language);
    // The second pair spells out its types so that both list elements have the same type, with the
    // save dialog held as a TOpenDialog pointer.
    for (auto [tile, dialog] : {std::pair{Main->btnOpen, Main->OpenDialog},
                                std::pair<TVadMetroTile*, TOpenDialog*>{Main->btnSave, Main->SaveDialog}}) {
      SCOPED_TRACE(Utf8(language) + " " + Utf8(tile->Name()));
      std::vector<std::string> missed;
      dialog->OnShow = [&, dialog](TPersistent*) {
        Later([&, dialog] {
          const HWND window = dialog->Handle();
          for (const auto& pair : pairs) {
            const String label = GetDlgItemText(window, pair.Label);
            const char16_t key = GetHotkey(label);
            // Another field first, so that the key's move is seen.
            auto* other = dynamic_cast<TWinControl*>(GetDlgItem(window, pair.Field == edt1 ? cmb1 : edt1));
            other->SetFocus();
            // Letter keys have the codes of the capital letters, so a small one is moved down by
            // 32: the e in "Hl&edat v:" goes from 101 to 69.
            InputKey(static_cast<WORD>(key >= u'a' && key <= u'z' ? key - 32 : key), TShiftState{ssAlt});
            Pump();
            if (GetFocus() != dynamic_cast<TWinControl*>(GetDlgItem(window, pair.Field))->Handle())
              missed.push_back(Utf8(label));
          }
          // Escape closes the dialog without choosing a file, so the project stays as it was for
          // the next round.
          InputKey(VK_ESCAPE);
        });
      };
      InputClick(*tile, TPoint(10, 10));
      Pump();
      EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
    }
  }
}

}  // namespace
}  // namespace file_dialog_keys
}  // namespace e2e
