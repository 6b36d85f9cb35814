#pragma once
// The dialog helper's side: reads the box from in, shows it on this process's own interface
// thread, and asks the crashed program over out to run every action the user chooses.
// Returns when the dialog is gone (or the program has gone).
int RunDialogHost(int in, int out);
