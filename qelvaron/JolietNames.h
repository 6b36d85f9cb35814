#pragma once
// The names a data disc's Joliet tree gives its items, formed as the image library forms them.
#include <string>
#include <string_view>

namespace qel {

// `name`'s Joliet name: characters the tree does not allow become '_'; past 103 characters (a
// file's dot not counted) the name before the dot is cut, and a file's extension of more than
// three characters with it. The tree counts each character as one, wherever it lies in Unicode.
// Two names of a folder that come out alike are both renamed besides (not told here).
std::u32string JolietForm(std::u32string_view name, bool isFolder);

std::u32string CodePoints(std::u16string_view text);
std::u16string FromCodePoints(std::u32string_view text);

}  // namespace qel
