#include "qelvaron/CueSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/rtl/Unicode.h"
#include "qelvaron/Codes.h"

namespace qel {

namespace {

constexpr int64_t kFramesPerSecond = 75;

const char* const kModeNames[] = {"AUDIO", "MODE1/2352", "MODE2/2352"};

// The texts a cue sheet carries, by field.
struct TextKeyword {
  const char* Name;
  CdTextField Field;
};
constexpr TextKeyword kTextKeywords[] = {{"TITLE", ctTitle}, {"PERFORMER", ctPerformer}, {"SONGWRITER", ctSongWriter}};

std::string Position(int64_t lba) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(lba / (60 * kFramesPerSecond)),
                static_cast<long long>(lba / kFramesPerSecond % 60), static_cast<long long>(lba % kFramesPerSecond));
  return text;
}

// A text in quotes; a quote inside it cannot be written and becomes an apostrophe.
std::string Quoted(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return "\"" + text + "\"";
}

void WriteTexts(std::ostringstream& sheet, const MediumState& medium, std::size_t entry, const char* indent) {
  if (entry >= medium.CdText.size()) return;
  for (const TextKeyword& keyword : kTextKeywords)
    if (const std::string& text = medium.CdText[entry][keyword.Field]; !text.empty())
      sheet << indent << keyword.Name << ' ' << Quoted(text) << "\n";
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsFileKeyword(const std::vector<std::string>& words) { return words.size() == 1 && Upper(words[0]) == "FILE"; }

// One line of a cue sheet: its keyword and arguments, a quoted one whole. A FILE line's quoted
// name runs to the line's last quote, so a file name may hold quotes of its own.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    if (std::isspace(static_cast<unsigned char>(line[at]))) {
      ++at;
      continue;
    }
    bool quoted = line[at] == '"';
    std::size_t end = !quoted                ? line.find_first_of(" \t\r", at)
                      : IsFileKeyword(words) ? line.rfind('"')
                                             : line.find('"', at + 1);
    if (quoted && end == at) end = std::string::npos;
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(at + (quoted ? 1 : 0), end - at - (quoted ? 1 : 0)));
    at = end + (quoted ? 1 : 0);
  }
  return words;
}

// A number written as one to maxDigits decimal digits, without sign or space.
std::optional<int> DecimalNumber(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

// A position as mm:ss:ff.
std::optional<int64_t> ParsePosition(std::string_view text) {
  std::size_t first = text.find(':');
  std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::optional<int> minutes = DecimalNumber(text.substr(0, first), 6);
  std::optional<int> seconds = DecimalNumber(text.substr(first + 1, second - first - 1), 2);
  std::optional<int> frames = DecimalNumber(text.substr(second + 1), 2);
  if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= kFramesPerSecond) return std::nullopt;
  return (int64_t{*minutes} * 60 + *seconds) * kFramesPerSecond + *frames;
}

constexpr int64_t kRawSectorBytes = 2352;

// The first track's pregap up to this length is the gap every disc has before its sector 0.
constexpr int64_t kDiscLeadGap = 150;

// A few lines must not ask for more made silence than a whole CD (100 minutes) holds.
constexpr int64_t kMostSilence = 100 * 60 * kFramesPerSecond;

std::string Quote(const std::string& name) { return "\"" + name + "\""; }

struct CueTrack {
  int Format = 0;
  std::optional<int64_t> Pregap, Start;  // on the disc: INDEX 00 (or the made pregap) and INDEX 01
  std::vector<int64_t> LaterIndexes;     // INDEX 02 and on
  int64_t PregapSilence = 0, PostgapSilence = 0;
  bool PregapGiven = false, PostgapGiven = false;
};

// Reads the sheet line by line; a fault ends it with its text. The disc is
// laid out as it is read: each file's sectors follow the one before, and made
// silence is put in where the index it stands before or after lies.
class CueReader {
 public:
  explicit CueReader(const CueFileLookup& lookup) : lookup_(lookup) {}

  std::string Line(const std::vector<std::string>& words) {
    const std::string keyword = Upper(words[0]);
    if (keyword == "REM" || keyword == "CATALOG" || keyword == "ISRC" || keyword == "FLAGS" || keyword == "CDTEXTFILE")
      return {};
    if (keyword == "FILE") return File(words);
    if (keyword == "TRACK") return Track(words);
    if (keyword == "INDEX") return Index(words);
    if (keyword == "PREGAP" || keyword == "POSTGAP") return Gap(words, keyword == "PREGAP");
    for (const TextKeyword& text : kTextKeywords)
      if (keyword == text.Name) return Text(words, text.Field);
    return "\"" + words[0] + "\" is not a cue sheet command";
  }

  std::string Finish(CueLayout& layout) {
    if (tracks_.empty()) return "no track";
    for (std::size_t i = 0; i < tracks_.size(); ++i)
      if (!tracks_[i].Start) return "track " + std::to_string(i + 1) + " has no INDEX 01";
    if (std::string fault = CloseFile(tracks_.back().PostgapSilence); !fault.empty()) return fault;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
      int64_t end = i + 1 < tracks_.size() ? tracks_[i + 1].Pregap.value_or(*tracks_[i + 1].Start) : shift_;
      if (end <= *tracks_[i].Start) return "track " + std::to_string(i + 1) + " holds no sectors";
      int number = static_cast<int>(i) + 1;
      layout.Tracks.push_back({number, 1, *tracks_[i].Start, end - *tracks_[i].Start, tracks_[i].Format,
                               tracks_[i].Format, 0, tracks_[i].LaterIndexes});
    }
    auto written = [](const CdTextStrings& texts) {
      return std::any_of(texts.begin(), texts.end(), [](const std::string& text) { return !text.empty(); });
    };
    if (std::any_of(texts_.begin(), texts_.end(), written)) {
      layout.CdText = texts_;
      layout.CdText.resize(tracks_.size() + 1);
    }
    layout.Files = files_;
    layout.Extents = extents_;
    layout.Sectors = shift_;
    return {};
  }

 private:
  std::string File(const std::vector<std::string>& words) {
    const std::string type = words.size() == 3 ? Upper(words[2]) : "";
    if (type != "BINARY" && type != "MOTOROLA") return "FILE must name a file of raw sectors as BINARY or MOTOROLA";
    CueFile file;
    if (std::string fault = lookup_(words[1], file); !fault.empty()) return fault;
    if (!files_.empty())
      if (std::string fault = CloseFile(0); !fault.empty()) return fault;
    file.Name = words[1];
    file.BigEndian = type == "MOTOROLA";
    files_.push_back(file);
    fileSectors_ = (file.Bytes + kRawSectorBytes - 1) / kRawSectorBytes;
    emitted_ = last_ = 0;
    indexed_ = false;
    return {};
  }

  // The current file ends: its sectors up to its end follow on the disc, then
  // `tail` made sectors (the last track's postgap). A last sector the file holds
  // only in part is filled with silence, which a data sector cannot be.
  std::string CloseFile(int64_t tail) {
    const CueFile& file = files_.back();
    if (!indexed_) return "FILE " + Quote(file.Name) + " holds no INDEX";
    if (file.Bytes % kRawSectorBytes != 0 && RunFormat() != 0)
      return "FILE " + Quote(file.Name) + " ends inside a sector of a data track";
    Silence(fileSectors_, tail, RunFormat());
    shift_ += fileSectors_;
    return {};
  }

  // The format of the track the file's sectors at hand belong to: a track whose
  // first index is still to come has not started, so they are the one above's.
  int RunFormat() const {
    if (tracks_.empty()) return 0;
    bool started = tracks_.back().Pregap || tracks_.back().Start;
    return !started && tracks_.size() > 1 ? tracks_[tracks_.size() - 2].Format : tracks_.back().Format;
  }

  std::string Track(const std::vector<std::string>& words) {
    if (files_.empty()) return "TRACK before FILE";
    if (words.size() != 3) return "TRACK must give a number and a mode";
    std::optional<int> number = DecimalNumber(words[1], 2);
    if (!number || *number == 0) return "TRACK " + words[1] + " is not a track number from 01 to 99";
    if (!tracks_.empty() && *number != firstNumber_ + static_cast<int>(tracks_.size()))
      return "tracks must be numbered in order, one after another";
    if (tracks_.empty()) firstNumber_ = *number;
    if (!tracks_.empty() && !tracks_.back().Start)
      return "track " + std::to_string(tracks_.size()) + " has no INDEX 01";
    auto mode = std::find(std::begin(kModeNames), std::end(kModeNames), Upper(words[2]));
    if (mode == std::end(kModeNames)) return "mode " + words[2] + " is not one of AUDIO, MODE1/2352, MODE2/2352";
    tracks_.push_back({static_cast<int>(mode - std::begin(kModeNames)), std::nullopt, std::nullopt, {}, 0, 0});
    texts_.resize(tracks_.size() + 1);
    return {};
  }

  // PREGAP comes before the track's indexes, POSTGAP after them; each once.
  std::string Gap(const std::vector<std::string>& words, bool pregap) {
    const std::string keyword = pregap ? "PREGAP" : "POSTGAP";
    std::optional<int64_t> length = words.size() == 2 ? ParsePosition(words[1]) : std::nullopt;
    if (tracks_.empty() || !length) return keyword + " must follow TRACK and give mm:ss:ff";
    CueTrack& track = tracks_.back();
    if (pregap ? track.PregapGiven : track.PostgapGiven) return keyword + " comes twice in one track";
    if (pregap && (track.Pregap || track.Start)) return "PREGAP must come before the track's INDEX lines";
    if (!pregap && !track.Start) return "POSTGAP must come after the track's INDEX 01";
    (pregap ? track.PregapGiven : track.PostgapGiven) = true;
    (pregap ? track.PregapSilence : track.PostgapSilence) = *length;
    if (pregap && tracks_.size() == 1) track.PregapSilence = std::max<int64_t>(0, *length - kDiscLeadGap);
    silence_ += pregap ? track.PregapSilence : track.PostgapSilence;
    if (silence_ > kMostSilence) return "PREGAP and POSTGAP ask for more silence than a CD holds";
    return {};
  }

  std::string Index(const std::vector<std::string>& words) {
    std::optional<int64_t> at = words.size() == 3 ? ParsePosition(words[2]) : std::nullopt;
    if (tracks_.empty() || !at) return "INDEX must follow TRACK and give mm:ss:ff";
    std::optional<int> number = DecimalNumber(words[1], 2);
    if (!number) return "INDEX " + words[1] + " is not an index number from 00 to 99";
    if (*at >= fileSectors_)
      return "INDEX " + words[2] + " lies past the BIN's end (" + std::to_string(fileSectors_) + " sectors of " +
             Quote(files_.back().Name) + ")";
    if (*at < last_) return "INDEX " + words[2] + " lies before the one above it";
    CueTrack& track = tracks_.back();
    // The track above ends where this one's first index lies: its own last index lies before.
    bool startsTrack = !track.Pregap && !track.Start;
    const CueTrack* above = tracks_.size() > 1 ? &tracks_[tracks_.size() - 2] : nullptr;
    if (startsTrack && above != nullptr && !above->LaterIndexes.empty() && above->PostgapSilence == 0 &&
        shift_ + *at == above->LaterIndexes.back())
      return "INDEX " + words[2] + " starts a track on the last index of the track above";
    // Each index once and in order, or the track would start after its own
    // indexes or overlap the one before it.
    if (*number == 0 && (track.Pregap || track.Start)) return "INDEX 00 must come once, before the track's INDEX 01";
    if (*number == 0 && track.PregapGiven) return "INDEX 00 and PREGAP both give the track's pregap";
    if (*number == 1 && track.Start) return "INDEX 01 comes twice in one track";
    if (*number > 1 && (!track.Start || *number != static_cast<int>(track.LaterIndexes.size()) + 2))
      return "INDEX " + words[1] + " does not follow INDEX 01 and the ones before it";
    last_ = *at;
    indexed_ = true;
    if (startsTrack) Silence(*at, above != nullptr ? above->PostgapSilence : 0, above != nullptr ? above->Format : 0);
    if (*number == 1 && track.PregapSilence > 0) {
      track.Pregap = shift_ + *at;
      Silence(*at, track.PregapSilence, track.Format);
    }
    if (*number == 0) track.Pregap = shift_ + *at;
    if (*number == 1) track.Start = shift_ + *at;
    if (*number > 1) track.LaterIndexes.push_back(shift_ + *at);
    return {};
  }

  // The current file's sectors up to `at` go on the disc, then `length` made
  // sectors; the file's later sectors move on by as many.
  void Silence(int64_t at, int64_t length, int format) {
    if (at > emitted_)
      extents_.push_back(
          {shift_ + emitted_, at - emitted_, static_cast<int>(files_.size()) - 1, emitted_, RunFormat()});
    emitted_ = at;
    if (length > 0) extents_.push_back({shift_ + at, length, -1, 0, format});
    shift_ += length;
  }

  std::string Text(const std::vector<std::string>& words, CdTextField field) {
    if (words.size() != 2) return words[0] + " takes one quoted text";
    if (texts_.empty()) texts_.resize(1);
    texts_[tracks_.size()][field] = words[1];
    return {};
  }

  const CueFileLookup& lookup_;
  std::vector<CueFile> files_;
  int64_t fileSectors_ = 0;
  int64_t shift_ = 0;    // where the current file's sector 0 lies on the disc, moved by the silence put in
  int64_t emitted_ = 0;  // the current file's sectors laid on the disc so far
  int64_t last_ = 0;     // the current file's last index
  bool indexed_ = false;
  int firstNumber_ = 1;
  int64_t silence_ = 0;  // made sectors asked for so far
  std::vector<CueTrack> tracks_;
  std::vector<CdTextStrings> texts_;
  std::vector<CueExtent> extents_;
};

}  // namespace

std::string CuePathOf(const std::string& binPath) {
  return std::filesystem::path(binPath).replace_extension(".cue").string();
}

namespace {

// What keeps a cue sheet from naming the BIN beside it; empty when nothing does. A BIN ending as
// a sheet does (in any letters) would be written over by its sheet, or read as one.
std::u16string BinNameFault(const std::string& binPath) {
  const std::filesystem::path path(binPath);
  if (path.filename().string().find('\n') != std::string::npos)
    return u"a cue sheet cannot name a BIN whose name holds a line end";
  std::string ending = path.extension().string();
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ending == ".cue") return u"a BIN cannot end in .cue, as its cue sheet does";
  return {};
}

}  // namespace

int32_t CheckBinNameForCue(const std::string& binPath) {
  const std::u16string fault = BinNameFault(binPath);
  SetCodeDetail(cdNoImageFile, fault.empty() ? u"" : FileNameToString(binPath) + u": " + fault);
  return fault.empty() ? cdOk : cdNoImageFile;
}

std::string WriteCueSheet(const MediumState& medium, const std::string& binName) {
  std::ostringstream sheet;
  WriteTexts(sheet, medium, 0, "");
  // The name as it is: the reader takes a FILE name to the line's last quote.
  sheet << "FILE " << Quote(binName) << " BINARY\n";
  int64_t end = 0;
  for (std::size_t i = 0; i < medium.Tracks.size(); ++i) {
    const TrackEntry& track = medium.Tracks[i];
    char number[24];
    std::snprintf(number, sizeof number, "%02zu", i + 1);
    sheet << "  TRACK " << number << ' ' << kModeNames[std::clamp(track.Format, 0, 2)] << "\n";
    WriteTexts(sheet, medium, i + 1, "    ");
    if (track.StartLba > end) sheet << "    INDEX 00 " << Position(end) << "\n";
    sheet << "    INDEX 01 " << Position(track.StartLba) << "\n";
    for (std::size_t index = 0; index < track.LaterIndexes.size(); ++index) {
      std::snprintf(number, sizeof number, "%02zu", index + 2);
      sheet << "    INDEX " << number << ' ' << Position(track.LaterIndexes[index]) << "\n";
    }
    end = track.StartLba + track.Size;
  }
  return sheet.str();
}

int32_t ReadCueSheet(const std::string& text, const CueFileLookup& lookup, CueLayout& layout) {
  CueReader reader(lookup);
  std::istringstream lines(text);
  int number = 0;
  std::string fault;
  for (std::string line; fault.empty() && std::getline(lines, line);) {
    ++number;
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    std::vector<std::string> words = Words(line);
    if (!words.empty()) fault = reader.Line(words);
  }
  if (fault.empty()) {
    number = 0;
    fault = reader.Finish(layout);
  }
  if (fault.empty()) return cdOk;
  std::string where = number > 0 ? "line " + std::to_string(number) + ": " : "";
  SetCodeDetail(cdInvalidFormat, FileNameToString("the cue sheet does not fit its BIN image, " + where + fault));
  return cdInvalidFormat;
}

}  // namespace qel
