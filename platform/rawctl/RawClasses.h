#pragma once
// Private: each raw class registers itself.
void RegisterRawButtonClass();
void RegisterRawStaticClass();
void RegisterRawEditClass();
void RegisterRawDialogClass();
void RegisterRawProgressClass();
void RegisterRawListViewClass();
void RegisterRawTabClass();
