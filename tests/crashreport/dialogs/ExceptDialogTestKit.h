#pragma once
// What the crash dialog's window tests share: its own loop run for a while, and its rendering
// (kept in $KES_SCREENSHOT_DIR when set).
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <thread>

#include "crashreport/dialogs/kovExceptDialog.h"
#include "platform/win/MessageLoop.h"

// Dispatches as the dialog's own loop does until the dialog is gone (when asked) or the time is up.
inline void PumpBox(TExceptionBox& box, int milliseconds, bool untilClosed) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  MSG msg;
  while ((!untilClosed || box.Handle()) && std::chrono::steady_clock::now() < end) {
    if (!PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (!PreprocessBoxMessage(box, msg)) DispatchMessage(msg);
  }
}

inline QImage ShotOf(HWND window, const char* name) {
  namespace fs = std::filesystem;
  const char* keep = std::getenv("KES_SCREENSHOT_DIR");
  const fs::path shot = (keep ? fs::path(keep) : fs::temp_directory_path()) / name;
  EXPECT_TRUE(RenderWindowToPng(window, shot.u16string()));
  QImage picture(QString::fromStdString(shot.string()));
  if (!keep) fs::remove(shot);
  return picture;
}
