// UDF volumes of the UDF, DVD-Video and Blu-ray projects, read by outside
// readers (udfinfo, 7z) and by a small reader of the UDF structures here.
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <tuple>

#include "BurnFixture.h"

namespace qeltest {
namespace {

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(("LC_ALL=C.UTF-8 TZ=UTC " + command + " 2>/dev/null").c_str(), "r");
  char buffer[4096];
  for (std::size_t got = 0; pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pipe != nullptr) pclose(pipe);
  return output;
}

// "key=value" lines of udfinfo.
std::map<std::string, std::string> UdfInfo(const fs::path& image) {
  std::map<std::string, std::string> values;
  std::istringstream lines(Output("udfinfo " + image.string()));
  for (std::string line; std::getline(lines, line);)
    if (auto equals = line.find('='); equals != std::string::npos)
      values[line.substr(0, equals)] = line.substr(equals + 1);
  return values;
}

// Every file 7z lists in the UDF volume, by path, with its size.
std::map<std::string, uint64_t> SevenZipFiles(const fs::path& image) {
  std::map<std::string, uint64_t> files;
  std::istringstream lines(Output("7z l -slt -tudf " + image.string()));
  std::string path;
  bool folder = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Path = ")) path = line.substr(7), folder = false;
    else if (line.starts_with("Folder = +")) folder = true;
    else if (line.starts_with("Size = ") && !folder && !path.empty()) files[path] = std::stoull(line.substr(7));
  }
  return files;
}

std::string Utf8Of(std::u16string_view text) {
  std::string utf8;
  for (char16_t c : text) {
    if (c < 0x80) utf8 += static_cast<char>(c);
    else if (c < 0x800) utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    else
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
  }
  return utf8;
}

// The UTC text 7z shows for an engine date (a local clock time).
std::string UtcText(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900, local.tm_mon = month - 1, local.tm_mday = day;
  local.tm_hour = hour, local.tm_min = minute, local.tm_sec = second, local.tm_isdst = -1;
  std::time_t instant = std::mktime(&local);
  std::tm utc{};
  gmtime_r(&instant, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

// Where the files of a folder of a UDF 1.02 volume (physical partition) lie:
// name -> first sector, read from the descriptors themselves.
class UdfReader {
 public:
  explicit UdfReader(const fs::path& image) : file_(image, std::ios::binary) {
    auto anchor = Sector(256);
    uint32_t sequence = Le32(anchor, 20);
    uint32_t fileSet = 0;
    for (uint32_t lba = sequence; lba < sequence + 16; ++lba) {
      auto descriptor = Sector(lba);
      uint16_t tag = Le16(descriptor, 0);
      if (tag == 5) partitionStart_ = Le32(descriptor, 188);
      if (tag == 6) {
        fileSet = Le32(descriptor, 252);
        partitionMaps_ = Le32(descriptor, 268);
        for (std::size_t map = 440, i = 0; i < partitionMaps_; map += descriptor[map + 1], ++i)
          if (descriptor[map] == 2)
            typedMaps_.push_back(
                std::string(descriptor.begin() + long(map) + 5, descriptor.begin() + long(map) + 28).c_str());
      }
      if (tag == 8) break;
    }
    if (typedMaps_.empty()) root_ = Le32(Sector(partitionStart_ + fileSet), 404);
  }

  // The identifiers of the partition maps other than plain physical ones.
  const std::vector<std::string>& TypedMaps() const { return typedMaps_; }

  // The first sector of each file in the folder (a path of folder names from the root).
  std::map<std::string, uint32_t> Folder(const std::vector<std::string>& path) {
    uint32_t entry = root_;
    for (const std::string& name : path) entry = Children(entry).at(name).first;
    std::map<std::string, uint32_t> sectors;
    for (const auto& [name, child] : Children(entry)) {
      auto fileEntry = Sector(partitionStart_ + child.first);
      sectors[name] = partitionStart_ + Le32(fileEntry, 176 + Le32(fileEntry, 168) + 4);
    }
    return sectors;
  }

 private:
  std::vector<uint8_t> Sector(uint32_t lba) {
    std::vector<uint8_t> bytes(2048);
    file_.seekg(std::streamoff{lba} * 2048);
    file_.read(reinterpret_cast<char*>(bytes.data()), 2048);
    return bytes;
  }
  static uint32_t Le16(const std::vector<uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
  static uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

  // name -> (file entry block, characteristics) of a folder's identifiers.
  std::map<std::string, std::pair<uint32_t, uint8_t>> Children(uint32_t entry) {
    auto fileEntry = Sector(partitionStart_ + entry);
    std::size_t ad = 176 + Le32(fileEntry, 168);
    uint32_t length = Le32(fileEntry, ad) & 0x3FFFFFFF, block = Le32(fileEntry, ad + 4);
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i * 2048 < length; ++i) {
      auto sector = Sector(partitionStart_ + block + i);
      bytes.insert(bytes.end(), sector.begin(), sector.end());
    }
    std::map<std::string, std::pair<uint32_t, uint8_t>> children;
    for (std::size_t at = 0; at + 38 <= length && Le16(bytes, at) == 257;) {
      uint8_t nameLength = bytes[at + 19];
      std::size_t use = Le16(bytes, at + 36);
      std::string name;
      if (nameLength > 0 && bytes[at + 38 + use] == 8)
        name.assign(bytes.begin() + static_cast<long>(at + 39 + use),
                    bytes.begin() + static_cast<long>(at + 38 + use + nameLength));
      if (nameLength > 0) children[name] = {Le32(bytes, at + 24), bytes[at + 18]};
      at += (38 + use + nameLength + 3) & ~std::size_t{3};
    }
    return children;
  }

  std::ifstream file_;
  uint32_t partitionStart_ = 0;
  uint32_t root_ = 0;
  uint32_t partitionMaps_ = 0;
  std::vector<std::string> typedMaps_;
};

class UdfTest : public BurnFixture {
 protected:
  fs::path StartImage(int32_t type, const std::u16string& label) {
    EXPECT_EQ(Start(kOneWriter, true), 0);
    recorder.Register(engine);
    fs::path image = root / "udf.iso";
    EXPECT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
    EXPECT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
    EXPECT_EQ(CreateProject(type), 0);
    ChangeOptions([&](uint8_t* options) { rec::PutText(options, rec::options::VolumeLabel, label, 127); });
    return image;
  }

  void SetUdf(int32_t revision, int32_t partition = 0) {
    std::vector<uint8_t> record(rec::udf_options::Size, 0);
    rec::PutI32(record.data(), rec::udf_options::RecordSize, static_cast<int32_t>(rec::udf_options::Size));
    rec::PutI32(record.data(), rec::udf_options::Reserved, -1);
    rec::PutI32(record.data(), rec::udf_options::Revision, revision);
    rec::PutI32(record.data(), rec::udf_options::PartitionType, partition);
    ASSERT_EQ(engine.Call<int32_t>("SetUDFOptionsEx", static_cast<const uint8_t*>(record.data())), 0);
  }

  // The engine's UDF volume record of the disc's first session, read through
  // the device (the image device unless named), holds what udfinfo reads from
  // the same image.
  void ExpectVolumeInfoAsUdfinfo(const fs::path& image, int32_t device = -2) {
    if (device == -2) {
      ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
    }
    int32_t session = 0;
    ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", device, int32_t{1}, &session, int32_t{0}), 0);
    std::vector<uint8_t> record(rec::udf_volume::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetUDFVolumeInformation", session, record.data()), 0);
    engine.Call<int32_t>("CloseDiskSession", session);
    auto number = [&](std::size_t index) {
      return std::to_string(rec::GetI32(record.data(), {rec::udf_volume::NumbersOffset + 4 * index, 4}));
    };
    auto info = UdfInfo(image);
    const char* revisions[] = {"1.02", "1.50", "2.00", "2.01", "2.50", "2.60"};
    EXPECT_EQ(Utf8Of(rec::GetText(record.data(), rec::udf_volume::Label)), info["label"]);
    EXPECT_EQ(Utf8Of(rec::GetText(record.data(), rec::udf_volume::Preparer)), info["impid"]);
    EXPECT_EQ(revisions[rec::GetU8(record.data(), rec::udf_volume::Version) % 6], info["udfwriterev"]);
    EXPECT_EQ(rec::GetU8(record.data(), rec::udf_volume::PartitionType), 0) << "physical";
    EXPECT_EQ(number(12), info["numfiles"]);
    EXPECT_EQ(number(13), info["numdirs"]);
    std::string listing = Output("udfinfo " + image.string());
    for (auto [kind, start, length] : {std::tuple{"MVDS", 0, -1}, {"RVDS", 1, -1}, {"PSPACE", 4, 5}}) {
      std::string line = "start=" + number(std::size_t(start)) +
                         ", blocks=" + (length < 0 ? std::string("16") : number(std::size_t(length))) +
                         ", type=" + kind + "\n";
      EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
    }
  }

  // Extracts the UDF volume with 7z and compares every file with what was added.
  void ExpectFiles(const fs::path& image, const std::map<std::string, std::string>& expected) {
    std::map<std::string, uint64_t> listed = SevenZipFiles(image);
    std::map<std::string, uint64_t> sizes;
    for (const auto& [path, bytes] : expected) sizes[path] = bytes.size();
    EXPECT_EQ(listed, sizes);
    fs::path out = root / "extracted";
    Output("7z x -y -tudf -o" + out.string() + " " + image.string());
    for (const auto& [path, bytes] : expected) EXPECT_TRUE(ReadAll(out / fs::u8path(path)) == bytes) << path;
  }
};

TEST_F(UdfTest, DataDiscShowsEveryNameByteDateAndItsLabel) {
  // A sparable or virtual partition serves writing in packets; a finished
  // volume is written physical, which every reader takes.
  constexpr int32_t upPhysical = 0, upVirtual = 1, upSparable = 2;
  const std::vector<std::string> none, metadata{"*UDF Metadata Partition"};
  struct Case {
    int32_t Type;
    int32_t Revision;
    int32_t Partition;
    const char* Udfrev;
    const std::vector<std::string>& Maps;
  };
  for (const Case& test :
       {Case{ptUDFDVD, 0x0102, upPhysical, "1.02", none}, Case{ptISOUDF, 0x0150, upSparable, "1.50", none},
        Case{ptUDFDVD, 0x0201, upVirtual, "2.01", none}, Case{ptISOUDF, 0x0250, upPhysical, "2.50", metadata}}) {
    SCOPED_TRACE(test.Udfrev);
    fs::path image = StartImage(test.Type, u"Dovolená Žďár");
    SetUdf(test.Revision, test.Partition);
    const std::u16string czech = u"Příliš žluťoučký kůň.txt";
    std::map<std::string, std::string> expected{
        {"plain.txt", "plain\n"},
        {Utf8Of(czech), "kůň"},
        {"Sub Folder/café.bin", RandomBytes(70000, 3)},
        {"Sub Folder/Deeper/empty.dat", ""},
        {"Sub Folder/Deeper/Long name of a file that goes well past sixty-four characters, as UDF allows.bin",
         RandomBytes(4097, 4)},
    };
    ASSERT_EQ(AddFile(WriteSource("plain.txt", expected["plain.txt"]), u"\\"), 0);
    const uint8_t modification[14] = {101, 2, 3, 4, 5, 6}, none[14] = {};
    ASSERT_EQ(engine.Call<int32_t>("SetFileTimes", u"\\plain.txt", none, modification, none), 0);
    ASSERT_EQ(AddFile(WriteSource("czech.txt", expected[Utf8Of(czech)]), u"\\", czech), 0);
    ASSERT_EQ(CreateDir(u"Sub Folder", u"\\"), 0);
    ASSERT_EQ(CreateDir(u"Deeper", u"\\Sub Folder"), 0);
    ASSERT_EQ(AddFile(WriteSource("cafe.bin", expected["Sub Folder/café.bin"]), u"\\Sub Folder", u"café.bin"), 0);
    ASSERT_EQ(AddFile(WriteSource("empty.dat", ""), u"\\Sub Folder\\Deeper"), 0);
    std::string longName = "Long name of a file that goes well past sixty-four characters, as UDF allows.bin";
    ASSERT_EQ(AddFile(WriteSource("long.bin", expected["Sub Folder/Deeper/" + longName]), u"\\Sub Folder\\Deeper",
                      U16(longName)),
              0);
    ASSERT_EQ(BurnProject(), "");

    auto info = UdfInfo(image);
    EXPECT_EQ(info["label"], "Dovolená Žďár");
    EXPECT_EQ(info["udfrev"], test.Udfrev);
    EXPECT_EQ(UdfReader(image).TypedMaps(), test.Maps);
    ExpectFiles(image, expected);
    ExpectVolumeInfoAsUdfinfo(image);
    std::string listing = Output("7z l -slt -tudf " + image.string());
    EXPECT_NE(listing.find("Path = plain.txt\nFolder = -\nSize = 6\nPacked Size = 2048\nModified = " +
                           UtcText(2001, 2, 3, 4, 5, 6)),
              std::string::npos)
        << listing;
    // The ISO 9660 tree beside it holds the same files.
    EXPECT_NE(Output("isoinfo -J -f -i " + image.string()).find("/Sub Folder/Deeper/empty.dat"), std::string::npos);
    engine.Call<int32_t>("DeInitialize");
    fs::remove(image);
  }
}

// The ISO folders of a tree of many files fill many sectors; they wait aside
// while the UDF volume before them is written and still lie whole after it.
TEST_F(UdfTest, ATreeWhoseFoldersFillManySectorsIsWholeInBothTrees) {
  fs::path image = StartImage(ptUDFDVD, u"Mnoho");
  std::map<std::string, std::string> expected;
  ASSERT_EQ(CreateDir(u"Složka", u"\\"), 0);
  for (int i = 0; i < 1200; ++i) {
    std::u16string name = u"soubor číslo " + U16(std::to_string(i)) + u" s dlouhým jménem.txt";
    std::string bytes = std::to_string(i * 7);
    const std::u16string folder = i % 2 == 0 ? u"\\" : u"\\Složka";
    ASSERT_EQ(AddFile(WriteSource("f" + std::to_string(i), bytes), folder, name), 0);
    expected[(i % 2 == 0 ? "" : "Složka/") + Utf8Of(name)] = bytes;
  }
  ASSERT_EQ(BurnProject(), "");
  ExpectFiles(image, expected);
  std::istringstream iso(Output("isoinfo -J -f -i " + image.string()));
  int listed = 0;
  for (std::string line; std::getline(iso, line);) listed += line.ends_with(".txt") ? 1 : 0;
  EXPECT_EQ(listed, 1200);
}

// A UDF volume holds a file of 4 GiB and more whole; the ISO tree beside it
// goes to level 3 for it instead of refusing it.
TEST_F(UdfTest, AFileOfFourGibibytesAndMoreIsWhole) {
  fs::path image = StartImage(ptUDFDVD, u"Big");
  fs::path big = WriteSource("big.bin", "");
  const uint64_t size = (uint64_t{4} << 30) + 5;
  fs::resize_file(big, size - 3);  // sparse: reads as zeros, takes no room
  std::ofstream(big, std::ios::binary | std::ios::app) << "END";
  ASSERT_EQ(AddFile(big, u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("small.txt", "small"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  std::map<std::string, uint64_t> expected{{"big.bin", size}, {"small.txt", 5}};
  EXPECT_EQ(SevenZipFiles(image), expected);
  EXPECT_EQ(Output("7z x -so -tudf " + image.string() + " big.bin | tail -c 4"), std::string("\0END", 4));
  EXPECT_EQ(Output("7z x -so -tudf " + image.string() + " small.txt"), "small");
}

// One source added under two names is written once; both UDF entries share it.
TEST_F(UdfTest, ASourceAddedTwiceIsReadUnderBothNames) {
  fs::path image = StartImage(ptISOUDF, u"Twice");
  SetUdf(0x0150);
  std::string shared = RandomBytes(5000, 21), other = RandomBytes(7000, 22);
  fs::path source = WriteSource("shared.bin", shared);
  ASSERT_EQ(AddFile(source, u"\\", u"first.bin"), 0);
  ASSERT_EQ(AddFile(WriteSource("other.bin", other), u"\\"), 0);
  ASSERT_EQ(CreateDir(u"later", u"\\"), 0);
  ASSERT_EQ(AddFile(source, u"\\later", u"second.bin"), 0);
  ASSERT_EQ(BurnProject(), "");
  ExpectFiles(image, {{"first.bin", shared}, {"other.bin", other}, {"later/second.bin", shared}});
  EXPECT_EQ(UdfReader(image).Folder({})["first.bin"], UdfReader(image).Folder({"later"})["second.bin"]);
}

// Burnt onto a medium, bootable and verified: the boot image and catalog stay
// in the ISO tree only, and the track names UDF among its file systems.
TEST_F(UdfTest, ABootableBridgeDiscIsVerifiedAndItsTrackNamesUdf) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  fs::path bootImage = WriteSource("boot.img", RandomBytes(4096, 12));
  ChangeOptions([&](uint8_t* options) {
    rec::PutU8(options, rec::options::Bootable, 1);
    rec::PutText(options, rec::options::BootImage, U16(bootImage.string()), 259);
    rec::PutU8(options, rec::options::VerifyAfterBurn, 1);
  });
  ASSERT_EQ(CreateProject(ptISOUDF), 0);
  SetUdf(0x0201);
  std::map<std::string, std::string> expected{{"BOOT.IMG", "not the boot image"},
                                              {"data/g.bin", RandomBytes(9000, 13)}};
  ASSERT_EQ(AddFile(WriteSource("other/BOOT.IMG", expected["BOOT.IMG"]), u"\\"), 0);
  ASSERT_EQ(CreateDir(u"data", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("g.bin", expected["data/g.bin"]), u"\\data"), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(DoneText("verifydone:"), "0");

  std::vector<uint8_t> track(rec::track::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, int32_t{1}, track.data()), 0);
  EXPECT_EQ(rec::GetU8(track.data(), rec::track::FileSystems),
            rec::track::fsIso9660 | rec::track::fsJoliet | rec::track::fsUdf | rec::track::fsBootable);
  fs::path sectors;
  for (const auto& entry : fs::directory_iterator(root / "media"))
    if (entry.path().extension() == ".img") sectors = entry.path();
  EXPECT_EQ(UdfInfo(sectors)["udfrev"], "2.01");
  ExpectFiles(sectors, expected);
  EXPECT_NE(Output("isoinfo -d -i " + sectors.string()).find("El Torito"), std::string::npos);
}

// ISO 9660 extents as isoinfo lists them: name -> first sector.
std::map<std::string, long> IsoSectors(const fs::path& image) {
  std::map<std::string, long> sectors;
  std::istringstream lines(Output("isoinfo -i " + image.string() + " -l"));
  for (std::string text; std::getline(lines, text);) {
    std::size_t bracket = text.find('[');
    if (bracket == std::string::npos || text.starts_with('d')) continue;
    std::istringstream after(text.substr(bracket + 1));
    long lba = 0;
    std::string flags, name;
    if (after >> lba >> flags >> name) sectors[name.substr(0, name.find(';'))] = lba;
  }
  return sectors;
}

// A DVD player reads the VIDEO_TS files through UDF 1.02: there they lie first,
// one after another in the players' order, on the very sectors of the ISO tree.
TEST_F(UdfTest, DvdVideoFilesLieFirstAndContiguousInBothTrees) {
  fs::path image = StartImage(ptVideoDVD, u"MOVIE");
  SetUdf(0x0250);  // players read only 1.02
  ASSERT_EQ(AddFile(WriteSource("BONUS.TXT", "bonus"), u"\\"), 0);
  ASSERT_EQ(CreateDir(u"VIDEO_TS", u"\\"), 0);
  ASSERT_EQ(CreateDir(u"AUDIO_TS", u"\\"), 0);
  const std::vector<std::string> order{"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP", "VTS_01_0.IFO",
                                       "VTS_01_0.VOB", "VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_0.BUP"};
  std::map<std::string, std::string> expected{{"BONUS.TXT", "bonus"}};
  for (std::size_t i : {7, 6, 2, 5, 3, 1, 0, 4}) {
    std::string bytes = RandomBytes(3000 + 5000 * i, 60 + unsigned(i));
    expected["VIDEO_TS/" + order[i]] = bytes;
    ASSERT_EQ(AddFile(WriteSource("VIDEO_TS/" + order[i], bytes), u"\\VIDEO_TS"), 0);
  }
  // Only names with the numbers' digits are the players': these lie with the other files.
  for (std::string stray : {"VTS_+1_0.IFO", "VTS_ 1_0.VOB"}) {
    expected["VIDEO_TS/" + stray] = stray;
    ASSERT_EQ(AddFile(WriteSource("VIDEO_TS/" + stray, stray), u"\\VIDEO_TS"), 0);
  }
  ASSERT_EQ(BurnProject(), "");

  EXPECT_EQ(UdfInfo(image)["udfrev"], "1.02");
  ExpectFiles(image, expected);
  UdfReader udf(image);
  std::map<std::string, uint32_t> videoTs = udf.Folder({"VIDEO_TS"});
  std::map<std::string, long> iso = IsoSectors(image);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(videoTs[order[i]], iso[order[i]]);
    if (i + 1 < order.size()) {
      EXPECT_EQ(videoTs[order[i + 1]], videoTs[order[i]] + (expected["VIDEO_TS/" + order[i]].size() + 2047) / 2048);
    }
  }
  EXPECT_GT(udf.Folder({})["BONUS.TXT"], videoTs["VTS_01_0.BUP"]);
  for (const char* stray : {"VTS_+1_0.IFO", "VTS_ 1_0.VOB"})
    EXPECT_GT(videoTs[stray], videoTs["VTS_01_0.BUP"]) << stray;
}

// A name longer than UDF holds (254 bytes of 8-bit, 127 units of 16-bit
// characters) is shortened with its extension kept, numbered where it would
// meet another name of its folder, and named in a warning: 7z extracts every
// file under its own name.
TEST_F(UdfTest, NamesTooLongForUdfAreShortenedToUniqueNames) {
  fs::path image = StartImage(ptUDFDVD, u"Names");
  recorder.RecordInfos(engine);
  const std::string a250(250, 'a'), x200(200, 'x');
  const std::u16string wide = u"\u017E";  // ž: the name takes 16-bit characters
  struct Item {
    std::u16string Name, Udf;
  };
  const std::vector<Item> items{
      {U16(a250 + ".txt"), U16(a250 + ".txt")},  // fits as it is
      {U16(a250 + "a.txt"), U16(a250.substr(1) + "1.txt")},
      {U16(a250 + "b.txt"), U16(a250.substr(1) + "2.txt")},
      {wide + U16(x200 + ".bin"), wide + U16(x200.substr(0, 122) + ".bin")},
      {wide + U16(x200 + "y.bin"), wide + U16(x200.substr(0, 121) + "1.bin")},
  };
  std::map<std::string, std::string> expected;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string& bytes = expected[Utf8Of(items[i].Udf)];
    bytes = RandomBytes(100 + i, 40 + unsigned(i));
    ASSERT_EQ(AddFile(WriteSource("f" + std::to_string(i), bytes), u"\\", items[i].Name), 0);
  }
  ASSERT_EQ(BurnProject(), "");
  ExpectFiles(image, expected);
  std::lock_guard lock(recorder.Mutex);
  for (std::size_t i = 1; i < items.size(); ++i)
    EXPECT_NE(std::find(recorder.Infos.begin(), recorder.Infos.end(),
                        "Warning: shortened in the UDF tree, its name is too long: \\" +
                            JobRecorder::Utf8(items[i].Name.c_str()) +
                            " (there: " + JobRecorder::Utf8(items[i].Udf.c_str()) + ")"),
              recorder.Infos.end())
        << i << ::testing::PrintToString(recorder.Infos);
}

// Burnt through libburn onto a blank medium written at any address, each UDF
// project lies from sector 0 as its image does, so UDF readers find it; a
// file of 4 GiB and more is taken there as on the image device.
TEST_F(UdfTest, AVolumeBurntOntoAPseudoDriveIsReadAsUdf) {
  struct Case {
    int32_t Type;
    const char* Udfrev;
    std::string Folder;
  };
  for (const Case& test :
       {Case{ptUDFDVD, "1.02", ""}, Case{ptVideoDVD, "1.02", "VIDEO_TS"}, Case{ptBluray, "2.50", "BDMV"}}) {
    SCOPED_TRACE(test.Udfrev + test.Folder);
    fs::path disc = root / "disc";
    ASSERT_EQ(Start("[Burn Drive E]\nAddress=stdio:" + disc.string() + "\n"), 0);
    recorder.Register(engine);
    ASSERT_EQ(CreateProject(test.Type), 0);
    ChangeOptions([&](uint8_t* options) { rec::PutText(options, rec::options::VolumeLabel, u"Drive", 127); });
    std::map<std::string, std::string> expected{{"top.txt", "top"}};
    ASSERT_EQ(AddFile(WriteSource("top.txt", "top"), u"\\"), 0);
    if (!test.Folder.empty()) {
      std::string name = test.Folder == "BDMV" ? "index.bdmv" : "VIDEO_TS.IFO";
      expected[test.Folder + "/" + name] = RandomBytes(9000, 30);
      ASSERT_EQ(CreateDir(U16(test.Folder), u"\\"), 0);
      ASSERT_EQ(AddFile(WriteSource(name, expected[test.Folder + "/" + name]), U16("\\" + test.Folder)), 0);
      if (test.Folder == "BDMV") {
        ASSERT_EQ(CreateDir(u"STREAM", u"\\BDMV"), 0);
      }
    }
    ASSERT_EQ(BurnProject(), "");

    auto info = UdfInfo(disc);
    EXPECT_EQ(info["udfrev"], test.Udfrev);
    EXPECT_EQ(info["label"], "Drive");
    ExpectFiles(disc, expected);
    std::vector<uint8_t> track(rec::track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, int32_t{1}, track.data()), 0);
    EXPECT_EQ(rec::GetI32(track.data(), rec::track::StartLba), 0);
    EXPECT_NE(rec::GetU8(track.data(), rec::track::FileSystems) & rec::track::fsUdf, 0);
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "extracted");
    fs::remove(disc);
  }

  ASSERT_EQ(Start("[Burn Drive E]\nAddress=stdio:" + (root / "disc").string() + "\n"), 0);
  ASSERT_EQ(CreateProject(ptUDFDVD), 0);
  fs::path big = WriteSource("big.bin", "");
  fs::resize_file(big, (uint64_t{9} << 29));  // 4.5 GiB, sparse
  ASSERT_EQ(AddFile(big, u"\\"), 0);
  int32_t prepared = engine.Call<int32_t>("Prepare");
  EXPECT_EQ(prepared, 0) << Utf8(Text(prepared));
}

// A UDF volume lies in a disc's first session only: a UDF project is not
// appended to a written disc (continuing a session or not), which keeps the
// volume readers see, and the engine reads that volume for the disc; an ISO
// 9660 session still goes after it.
TEST_F(UdfTest, AUdfProjectIsNotAppendedToAWrittenDisc) {
  const fs::path disc = root / "disc";
  struct Case {
    std::string Drives;
    fs::path Sectors;
  };
  for (const Case& test : {Case{kOneWriter, root / "media" / "E.img"}, Case{PseudoDrive(disc), disc}}) {
    SCOPED_TRACE(test.Sectors.string());
    ASSERT_EQ(Start(test.Drives), 0);
    recorder.Register(engine);
    ASSERT_EQ(CreateProject(ptUDFDVD), 0);
    ChangeOptions([&](uint8_t* options) { rec::PutText(options, rec::options::VolumeLabel, u"First", 127); });
    ASSERT_EQ(AddFile(WriteSource("first.txt", "first"), u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    const std::string written = ReadAll(test.Sectors);
    for (auto [type, session] : {std::pair{ptUDFDVD, 0}, {ptISOUDF, -1}, {ptVideoDVD, -1}}) {
      ASSERT_EQ(CreateProject(type, session), 0);
      ASSERT_EQ(AddFile(WriteSource("second.txt", "second"), u"\\"), 0);
      if (type == ptVideoDVD) {
        ASSERT_EQ(CreateDir(u"VIDEO_TS", u"\\"), 0);
      }
      int32_t prepared = engine.Call<int32_t>("Prepare");
      EXPECT_EQ(prepared, 42) << type;
      EXPECT_EQ(Utf8(Text(prepared)),
                "A UDF volume is written only as a disc's first session: continue the disc as an ISO 9660 data disc");
      EXPECT_EQ(StartJob("Burn"), 37) << "nothing is prepared";
    }
    EXPECT_TRUE(ReadAll(test.Sectors) == written);
    EXPECT_EQ(UdfInfo(test.Sectors)["label"], "First");
    ExpectFiles(test.Sectors, {{"first.txt", "first"}});
    ExpectVolumeInfoAsUdfinfo(test.Sectors, -1);

    ASSERT_EQ(CreateProject(ptData, 0), 0);
    ASSERT_EQ(AddFile(WriteSource("second.txt", "second"), u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    EXPECT_EQ(LastSession(), 2);
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "extracted");
    fs::remove_all(root / "media");
    fs::remove(disc);
  }
}

// Blu-ray players need UDF 2.50 with its metadata partition, whatever older
// revision the record asks for; a newer one is written as asked.
TEST_F(UdfTest, BluRayFolderIsReadThroughTheMetadataPartition) {
  struct Case {
    int32_t Revision;
    const char* WriteRevision;
  };
  for (const Case& test : {Case{0x0102, "2.50"}, Case{0x0260, "2.60"}}) {
    SCOPED_TRACE(test.WriteRevision);
    fs::path image = StartImage(ptBluray, u"Film");
    SetUdf(test.Revision);
    std::map<std::string, std::string> expected{
        {"BDMV/index.bdmv", RandomBytes(120, 1)},
        {"BDMV/MovieObject.bdmv", RandomBytes(300, 2)},
        {"BDMV/PLAYLIST/00000.mpls", RandomBytes(500, 3)},
        {"BDMV/CLIPINF/00000.clpi", RandomBytes(700, 4)},
        {"BDMV/STREAM/00000.m2ts", RandomBytes(6144 * 40, 5)},
        {"CERTIFICATE/id.bdmv", RandomBytes(90, 6)},
        {"CERTIFICATE/BACKUP/id.bdmv", RandomBytes(90, 6)},
    };
    for (const char* folder :
         {"BDMV", "BDMV\\PLAYLIST", "BDMV\\CLIPINF", "BDMV\\STREAM", "CERTIFICATE", "CERTIFICATE\\BACKUP"}) {
      std::string path(folder);
      std::size_t slash = path.rfind('\\');
      std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
      ASSERT_EQ(CreateDir(U16(path.substr(slash + 1)), U16("\\" + parent)), 0);
    }
    for (const auto& [path, bytes] : expected) {
      std::string folder = path.substr(0, path.rfind('/'));
      std::replace(folder.begin(), folder.end(), '/', '\\');
      ASSERT_EQ(AddFile(WriteSource(path, bytes), U16("\\" + folder)), 0);
    }
    ASSERT_EQ(BurnProject(), "");

    auto info = UdfInfo(image);
    EXPECT_EQ(info["udfrev"], "2.50");
    EXPECT_EQ(info["udfwriterev"], test.WriteRevision);
    EXPECT_EQ(info["label"], "Film");
    UdfReader udf(image);
    EXPECT_EQ(udf.TypedMaps(), std::vector<std::string>{"*UDF Metadata Partition"});
    ExpectFiles(image, expected);
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "extracted");
    fs::remove(image);
  }
}

}  // namespace
}  // namespace qeltest
