// A DVD-Video job's disc is what players read, whatever its job window's "Data type" offers:
// UDF 1.02 bridged with ISO 9660, the VIDEO_TS files first in the players' order.
#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace video_data_type {
namespace {

constexpr int kDvdDrive = 1;
const char* const kPlayersOrder[] = {"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP",
                                     "VTS_01_0.IFO", "VTS_01_1.VOB", "VTS_01_0.BUP"};

// The files of the ISO 9660 folder in the order of their first sectors, as isoinfo lists them.
std::vector<std::string> IsoOrder(const fs::path& sectors, const std::string& folder) {
  std::istringstream listing(ToolOutput("isoinfo -l -i '" + sectors.string() + "'"));
  const std::regex entry(R"(\[\s*(\d+)\s+\d+\]\s+([^;\s]+))");
  std::map<long, std::string> bySector;
  bool inFolder = false;
  for (std::string line; std::getline(listing, line);) {
    if (line.starts_with("Directory listing of ")) inFolder = line == "Directory listing of /" + folder + "/";
    std::smatch match;
    if (inFolder && std::regex_search(line, match, entry) && match[2] != "." && match[2] != "..")
      bySector[std::stol(match[1])] = match[2];
  }
  std::vector<std::string> names;
  for (const auto& [sector, name] : bySector) names.push_back(name);
  return names;
}

class VideoDataType : public JobTest, public ::testing::WithParamInterface<int> {};

TEST_P(VideoDataType, TheDiscStaysADvdVideoDiscWhateverDataTypeIsPicked) {
  for (const char* name : kPlayersOrder) WriteSource(std::string("VIDEO_TS/") + name, std::string(70000, name[4]));
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown();
  Choose(u"lbtnVideo", u"VadMetroTile6", kDvdDrive);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"VIDEO_TS"}));
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  EXPECT_FALSE(Job()->cbDataType->Enabled()) << "a video disc's file systems are the players'";
  EXPECT_EQ(Job()->cbDataType->ItemIndex(), 2) << "the disc is UDF bridged with ISO 9660";
  // A person picks the item where the list lets them.
  if (Job()->cbDataType->Enabled()) PickItem(*Job()->cbDataType, GetParam());
  Job()->TabPager->SetActivePage(Job()->TabPagerBurning);
  Pump();
  RunJob();
  CloseJobWindow();
  const fs::path sectors = Sectors('F');
  const std::string udf = ToolOutput("udfinfo '" + sectors.string() + "'");
  EXPECT_NE(udf.find("udfrev=1.02"), std::string::npos) << udf;
  EXPECT_EQ(IsoOrder(sectors, "VIDEO_TS"),
            std::vector<std::string>(std::begin(kPlayersOrder), std::end(kPlayersOrder)));
}

INSTANTIATE_TEST_SUITE_P(EachDataType, VideoDataType, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Item" + std::to_string(info.param); });

}  // namespace
}  // namespace video_data_type
}  // namespace e2e
