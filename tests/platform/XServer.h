#pragma once
// What the tests on a virtual X server share: the server started on a free
// display with its frame buffer in a folder, this test program run again as
// the windows' process, reports passed as "name value ..." lines in files,
// and real X input given with xdotool.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace xserver {

// Xvfb and xdotool are both installed.
bool Available();

class TServer {
 public:
  // Starts the server with a screen of the size given ("800x600"); Display() is empty
  // when it did not start.
  explicit TServer(const std::filesystem::path& frameBufferDir, const std::string& screenSize = "800x600");
  ~TServer();
  const std::string& Display() const { return FDisplay; }
  void Stop();

 private:
  pid_t FPid = 0;
  std::string FDisplay;
};

// Runs a program (args[0], looked up on the path) in a process group of its
// own, with the variables given before the inherited ones, so they win; 0 when
// it could not start.
pid_t RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv);
// Runs this test program again with one test, on display, with the report
// folder in the environment variable given; 0 when it could not start.
pid_t RunTestProcess(const std::string& testFilter, const std::string& display, const std::string& dirVariable,
                     const std::filesystem::path& dir);
// Ends a program RunProgram started and every process of its group, reaped or not.
void Stop(pid_t pid);
bool WaitFor(const std::filesystem::path& file, std::chrono::seconds limit);
// "name value value ..." lines.
using TReport = std::map<std::string, std::vector<int>>;
TReport ReadReport(const std::filesystem::path& file);
// The index-th value of name; -1 when the report has none.
int Value(const TReport& report, const std::string& name, size_t index = 0);
// "x y" of a report's point name, for xdotool.
std::string At(const TReport& report, const std::string& name);
// Runs xdotool with arguments on display; false when it failed.
bool XdoTool(const std::string& display, const std::string& arguments);
// "x y" of the middle of a "left top width height" rectangle.
std::string Centre(const std::vector<int>& rect);

// The server's screen as Xvfb keeps it in its frame-buffer file: an XWD
// image, 32 bits a pixel in this server's byte order.
class TXwdScreen {
 public:
  explicit TXwdScreen(const std::filesystem::path& file);
  bool Valid() const;
  // As 0x00BBGGRR, the platform's colour values.
  int32_t At(int x, int y) const;

 private:
  // The header's fields are big-endian 32-bit numbers.
  uint32_t Field(size_t index) const;

  std::vector<uint8_t> FBytes;
  int FWidth = 0;
  int FHeight = 0;
  size_t FBytesPerLine = 0;
  size_t FPixels = 0;
};

}  // namespace xserver
