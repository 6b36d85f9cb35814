#pragma once
// The formatters that turn one piece of a bug report into a table for the
// details views. A view with no columns or no rows is shown as plain text.
#include "crashreport/dialogs/kovExceptDetailsLines.h"

struct TDetailsView {
  TColumns columns;
  TItems items;
  bool mono = false;        // fixed-pitch font
  bool showHeaders = true;  // column headers shown
};

constexpr uint32_t kCurrentLineColor = 0xD0D0FF;  // light red
constexpr uint32_t kBlueStripe = 0xFFF8F0;
constexpr uint32_t kRedStripe = 0xF4F4FF;
constexpr uint32_t kWhite = 0xFFFFFF;

void PrepareGeneralView(TDetailsView& view, const String& content);
void PrepareRegistersView(TDetailsView& view, const String& content);
void PrepareDumpView(TDetailsView& view, const String& content);
void PrepareModulesView(TDetailsView& view, const String& content);
void PrepareProcessesView(TDetailsView& view, const String& content);
void PrepareDisassemblyView(TDetailsView& view, const String& content);
void PrepareAutoView(TDetailsView& view, const String& content);
// In kovExceptDetailsStack.cpp.
void PrepareCallStackView(TDetailsView& view, const String& content);
