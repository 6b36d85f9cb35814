#pragma once
// The library's own actions: what the exception object's save, send, print,
// restart and close do when the program installs none of its own. Start-up
// installs them, so a program that only switches the library on has its
// reports stored, delivered and its restarts made.
void InstallLibraryActions();

// The automatic save and send of the handling run inside one of these: the
// save asks no one where to store the report, and the send is done before
// the handling goes on to close or restart the program.
class TAutomaticAction {
 public:
  TAutomaticAction();
  ~TAutomaticAction();
  TAutomaticAction(const TAutomaticAction&) = delete;
  TAutomaticAction& operator=(const TAutomaticAction&) = delete;
};
bool AutomaticActionRunning();
