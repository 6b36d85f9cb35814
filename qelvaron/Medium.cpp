/*
 * Turns the state of a drive's medium into "key=value" lines and back, and keeps them in a file
 * named by the drive letter in the media folder. On the way in, LoadMedium reads that file and
 * ParseMedium hands each line to ApplyKey; Possible judges the result only after the last line,
 * because sessions and tracks refer to each other. On the way out, FormatMedium builds the text
 * for SaveMedium or CreateMedium, which write it durably. The one thing shared between calls is a
 * counter of those writes.
 */
#include "qelvaron/Medium.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "qelvaron/DurableFile.h"
#include "qelvaron/MediumKinds.h"

namespace qel {

namespace {

constexpr int64_t kSessionAlignment = 32;
constexpr std::string_view kRequiredKeys[] = {"Kind", "Capacity", "Status", "SectorSize"};

// Splits "a,b,c" into exactly `count` fields; the last may hold commas when `restJoined`.
std::vector<std::string_view> Fields(std::string_view value, std::size_t count, bool restJoined = false) {
  std::vector<std::string_view> fields;
  // Cuts off all but the last field; what remains is the last. With count 3 and restJoined,
  // "0,1,Hello, you" gives "0", "1" and "Hello, you". A wrong number of fields gives an empty
  // vector, which is why callers check the size before indexing.
  while (fields.size() + 1 < count) {
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return {};
    fields.push_back(value.substr(0, comma));
    value.remove_prefix(comma + 1);
  }
  if (!restJoined && value.find(',') != std::string_view::npos) return {};
  fields.push_back(value);
  return fields;
}

// The whole text must be the number: "12x", " 12" and "" fail. Empty text leaves the number as it
// was, which NextSectorFile relies on.
template <typename Number>
bool ToNumber(std::string_view text, Number& number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseSession(std::string_view value, SessionEntry& session) {
  auto f = Fields(value, 4);
  return f.size() == 4 && ToNumber(f[0], session.StartLba) && ToNumber(f[1], session.Size) &&
         ToNumber(f[2], session.FirstTrack) && ToNumber(f[3], session.LastTrack);
}

bool ParseTrack(std::string_view value, TrackEntry& track) {
  auto f = Fields(value, 7);
  return f.size() == 7 && ToNumber(f[0], track.Number) && ToNumber(f[1], track.Session) &&
         ToNumber(f[2], track.StartLba) && ToNumber(f[3], track.Size) && ToNumber(f[4], track.Format) &&
         ToNumber(f[5], track.FormatEx) && ToNumber(f[6], track.FileSystems);
}

// "CdText=<entry>,<field>,<text>": the text may hold commas.
bool ParseCdText(std::string_view value, MediumState& medium) {
  auto f = Fields(value, 3, true);
  std::size_t entry = 0, field = 0;
  if (f.size() != 3 || !ToNumber(f[0], entry) || !ToNumber(f[1], field) || entry > 99 || field >= CdTextFieldCount)
    return false;
  // Entries may come in any order: a gap is filled with empty ones, and the limit of 99 above
  // bounds how far a file can make this grow.
  if (medium.CdText.size() <= entry) medium.CdText.resize(entry + 1);
  medium.CdText[entry][field] = std::string(f[2]);
  return true;
}

// The generation in "E.<generation>.img"; none in "E.img".
std::string_view GenerationOf(std::string_view name) { return name.size() > 5 ? name.substr(2, name.size() - 6) : ""; }

// "E.img" or "E.<generation>.img": a plain name inside the media folder.
bool IsSectorFileName(std::string_view name) {
  if (name.size() < 5 || name[0] < 'A' || name[0] > 'Z' || name[1] != '.' || !name.ends_with(".img")) return false;
  std::string_view generation = GenerationOf(name);
  unsigned number = 0;
  // Five characters is the plain "E.img". Otherwise only one to nine digits may stand between the
  // dots, so no path separator gets through and "E..img" is refused.
  return name.size() == 5 || (generation.size() <= 9 && ToNumber(generation, number));
}

// Session and Track add an entry for each line, in file order, while a repeated single key
// overwrites the earlier value. An unknown key fails the whole file.
bool ApplyKey(std::string_view key, std::string_view value, MediumState& medium) {
  if (key == "Kind") medium.Kind = std::string(value);
  else if (key == "Capacity") return ToNumber(value, medium.Capacity);
  else if (key == "Status") return ToNumber(value, medium.Status);
  else if (key == "SectorSize") return ToNumber(value, medium.SectorSize);
  else if (key == "Sectors") {
    medium.SectorFile = std::string(value);
    return IsSectorFileName(value);
  } else if (key == "Session") return ParseSession(value, medium.Sessions.emplace_back());
  else if (key == "Track") return ParseTrack(value, medium.Tracks.emplace_back());
  else if (key == "CdText") return ParseCdText(value, medium);
  else return false;
  return true;
}

// A range of sectors that lies on the medium; written so that nothing overflows.
bool OnMedium(int64_t start, int64_t size, int64_t capacity) {
  // The size is compared with the room left instead of adding it to the start: with capacity 100
  // and start 90, size 10 passes and 11 does not.
  return start >= 0 && size >= 0 && start <= capacity && size <= capacity - start;
}

// What a hand-edited or damaged file may hold that no medium can be.
bool Possible(const MediumState& medium) {
  const MediumKind* kind = FindMediumKind(medium.Kind);
  // Without a known kind, only the state of an empty drive passes: no name, no capacity, no
  // sessions and no tracks.
  if (kind == nullptr)
    return medium.Kind.empty() && medium.Capacity == 0 && medium.Sessions.empty() && medium.Tracks.empty();
  int64_t most = std::min(kind->Sectors, kMaxMediumSectors);
  bool sizes =
      medium.Capacity > 0 && medium.Capacity <= most && (medium.SectorSize == 2048 || medium.SectorSize == 2352);
  bool status = medium.Status >= msBlank && medium.Status <= msComplete;
  int sessionCount = static_cast<int>(medium.Sessions.size()), trackCount = static_cast<int>(medium.Tracks.size());
  // Track numbers count from 1 up to the number of Track lines, so a session without a track is
  // refused.
  bool sessions = std::all_of(medium.Sessions.begin(), medium.Sessions.end(), [&](const SessionEntry& s) {
    return OnMedium(s.StartLba, s.Size, medium.Capacity) && s.FirstTrack >= 1 && s.FirstTrack <= s.LastTrack &&
           s.LastTrack <= trackCount;
  });
  bool tracks = std::all_of(medium.Tracks.begin(), medium.Tracks.end(), [&](const TrackEntry& t) {
    return OnMedium(t.StartLba, t.Size, medium.Capacity) && t.Session >= 1 && t.Session <= sessionCount;
  });
  return sizes && status && sessions && tracks;
}

}  // namespace

// The end of the furthest session, not the sum of sizes, so gaps between sessions count as used.
// No sessions gives 0.
int64_t MediumState::UsedSectors() const {
  int64_t used = 0;
  for (const SessionEntry& session : Sessions) used = std::max(used, session.StartLba + session.Size);
  return used;
}

int64_t MediumState::NextSessionLba() const {
  int64_t used = UsedSectors();
  // Rounds up to the next multiple of 32: 420 used sectors give 448, while 448 stays 448 and a
  // blank medium gives 0.
  return (used + kSessionAlignment - 1) / kSessionAlignment * kSessionAlignment;
}

MediumFiles MediumFilesFor(const std::string& mediaFolder, char16_t letter) {
  return {mediaFolder, static_cast<char>(letter)};
}

std::string MediumFiles::StatePath() const { return Folder + "/" + Letter + ".medium"; }

std::string MediumFiles::LockPath() const { return Folder + "/" + Letter + ".lock"; }

// A state that names no sector file uses "E.img" for drive E; FormatMedium writes no Sectors line
// then, so this survives saving and loading.
std::string MediumFiles::SectorFileOf(const MediumState& medium) const {
  return medium.SectorFile.empty() ? std::string(1, Letter) + ".img" : medium.SectorFile;
}

std::string MediumFiles::SectorPath(const MediumState& medium) const { return Folder + "/" + SectorFileOf(medium); }

std::string MediumFiles::NextSectorFile(const MediumState& medium) const {
  std::string current = SectorFileOf(medium);
  unsigned generation = 0;
  ToNumber(GenerationOf(current), generation);
  // "E.img" is followed by "E.1.img" and that by "E.2.img". After 999999999 the remainder is 0 and
  // the count restarts at 1, keeping within the nine digits IsSectorFileName accepts.
  return std::string(1, Letter) + "." + std::to_string(generation % 999999999 + 1) + ".img";
}

// The engine writes every key and ends the file with a line end: a file
// without them was cut short, and a cut state is no blank medium.
bool ParseMedium(const std::string& text, MediumState& medium) {
  // Starts from a fresh state, so nothing of an earlier medium mixes in. After a false return it
  // may be partly filled and must not be used.
  medium = MediumState{};
  if (!text.ends_with('\n')) return false;
  std::istringstream lines(text);
  std::string line;
  std::set<std::string_view> given;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string_view key = std::string_view(line).substr(0, eq);
    // The set keeps the constant's view, not the key's, which points into a line the next read
    // overwrites. A key given twice counts once.
    for (std::string_view required : kRequiredKeys)
      if (key == required) given.insert(required);
    if (!ApplyKey(key, std::string_view(line).substr(eq + 1), medium)) return false;
  }
  return given.size() == std::size(kRequiredKeys) && Possible(medium);
}

// The keys every state holds come last: a file cut anywhere lacks one of them or its final line end.
std::string FormatMedium(const MediumState& medium) {
  std::ostringstream text;
  for (const SessionEntry& s : medium.Sessions)
    text << "Session=" << s.StartLba << ',' << s.Size << ',' << s.FirstTrack << ',' << s.LastTrack << "\n";
  for (const TrackEntry& t : medium.Tracks)
    text << "Track=" << t.Number << ',' << t.Session << ',' << t.StartLba << ',' << t.Size << ',' << t.Format << ','
         << t.FormatEx << ',' << t.FileSystems << "\n";
  // Empty texts are not written; reading fills the gaps before a later entry again.
  for (std::size_t entry = 0; entry < medium.CdText.size(); ++entry)
    for (std::size_t field = 0; field < 6; ++field)
      if (!medium.CdText[entry][field].empty())
        text << "CdText=" << entry << ',' << field << ',' << medium.CdText[entry][field] << "\n";
  if (!medium.SectorFile.empty()) text << "Sectors=" << medium.SectorFile << "\n";
  text << "Kind=" << medium.Kind << "\nCapacity=" << medium.Capacity << "\nStatus=" << medium.Status
       << "\nSectorSize=" << medium.SectorSize << "\n";
  return text.str();
}

// Only Loaded makes the medium usable: Missing leaves it untouched, but Damaged may leave it
// partly or even wholly filled.
StateRead LoadMedium(const MediumFiles& files, MediumState& medium) {
  // Anything but a regular file there (a pipe would hold the engine) is damage.
  RegularStream file;
  if (!OpenRegularStream(file, files.StatePath())) {
    std::error_code error;
    if (!std::filesystem::exists(files.StatePath(), error)) return StateRead::Missing;
    // Another program may have made the drive's first medium just now.
    if (!OpenRegularStream(file, files.StatePath())) return StateRead::Damaged;
  }
  // An empty file leaves the text empty, which ParseMedium refuses for want of a line end.
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad() || !ParseMedium(text.str(), medium)) return StateRead::Damaged;
  // Another drive's sectors are no sectors of this medium.
  return files.SectorFileOf(medium)[0] == files.Letter ? StateRead::Loaded : StateRead::Damaged;
}

namespace {

std::atomic<uint64_t> gSavedMedia{0};

}  // namespace

bool SaveMedium(const MediumFiles& files, const MediumState& medium) {
  const bool saved = ReplaceFileDurably(files.StatePath(), FormatMedium(medium));
  // Counted after the write and even when it failed, so whoever sees the new count and reads the
  // file finds the outcome of that attempt.
  gSavedMedia.fetch_add(1);
  return saved;
}

Created CreateMedium(const MediumFiles& files, const MediumState& medium) {
  const Created created = CreateFileDurably(files.StatePath(), FormatMedium(medium));
  gSavedMedia.fetch_add(1);
  return created;
}

// Counts attempts by this process, from SaveMedium and CreateMedium alike, so a higher value does
// not prove that a file changed.
uint64_t MediumSaveCount() { return gSavedMedia.load(); }

}  // namespace qel
