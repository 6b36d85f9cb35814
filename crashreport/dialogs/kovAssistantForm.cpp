/*
 * Holds the items of one assistant form, works out their places and passes their actions to
 * handlers. The constructor adds the Continue, Skip and Cancel buttons first, and the layout and
 * the Continue check rely on finding them at indexes 0 to 2, with the form's own items from 3 on.
 * Items are also linked in a ring, which moving the focus follows. Layout measures text through
 * the metrics it is given, for which ScreenMetrics supplies functions that use the screen's fonts.
 */
#include "crashreport/dialogs/kovAssistantForm.h"

#include <algorithm>

#include "crashreport/catching/kovHandling.h"
#include "crashreport/dialogs/kovAssistantLayout.h"
#include "crashreport/dialogs/kovAssistantPaint.h"
#include "crashreport/dialogs/kovAssistantForms.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Environment.h"
#include "platform/rtl/Fire.h"

// Has to run inside a catch block: elsewhere std::current_exception gives null and there is
// nothing to hand on.
void AssistantExceptionHook() {
  THandleArgs args;
  args.exceptObject = std::current_exception();
  HandleException(args);
}

void (*FormExceptionHook)() = AssistantExceptionHook;

TNVForm::TNVForm(TNVAssistant* assistant, const String& title, int32_t step, int32_t steps)
    : FParent(assistant), FTitle(title), FStep(step), FSteps(steps) {
  AddItem(std::make_shared<TNVButton>(this, u"ContinueBtn", u"Next >"));
  AddItem(std::make_shared<TNVButton>(this, u"SkipBtn", u"Skip"));
  AddItem(std::make_shared<TNVButton>(this, u"CancelBtn", u"Cancel"));
}

// The window goes before the stub and the font, since DestroyWindow still sends messages to the
// window's procedure. IsWindow covers a window that has already been destroyed. Items are shared
// and may outlive the form, so each is unlinked.
TNVForm::~TNVForm() {
  FGuardToken.Clear();
  if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
  if (FStub) FreeObjectInstance(FStub);
  if (FFont) DeleteObject(AsObject(FFont));
  for (const INVItem& item : FItems) item->Unlink();
}

INVItem TNVForm::ItemAt(int32_t index) const {
  return index >= 0 && index < ItemCount() ? FItems[static_cast<size_t>(index)] : nullptr;
}

// Keeps the ring closed. Adding C to A and B sets C's neighbours to B and A, then points B forward
// and A back to C. The first item becomes its own neighbour on both sides. The index is set before
// the push, so it equals the item's position.
void TNVForm::AddItem(const INVItem& item) {
  item->SetIndex(ItemCount());
  FItems.push_back(item);
  TNVItem* first = FItems.front().get();
  TNVItem* last = FItems.size() > 1 ? FItems[FItems.size() - 2].get() : item.get();
  item->SetNext(false, last);
  item->SetNext(true, first);
  last->SetNext(true, item.get());
  first->SetNext(false, item.get());
}

// Names must match exactly; an unknown one is ignored.
void TNVForm::ApplyProperty(const String& name, const String& value) {
  if (name == u"MinWidth") FMinWidth = NVIntValue(value);
  else if (name == u"Message") FMessage = value;
  else if (name == u"ActiveControl") FActiveControl = value;
  else if (name == u"Timer") FTimer = NVIntValue(value);
  else if (name == u"OnAction") FOnAction = BindActionHandler(value);
}

// The form's handler runs first, and false from it keeps the assistant's from running. Each gets
// its own owner's exception. Without an assistant the form's consent is enough.
bool TNVForm::NotifyAction(TNVAction action, TNVItem* item) {
  if (!Fire(FOnAction, *this, action, item, FException)) return false;
  TNVAssistant* assistant = FParent.Get();
  return !assistant || Fire(assistant->OnAction(), *this, action, item, assistant->Exception());
}

// Right and bottom serve as width and height of the main buttons here, which holds only while
// SizeMainButton leaves their rectangles at the origin. PlaceMainButtons comes last because it
// needs the final form size.
void TNVForm::Layout(const TNVMetrics& metrics) {
  int mainWidths = 0;
  int mainHeight = 0;
  for (int i = 0; i < 3; ++i) {
    TNVButton& button = static_cast<TNVButton&>(*FItems[static_cast<size_t>(i)]);
    button.SizeMainButton(metrics);
    mainWidths += button.Rect().right;
    if (!button.Invisible()) mainHeight = std::max(mainHeight, static_cast<int>(button.Rect().bottom));
  }
  const SIZE message = metrics.text ? metrics.text(FMessage, TNVFont::Arial15Bold) : SIZE{0, 0};
  // The widest need wins. Three buttons of 75 need 257, and a message of 200 with four steps needs
  // 312, so the minimum of 315 applies; a fifth step raises the message's need to 331.
  FWidth = std::max({mainWidths + 32, 315, static_cast<int>(FMinWidth),
                     static_cast<int>(message.cx) + 36 + 19 * static_cast<int>(FSteps)});
  int y = 40;
  for (size_t i = 3; i < FItems.size(); ++i) {
    FItems[i]->PlaceItem(21, y, metrics);
    y += GapAfterItem(FItems, i, metrics);
  }
  // y has passed the last item by now. A form without items of its own keeps y at 40, so buttons
  // 25 high give 98.
  FHeight = mainHeight + y + 33;
  PlaceMainButtons();
}

// Cancel is placed first, as Continue may be placed from its left edge. At a form width of 315 and
// buttons of 75, Cancel starts at 232 and Continue at 149 beside it. In the other arrangement
// Continue starts at 8 and Skip at 91.
void TNVForm::PlaceMainButtons() {
  TNVButton& next = ContinueButton();
  TNVButton& skip = SkipButton();
  TNVButton& cancel = CancelButton();
  const auto width = [](const TNVButton& b) { return static_cast<int>(b.Rect().right - b.Rect().left); };
  const auto top = [this](const TNVButton& b) {
    return FHeight - static_cast<int>(b.Rect().bottom - b.Rect().top) - 9;
  };
  cancel.SetPlace(FWidth - width(cancel) - 8, top(cancel));
  if (next.NoOwnerDraw() && cancel.NoOwnerDraw() && skip.Invisible()) {
    next.SetPlace(cancel.Rect().left - 8 - width(next), top(next));
    skip.SetPlace(8, top(skip));
  } else {
    next.SetPlace(8, top(next));
    skip.SetPlace(next.Rect().right + 8, top(skip));
  }
}

void TNVForm::UpdateContinueButton() {
  bool allowed = true;
  // AllowsContinue stands before the && so that every item is asked, even after one has refused.
  for (size_t i = 3; i < FItems.size(); ++i) allowed = FItems[i]->AllowsContinue() && allowed;
  ContinueButton().ForceDisable(!allowed);
}

// Goes round the ring at most once, passing over items that cannot take the focus. If none can,
// the focus stays where it is.
void TNVForm::FocusNextItem(TNVItem* item, bool forward) {
  if (!item) return;
  for (TNVItem* next = item->Next(forward); next && next != item; next = next->Next(forward)) {
    if (next->Enabled() && next->TabStop() && next->Handle() && IsWindowEnabled(next->Handle())) {
      next->TakeFocus();
      return;
    }
  }
}

TNVItem* TNVForm::ItemOfWindow(HWND window) const {
  for (const INVItem& item : FItems) {
    // Items without a window have a null handle, so a null window must not be compared with them.
    if (window && item->Handle() == window) return item.get();
  }
  return nullptr;
}

// Right and bottom edges are outside: a rectangle from 0 to 10 is hit at 9 but not at 10. Where
// images overlap, the one added first wins.
TNVImage* TNVForm::ClickableImageAt(POINT point) const {
  for (const INVItem& item : FItems) {
    auto* image = dynamic_cast<TNVImage*>(item.get());
    const RECT& r = item->Rect();
    if (image && image->Clickable() && point.x >= r.left && point.x < r.right && point.y >= r.top &&
        point.y < r.bottom) {
      return image;
    }
  }
  return nullptr;
}

TNVMetrics ScreenMetrics() {
  TNVMetrics metrics;
  // Measures a single line on a memory context of its own, so no window is needed. A failed
  // measurement counts as no size.
  metrics.text = [](const String& text, TNVFont kind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = kind == TNVFont::Tahoma11 ? MakeFormFont(u"Tahoma", 11, false)
                                           : MakeFormFont(u"Arial", 15, kind == TNVFont::Arial15Bold);
    HGDIOBJ before = SelectObject(dc, AsObject(font));
    SIZE size{0, 0};
    if (!GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size)) size = {0, 0};
    // The old font is selected back first, because a font should not be deleted while a context
    // still uses it.
    SelectObject(dc, before);
    DeleteObject(AsObject(font));
    DeleteDC(dc);
    return size;
  };
  metrics.wrappedHeight = [](const String& text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFormFont(u"Tahoma", 11, false);
    HGDIOBJ before = SelectObject(dc, AsObject(font));
    RECT rect{0, 0, width, 0};
    // DT_CALCRECT draws nothing and only extends the rectangle to the height of the wrapped text.
    // DT_NOPREFIX makes an ampersand count as an ordinary character.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, before);
    DeleteObject(AsObject(font));
    DeleteDC(dc);
    return static_cast<int>(rect.bottom - rect.top);
  };
  metrics.menuCheckWidth = std::max(13, GetSystemMetrics(SM_CXMENUCHECK));
  metrics.menuCheckHeight = std::max(13, GetSystemMetrics(SM_CYMENUCHECK));
  metrics.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  return metrics;
}
