#pragma once
// The library's own work and threads: the exceptions their catch blocks end
// are no concern of the hidden-exception handlers. Kept here, below the
// catching machinery, since the report completion and the delivery start
// threads of their own that the catching must leave alone.
class TLibraryWork {
 public:
  TLibraryWork();
  ~TLibraryWork();
  TLibraryWork(const TLibraryWork&) = delete;
  TLibraryWork& operator=(const TLibraryWork&) = delete;
};
void MarkLibraryThread();
// Whether the calling thread is the library's or is inside a TLibraryWork.
bool InLibraryWork();
