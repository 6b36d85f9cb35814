// A library a program loads for a callback and unloads again.
extern "C" int KovModuleCallback() { return 7; }
