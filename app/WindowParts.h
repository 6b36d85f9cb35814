#pragma once
// What the program's smaller windows share: finding their parts by name once they are read,
// and following the main window's language.
#include "platform/classes/Component.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/SysUtils.h"

class TlxLang;

// The component named name of owner; raises when the window description lacks it.
template <class T>
T* WindowPart(const TComponent& owner, const char16_t* name) {
  auto* part = dynamic_cast<T*>(owner.FindComponent(name));
  if (!part) throw Exception(owner.ClassName() + u" lacks " + String(name));
  return part;
}

// Links a window's translation component to the main window's dispatcher, when there is one.
void LinkToMainDispatcher(TlxLang& lang);

// A window of class T owned by owner, read from its window description, its translations
// following the main window's language.
template <class T>
T* CreateLinkedWindow(TComponent* owner) {
  auto* form = new T(owner);
  InitComponentRes(*form);
  form->AfterConstruction();
  LinkToMainDispatcher(*form->lxLang1);
  return form;
}
