#pragma once
// The one way the platform starts another program: it gets descriptors 0, 1 and 2 and no
// other, so a file the program holds open (a drive being written, a lock) is never handed on,
// whether or not whoever opened it marked it close-on-exec. A check (scripts/check-program-start.py)
// finds any other way of starting one.
#include <sys/types.h>

#include <string>
#include <vector>

// The descriptors that become the program's standard input, output and error; -1 leaves the
// starter's own.
struct TStandardStreams {
  int input = -1;
  int output = -1;
  int error = -1;
};

// Starts `program` with `arguments` after its name, looked up on PATH when it holds no "/". The
// program starts with no signal blocked, whatever its starter holds. The child's id, or -1 with
// errno set.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const TStandardStreams& streams = {});

// Starts the program as StartProgram does and reaps it when it ends, without waiting for it.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);

// Waits for a program StartProgram started to end, through any signal the wait meets: its exit
// code, or -1 when a signal ended it or it cannot be waited for.
int WaitForProgram(pid_t pid);
