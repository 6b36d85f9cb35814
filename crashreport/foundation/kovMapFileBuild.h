#pragma once
// Private: the rules every debug-information source adds its entries by,
// and the readers of the single sources.
#include <cstdint>
#include <optional>

#include "crashreport/foundation/kovMapFile.h"

class TPackedReader;

class TMapFileBuilder {
 public:
  TMapFileBuilder(TMapFile& map, const TTargetProcess* process) : FMap(map), FProcess(process) {}

  void AddSegment(bool code, String unit, uint32_t length, uint32_t start, bool addBase, bool sorted, bool merge);
  void AddPublic(bool code, String name, bool createSegment, uint32_t start);
  void AddLine(int32_t line, uint32_t address, bool ascending);
  void SortSegments();
  void SortPublics();
  void SortLines();
  void TidySegments(bool overlappingOnly);
  // Stretches the last code segment to the top of code.
  void StretchLastSegment();
  uint32_t SecondCodeDistance() const { return FMap.FSecondCodeDistance; }
  void SetEntryPoint(uint32_t address) { FMap.FEntryPoint = address; }
  const TMapFile& Map() const { return FMap; }
  size_t EntryCount() const { return FMap.FSItems.size() + FMap.FPItems.size() + FMap.FLItems.size(); }

  // Each reader answers whether the source gave entries.
  bool ReadTextMap(const AnsiString& text);
  bool ReadTd32(const AnsiString& data, bool acceptFb09);
  bool ReadJdbg(const AnsiString& data);
  bool ImportPacked(const AnsiString& data, bool nested);
  void ReadPackedStream(const AnsiString& stream, bool minimal);

  // The sources of a module in their order, and the sibling files.
  void LoadModule(bool onlyAcceptKovFile);
  bool ReadSiblingFiles(bool minimalOnly);
  bool ReadTd32Source(bool acceptFb09);

  // Code and data ranges from the PE headers of the loaded module.
  void ReadModuleRange();

 private:
  TMapFile& FMap;
  const TTargetProcess* FProcess;  // null for a module file that is not loaded

  uint32_t Base(bool code) const { return code ? FMap.FBaseOfCode : FMap.FBaseOfData; }
  bool ReadAddress(TPackedReader& in, bool first, uint32_t& address) const;
  void ExtendToPublic(bool code, const String& unit, uint32_t address, bool contained);
};

// The file's bytes; nothing when it cannot be read completely.
std::optional<AnsiString> ReadWholeFile(const String& fileName);
// The file name without its extension (either separator).
String FileBaseName(const String& fileName);
// The last-write time of a file as DOS date (high word) and time; 0 when unknown.
uint32_t FileDosDateTime(const String& fileName);
