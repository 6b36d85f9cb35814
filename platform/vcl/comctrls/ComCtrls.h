#pragma once
// The common controls, one header a topic: list view, tree view, the value
// controls (progress bar, track bar, up-down, date-time picker), page control
// with tab sheets, the plain status bar and the combo box with images. A file
// that needs one control includes its header only.
#include "platform/vcl/comctrls/ComCtrlsComboEx.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsPages.h"
#include "platform/vcl/comctrls/ComCtrlsStatusBar.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/comctrls/ComCtrlsValues.h"

// Registers the common controls' classes with the component stream.
void RegisterComControls();
