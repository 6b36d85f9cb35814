// A tile set to dock tells its start and end through the dock events its
// window's text binds, and the window writes them back when saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/VadMetroTile.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"

namespace {

// Checks the whole path of a dock gesture, from form text through simulated mouse input and back
// to text. The form publishes three handlers by name, the text binds them to a tile, and each
// handler appends a word to Events. After a press, a move and a release, that string shows which
// handlers ran and in what order. The form is then written out and read into a second form, which
// proves that the written text can be loaded again.
class TDockingTileForm : public TForm {
  KES_CLASS(TDockingTileForm, TForm)

 public:
  explicit TDockingTileForm(TComponent* owner) : TForm(owner) {}
  void FormStartDock(TPersistent*, TDragObject*&) { Events += "start "; }
  void FormEndDock(TPersistent*, TPersistent*, int, int) { Events += "end"; }
  void FormStartDrag(TPersistent*, TDragObject*&) { Events += "drag "; }
  std::string Events;
};

}  // namespace

KES_PUBLISHED(TDockingTileForm) {
  b.Method(u"FormStartDock", &TDockingTileForm::FormStartDock);
  b.Method(u"FormEndDock", &TDockingTileForm::FormEndDock);
  b.Method(u"FormStartDrag", &TDockingTileForm::FormStartDrag);
}

namespace {

// OnStartDrag is bound as well, so a tile that started an ordinary drag would leave "drag " in
// Events and fail the comparison.
const char16_t* const kDockingTileText =
    uR"(object DockingTileForm: TDockingTileForm
  ClientWidth = 300
  ClientHeight = 200
  object tlDock: TVadMetroTile
    Left = 8
    Top = 8
    Caption = 'Dock'
    DragKind = dkDock
    DragMode = dmAutomatic
    OnStartDrag = FormStartDrag
    OnEndDock = FormEndDock
    OnStartDock = FormStartDock
  end
end
)";

// Registers the tile classes before reading, because the text names TVadMetroTile by its class
// name.
std::unique_ptr<TDockingTileForm> ReadDockingTileForm(const std::u16string& text) {
  RegisterMetroTileClasses();
  auto form = std::make_unique<TDockingTileForm>(nullptr);
  test_support::ReadFormText(*form, text);
  return form;
}

TEST(TileDockEvents, ADockingTileTellsItsDockEventsAndWritesThemBack) {
  auto form = ReadDockingTileForm(kDockingTileText);
  form->Show();
  Application->ProcessMessages();
  auto& tile = dynamic_cast<TControl&>(*form->FindComponent(u"tlDock"));
  InputMouseMove(tile, Point(10, 10));
  InputMouseDown(tile, mbLeft, Point(10, 10));
  // Moves 30 pixels right and 20 down with the button held; this movement is what turns the press
  // into a dock.
  InputMouseMove(tile, Point(40, 30));
  InputMouseUp(tile, mbLeft, Point(40, 30));
  EXPECT_EQ(form->Events, "start end") << "a docking tile starts and ends as a dock, not as a drag";

  const std::u16string written = test_support::WrittenFormText(*form);
  for (const char16_t* line : {u"OnEndDock = FormEndDock", u"OnStartDock = FormStartDock"})
    EXPECT_NE(written.find(line), std::u16string::npos) << StringToUtf8(line) << "\n" << StringToUtf8(written);
  auto reread = ReadDockingTileForm(written);
  EXPECT_EQ(reread->Events, "");
  form->Close();
}

}  // namespace
