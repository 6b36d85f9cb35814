#pragma once
// The one way the platform starts another program: it gets descriptors 0, 1 and 2 and no
// other, so a file the program holds open (a drive being written, a lock) is never handed on,
// whether or not whoever opened it marked it close-on-exec.
#include <sys/types.h>

#include <string>
#include <vector>

// Starts `program` with `arguments` after its name, looked up on PATH when it holds no "/";
// `output`, when not -1, becomes its standard output. The child's id, or -1 with errno set.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments, int output = -1);

// Starts the program as StartProgram does and reaps it when it ends, without waiting for it.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);
