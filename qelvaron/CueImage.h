#pragma once
// An image that a cue sheet describes, read as the disc it is: the sheet
// itself, or the sheet beside a BIN that is its first file. Its files are
// found from the sheet's folder; its sectors are read in disc order, with the
// silence the sheet asks for made where it lies.
#include <cstdint>
#include <string>
#include <vector>

#include "qelvaron/CueSheet.h"

namespace qel {

// Whether the file is named as a cue sheet (".cue" in any letters).
bool IsCueSheetName(const std::string& path);

// Reads the cue sheet of an image file: cdOk with `found` false when it has none,
// cdOk with the layout, or cdInvalidFormat naming the line at fault.
int32_t ReadCueImage(const std::string& imagePath, CueLayout& layout, bool& found);

// Whether the image file holds its disc byte for byte: it has no cue sheet, or
// one whose disc is that file alone, read as it is.
bool ImageHeldWhole(const std::string& imagePath);

// The CD-Text of an image's cue sheet; empty without a sheet that fits.
std::vector<CdTextStrings> CdTextOfImage(const std::string& imagePath);

// The disc's raw sectors one after another, as a single BIN of it would hold them.
class CueDisc {
 public:
  explicit CueDisc(CueLayout layout);
  ~CueDisc();
  CueDisc(const CueDisc&) = delete;
  CueDisc& operator=(const CueDisc&) = delete;

  int64_t Bytes() const;
  // Reads `size` bytes from byte `at`; false past the end or when a file cannot be read.
  bool Read(int64_t at, uint8_t* data, int64_t size);

 private:
  bool ReadSector(int64_t lba, uint8_t* raw);

  CueLayout layout_;
  std::vector<int> files_;  // descriptors, opened when first read; -1 before
};

}  // namespace qel
