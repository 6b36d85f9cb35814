#pragma once
// What Prepare finds in a laid-out image before a sector is written: the Joliet names the image
// library cuts, and a folder area it would lay out wrong.
#include <cstdint>
#include <string>
#include <vector>

struct Iso_Image;
struct iso_write_opts;

namespace qel {

// Checks the image's tree (the project's items and an earlier session's) for the trees the
// options write; `options` are the image's own, without a buffer the writer fills. Returns a
// code whose detail names the folder it refuses; `cutInJoliet` gets the paths of the names the
// Joliet tree holds cut.
int32_t CheckTrees(Iso_Image* image, iso_write_opts* options, bool joliet, bool rockRidge,
                   std::vector<std::u16string>& cutInJoliet);

}  // namespace qel
