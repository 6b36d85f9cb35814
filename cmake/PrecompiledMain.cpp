// The source of the targets that own the shared precompiled headers.
int main() { return 0; }
