#include "toolbars/popup/VadPopupMenuItem.h"

namespace vad_toolbar {

TVTBMenuItem::~TVTBMenuItem() { Clear(); }

TVTBMenuItem* TVTBMenuItem::Add() {
  auto* Item = new TVTBMenuItem;
  Item->FParentItem = this;
  FItems.Add(Item);
  return Item;
}

void TVTBMenuItem::Clear() {
  for (int I = FItems.Count() - 1; I >= 0; --I) delete GetItem(I);
  FItems.Clear();
}

}  // namespace vad_toolbar
