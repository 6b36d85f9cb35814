#pragma once
// Alt and a letter must reach one control of a window: two shown controls that answer the same
// access key leave a person one of them out of reach.
#include <string>
#include <vector>

class TCustomForm;

namespace e2e {

// One line per access key that more than one shown control answers: "key: caption / caption".
std::vector<std::string> SharedAccessKeys(TCustomForm& window);

}  // namespace e2e
