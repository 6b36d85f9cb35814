/*
 * Builds and frees the entry tree; an item owns its children, and deleting it frees its whole
 * subtree.
 */
#include "toolbars/popup/VadPopupMenuItem.h"

namespace vad_toolbar {

TVTBMenuItem::~TVTBMenuItem() { Clear(); }

TVTBMenuItem* TVTBMenuItem::Add() {
  auto* item = new TVTBMenuItem;
  item->FParentItem = this;
  FItems.Add(item);
  return item;
}

void TVTBMenuItem::Clear() {
  for (int i = FItems.Count() - 1; i >= 0; --i) delete GetItem(i);
  FItems.Clear();
}

}  // namespace vad_toolbar
