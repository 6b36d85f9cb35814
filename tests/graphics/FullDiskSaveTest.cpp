// A person's file saved again by the platform's savers onto a disk that fills part way: the older
// file is left whole and the failure is told.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "graphics/VadGDIP.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "tests/support/FullDisk.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which is why the test also requires the
// older bytes not to be empty.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each pixel differs from its neighbours, so the picture packs badly.
uint32_t NoiseAt(int x, int y) { return 0xFF000000u | ((x * 7919u + y * 104729u) & 0xFFFFFFu); }

// Puts savers that report failure in different ways, by exception or by status, behind one
// yes-or-no answer.
struct TSaver {
  const char* Kind;
  // Saves a small file (larger false) or one larger than the disk's room; true when it was told
  // the save failed.
  std::function<bool(const String& file, bool larger)> Save;
};

TEST(FullDiskSave, TheOlderFileIsLeftWholeAndTheFailureTold) {
  const TSaver savers[] = {
      {"a string list",
       [](const String& file, bool larger) {
         TStringList lines;
         for (int i = 0; i < (larger ? 20000 : 10); ++i) lines.Add(u"line " + IntToStr(i));
         try {
           lines.SaveToFile(file);
         } catch (const EStreamError&) {
           // Only this exception type counts as telling the failure; another type would leave the
           // saver uncaught.
           return true;
         }
         return false;
       }},
      {"a picture of the class library",
       [](const String& file, bool larger) {
         const int side = larger ? 300 : 8;
         TBitmap bitmap;
         // Four bytes a pixel are needed because the rows below are written as uint32_t values.
         bitmap.SetPixelFormat(pf32bit);
         bitmap.SetSize(side, side);
         for (int y = 0; y < side; ++y)
           for (int x = 0; x < side; ++x) static_cast<uint32_t*>(bitmap.ScanLine(y))[x] = NoiseAt(x, y);
         TPngImage png;
         png.Assign(bitmap);
         try {
           png.SaveToFile(file);
         } catch (const EStreamError&) {
           return true;
         }
         return false;
       }},
      {"a drawing library's image",
       [](const String& file, bool larger) {
         const int side = larger ? 300 : 8;
         TGPBitmap image(side, side);
         for (int y = 0; y < side; ++y)
           for (int x = 0; x < side; ++x) image.SetPixel(x, y, NoiseAt(x, y));
         CLSID encoder{};
         FindImageEncoderCLSID(itPNG, encoder);
         // This library returns a status instead of raising, so anything but Ok counts as a
         // reported failure.
         return image.Save(file, encoder) != Ok;
       }},
  };
  const fs::path folder = fs::temp_directory_path() / ("kes-full-save-" + std::to_string(::getpid()));
  fs::create_directory(folder);
  for (const TSaver& saver : savers) {
    SCOPED_TRACE(saver.Kind);
    const std::string path = (folder / "kept").string();
    const String file = Utf8ToString(path);
    // The order matters: the small save needs free room, its bytes are read as the reference, and
    // only then is the disk filled. The larger save goes to the same path, so a saver that
    // truncated the file before writing would lose the older content and give 2.
    const int code = test_support::RunOnSmallDisk(folder.string(), "size=256k", [&] {
      // A failure here means the setup did not work, so it has its own code, apart from the
      // results of the save under test.
      if (saver.Save(file, false)) return 3;
      const std::string older = Bytes(path);
      test_support::FillDisk(folder.string());
      if (!saver.Save(file, true)) return 1;
      // Both conditions are needed: two empty reads would compare equal and hide a lost file.
      return Bytes(path) == older && !older.empty() ? 0 : 2;
    });
    if (code == test_support::kNoFullDisk) GTEST_SKIP() << "no mount namespace for a small disk";
    EXPECT_EQ(code, 0) << "1: the save was not told failed; 2: the older file changed; 3: no older file";
  }
  fs::remove_all(folder);
}

}  // namespace
