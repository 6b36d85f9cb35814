// What a form's stream carries besides its published properties.
#include "platform/classes/Filer.h"
#include "platform/vcl/forms/Forms.h"

void TCustomForm::DefineProperties(TFiler& filer) {
  TScrollingWinControl::DefineProperties(filer);
  filer.DefineProperty(
      u"TextHeight",
      [this](TReader& reader) {
        int64_t height = reader.ReadInteger();
        // Checked while the value is still 64 bits wide, because the cast would turn 4294967297
        // into 1. Zero is accepted here but not written by the writer's side.
        if (height < 0 || height > INT32_MAX) throw EReadError(u"Invalid property value");
        FTextHeight = static_cast<int>(height);
      },
      [this](TWriter& writer) { writer.WriteInteger(FTextHeight); }, FTextHeight != 0);
}
