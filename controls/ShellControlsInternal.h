#pragma once
// Private: what the tree, the list and the combo box share.
#include "platform/vcl/forms/Application.h"

// The hourglass cursor while a folder is read.
class THourGlass {
 public:
  THourGlass() : FSaved(Screen ? Screen->Cursor() : crDefault) {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~THourGlass() {
    if (Screen) Screen->SetCursor(FSaved);
  }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursor FSaved;
};

// The current directory, saved around the "open" verb.
String CurrentDirectory();
void ChangeDirectory(const String& directory);
