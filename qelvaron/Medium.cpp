#include "qelvaron/Medium.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace qel {

namespace {

constexpr int64_t kSessionAlignment = 32;

bool ParseSession(const std::string& value, SessionEntry& session) {
  return std::sscanf(value.c_str(), "%ld,%ld,%d,%d", &session.StartLba, &session.Size, &session.FirstTrack,
                     &session.LastTrack) == 4;
}

bool ParseTrack(const std::string& value, TrackEntry& track) {
  return std::sscanf(value.c_str(), "%d,%d,%ld,%ld,%d,%d,%d", &track.Number, &track.Session, &track.StartLba,
                     &track.Size, &track.Format, &track.FormatEx, &track.FileSystems) == 7;
}

// "CdText=<entry>,<field>,<text>": the text may hold commas.
bool ParseCdText(const std::string& value, MediumState& medium) {
  std::size_t first = value.find(','), second = value.find(',', first + 1);
  if (second == std::string::npos) return false;
  std::size_t entry = std::stoul(value.substr(0, first)), field = std::stoul(value.substr(first + 1, second - first - 1));
  if (entry > 99 || field > 5) return false;
  if (medium.CdText.size() <= entry) medium.CdText.resize(entry + 1);
  medium.CdText[entry][field] = value.substr(second + 1);
  return true;
}

bool ApplyKey(const std::string& key, const std::string& value, MediumState& medium) {
  if (key == "Kind") medium.Kind = value;
  else if (key == "Capacity") medium.Capacity = std::stoll(value);
  else if (key == "Status") medium.Status = std::stoi(value);
  else if (key == "SectorSize") medium.SectorSize = std::stoi(value);
  else if (key == "Session") return ParseSession(value, medium.Sessions.emplace_back());
  else if (key == "Track") return ParseTrack(value, medium.Tracks.emplace_back());
  else if (key == "CdText") return ParseCdText(value, medium);
  else return false;
  return true;
}

}  // namespace

int64_t MediumState::UsedSectors() const {
  int64_t used = 0;
  for (const SessionEntry& session : Sessions) used = std::max(used, session.StartLba + session.Size);
  return used;
}

int64_t MediumState::NextSessionLba() const {
  int64_t used = UsedSectors();
  return (used + kSessionAlignment - 1) / kSessionAlignment * kSessionAlignment;
}

MediumFiles MediumFilesFor(const std::string& mediaFolder, char16_t letter) {
  std::string base = mediaFolder + "/" + static_cast<char>(letter);
  return {base + ".medium", base + ".img"};
}

namespace {

// Values a hand-edited or damaged file may hold that the rest of the engine
// would trip over.
bool Plausible(const MediumState& medium) {
  bool sizes = medium.Capacity >= 0 && (medium.SectorSize == 2048 || medium.SectorSize == 2352);
  bool status = medium.Status >= msBlank && medium.Status <= msComplete;
  bool sessions = std::all_of(medium.Sessions.begin(), medium.Sessions.end(),
                              [](const SessionEntry& s) { return s.StartLba >= 0 && s.Size >= 0; });
  bool tracks = std::all_of(medium.Tracks.begin(), medium.Tracks.end(),
                            [](const TrackEntry& t) { return t.StartLba >= 0 && t.Size >= 0; });
  return sizes && status && sessions && tracks;
}

}  // namespace

bool LoadMedium(const std::string& statePath, MediumState& medium) {
  std::ifstream file(statePath);
  if (!file) return false;
  medium = MediumState{};
  std::string line;
  try {
    while (std::getline(file, line)) {
      std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      if (!ApplyKey(line.substr(0, eq), line.substr(eq + 1), medium)) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return Plausible(medium);
}

bool SaveMedium(const std::string& statePath, const MediumState& medium) {
  std::ostringstream text;
  text << "Kind=" << medium.Kind << "\nCapacity=" << medium.Capacity << "\nStatus=" << medium.Status
       << "\nSectorSize=" << medium.SectorSize << "\n";
  for (const SessionEntry& s : medium.Sessions)
    text << "Session=" << s.StartLba << ',' << s.Size << ',' << s.FirstTrack << ',' << s.LastTrack << "\n";
  for (const TrackEntry& t : medium.Tracks)
    text << "Track=" << t.Number << ',' << t.Session << ',' << t.StartLba << ',' << t.Size << ',' << t.Format
         << ',' << t.FormatEx << ',' << t.FileSystems << "\n";
  for (std::size_t entry = 0; entry < medium.CdText.size(); ++entry)
    for (std::size_t field = 0; field < 6; ++field)
      if (!medium.CdText[entry][field].empty())
        text << "CdText=" << entry << ',' << field << ',' << medium.CdText[entry][field] << "\n";
  std::string temporary = statePath + ".tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    if (!(file << text.str())) return false;
  }
  return std::rename(temporary.c_str(), statePath.c_str()) == 0;
}

}  // namespace qel
