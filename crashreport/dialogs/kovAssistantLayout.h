#pragma once
// The vertical gap after a content item of an assistant form.
#include <vector>

#include "crashreport/dialogs/kovAssistantItems.h"

// items holds the whole form (main buttons first); index is a content item's.
int GapAfterItem(const std::vector<INVItem>& items, size_t index, const TNVMetrics& metrics);
