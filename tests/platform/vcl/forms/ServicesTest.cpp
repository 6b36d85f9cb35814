/*
 * Exercises the clipboard, global memory handles, taskbar progress and sound playback through
 * their public calls. The clipboard is reached in two ways, through the Clipboard() object and
 * through the OpenClipboard, SetClipboardData and CloseClipboard functions, and data put in by one
 * way is expected back by the other. Several formats stay side by side only when they are set
 * between one open and its close. The sound test builds its own WAV file in a temporary directory
 * and removes it at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/Sound.h"
#include "platform/vcl/forms/Taskbar.h"
#include "platform/win/GlobalMemory.h"

namespace {

TEST(Clipboard, UnicodeTextRoundTrips) {
  const String text = u"Zrušit ✓ 𝄞";
  Clipboard()->SetAsText(text);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard()->AsText(), text);
  const TBytes units = Clipboard()->GetBuffer(CF_UNICODETEXT);
  // Two bytes for each UTF-16 unit plus a terminating zero unit. The last character of the text is
  // a surrogate pair, so it has 11 units and the buffer 24 bytes.
  ASSERT_EQ(units.size(), (text.size() + 1) * 2);
  EXPECT_EQ(units[units.size() - 1], 0);
  EXPECT_EQ(units[units.size() - 2], 0);
}

TEST(Clipboard, RegisteredFormatsCarryBytesBesideText) {
  const UINT fill = RegisterClipboardFormat(u"GDI+ Fill");
  EXPECT_GE(fill, 0xC000u);
  // Names are matched without regard to case, so both spellings give one number; an empty name
  // gives 0.
  EXPECT_EQ(RegisterClipboardFormat(u"gdi+ fill"), fill);
  EXPECT_NE(RegisterClipboardFormat(u"Other"), fill);
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);

  // Zeros at the start and the end show that the length is kept with the data and not found from a
  // terminator.
  const TBytes data{0, 1, 2, 0xFF, 0};
  Clipboard()->Open();
  Clipboard()->SetBuffer(fill, data);
  Clipboard()->SetAsText(u"with text");
  Clipboard()->Close();
  EXPECT_EQ(Clipboard()->GetBuffer(fill), data);
  EXPECT_EQ(Clipboard()->AsText(), u"with text");

  // Outside a bracket a change replaces everything.
  Clipboard()->SetAsText(u"alone");
  EXPECT_FALSE(Clipboard()->HasFormat(fill));
  EXPECT_TRUE(Clipboard()->GetBuffer(fill).empty());
}

// Text put on the clipboard through global memory, as the crash reporter does.
HANDLE UnicodeBlock(const String& text) {
  // The size counts the terminator, which c_str() supplies to the copy below. The block is the
  // caller's until SetClipboardData accepts it.
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, (text.size() + 1) * 2);
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(block);
  return block;
}

TEST(Clipboard, GlobalMemoryBlocksCarryTheDataOfTheOpenClipboard) {
  const UINT fill = RegisterClipboardFormat(u"GDI+ Fill");
  HANDLE text = UnicodeBlock(u"report ✓");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  // The refused call above left the block with the test, so the same handle can be offered again.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
  // GHND zero-fills the block, so setting only the middle byte gives the 0, 7, 0 read back below.
  HANDLE bytes = GlobalAlloc(GHND, 3);
  static_cast<unsigned char*>(GlobalLock(bytes))[1] = 7;
  // FALSE is the good result here: the lock count has dropped to zero.
  EXPECT_FALSE(GlobalUnlock(bytes));
  EXPECT_EQ(SetClipboardData(fill, bytes), bytes);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GlobalSize(text), 0u);  // the clipboard's block is gone with the bracket

  EXPECT_EQ(Clipboard()->AsText(), u"report ✓");
  EXPECT_TRUE(IsClipboardFormatAvailable(fill));
  EXPECT_EQ(GetClipboardData(fill), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  // This handle stays the clipboard's, so the test locks, copies and unlocks it but does not free
  // it.
  HANDLE got = GetClipboardData(fill);
  ASSERT_EQ(GlobalSize(got), 3u);
  const auto* data = static_cast<const unsigned char*>(GlobalLock(got));
  EXPECT_EQ(TBytes(data, data + 3), (TBytes{0, 7, 0}));
  GlobalUnlock(got);
  EXPECT_EQ(GetClipboardData(RegisterClipboardFormat(u"Absent")), nullptr);
  EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, UnknownGlobalMemoryHandlesFailSafely) {
  HANDLE block = GlobalAlloc(GMEM_FIXED, 4);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalSize(block), 0u);
  // GlobalFree returns null on success and the handle itself on failure, so a second free gives
  // the block back.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(-1)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The clipboard is open, so the refusal comes from the freed handle.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  EXPECT_TRUE(CloseClipboard());
}

TEST(Taskbar, ProgressIsKeptWithinItsMaximum) {
  TTaskbar taskbar(nullptr);
  EXPECT_EQ(taskbar.ProgressMaxValue(), 100);
  taskbar.SetProgressState(TTaskBarProgressState::Normal);
  taskbar.SetProgressValue(142);
  EXPECT_EQ(taskbar.ProgressValue(), 100);
  taskbar.SetProgressValue(-3);
  EXPECT_EQ(taskbar.ProgressValue(), 0);
  taskbar.SetProgressValue(70);
  // Lowering the maximum pulls the stored value down with it, from 70 to 50; a maximum of 0
  // becomes 1.
  taskbar.SetProgressMaxValue(50);
  EXPECT_EQ(taskbar.ProgressValue(), 50);
  taskbar.SetProgressMaxValue(0);
  EXPECT_EQ(taskbar.ProgressMaxValue(), 1);
  EXPECT_EQ(taskbar.ProgressState(), TTaskBarProgressState::Normal);
}

// A short mono 16-bit WAV file of silence.
void WriteWav(const std::string& path, uint32_t frames) {
  const uint32_t rate = 8000, dataSize = frames * 2;
  std::ofstream file(path, std::ios::binary);
  auto put = [&file](uint32_t value, int bytes) { file.write(reinterpret_cast<const char*>(&value), bytes); };
  file.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. With 400 frames the field holds 836.
  put(36 + dataSize, 4);
  file.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  file.write("data", 4);
  put(dataSize, 4);
  file << std::string(dataSize, '\0');
}

TEST(Sound, FilesPlayOrFailWithoutBlockingOnAMissingDevice) {
  char pattern[] = "/tmp/sound-XXXXXX";
  // mkdtemp writes the final name into pattern, which must therefore be a writable array.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string wav = std::string(pattern) + "/click.wav";
  WriteWav(wav, 400);
  EXPECT_TRUE(PlaySound(Utf8ToString(wav), nullptr, SND_FILENAME | SND_SYNC));
  EXPECT_TRUE(PlaySound(Utf8ToString(wav), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(PlaySound(u"", nullptr, 0));
  // Even an asynchronous call reports a missing or unreadable file in its return value, so the
  // file is checked before the call returns.
  EXPECT_FALSE(PlaySound(Utf8ToString(std::string(pattern) + "/missing.wav"), nullptr, SND_ASYNC));
  std::ofstream(std::string(pattern) + "/not.wav") << "not a sound";
  EXPECT_FALSE(PlaySound(Utf8ToString(std::string(pattern) + "/not.wav"), nullptr, SND_ASYNC));
  EXPECT_TRUE(MessageBeep(MB_BEEP_DEFAULT));
  ASSERT_EQ(system(("rm -rf " + std::string(pattern)).c_str()), 0);
}

}  // namespace
