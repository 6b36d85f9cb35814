#pragma once
// What ties the UDF volume to the ISO 9660 tree beside it: the files' extents
// as that tree records them, read from the session's first sectors.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qelvaron/UdfVolume.h"

namespace qel {

// The data of one file of the ISO 9660 tree: its first sector and its size.
struct IsoExtent {
  uint32_t Lba = 0;
  uint64_t Size = 0;
  bool LeftOut = false;  // one of the root names left out of the UDF tree
};

// A file with data in the ISO tree: its UDF item, the sort weight it has so
// far and the identity of its source (the image library writes the data of
// one source once).
struct DataFile {
  std::pair<uint64_t, uint64_t> Source;
  uint32_t Origin = 0;  // the caller's index of the file
  uint32_t Item = 0;
  int Weight = 0;
  int NewWeight = 0;  // filled by Reweigh
};

// What placing a file's UDF entry needs of it, kept while the image is laid
// out: four bytes a file. Its size is already in its UDF item.
struct WeighedFile {
  uint32_t Item : 31;
  uint32_t NewSource : 1;  // its source is not the one of the file before it
};

// Gives each source a weight of its own, falling in the order the weights so
// far decide (the tree's order where they tie), so the ISO tree lays the data
// out in exactly that order; `files` ends in that order.
void Reweigh(std::vector<DataFile>& files);

// The files in falling order of their new weights (the files of one source
// together), with only what PlaceFiles needs; `files` ends in that order.
std::vector<WeighedFile> ByNewWeight(std::vector<DataFile>& files);

// Reads bytes of a session's first sectors from an offset in them; false
// past their end.
using SessionHeadReader = std::function<bool(uint64_t offset, std::size_t length, uint8_t* bytes)>;

// Given each extent in turn, in no particular order; false stops the walk.
using IsoExtentVisitor = std::function<bool(const IsoExtent&)>;
// A walk over the extents: false when a visit stopped it or they cannot be read.
using IsoExtentWalk = std::function<bool(const IsoExtentVisitor& visit)>;

// Points each file's UDF entry at its data: the sources in weight order lie
// one after another, each from where the one before it ends. The extents
// are walked twice and not kept: they come while the image is at its
// largest. False when they do not correspond. The UDF items hold the files'
// sizes.
bool PlaceFiles(UdfVolume& udf, const std::vector<WeighedFile>& files, const IsoExtentWalk& walkExtents);

// Hands on the data of every file of the ISO 9660 tree of a session whose
// first sectors `head` reads (the session starting at sector `start`),
// leaving out empty files and marking the root names given (upper case, no
// version). False when a folder lies outside them or a record is malformed.
bool ForEachIsoExtent(const SessionHeadReader& head, uint32_t start, const std::vector<std::string>& leftOutOfRoot,
                      const IsoExtentVisitor& visit);

}  // namespace qel
