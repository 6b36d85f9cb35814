#pragma once
// Programs with the class library's windows: the application's exception
// paths call the crash library when it is armed.
void InstallApplicationHooks();
void RemoveApplicationHooks();
// UseKovCatching with the application's hooks as an extension, the
// clipboard for the library's copies and the save and print dialogs for its
// reports.
void UseKovCatchingVcl();
