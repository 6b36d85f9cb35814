#pragma once
// The class library's windows serve the crash library's delivery: the
// clipboard, the save dialog, the print dialog and the library's message box.
// Each runs on the interface thread; the asking thread waits for the dialogs.
void InstallDeliveryServices();
