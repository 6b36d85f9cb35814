#pragma once
// The clipboard of the desktop: text, Unicode text and data of registered
// formats. Between Open and Close the first change empties the clipboard
// and later ones add formats; outside a bracket each change replaces what
// was there.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

constexpr UINT CF_TEXT = 1;          // bytes of the system code page, zero-terminated
constexpr UINT CF_UNICODETEXT = 13;  // UTF-16 units, zero-terminated
// Files copied: a 20-byte DROPFILES header (offset of the names, drop point,
// non-client flag, wide flag), then the names, each ended by a zero, and one
// more zero. On the desktop's clipboard it travels as a list of file URLs.
constexpr UINT CF_HDROP = 15;

// A CF_HDROP block naming files (wide names).
TBytes FileListBytes(const std::vector<String>& files);
// The names a CF_HDROP block holds, wide or in the system code page; none for a
// malformed block.
std::vector<String> FilesOfFileList(const TBytes& bytes);

// A number from 0xC000 up for a format name; the same name (ignoring case)
// gives the same number. 0 for an empty name.
UINT RegisterClipboardFormat(const String& name);

class QMimeData;

class TClipboard {
 public:
  TClipboard() = default;
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;
  ~TClipboard();

  void Open();
  void Close();
  void Clear();
  bool HasFormat(UINT format) const;
  String AsText() const;
  void SetAsText(const String& text);
  // The bytes of a format as stored (CF_TEXT and CF_UNICODETEXT with their terminators).
  TBytes GetBuffer(UINT format) const;
  void SetBuffer(UINT format, const TBytes& data);

 private:
  void Adding();
  void Publish();
  void SetFiles(const std::vector<String>& files);
  int FOpenCount = 0;
  bool FEmptied = false;
  std::unique_ptr<QMimeData> FPending;
};

TClipboard* Clipboard();

// The clipboard as the platform's functions offer it: opened by one window
// at a time, its data given and taken as global memory blocks
// (GlobalMemory.h). A block given to SetClipboardData becomes the
// clipboard's; a block from GetClipboardData stays the clipboard's and
// lasts until the clipboard is emptied or closed.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Takes everything off the clipboard; it must be open.
BOOL EmptyClipboard();
// The bytes of the block (text formats up to their zero) go on the open
// clipboard; the block on success, nullptr when it is not open or the block is unknown.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block with the bytes of a format on the open clipboard; nullptr when absent.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
