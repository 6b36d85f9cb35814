#pragma once
// The "active control" report plug-in: the focused control and its parents
// up to the form, one line each with class, name and component state.
#include "platform/rtl/RtlTypes.h"

class TControl;

String ActiveControlHierarchyText(const TControl* control);
// The plug-in over the screen's active control; registered once.
void RegisterActiveControlPlugin();
void UnregisterActiveControlPlugin();
