#pragma once
// Files dropped on a window from outside the program (the desktop's file
// manager), where the desktop offers such drops. A window that accepts them
// is posted WM_DROPFILES with a drop handle in WParam; the handle gives the
// files and the point, and DragFinish frees it.
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/vcl/graphics/Types.h"
#include "platform/win/WinTypes.h"

struct HDROP__;
using HDROP = HDROP__*;

void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. file nullptr: the length of the name
// (without the terminating zero). Otherwise copies at most size - 1 characters
// and a zero; the number of characters copied, 0 for an unknown handle or index.
UINT DragQueryFile(HDROP drop, UINT index, char16_t* file, UINT size);
// The drop point in the window's client coordinates; TRUE when inside its client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
