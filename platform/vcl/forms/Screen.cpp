/*
 * Keeps the application-wide state of the display: the list of forms, the active form and control,
 * cursors, interface fonts and monitor geometry. The form list runs from the most recently active
 * form to the least, as each activation moves its form to the front, and choosing the next form to
 * activate relies on that order. Sizes and monitors are read from Qt at each call, while the font
 * list is kept once built. Disabling the other forms for a modal one returns a list that is handed
 * back later to enable them again.
 */
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/forms/Application.h"

TScreen* Screen = nullptr;

namespace {

TRect ToRect(const QRect& rect) { return Bounds(rect.x(), rect.y(), rect.width(), rect.height()); }

void SetInterfaceFont(TFont& font, int size) {
  font.SetName(u"Segoe UI");
  font.SetSize(size);
}

}  // namespace

TScreen::TScreen(TComponent* owner)
    : TComponent(owner),
      FHintFont(std::make_unique<TFont>()),
      FMenuFont(std::make_unique<TFont>()),
      FIconFont(std::make_unique<TFont>()) {
  // The first screen constructed becomes the global one; a later one leaves it alone, and its
  // destructor then leaves the global and the screen cursor in place too.
  if (!Screen) {
    Screen = this;
    SetScreenCursor(this);
  }
  SetInterfaceFont(*FHintFont, 9);
  FHintFont->SetColor(clInfoText);
  SetInterfaceFont(*FMenuFont, 9);
  SetInterfaceFont(*FIconFont, 9);
}

TScreen::~TScreen() {
  if (Screen != this) return;
  Screen = nullptr;
  SetScreenCursor(nullptr);
}

void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  for (TCustomForm* form : FForms)
    if (form->HandleAllocated()) SetWindowCursor(form->Handle(), value);
}

HCURSOR TScreen::Cursors(TCursor index) const {
  auto found = FCursors.find(index);
  return found == FCursors.end() ? nullptr : found->second;
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
  // A null cursor removes the entry, so Cursors answers nullptr for that index again.
  if (cursor) FCursors[index] = cursor;
  else FCursors.erase(index);
  SetCursorImage(index, cursor);
}

TStrings* TScreen::Fonts() {
  // Built on the first call and kept, so a font family added afterwards does not appear.
  if (!FFonts) {
    FFonts = std::make_unique<TStringList>();
    for (const QString& family : QFontDatabase::families()) FFonts->Add(family.toStdU16String());
    FFonts->SetSorted(true);
  }
  return FFonts.get();
}

int TScreen::PixelsPerInch() const { return ScreenPixelsPerInch(); }

int TScreen::Width() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 800;
}

int TScreen::Height() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 600;
}

TRect TScreen::WorkAreaRect() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? ToRect(screen->availableGeometry()) : Rect(0, 0, 800, 600);
}

int TScreen::MonitorCount() const { return static_cast<int>(QGuiApplication::screens().size()); }

TMonitor* TScreen::Monitors(int index) {
  // Each call rebuilds the list, even one that then throws for a bad index, so a monitor pointer
  // from an earlier call is dangling after the next.
  FMonitors.clear();
  QScreen* primary = QGuiApplication::primaryScreen();
  int number = 0;
  for (QScreen* screen : QGuiApplication::screens())
    FMonitors.push_back(std::make_unique<TMonitor>(number++, ToRect(screen->geometry()),
                                                   ToRect(screen->availableGeometry()), screen == primary));
  if (index < 0 || index >= static_cast<int>(FMonitors.size())) throw EListError(u"List index out of bounds");
  return FMonitors[static_cast<size_t>(index)].get();
}

void TScreen::AddForm(TCustomForm* form) { FForms.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  if (FActiveForm == form) FActiveForm = nullptr;
  if (FActiveControl && GetParentForm(FActiveControl) == form) FActiveControl = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form) {
  if (form == FActiveForm) return;
  // Set before the event fires, so a handler that activates the same form again returns at once.
  FActiveForm = form;
  // The most recently active form comes first.
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  // With forms A, B, C, activating C gives C, A, B.
  FForms.insert(FForms.begin(), form);
  Fire(OnActiveFormChange, this);
}

// OnActiveFormChange may free the form and with it the control: no freed control is active.
void TScreen::SetActiveControl(TWinControl* control, TCustomForm* form) {
  const TLives activated(control, form);
  SetActiveForm(form);
  if (!activated || control == FActiveControl) return;
  FActiveControl = control;
  Fire(OnActiveControlChange, this);
}

void TScreen::DefocusControl(const TWinControl* control) {
  if (control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TScreen::ActivateNextForm(TCustomForm* leaving) {
  if (FActiveForm == leaving) FActiveForm = nullptr;
  for (TCustomForm* form : FForms)
    if (form != leaving && form->Visible() && form->Enabled() && form->HandleAllocated()) {
      // The first match is the most recently active form left. The loop ends here because
      // activation can reorder FForms and invalidate its iterators.
      SetActiveWindow(form->Handle());
      return;
    }
}

std::vector<TCustomForm*> TScreen::DisableOtherForms(TCustomForm* modal) {
  std::vector<TCustomForm*> disabled;
  for (TCustomForm* form : FForms)
    if (form != modal && form->Visible() && form->Enabled()) {
      // Only forms enabled until now are recorded, so one that was already disabled stays so after
      // EnableForms.
      form->SetEnabled(false);
      disabled.push_back(form);
    }
  return disabled;
}

void TScreen::EnableForms(const std::vector<TCustomForm*>& forms) {
  // A form removed since it was disabled is no longer in FForms; its pointer is only compared, not
  // followed.
  for (TCustomForm* form : forms)
    if (std::find(FForms.begin(), FForms.end(), form) != FForms.end()) form->SetEnabled(true);
}
