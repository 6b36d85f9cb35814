#pragma once
// Two writers, E and F, that a test chooses one at a time or together through the drive box's
// entry after them, "Multiple burning devices".
#include <string>

namespace e2e {

// The drive box's entry after the two writers.
inline constexpr int kBothWriters = 2;

struct TWriterDrive {
  std::string Product;
  std::string Medium;  // the medium's lines, "Medium=CD-RW\nCapacity=2048"
};

// The drives' text for E and F.
inline std::string TwoWriters(const TWriterDrive& e, const TWriterDrive& f) {
  std::string text;
  for (const auto& [letter, drive] : {std::pair{'E', &e}, std::pair{'F', &f}})
    text += std::string("[Drive ") + letter + "]\nVendor=QELVARON\nProduct=" + drive->Product + "\nProfile=writer\n" +
            drive->Medium + "\n";
  return text;
}

// A writer holding a disc that cannot be erased, beside one that can.
inline const std::string kWriteOnceAndRewritable =
    TwoWriters({"Virtual Writer", "Medium=CD-R"}, {"Second Writer", "Medium=DVD+RW"});

}  // namespace e2e
