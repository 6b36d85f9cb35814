/*
 * Turns the assistant's request and outcome into byte strings and back. The values carry no names,
 * so each decoder must read them in exactly the order its encoder writes them; a field added to
 * one side needs the same place in the other. Lists go as a count followed by their items,
 * pictures as a flag followed by size and pixels.
 */
#include "crashreport/dialogs/helper/kovExceptAssistantWire.h"

#include <algorithm>

namespace {

// Larger pictures are refused.
constexpr int32_t kMaxSide = 16384;

void PutBitmap(TWireWriter& out, const INVBitmap& bitmap) {
  out.Bool(bitmap != nullptr);
  if (!bitmap) return;
  out.Int(bitmap->GetWidth());
  out.Int(bitmap->GetHeight());
  out.Bytes(AnsiString(bitmap->Bits().begin(), bitmap->Bits().end()));
}

INVBitmap TakeBitmap(TWireReader& in) {
  if (!in.Bool()) return nullptr;
  const int32_t width = in.Int(), height = in.Int();
  const AnsiString bits = in.Bytes();
  // The byte count must match the size exactly, so a 2 x 3 picture needs 24 bytes. A refused
  // picture comes back as nullptr, just like an absent one, and does not by itself fail the
  // decoding.
  if (!in.Ok() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      bits.size() != size_t(width) * size_t(height) * 4)
    return nullptr;
  INVBitmap bitmap = TINVBitmap::Create(width, height);
  if (bitmap) std::copy(bits.begin(), bits.end(), bitmap->Row(0));
  return bitmap;
}

}  // namespace

AnsiString EncodeAssistantRequest(const TAssistantRequest& request) {
  TWireWriter out;
  out.Text(request.title);
  out.Int(int32_t(request.descriptions.size()));
  for (const TBytes& description : request.descriptions) out.Bytes(AnsiString(description.begin(), description.end()));
  PutBitmap(out, request.screenShot);
  out.Bool(request.appendScreenShot);
  out.Pairs(request.formCache);
  return out.Data();
}

bool DecodeAssistantRequest(const AnsiString& data, TAssistantRequest& request) {
  TWireReader in(data);
  request.title = in.Text();
  const int32_t count = in.Int();
  request.descriptions.clear();
  // Checking Ok on each round stops a false, huge count once the data fails to read. A negative
  // count skips the loop and is refused at the end.
  for (int32_t i = 0; i < count && in.Ok(); ++i) {
    const AnsiString bytes = in.Bytes();
    request.descriptions.emplace_back(bytes.begin(), bytes.end());
  }
  request.screenShot = TakeBitmap(in);
  request.appendScreenShot = in.Bool();
  request.formCache = in.Pairs();
  // On false the request may already be partly overwritten.
  return in.Ok() && count >= 0;
}

AnsiString EncodeAssistantOutcome(const TAssistantOutcome& outcome) {
  TWireWriter out;
  out.Int(outcome.result);
  out.Int(int32_t(outcome.fields.size()));
  for (const TAssistantField& field : outcome.fields) {
    out.Bool(field.section);
    out.Text(field.name);
    out.Text(field.content);
  }
  PutBitmap(out, outcome.editedScreenShot);
  out.Bool(outcome.appendScreenShot);
  out.Pairs(outcome.formCache);
  return out.Data();
}

bool DecodeAssistantOutcome(const AnsiString& data, TAssistantOutcome& outcome) {
  TWireReader in(data);
  const int32_t result = in.Int();
  // The number is checked before the cast, so an unknown result becomes nvmInvalid while the rest
  // is still decoded.
  outcome.result = result >= nvmInvalid && result <= nvmCancel ? TNVModalResult(result) : nvmInvalid;
  const int32_t count = in.Int();
  outcome.fields.clear();
  for (int32_t i = 0; i < count && in.Ok(); ++i) {
    TAssistantField field;
    field.section = in.Bool();
    field.name = in.Text();
    field.content = in.Text();
    // A field cut off midway is left out.
    if (in.Ok()) outcome.fields.push_back(field);
  }
  outcome.editedScreenShot = TakeBitmap(in);
  outcome.appendScreenShot = in.Bool();
  outcome.formCache = in.Pairs();
  return in.Ok() && count >= 0;
}
