/*
 * Chooses the vertical gap below a content item: its own spacing first, then rules based on the
 * classes and captions around it.
 */
#include "crashreport/dialogs/kovAssistantLayout.h"

#include <typeinfo>

namespace {

bool SameClass(const TNVItem& a, const TNVItem& b) { return typeid(a) == typeid(b); }

bool IsCaption(const std::vector<INVItem>& items, size_t index, const TNVMetrics& metrics) {
  // Main buttons at 0 to 2 are no captions.
  if (index < 3 || index >= items.size()) return false;
  const auto* label = dynamic_cast<const TNVLabel*>(items[index].get());
  return label && label->IsCaptionLabel(metrics);
}

int SameClassGap(const TNVItem& item) {
  if (dynamic_cast<const TNVButton*>(&item)) return 4;
  if (dynamic_cast<const TNVEdit*>(&item)) return 6;
  return 8;
}

}  // namespace

int GapAfterItem(const std::vector<INVItem>& items, size_t index, const TNVMetrics& metrics) {
  const TNVItem& item = *items[index];
  if (item.Spacing() != 0) return item.Spacing();
  if (index + 1 >= items.size()) return 0;
  if (IsCaption(items, index, metrics)) return 4;
  const TNVItem& next = *items[index + 1];
  if (SameClass(item, next)) return SameClassGap(item);
  const bool afterNextSame = index + 2 < items.size() && SameClass(*items[index + 2], item);
  // Keeps captioned fields together: label "Name:", edit, label "Mail:", edit gives gaps of 4, 8
  // and 4.
  if (IsCaption(items, index + 1, metrics) && IsCaption(items, index - 1, metrics) && afterNextSame) return 8;
  return 12;
}
