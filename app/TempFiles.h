#pragma once
// The program's own folder for temporary images and projects: made with mkdtemp (mode 0700)
// in the system's temporary folder when first needed, so no other user can see, replace or
// pre-create its files; removed with everything in it when its owner goes.
#include <vector>

#include "platform/rtl/RtlTypes.h"

class TPrivateTempFolder {
 public:
  TPrivateTempFolder() = default;
  ~TPrivateTempFolder();
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

  // A new empty file "<folder>/<prefix>XXXXXX<extension>" of a unique name, created
  // exclusively with mode 0600; false (errno set) when the folder or the file cannot be made.
  bool NewFile(const String& prefix, const String& extension, String& fileName);
  // Removes a file this folder handed out, once it has been used.
  void Release(const String& fileName);
  // The folder; empty until the first file is made.
  const String& Path() const { return FPath; }

 private:
  bool MakeFolder();

  String FPath;
};
