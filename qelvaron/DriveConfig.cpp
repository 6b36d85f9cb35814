/*
 * Reads the drive configuration, an ini-style text, into a DriveConfig and settles which folder
 * holds the media. LoadDriveConfig picks the path, ParseDriveConfig goes through the text line by
 * line, and each section header appends a drive that the following keys then fill through
 * Drives.back(). Letters for libburn drives are given only after the last line, when every fixed
 * letter is known. Helpers share one error string and many report success as its being empty, so
 * it must be empty on entry and the first fault ends the reading. MakeMediaFolder comes after
 * loading, as it needs the final folder.
 */
#include "qelvaron/DriveConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "qelvaron/Medium.h"
#include "qelvaron/MediumKinds.h"

namespace qel {

namespace {

// Carriage returns count as blanks, so a file with CRLF line ends reads the same. A text of blanks
// alone becomes empty.
std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Blank items are dropped: "4, ,8," gives "4" and "8".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ','))
    if (!Trim(item).empty()) items.push_back(Trim(item));
  return items;
}

// The whole text must be digits: "12x" stops at the x and is refused, as are "+5", an empty text,
// a negative number and one that overflows int64_t. A refused text may still have changed `value`,
// so callers must go by the result.
bool ParseNumber(const std::string& text, int64_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && value >= 0;
}

// A capacity the drive's medium kind can hold; checked both when the capacity
// and when the kind is read, as either may come first.
bool CapacityFits(const DriveSpec& drive, std::string& error) {
  // No medium, or a kind not found, leaves kMaxMediumSectors as the only limit. A capacity equal
  // to a limit still fits.
  const MediumKind* kind = FindMediumKind(drive.MediumKind);
  if (drive.Capacity > kMaxMediumSectors) error = "capacity above " + std::to_string(kMaxMediumSectors) + " sectors";
  else if (kind != nullptr && drive.Capacity > kind->Sectors)
    error = "capacity beyond the " + drive.MediumKind + " maximum of " + std::to_string(kind->Sectors) + " sectors";
  return error.empty();
}

std::bitset<kCapabilityCount> ReaderProfile() {
  std::bitset<kCapabilityCount> bits;
  for (std::size_t i = 0; i < kCapabilityCount; ++i)
    if (CapabilityTable()[i].Name.starts_with("Read")) bits.set(i);
  return bits;
}

// "writer" and "reader" count only as the whole value; inside a list they are looked up as
// capability names. A list replaces the writer profile the drive started with instead of adding to
// it, so an empty value leaves no capability.
bool ParseProfile(const std::string& value, std::bitset<kCapabilityCount>& bits, std::string& error) {
  if (value == "writer") {
    bits = WriterProfile();
    return true;
  }
  if (value == "reader") {
    bits = ReaderProfile();
    return true;
  }
  bits.reset();
  for (const std::string& name : SplitList(value)) {
    auto index = FindCapability(name);
    if (!index) {
      error = "unknown capability " + name;
      return false;
    }
    bits.set(*index);
  }
  return true;
}

// Factors run from 1 to 64: "4, 8,16" gives 4, 8 and 16, while a single 0 or 65 refuses the whole
// list. A list without items is refused too.
bool ParseSpeeds(const std::string& value, std::vector<int>& speeds) {
  speeds.clear();
  for (const std::string& item : SplitList(value)) {
    int64_t factor = 0;
    if (!ParseNumber(item, factor) || factor == 0 || factor > 64) return false;
    speeds.push_back(static_cast<int>(factor));
  }
  return !speeds.empty();
}

bool ApplyDriveKey(DriveSpec& drive, const std::string& key, const std::string& value, std::string& error) {
  // Identity texts that are too long are cut to 8, 16 and 4 bytes without an error.
  if (key == "Vendor") drive.Vendor = value.substr(0, 8);
  else if (key == "Product") drive.Product = value.substr(0, 16);
  else if (key == "Revision") drive.Revision = value.substr(0, 4);
  else if (key == "Profile") return ParseProfile(value, drive.Capabilities, error);
  else if (key == "Speeds") {
    if (!ParseSpeeds(value, drive.SpeedFactors)) error = "bad speed list";
  } else if (key == "Medium") {
    // "none" is stored as an empty kind, which skips the lookup below but still has the capacity
    // checked.
    drive.MediumKind = value == "none" ? std::string() : value;
    if (!drive.MediumKind.empty() && FindMediumKind(value) == nullptr) error = "unknown medium kind " + value;
    else CapacityFits(drive, error);
  } else if (key == "Capacity") {
    if (!ParseNumber(value, drive.Capacity) || drive.Capacity == 0) error = "bad capacity";
    else CapacityFits(drive, error);
  } else if (key == "WriteRate") {
    // Unlike a capacity, a write rate of 0 is accepted.
    if (!ParseNumber(value, drive.WriteRate)) error = "bad write rate";
  } else if (key == "Status") {
    drive.Status = value;
    if (value != "blank" && value != "appendable" && value != "complete") error = "bad status " + value;
  } else {
    error = "unknown key " + key;
  }
  return error.empty();
}

bool LetterTaken(const DriveConfig& config, char16_t letter) {
  for (const DriveSpec& drive : config.Drives)
    if (drive.Letter == letter) return true;
  return false;
}

// "Drive X", "Burn Drive X" or "Burn Drive"; a libburn drive without a letter
// gets 0 until every section is read.
bool StartDriveSection(const std::string& name, DriveConfig& config, std::string& error) {
  // For "Burn Drive F" the rest is "Drive F", seven characters with the letter at index 6. From
  // there both sorts of section share one check, except that a bare "Drive" passes only after
  // "Burn ".
  bool burn = name.starts_with("Burn ");
  std::string rest = burn ? name.substr(5) : name;
  bool lettered = rest.size() == 7 && rest.starts_with("Drive ") && rest[6] >= 'A' && rest[6] <= 'Z';
  if (!lettered && !(burn && rest == "Drive")) {
    error = "bad section [" + name + "]";
    return false;
  }
  // Letter 0 means not yet given, so several libburn drives may hold it at once and it is left out
  // of the check for duplicates.
  char16_t letter = lettered ? static_cast<char16_t>(rest[6]) : 0;
  if (letter != 0 && LetterTaken(config, letter)) {
    error = "drive " + rest.substr(6) + " twice";
    return false;
  }
  DriveSpec drive;
  drive.Letter = letter;
  drive.Capabilities = WriterProfile();
  // A libburn drive's identity and medium are read from the drive.
  if (burn) drive.Vendor = drive.Product = drive.Revision = drive.MediumKind = "";
  // Keys that follow go to the last drive in the list, so the drive must be appended before the
  // next line is read.
  config.Drives.push_back(drive);
  return true;
}

// Where the reader is: which section, and whether it is a libburn drive's.
struct ParseState {
  int Line = 0;
  bool InMedia = false;
  bool InSection = false;
  bool InBurnDrive = false;
};

bool StartSection(const std::string& name, DriveConfig& config, ParseState& state, std::string& error) {
  state.InMedia = name == "Media";
  state.InBurnDrive = name.starts_with("Burn ");
  return state.InMedia || StartDriveSection(name, config, error);
}

bool ApplyBurnDriveKey(DriveSpec& drive, const std::string& key, const std::string& value, std::string& error) {
  if (key != "Address") error = "unknown key " + key;
  else if (value.empty()) error = "empty address";
  drive.BurnAddress = value;
  return error.empty();
}

// Expects a trimmed line. Comment signs count only at its start, so a ';' within a value stays
// part of it, and "[Media] ; note" is refused because the line does not end in ']'.
bool ParseLine(const std::string& line, DriveConfig& config, ParseState& state, std::string& error) {
  if (line.empty() || line[0] == ';' || line[0] == '#') return true;
  if (line.front() == '[') {
    if (line.back() != ']') {
      error = "unclosed section";
      return false;
    }
    state.InSection = StartSection(line.substr(1, line.size() - 2), config, state, error);
    return state.InSection;
  }
  // The first '=' divides the line, so a value may itself contain '='.
  std::size_t eq = line.find('=');
  if (eq == std::string::npos || !state.InSection) {
    error = "line outside a section or without '='";
    return false;
  }
  std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
  if (state.InMedia) {
    if (key != "Folder") error = "unknown key " + key;
    config.MediaFolder = value;
    // Kept so that MakeMediaFolder, which runs after the parse, can still name the line that chose
    // the folder.
    config.MediaFolderLine = state.Line;
    return error.empty();
  }
  if (state.InBurnDrive) return ApplyBurnDriveKey(config.Drives.back(), key, value, error);
  return ApplyDriveKey(config.Drives.back(), key, value, error);
}

// libburn drives without a letter take the free ones after the highest
// virtual drive; every libburn drive needs its address.
bool FinishBurnDrives(DriveConfig& config, std::string& error) {
  // With virtual drives D and F and a libburn drive fixed at G, the search starts at G, finds it
  // taken and gives H. Free letters below the highest virtual drive are not used, so a virtual
  // drive Z leaves none.
  char16_t next = u'A';
  for (const DriveSpec& drive : config.Drives)
    if (drive.BurnAddress.empty()) next = std::max<char16_t>(next, static_cast<char16_t>(drive.Letter + 1));
  for (DriveSpec& drive : config.Drives) {
    if (drive.Letter != 0) continue;
    while (next <= u'Z' && LetterTaken(config, next)) ++next;
    if (next > u'Z') error = "no drive letter left for " + drive.BurnAddress;
    // Once stored, the letter counts as taken, which moves the search on for the next drive
    // without one.
    drive.Letter = next;
  }
  // StartDriveSection emptied these names for a libburn drive and its section accepts no key but
  // Address, so they are still empty here when the address never came.
  for (const DriveSpec& drive : config.Drives)
    if (drive.BurnAddress.empty() && drive.Vendor.empty() && drive.Product.empty() && drive.Revision.empty())
      error = "a [Burn Drive] section without Address";
  return error.empty();
}

// A variable naming a folder counts only with an absolute path: a relative one
// would be taken from whatever folder the program happens to start in.
const char* AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

// Without HOME the home folder is the one the password database names: a
// shared folder such as /tmp would let any user choose the drives.
std::string HomeFolder(const char* xdgVariable, const char* fallback) {
  // The XDG variable names the folder itself, while HOME needs the fallback added:
  // XDG_CONFIG_HOME=/cfg gives /cfg, HOME=/home/me gives /home/me/.config.
  if (const char* xdg = AbsoluteFromEnvironment(xdgVariable)) return xdg;
  if (const char* home = AbsoluteFromEnvironment("HOME")) return home + std::string(fallback);
  // The entry's strings lie in this buffer, so the result is built as a new string before the
  // buffer goes. An entry that does not fit makes the call fail and counts as no home folder.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return {};
  return found->pw_dir + std::string(fallback);
}

bool NoHomeFolder(std::string& error) {
  error = "no home folder: HOME is not set or not an absolute path, and the user has none in the password database";
  return false;
}

// The path from the current folder, as the engine found it at its start.
std::string AbsolutePath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.string();
}

// A relative media folder is one beside the configuration file, wherever the
// program runs from (it changes folder while it runs).
void AnchorMediaFolder(DriveConfig& config) {
  // Needs Source set first: with /etc/q/drives.ini, "media" becomes /etc/q/media. An empty folder
  // is left for LoadDriveConfig to fill with the default.
  if (config.MediaFolder.empty() || config.MediaFolder.front() == '/') return;
  config.MediaFolder = (std::filesystem::path(config.Source).parent_path() / config.MediaFolder).string();
}

}  // namespace

// Starts from every capability and takes away the listed ones, so a new entry in the table belongs
// to a writer unless it is named here. Each name must be in the table, as the lookup's result is
// dereferenced unchecked.
std::bitset<kCapabilityCount> WriterProfile() {
  std::bitset<kCapabilityCount> bits;
  bits.set();
  for (std::string_view unused :
       {"ReadHDDVDR", "ReadHDDVDRW", "ReadHDDVDROM", "WriteHDDVDR", "WriteHDDVDRW", "ReadMOUNTRAINER",
        "WriteMOUNTRAINER", "LabelFlash", "LightScribe", "ChangerSupportsDiscPresent", "ChangerSoftwareSlotSelection",
        "ChangerSideChangeCapable", "LockState"})
    bits.reset(*FindCapability(unused));
  return bits;
}

bool ParseDriveConfig(const std::string& text, DriveConfig& config, std::string& error) {
  // Nothing of an earlier configuration survives, even when the new text is refused.
  config = DriveConfig{};
  std::stringstream stream(text);
  std::string line;
  ParseState state;
  for (int number = 1; std::getline(stream, line); ++number) {
    state.Line = number;
    if (!ParseLine(Trim(line), config, state, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
  }
  if (config.Drives.empty()) {
    error = "no drive defined";
    return false;
  }
  return FinishBurnDrives(config, error);
}

// QELVARON_DRIVES, when not empty, goes before the file in the configuration home. A file named
// that way must open, whereas without the variable a failed open gives one built-in virtual
// writer, unless the path is no regular file.
bool LoadDriveConfig(DriveConfig& config, std::string& error) {
  std::string path;
  const std::string configHome = HomeFolder("XDG_CONFIG_HOME", "/.config");
  const std::string dataHome = HomeFolder("XDG_DATA_HOME", "/.local/share");
  if (const char* env = std::getenv("QELVARON_DRIVES"); env != nullptr && *env != '\0') path = AbsolutePath(env);
  else if (configHome.empty()) return NoHomeFolder(error);
  else path = configHome + "/Qelvaron/drives.ini";
  RegularStream file;
  if (OpenRegularStream(file, path)) {
    std::stringstream text;
    text << file.rdbuf();
    if (!ParseDriveConfig(text.str(), config, error)) {
      error = path + ": " + error;
      return false;
    }
    config.Source = path;
    AnchorMediaFolder(config);
  } else if (errno == EINVAL) {
    // A pipe or device put there would hold the engine's start for good.
    error = path + ": not a regular file";
    return false;
  } else if (std::getenv("QELVARON_DRIVES") != nullptr && *std::getenv("QELVARON_DRIVES") != '\0') {
    error = path + ": cannot be read";
    return false;
  } else {
    config = DriveConfig{};
    DriveSpec drive;
    drive.Product = "Virtual BD Writer";
    drive.Capabilities = WriterProfile();
    config.Drives.push_back(drive);
  }
  // A missing data home matters only now: a configuration that names its own media folder does not
  // need one.
  if (config.MediaFolder.empty() && dataHome.empty()) return NoHomeFolder(error);
  if (config.MediaFolder.empty()) config.MediaFolder = dataHome + "/Qelvaron/media";
  return true;
}

bool MakeMediaFolder(const DriveConfig& config, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(config.MediaFolder, made);
  std::error_code kind;
  // Checked separately, so that something other than a folder at this path is refused whatever the
  // creation reported.
  if (!made && !std::filesystem::is_directory(config.MediaFolder, kind))
    made = std::make_error_code(std::errc::not_a_directory);
  // A folder that existed before may still deny this user listing it, adding files or reaching
  // them. errno is read at once, before another call can change it.
  if (!made && ::access(config.MediaFolder.c_str(), R_OK | W_OK | X_OK) != 0)
    made = std::error_code(errno, std::generic_category());
  if (!made) return true;
  // Lines count from 1, so the file and line are named only when a Folder line chose the path.
  const std::string where =
      config.MediaFolderLine > 0 ? config.Source + ": line " + std::to_string(config.MediaFolderLine) + ": " : "";
  error = where + "the media folder " + config.MediaFolder + " cannot be used: " + made.message();
  return false;
}

}  // namespace qel
